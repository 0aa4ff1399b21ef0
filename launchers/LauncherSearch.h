#pragma once
// What the two launchers do between showing their splash and starting the editor: read the
// installed-editor records, rank them, find the editor program in the chosen folder and start it
// with the launcher's own arguments. No windows here.
#include "platform/Error.h"
#include "platform/SettingsStore.h"

#include <QString>
#include <QStringList>
#include <cstdint>

namespace launchers {

enum class LauncherKind { Player, Editor };

// A run-time error of the search and start; its description goes into the failure message.
class LaunchError : public platform::Error {
public:
    explicit LaunchError(const QString& description) : platform::Error(description) {}
    const QString& description() const { return words(); }
};

// The rank of a version text: "Version " and the dots removed, the leading number read (blanks
// between digits skipped), then a number below 100 becomes number x 10 - 1. "Version 4.7.1" ranks
// 471, "Version 4.7" 469, "Version 4.10" 410, a text without digits -1. A number beyond 16 bits
// throws LaunchError("Overflow").
std::int16_t TransformVersionString(const QString& sVersion);

// The text with a trailing separator; an empty text gives a single separator.
QString AddBackSlash(const QString& sText);

// The records of application "Settings", section "VP", else section "VH path", in the order the
// store lists them. Value name: a version text; value: an editor folder.
QList<platform::SettingEntry> ReadEditorRecords(const platform::SettingsStore& store);

// The index of the best-ranked record: the highest rank, a later record winning a tie; a record of
// negative rank never wins, so the first record stays chosen when none ranks 0 or more. Throws
// LaunchError when a rank overflows. The list must not be empty.
qsizetype ChooseEditorRecord(const QList<platform::SettingEntry>& records);

// "Varnholt v*" followed by the platform's executable suffix (empty here).
QString EditorProgramPattern();

// Names of the programs in the folder that fit EditorProgramPattern() without regard to case,
// hidden ones included, in ascending name order without regard to case. Only files that can be
// run count. Throws LaunchError when the folder does not exist.
QStringList FindEditorPrograms(const QString& folder);

// Starts a program without waiting for it.
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    // False with a description of the failure when the program cannot be started.
    virtual bool start(const QString& program, const QStringList& arguments, QString& error) = 0;
};

// Starts the program as an independent process from an argument list; no shell is involved.
class DetachedProcessStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, QString& error) override;
};

struct LaunchResult {
    bool started = false;
    QString errorDescription; // empty when the search simply found nothing
    QString program;          // the program that was started
};

// Whether a launcher with these arguments goes on after loading: the player launcher ends at once
// when it is given nothing to play.
bool ShouldLaunch(LauncherKind kind, const QStringList& arguments);

// The search and start of both launchers: the records are read and ranked by both; the player
// launcher searches the chosen record's folder, the editor launcher its own folder. The last
// program in name order is started with the launcher's arguments, unchanged.
LaunchResult SearchAndStart(LauncherKind kind, const platform::SettingsStore& store, const QString& ownFolder,
                            const QStringList& arguments, ProgramStarter& starter);

// The text of the box shown when the launch failed.
QString FailureMessage(const QString& errorDescription);

// Where the failure message sends the user for a fresh copy.
extern const QString DownloadPageAddress;

} // namespace launchers
