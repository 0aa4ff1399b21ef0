#pragma once
// `run` as a player meets it: copied under the game's title into a fresh copy of a game folder
// and started there on a given X display, in a process group of its own so that it and anything
// it starts can be checked for and ended together.
#include <QByteArray>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

namespace run_e2e {

// Each file below the folder (relative path) with the SHA-256 of its bytes, to tell that files
// stayed byte for byte.
QMap<QString, QByteArray> FolderDigests(const QString& folder);

class RunningGame {
public:
    // Copies sourceFolder (may be empty: a folder without a game) into a temporary folder and
    // `run` (runProgram) into it as programName. ok() tells whether that worked.
    RunningGame(const QString& runProgram, const QString& sourceFolder, const QString& programName);
    ~RunningGame();
    RunningGame(const RunningGame&) = delete;
    RunningGame& operator=(const RunningGame&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    const QString& gameFolder() const { return gameFolder_; }
    // The program's private home folder (its HOME), made with the game folder.
    QString homeFolder() const { return root_.filePath(QStringLiteral("home")); }

    // Starts the program on display with the given command line; settings go to a private home.
    bool start(const QString& display, const QStringList& arguments = {});
    // Waits up to timeoutMs for the program to end; its exit code, or nothing when it still runs
    // or crashed.
    std::optional<int> waitForExit(int timeoutMs);
    // Processes of the program's group that are still alive (not counting zombies).
    int livingProcessesInGroup() const;
    // The program's peak resident memory (VmHWM) in kibibytes; 0 when it cannot be read.
    qint64 peakMemoryKiB() const;
    // The program's process id; 0 before it started.
    qint64 processId() const { return process_.processId(); }
    // Ends the program and everything of its group at once.
    void killGroup();
    // All the program wrote to its standard output and error so far (for failure messages).
    QString errorOutput();

private:
    // Where the program's standard output and error go.
    QString outputFile() const;

    QTemporaryDir root_;
    QTemporaryDir runtime_;   // XDG_RUNTIME_DIR: in memory where the system has such a folder
    QString gameFolder_;
    QString program_;
    QString error_;
    QProcess process_;
    qint64 group_ = 0;
};

} // namespace run_e2e
