/*
 * Runs a private PulseAudio server with a null sink and records what reaches that sink into a raw
 * file. The constructor prepares a temporary folder, starts the server there and waits until a
 * client gets an answer; a failed step leaves its reason in error_. Programs join the server
 * through clientVariables() or clientEnvironment(). After startRecording() the growing length of
 * the file serves as the clock for recordedMs() and waitForRecordedMs().
 */
#include "SoundServer.h"

#include "PollUntil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>

#include <cmath>
#include <csignal>
#include <sys/prctl.h>

namespace fixtures {
namespace {

constexpr char SinkName[] = "vh_test_sink";
// Applies to each wait separately: the constructor and startRecording() both wait for the process
// to start and then for its first sign of work.
constexpr int StartTimeoutMs = 30000;

// Unix socket paths are short (108 bytes): the folder goes below /tmp when the temporary folder's
// path is long.
QString FolderTemplate()
{
    // The folder name adds 16 characters and /runtime/native another 15, so a temporary path of 59
    // gives 90, below the socket limit.
    const QString temp = QDir::tempPath();
    return (temp.size() < 60 ? temp : QStringLiteral("/tmp")) + QStringLiteral("/vh-sound-XXXXXX");
}

QString Program(const char* name)
{
    // Gives an empty string when the program is not on the PATH, which MissingTools() relies on.
    return QStandardPaths::findExecutable(QString::fromLatin1(name));
}

// A child that dies with the test program, even when that one crashes.
void DieWithParent(QProcess& process)
{
    // Has to be set before start(), since the modifier runs in the child between fork and exec.
    // Linux sends the signal when the thread that started the child ends, so that thread must
    // outlive the child.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

QStringList SoundServer::MissingTools()
{
    QStringList missing;
    for (const char* tool : {"pulseaudio", "pactl", "parec"})
        if (Program(tool).isEmpty())
            missing << QString::fromLatin1(tool);
    return missing;
}

SoundServer::SoundServer()
    : folder_(FolderTemplate())
{
    const QStringList missing = MissingTools();
    if (!missing.isEmpty()) {
        error_ = QStringLiteral("needs ") + missing.join(QStringLiteral(", "))
                 + QStringLiteral(" (pulseaudio, pulseaudio-utils; bash scripts/install-deps.sh installs them)");
        return;
    }
    if (!folder_.isValid()) {
        error_ = QStringLiteral("no temporary folder: ") + folder_.errorString();
        return;
    }
    const QString runtime = folder_.filePath(QStringLiteral("runtime"));
    const QString home = folder_.filePath(QStringLiteral("home"));
    // The server takes a runtime folder only when no one else may enter it.
    if (!QDir().mkpath(runtime) || !QDir().mkpath(home)
        || !QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        error_ = QStringLiteral("cannot make the server's folders in ") + folder_.path();
        return;
    }
    socket_ = runtime + QStringLiteral("/native");
    clientConfig_ = folder_.filePath(QStringLiteral("client.conf"));
    logFile_ = folder_.filePath(QStringLiteral("server.log"));
    recordingFile_ = folder_.filePath(QStringLiteral("recording.raw"));
    {
        // The inner block closes the file, and so writes out its buffer, before a server or client
        // reads it. The setting keeps a client that cannot reach this server from starting one of
        // its own.
        QFile config(clientConfig_);
        if (!config.open(QIODevice::WriteOnly) || config.write("autospawn = no\n") <= 0) {
            error_ = QStringLiteral("cannot write ") + clientConfig_;
            return;
        }
    }

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Nothing of the session the tests run in: no X server or bus to announce itself on.
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "PULSE_SERVER", "PULSE_SINK"})
        environment.remove(QString::fromLatin1(name));
    // Home, configuration, runtime and state all point into the temporary folder, so the server
    // neither reads nor changes the user's own PulseAudio files.
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    environment.insert(QStringLiteral("PULSE_RUNTIME_PATH"), runtime);
    environment.insert(QStringLiteral("PULSE_STATE_PATH"), home + QStringLiteral("/state"));
    environment.insert(QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig_);
    server_.setProcessEnvironment(environment);
    server_.setWorkingDirectory(folder_.path());
    // Errors join the normal output in the log file, which log() reads for the error messages.
    server_.setProcessChannelMode(QProcess::MergedChannels);
    server_.setStandardOutputFile(logFile_);
    server_.setStandardInputFile(QProcess::nullDevice());
    DieWithParent(server_);
    // -n: none of the system's configuration, only the two modules given. As root the server
    // warns that it is meant for one user and runs all the same.
    server_.start(Program("pulseaudio"),
                  {QStringLiteral("-n"), QStringLiteral("--daemonize=no"), QStringLiteral("--exit-idle-time=-1"),
                   QStringLiteral("--use-pid-file=no"), QStringLiteral("--realtime=no"),
                   QStringLiteral("--high-priority=no"), QStringLiteral("--log-target=stderr"),
                   QStringLiteral("-L"),
                   QStringLiteral("module-null-sink sink_name=%1 rate=%2 channels=2").arg(QLatin1String(SinkName)).arg(RecordingRate),
                   QStringLiteral("-L"),
                   QStringLiteral("module-native-protocol-unix socket=%1 auth-anonymous=1").arg(socket_)});
    if (!server_.waitForStarted(StartTimeoutMs)) {
        error_ = QStringLiteral("pulseaudio did not start: ") + server_.errorString();
        return;
    }
    // A started process may not have opened its socket yet, so this waits for a real answer. It
    // also stops waiting when the server ends early, instead of using up the whole time.
    const bool answered = WaitUntil(
        [&] { return server_.state() == QProcess::NotRunning || answers(); }, StartTimeoutMs, 50);
    // The state is tested first because answered is also true when the server ended.
    if (server_.state() == QProcess::NotRunning)
        error_ = QStringLiteral("pulseaudio ended at its start: ") + log();
    else if (!answered)
        error_ = QStringLiteral("pulseaudio did not answer within %1 s: ").arg(StartTimeoutMs / 1000) + log();
}

// The recorder goes first because it is a client of the server. Both are stopped before the
// members are destroyed, so neither still runs when the temporary folder is removed.
SoundServer::~SoundServer()
{
    stop(recorder_);
    stop(server_);
}

// Asks politely, then kills after 5 seconds. A process that is not running is left alone, so a
// stopRecording() followed by the destructor is fine.
void SoundServer::stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000)) {
        process.kill();
        process.waitForFinished(5000);
    }
}

