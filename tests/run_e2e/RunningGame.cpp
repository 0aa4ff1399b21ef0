/*
 * Copies a game folder into a temporary root, puts the program to run inside the copy and starts
 * it there in a process group of its own, so that what it writes in its game folder leaves the
 * source as it was. The constructor does the copying and leaves the reason in error_ when a step
 * fails; start() then sets group_, which the counting and killing of processes rely on. Output
 * goes to a file in the root, which can be read while the program runs. The destructor kills what
 * is left of the group.
 */
#include "RunningGame.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace run_e2e {
namespace {

// A desktop session's runtime folder lives in memory (/run/user/<uid>); /dev/shm stands in for it
// where it can be written, so that the programs' lock files cost what they cost for players.
QString RuntimeFolderTemplate()
{
    const QFileInfo shm(QStringLiteral("/dev/shm"));
    const QString folder = shm.isDir() && shm.isWritable() ? shm.filePath() : QDir::tempPath();
    return folder + QStringLiteral("/vh-runtime-XXXXXX");
}

bool CopyFolder(const QString& from, const QString& to, QString* error)
{
    if (!QDir().mkpath(to)) {
        *error = QStringLiteral("Cannot make ") + to;
        return false;
    }
    if (from.isEmpty())
        return true;
    // The iterator gives a folder before what it holds, so mkpath has made each target folder by
    // the time QFile::copy needs it.
    QDirIterator files(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QFileInfo file(files.next());
        const QString target = to + u'/' + QDir(from).relativeFilePath(file.filePath());
        const bool copied = file.isDir() ? QDir().mkpath(target) : QFile::copy(file.filePath(), target);
        if (!copied) {
            *error = QStringLiteral("Cannot copy ") + file.filePath() + QStringLiteral(" to ") + target;
            return false;
        }
    }
    return true;
}

// The state letter and process group of /proc/<pid>/stat; the name in parentheses may hold spaces.
bool ReadStat(const QString& statPath, char* state, qint64* group)
{
    QFile file(statPath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    const qsizetype nameEnd = text.lastIndexOf(')');
    if (nameEnd < 0)
        return false;
    // For "12 (a b) S 1 12 0" the text after the last ")" and its space splits into "S", "1",
    // "12": the state is field 0, the group field 2.
    const QList<QByteArray> fields = text.mid(nameEnd + 2).split(' ');
    if (fields.size() < 3 || fields[0].isEmpty())
        return false;
    *state = fields[0][0];
    *group = fields[2].toLongLong();
    return true;
}

} // namespace

// Keys are paths relative to the folder, so the maps of two copies can be compared directly. Empty
// folders and files that cannot be opened leave no entry.
QMap<QString, QByteArray> FolderDigests(const QString& folder)
{
    QMap<QString, QByteArray> digests;
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            digests.insert(QDir(folder).relativeFilePath(path),
                           QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256));
    }
    return digests;
}

RunningGame::RunningGame(const QString& runProgram, const QString& sourceFolder, const QString& programName)
    : runtime_(RuntimeFolderTemplate())
{
    if (!root_.isValid() || !runtime_.isValid()) {
        error_ = QStringLiteral("No temporary folder: ") + root_.errorString() + runtime_.errorString();
        return;
    }
    // The source path must not end in a slash: "/a/Porch" gives the name "Porch", "/a/Porch/" an
    // empty one.
    gameFolder_ = root_.filePath(sourceFolder.isEmpty() ? QStringLiteral("NoGame") : QFileInfo(sourceFolder).fileName());
    if (!CopyFolder(sourceFolder, gameFolder_, &error_))
        return;
    // QFile::copy refuses an existing target, so a program that came along with its own folder
    // must not be copied again.
    program_ = gameFolder_ + u'/' + programName;
    // An installed game folder already holds its program.
    if (QFileInfo(runProgram).fileName() == programName && QFileInfo(runProgram).absolutePath() == QFileInfo(sourceFolder).absoluteFilePath()) {
    } else if (!QFile::copy(runProgram, program_)) {
        error_ = QStringLiteral("Cannot copy ") + runProgram + QStringLiteral(" to ") + program_;
        return;
    }
    QFile::setPermissions(program_, QFile::permissions(program_) | QFile::ExeOwner | QFile::ReadOwner);
    QDir().mkpath(root_.filePath(QStringLiteral("home")));
}

RunningGame::~RunningGame()
{
    killGroup();
}

bool RunningGame::start(const QString& display, const QStringList& arguments)
{
    // Taken afresh at each start, so variables a test sets with qputenv just before reach the
    // program, except those replaced below.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.insert(QStringLiteral("HOME"), root_.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), root_.filePath(QStringLiteral("home")));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    process_.setProcessEnvironment(environment);
    process_.setWorkingDirectory(root_.path());
    process_.setProgram(program_);
    process_.setArguments(arguments);
    // Into a file: a program that writes much never waits for a test that sleeps between looks.
    process_.setProcessChannelMode(QProcess::MergedChannels);
    process_.setStandardOutputFile(outputFile());
    // Runs in the child before the program is loaded, so the group exists once waitForStarted
    // returns and its id equals the child's process id. The death signal covers only this child,
    // since fork clears it for further ones.
    process_.setChildProcessModifier([] {
        setpgid(0, 0);
        prctl(PR_SET_PDEATHSIG, SIGKILL);
    });
    process_.start();
    if (!process_.waitForStarted(30000)) {
        error_ = QStringLiteral("The program did not start: ") + process_.errorString();
        return false;
    }
    group_ = process_.processId();
    return true;
}

// Nothing comes back both on a timeout and when a signal ended the program.
std::optional<int> RunningGame::waitForExit(int timeoutMs)
{
    if (process_.state() != QProcess::NotRunning && !process_.waitForFinished(timeoutMs))
        return std::nullopt;
    if (process_.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process_.exitCode();
}

int RunningGame::livingProcessesInGroup() const
{
    if (group_ == 0)
        return 0;
    int living = 0;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        entry.toLongLong(&number);
        char state = 0;
        qint64 group = 0;
        // A process that ends between the listing and the read fails ReadStat and is passed over;
        // zombies have ended too and do not count.
        if (number && ReadStat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"), &state, &group) &&
            group == group_ && state != 'Z' && state != 'X')
            ++living;
    }
    return living;
}

qint64 RunningGame::peakMemoryKiB() const
{
    QFile status(QStringLiteral("/proc/%1/status").arg(process_.processId()));
    if (process_.processId() == 0 || !status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

void RunningGame::killGroup()
{
    // A group_ of 0 must never get here, as kill(0) would signal the caller's own group. Repeated
    // calls do no harm: with nobody living, no signal is sent.
    if (group_ != 0 && livingProcessesInGroup() > 0)
        ::kill(pid_t(-group_), SIGKILL);
    if (process_.state() != QProcess::NotRunning)
        process_.waitForFinished(5000);
}

QString RunningGame::outputFile() const
{
    // Beside the game folder, not in it, so the output adds no file to the game's own.
    return root_.filePath(QStringLiteral("output.txt"));
}

QString RunningGame::errorOutput()
{
    QFile output(outputFile());
    return output.open(QIODevice::ReadOnly) ? QString::fromLocal8Bit(output.readAll()) : QString();
}

} // namespace run_e2e
