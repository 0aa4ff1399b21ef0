#pragma once
// A sound server of a test's own, as a user's desktop runs one: a PulseAudio server (no
// configuration of the system's, no autospawn) in a private runtime folder, whose only output is a
// null sink that plays in real time. What reaches the sink is recorded from its monitor, and the
// recording tells where sound starts and stops, so that a test hears seams, late ends and sounds
// that stop early. Each server has its own socket and folders: tests may run side by side.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fixtures {

// A stretch of sound in a recording, in milliseconds from the recording's start.
struct SoundStretch {
    qint64 startMs = 0;
    qint64 endMs = 0;
    qint64 lengthMs() const { return endMs - startMs; }
};

// The recording's format: 16-bit little-endian stereo at 44100 Hz.
inline constexpr int RecordingRate = 44100;
inline constexpr int RecordingFrameBytes = 4;
// Sound is where the root mean square of a 5 ms window (both channels) is above this: about
// -40 dB of full scale, well below any tone a test plays and well above the null sink's silence.
inline constexpr int StretchWindowMs = 5;
inline constexpr double SoundThreshold = 300;

// The stretches of sound in a recording; one still sounding at its end ends there.
QList<SoundStretch> SoundStretches(const QByteArray& recording, double threshold = SoundThreshold);
// "start-end" of each stretch, for failure messages.
QString StretchesText(const QList<SoundStretch>& stretches);

class SoundServer {
public:
    // The programs the server needs that are not installed; empty when all are.
    static QStringList MissingTools();

    // Starts the server and waits until it answers; error() tells why when it did not.
    SoundServer();
    // Ends the recorder and the server and removes their folder.
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    bool ok() const { return error_.isEmpty(); }
    const QString& error() const { return error_; }
    // What the server said so far (for failure messages).
    QString log() const;

    // The variables a program needs to play into this server (its address, and no autospawn of
    // another); Qt Multimedia and GStreamer's automatic sink then choose it.
    QMap<QString, QString> clientVariables() const;
    // The calling process's environment with those variables.
    QProcessEnvironment clientEnvironment() const;

    // Starts recording what the sink plays and waits until the first samples arrive; false with
    // error() when the recorder did not start.
    bool startRecording();
    // Ends the recording; the file keeps what was recorded.
    void stopRecording();
    // How many milliseconds were recorded so far.
    qint64 recordedMs() const;
    // Waits (without running events) until the recording is at least that long; false when it
    // did not grow that far within timeoutMs.
    bool waitForRecordedMs(qint64 ms, int timeoutMs = 60000) const;
    QByteArray recording() const;
    QList<SoundStretch> stretches() const { return SoundStretches(recording()); }

    // The server's process id (0 when it is not running) and its folder, to check the clean-up.
    qint64 serverProcessId() const { return server_.processId(); }
    QString folder() const { return folder_.path(); }

private:
    bool answers() const;
    void stop(QProcess& process);

    QTemporaryDir folder_;
    QString socket_;
    QString clientConfig_;
    QString logFile_;
    QString recordingFile_;
    QString error_;
    QProcess server_;
    QProcess recorder_;
};

} // namespace fixtures
