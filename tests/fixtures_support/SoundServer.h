#pragma once
// A sound server of a test's own, as a user's desktop runs one: a PulseAudio server (no
// configuration of the system's, no autospawn) in a private runtime folder, whose only output is a
// null sink that plays in real time. What reaches the sink is recorded from its monitor, and the
// recording tells where sound starts and stops, so that a test hears seams, late ends and sounds
// that stop early. Each server has its own socket and folders: tests may run side by side.
#include "SoundStretches.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

namespace fixtures {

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
    // The GStreamer sink that plays to this server, for the players' sink in tests.
    QByteArray playerSink() const
    {
        return "pulsesink server=\"" + clientVariables().value(QStringLiteral("PULSE_SERVER")).toUtf8() + '"';
    }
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
    // The file the recording grows in (for a program of its own to read).
    const QString& recordingFile() const { return recordingFile_; }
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
