#pragma once
// A sound output of the test's own for the media library's players: every sample a player hands
// over, written to a file as 16-bit little-endian stereo at 44100 Hz (SoundStretches.h), at once
// (with no device's clock in between, so that what was played can be read however busy the machine
// is) or at the pace a device plays. Players whose output is made while it is there write to it,
// for as long as their output lasts; the system's output comes back when it goes.
//
// The sink writes to a file the test keeps open for appending, so that nothing a player does (a
// flush empties a file sink's file) starts the recording afresh.
#include "SoundStretches.h"
#include "platform/media/SoundSink.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

namespace fixtures {

class RecordingSoundSink {
public:
    enum Pace { AtOnce, InRealTime };

    explicit RecordingSoundSink(const QString& path, Pace pace = AtOnce) { startAnew(path, pace); }
    ~RecordingSoundSink() { platform::media::SetSoundSinkForTests({}); }
    RecordingSoundSink(const RecordingSoundSink&) = delete;
    RecordingSoundSink& operator=(const RecordingSoundSink&) = delete;

    // Whether the file could be opened.
    bool ok() const { return files_.back()->isOpen(); }

    // What was played since the recording started (afresh).
    QByteArray recorded() const
    {
        QFile file(files_.back()->fileName());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    qint64 recordedMs() const { return RecordingMs(recorded()); }
    // The stretches of sound, joined across silences shorter than gapMs.
    QList<SoundStretch> stretches(qint64 gapMs = 0) const { return JoinStretches(SoundStretches(recorded()), gapMs); }

    // Starts the recording afresh: what is played from now on starts the file.
    void forget() { files_.back()->resize(0); }

    // Records into another file: what players made from now on play (those made before, which may
    // still be ending, write on into the file before, which stays open while the sink is there).
    void startAnew(const QString& path, Pace pace = AtOnce)
    {
        files_.push_back(std::make_unique<QFile>(path));
        files_.back()->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered);
        platform::media::SetSoundSinkForTests(
            "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! fdsink fd="
            + QByteArray::number(files_.back()->handle()) + (pace == InRealTime ? " sync=true" : " sync=false"));
    }

private:
    std::vector<std::unique_ptr<QFile>> files_;
};

} // namespace fixtures