QString SoundServer::log() const
{
    QString text;
    // A file that cannot be opened is skipped; the recorder's log does not exist until a recording
    // has been started.
    for (const QString& path : {logFile_, folder_.filePath(QStringLiteral("recorder.log"))}) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromLocal8Bit(file.readAll());
    }
    return text;
}

// Runs pactl info as a client would and takes its success as the answer. A hanging pactl is killed
// after 5 seconds and counts as no answer.
bool SoundServer::answers() const
{
    QProcess info;
    info.setProcessEnvironment(clientEnvironment());
    DieWithParent(info);
    info.start(Program("pactl"), {QStringLiteral("info")});
    if (!info.waitForFinished(5000)) {
        info.kill();
        info.waitForFinished(1000);
        return false;
    }
    // The exit code means something only after a normal exit, so both are tested.
    return info.exitStatus() == QProcess::NormalExit && info.exitCode() == 0;
}

QMap<QString, QString> SoundServer::clientVariables() const
{
    return {{QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + socket_},
            {QStringLiteral("PULSE_CLIENTCONFIG"), clientConfig_}};
}

QProcessEnvironment SoundServer::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QMap<QString, QString> variables = clientVariables();
    // Inserting replaces a value inherited from the surrounding session, so its PULSE_SERVER
    // cannot lead the client elsewhere.
    for (auto it = variables.cbegin(); it != variables.cend(); ++it)
        environment.insert(it.key(), it.value());
    return environment;
}

bool SoundServer::startRecording()
{
    if (!ok())
        return false;
    recorder_.setProcessEnvironment(clientEnvironment());
    // QProcess truncates the file when the process starts, so a new recording counts from zero
    // again.
    recorder_.setStandardOutputFile(recordingFile_);
    recorder_.setStandardErrorFile(folder_.filePath(QStringLiteral("recorder.log")));
    recorder_.setStandardInputFile(QProcess::nullDevice());
    DieWithParent(recorder_);
    // A short latency: the file follows the sink closely, so that its length tells the time.
    recorder_.start(Program("parec"),
                    {QStringLiteral("--device=%1.monitor").arg(QLatin1String(SinkName)), QStringLiteral("--raw"),
                     QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(RecordingRate),
                     QStringLiteral("--channels=2"), QStringLiteral("--latency-msec=10")});
    if (!recorder_.waitForStarted(StartTimeoutMs)) {
        error_ = QStringLiteral("parec did not start: ") + recorder_.errorString();
        return false;
    }
    // The monitor delivers silence even when nothing plays, so the first bytes show that recording
    // is under way. The wait also ends when parec does, hence the second look at its state.
    if (!WaitUntil([&] { return recorder_.state() == QProcess::NotRunning || recordedMs() > 0; }, StartTimeoutMs, 20)
        || recorder_.state() == QProcess::NotRunning) {
        error_ = QStringLiteral("parec recorded nothing: ") + log();
        return false;
    }
    return true;
}

void SoundServer::stopRecording()
{
    stop(recorder_);
}

qint64 SoundServer::recordedMs() const
{
    // Multiplies first so that less than a second is not lost to integer division. The divisor
    // must match parec's options, two channels of 16 bits at RecordingRate. A new QFileInfo reads
    // the current size, and a file not there yet counts as 0.
    return QFileInfo(recordingFile_).size() * 1000 / (RecordingRate * RecordingFrameBytes);
}

bool SoundServer::waitForRecordedMs(qint64 ms, int timeoutMs) const
{
    // The time counts from the start of the recording, not from this call: to wait for another 500
    // ms, pass recordedMs() + 500.
    return WaitUntil([&] { return recordedMs() >= ms; }, timeoutMs, 20);
}

QByteArray SoundServer::recording() const
{
    // Returns the raw samples written so far, without a header, and an empty array when the file
    // cannot be opened. While parec still runs the end may cut a frame, so call stopRecording()
    // first for a finished recording.
    QFile file(recordingFile_);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace fixtures
