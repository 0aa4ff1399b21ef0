// Loops and ends decided on the samples: what a player hands to the sound output, recorded sample
// for sample, shows each pass of a looped file at the file's own period with no gap at the seam,
// and a file played once ending at its length (plus the ringing of its last notes).
#include "MidiTunes.h"
#include "PollUntil.h"
#include "RecordingSoundSink.h"
#include "SoundDevice.h"
#include "SoundFixtures.h"
#include "SoundServer.h"
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <QVideoFrame>
#include <QVideoSink>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <string_view>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// One note at tick 0 on a channel, released at offTick (never, when 0), in a file that ends at
// endTick; 96 ticks a quarter at 120 beats a minute, so 96 ticks are half a second.
QByteArray OneNoteMidi(quint8 channel, quint8 program, quint8 key, quint32 offTick, quint32 endTick)
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += MidiDelta(0) + char(0xC0 | channel) + char(program);
    events += MidiDelta(0) + char(0x90 | channel) + char(key) + char(120);
    quint32 at = 0;
    if (offTick > 0) {
        events += MidiDelta(offTick) + char(0x80 | channel) + char(key) + char(64);
        at = offTick;
    }
    events += MidiDelta(endTick - at) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

// Half a second: a wood block (short, on the drum channel) struck at the start.
QByteArray WoodBlockMidi()
{
    return OneNoteMidi(9, 0, 76, 24, 96);
}

// Half a second of strings whose note is never released.
QByteArray HeldStringsMidi()
{
    return OneNoteMidi(0, 48, 60, 0, 96);
}

// A second's file on channel 0 that plays a note (on the instrument a channel starts with) from 0
// to 250 ms and at 300 ms changes the channel by `change`; 96 ticks a quarter at 120 beats a minute.
QByteArray NoteThenChangeMidi(const QByteArray& change)
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += MidiDelta(0) + QByteArray("\x90\x3C\x70", 3);
    events += MidiDelta(48) + QByteArray("\x80\x3C\x40", 3);
    events += MidiDelta(10) + change;
    events += MidiDelta(134) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

// `strokes` wood blocks, one every `apartTicks` (96 a half second), in a file that ends one
// interval after the last.
QByteArray WoodBlocksMidi(int strokes, quint32 apartTicks)
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    for (int i = 0; i < strokes; ++i) {
        events += MidiDelta(i == 0 ? 0 : apartTicks - 24) + QByteArray("\x99\x4C\x78", 3);
        events += MidiDelta(24) + QByteArray("\x89\x4C\x40", 3);
    }
    events += MidiDelta(apartTicks - 24) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

// A chord of strings held for a second from the start, on the keys from `lowest` up, `apart`
// keys apart: each note takes two voices.
QByteArray StringsChordMidi(int notes, int lowest, int apart)
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += MidiDelta(0) + QByteArray("\xC0\x30", 2);
    for (int i = 0; i < notes; ++i)
        events += MidiDelta(0) + char(0x90) + char(lowest + i * apart) + char(100);
    for (int i = 0; i < notes; ++i)
        events += MidiDelta(i == 0 ? 192 : 0) + char(0x80) + char(lowest + i * apart) + char(64);
    events += MidiDelta(96) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

// How unlike the sound from frame b of a recording is to the sound from frame a, over that many
// frames: the root mean square of their difference against that of a's sound.
double Unlikeness(const QByteArray& recording, qint64 a, qint64 b, qint64 frames)
{
    const auto* samples = reinterpret_cast<const uchar*>(recording.constData());
    const qint64 recorded = recording.size() / fixtures::RecordingFrameBytes;
    if (a < 0 || b < 0 || a + frames > recorded || b + frames > recorded)
        return std::numeric_limits<double>::infinity();
    double difference = 0;
    double sound = 0;
    for (qint64 i = 0; i < frames * 2; ++i) {
        const double first = qFromLittleEndian<qint16>(samples + (a * 2 + i) * 2);
        const double second = qFromLittleEndian<qint16>(samples + (b * 2 + i) * 2);
        difference += (first - second) * (first - second);
        sound += first * first;
    }
    return sound > 0 ? std::sqrt(difference / sound) : std::numeric_limits<double>::infinity();
}

// Whether this program has the file open.
bool HoldsFile(const QString& path)
{
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    const QFileInfoList open = descriptors.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    return std::any_of(open.cbegin(), open.cend(), [&path](const QFileInfo& each) { return each.symLinkTarget() == path; });
}

class MediaLoops : public ::testing::Test {
protected:
    void SetUp() override
    {
        media::ForgetAbandonedPlayers();
        ASSERT_TRUE(sink.ok());
    }

    // What the player hands over is recorded by ALSA's file device, in real time: the device
    // starts its file afresh each time it is opened.
    void recordThroughTheDevice()
    {
        deviceFile = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/device.raw");
        media::SetSoundSinkForTests("audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! "
                                    "alsasink device=\"file:FILE="
                                    + QFile::encodeName(deviceFile) + ",FORMAT=raw\"");
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QByteArray recorded() const
    {
        if (deviceFile.isEmpty())
            return sink.recorded();
        QFile file(deviceFile);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    double recordedMilliseconds() const { return double(fixtures::RecordingMs(recorded())); }

    QList<fixtures::SoundStretch> stretches(qint64 gapMs) const
    {
        return fixtures::JoinStretches(fixtures::SoundStretches(recorded()), gapMs);
    }

    // Waits until that much has been handed over (or an error has come).
    void waitForRecorded(double milliseconds)
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return recordedMilliseconds() >= milliseconds || !errors.isEmpty(); }, 60000))
            << "recorded " << recordedMilliseconds() << " ms";
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    }

    // Plays the file without end until that much has been handed over, then stops.
    void loopFor(platform::MediaEngine& engine, const QString& path, double milliseconds)
    {
        engine.setLoops(-1);
        engine.setSource(path);
        engine.play();
        ASSERT_NO_FATAL_FAILURE(waitForRecorded(milliseconds));
        engine.stop();
    }

    // After the end of a play (ends is 1): the end came once. The file is played again, and the
    // next end heard, once the player has stopped, is the second: the window thread hears a
    // player's events in the order its thread told them, so a second end of the first play would
    // have come before it.
    void expectTheEndCameOnce(platform::MediaEngine& engine)
    {
        ASSERT_EQ(ends, 1);
        engine.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return (ends >= 2 && engine.state() == PlayStateStopped) || !errors.isEmpty(); }, 60000))
            << "the file played again did not end; ends " << ends;
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_EQ(ends, 2);
    }

    std::unique_ptr<platform::MediaEngine> newEngine()
    {
        std::unique_ptr<platform::MediaEngine> engine = NewMediaEngine();
        engine->setErrorHandler([this](const QString& text) { errors << text; });
        engine->setEndHandler([this] { ++ends; });
        return engine;
    }

    QTemporaryDir folder;
    // Every sample the player hands over, at once, with no device's clock in between.
    fixtures::RecordingSoundSink sink{folder.filePath(QStringLiteral("recorded.raw"))};
    // The file of ALSA's file device, once the test records through it.
    QString deviceFile;
    QStringList errors;
    int ends = 0;
};

bool HasSoundFont()
{
    return !media::GeneralMidiSoundFont().isEmpty();
}

// A block of rendered samples at 44.1 kHz, and the 5 ms windows the stretches are measured in.
constexpr double SeamToleranceMs = 512 * 1000.0 / 44100 + 5;

// A looped half-second MIDI file strikes its note every half second of samples, from the first
// pass on and to the sample: over a minute of passes, each stroke starts within a millisecond of
// where the file's length puts it (no silence between passes beyond the file's own, no pass
// rounded up to a rendered block, no rounding to FluidSynth's steps adding up from pass to pass).
TEST_F(MediaLoops, ALoopedMidiFileStartsEachPassAtItsOwnPeriodToTheSample)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const QString tune = write(QStringLiteral("block.mid"), WoodBlockMidi());
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(loopFor(*engine, tune, 60500));
    const QByteArray recording = sink.recorded();
    constexpr qint64 Period = fixtures::RecordingRate / 2;
    constexpr double Threshold = 2000;
    const qint64 first = fixtures::FirstLoudFrame(recording, 0, Period / 2, Threshold);
    ASSERT_GE(first, 0);
    for (qint64 pass = 1; pass < 120; ++pass) {
        const qint64 due = first + pass * Period;
        const qint64 struck = fixtures::FirstLoudFrame(recording, due - Period / 4, due + Period / 4, Threshold);
        ASSERT_GE(struck, 0) << "no stroke near " << due * 1000.0 / fixtures::RecordingRate << " ms";
        ASSERT_LE(std::abs(double(struck - due)), fixtures::RecordingRate / 1000.0)
            << "pass " << pass << " struck " << (struck - due) * 1000.0 / fixtures::RecordingRate << " ms from "
            << pass * 500 << " ms after the first";
    }
}

// Each pass of a looped MIDI file, and a seek to its start, plays from what a file starts with,
// not from what the pass before left on its channels: a file that ends by turning its channel
// down, panning it, bending its pitch or changing its instrument plays its first note in every
// pass as in the first.
TEST_F(MediaLoops, EachPassAndSeekOfAMidiFileStartsFromTheFilesBeginning)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const struct {
        const char* name;
        QByteArray change;
    } cases[] = {
        {"volume", QByteArray("\xB0\x07\x00", 3)},   {"expression", QByteArray("\xB0\x0B\x00", 3)},
        {"pan", QByteArray("\xB0\x0A\x00", 3)},      {"pitch wheel", QByteArray("\xE0\x7F\x7F", 3)},
        {"program", QByteArray("\xC0\x38", 2)},
    };
    constexpr qint64 Second = fixtures::RecordingRate;
    constexpr qint64 NoteFrames = Second * 150 / 1000;
    constexpr double Threshold = 1000;
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const QString path = write(QString::fromLatin1(each.name) + QStringLiteral(".mid"), NoteThenChangeMidi(each.change));
        sink.startAnew(folder.filePath(QString::fromLatin1(each.name) + QStringLiteral("-loop.raw")));
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        ASSERT_NO_FATAL_FAILURE(loopFor(*engine, path, 4300));
        QByteArray recording = sink.recorded();
        const qint64 first = fixtures::FirstLoudFrame(recording, 0, Second / 2, Threshold);
        ASSERT_GE(first, 0);
        for (qint64 pass = 1; pass < 4; ++pass) {
            const qint64 note = fixtures::FirstLoudFrame(recording, pass * Second - Second / 20, pass * Second + Second / 4, Threshold);
            EXPECT_LT(Unlikeness(recording, first, note, NoteFrames), 0.2) << "pass " << pass + 1;
        }

        // Played again past its change, it is taken back to its start.
        sink.startAnew(folder.filePath(QString::fromLatin1(each.name) + QStringLiteral("-seek.raw")),
                       fixtures::RecordingSoundSink::InRealTime);
        engine = newEngine();
        engine->setSource(path);
        engine->play();
        ASSERT_NO_FATAL_FAILURE(waitForRecorded(900));
        engine->setPositionMilliseconds(0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0 || !errors.isEmpty(); }, 60000));
        ends = 0;
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        recording = sink.recorded();
        const qint64 heardFirst = fixtures::FirstLoudFrame(recording, 0, Second / 2, Threshold);
        ASSERT_GE(heardFirst, 0);
        const qint64 afterSeek = fixtures::FirstLoudFrame(recording, Second * 9 / 10, 4 * Second, Threshold);
        EXPECT_LT(Unlikeness(recording, heardFirst, afterSeek, NoteFrames), 0.2) << "after the seek";
    }
}

// A change of gain leaves the tempo alone: a tune whose gain changes every drawn frame (as a
// fade's does) strikes its blocks a quarter second apart.
TEST_F(MediaLoops, TheGainChangedEveryFrameKeepsTheTempo)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    sink.startAnew(folder.filePath(QStringLiteral("real-time.raw")), fixtures::RecordingSoundSink::InRealTime);
    constexpr int Strokes = 8;
    const QString tune = write(QStringLiteral("blocks.mid"), WoodBlocksMidi(Strokes, 48));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    engine->setSource(tune);
    engine->play();
    // One change for each 16 ms of sound the sink has played, as a fade changes it every frame.
    for (int frame = 0; ends == 0 && errors.isEmpty(); ++frame) {
        engine->setGain(frame % 2 ? 0.8f : 1.0f);
        const qint64 next = sink.recordedMs() + 16;
        ASSERT_TRUE(QTest::qWaitFor([&] { return sink.recordedMs() >= next || ends > 0 || !errors.isEmpty(); }, 60000));
    }
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QByteArray recording = sink.recorded();
    constexpr qint64 Apart = fixtures::RecordingRate / 4;
    constexpr double Threshold = 1500;
    const qint64 first = fixtures::FirstLoudFrame(recording, 0, Apart / 2, Threshold);
    ASSERT_GE(first, 0);
    qint64 last = first;
    for (int stroke = 1; stroke < Strokes; ++stroke) {
        last = fixtures::FirstLoudFrame(recording, last + Apart / 2, last + 2 * Apart, Threshold);
        ASSERT_GE(last, 0) << "stroke " << stroke << " not heard";
    }
    const double apartMs = double(last - first) / (Strokes - 1) * 1000 / fixtures::RecordingRate;
    EXPECT_NEAR(apartMs, 250, 250 * 0.005);
}

// A looped half-second WAV is one unbroken tone: each pass follows the last sample of the one
// before.
TEST_F(MediaLoops, ALoopedSoundFilePlaysWithoutAGapAtItsSeams)
{
    const QString tone = write(QStringLiteral("tone.wav"), fixtures::ToneWav(500));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(loopFor(*engine, tone, 3300));
    // Any silence longer than one 5 ms window splits the tone.
    const QList<fixtures::SoundStretch> sound = stretches(0);
    const std::string heard = fixtures::StretchesText(sound).toStdString();
    ASSERT_FALSE(sound.isEmpty());
    // The tone starts at once and goes on to the stop, in one piece.
    EXPECT_LT(sound.front().startMs, 50) << heard;
    EXPECT_GE(sound.front().endMs, 3000) << heard;
}

// A file played once, or a counted number of times, hands over its length for each pass and then,
// for MIDI, the ringing of its notes: a note that is never released rings for two seconds at most.
// Each pass follows the one before at the file's period (a struck note sounds once a pass, a tone
// goes on unbroken), the position never passes the length, and the end comes once.
TEST_F(MediaLoops, AFilePlayedOnceOrACountedNumberOfTimesEndsAfterItsPasses)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool midi;
        int passes;
        bool struck;    // its sound is one stroke a pass; else one sound from the first pass to the end
        double ringing; // what may be handed over after the passes, in milliseconds
    };
    const Case cases[] = {
        {"tone.wav", fixtures::ToneWav(500), false, 1, false, 20},
        {"block.mid", WoodBlockMidi(), true, 1, true, 600},
        {"held.mid", HeldStringsMidi(), true, 1, false, 2000 + 2 * SeamToleranceMs},
        {"tone.wav", fixtures::ToneWav(500), false, 3, false, 20},
        {"block.mid", WoodBlockMidi(), true, 3, true, 600},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(std::string(each.name) + " played " + std::to_string(each.passes) + " times");
        if (each.midi && !HasSoundFont())
            continue;
        sink.startAnew(folder.filePath(QStringLiteral("%1-%2.raw").arg(QString::fromLatin1(each.name)).arg(each.passes)));
        ends = 0;
        const QString path = write(QString::fromLatin1(each.name), each.bytes);
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setLoops(each.passes);
        engine->setSource(path);
        engine->play();
        qint64 furthest = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                furthest = std::max(furthest, engine->positionMilliseconds());
                return ends > 0 || !errors.isEmpty();
            },
            60000))
            << "no end after 60 s; recorded " << recordedMilliseconds() << " ms";
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_EQ(engine->state(), PlayStateStopped);
        EXPECT_LE(furthest, 500);
        const double recorded = recordedMilliseconds();
        const QList<fixtures::SoundStretch> heard = stretches(each.struck ? 50 : 0);
        const std::string text = "sound at " + fixtures::StretchesText(heard).toStdString();
        EXPECT_GE(recorded, 500.0 * each.passes - 20) << text;
        EXPECT_LE(recorded, 500.0 * each.passes + each.ringing) << text;
        if (each.struck) {
            ASSERT_EQ(heard.size(), each.passes) << text;
            for (qsizetype i = 1; i < heard.size(); ++i)
                EXPECT_NEAR(double(heard[i].startMs - heard[i - 1].startMs), 500.0, SeamToleranceMs) << "pass " << i << "; " << text;
        } else {
            ASSERT_EQ(heard.size(), 1) << text;
            EXPECT_LT(heard.front().startMs, 100) << text; // a string's attack takes a while
            EXPECT_GE(heard.front().endMs, 500.0 * each.passes - 20) << text;
        }
        expectTheEndCameOnce(*engine);
    }
}

// Every note of a dense chord sounds: a synthesizer starts with few voices and takes more before a
// note would find them all in use (and silence a sounding note to take one). Sixty-four notes of
// strings, 128 voices, sound about 1.41 times as loud as the 32 of them on every other key; with
// the voices a synthesizer starts with, notes of the chord are cut, and it sounds no louder.
TEST_F(MediaLoops, EveryNoteOfADenseChordSounds)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const auto level = [&](const char* name, const QByteArray& bytes) {
        sink.startAnew(folder.filePath(QString::fromLatin1(name) + QStringLiteral(".raw")));
        ends = 0;
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setSource(write(QString::fromLatin1(name), bytes));
        engine->play();
        EXPECT_TRUE(QTest::qWaitFor([&] { return ends > 0 || !errors.isEmpty(); }, 60000)) << name << " did not end";
        EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        return fixtures::RootMeanSquare(sink.recorded(), 300, 900);
    };
    const double half = level("half.mid", StringsChordMidi(32, 32, 2));
    const double whole = level("whole.mid", StringsChordMidi(64, 32, 1));
    ASSERT_GT(half, fixtures::SoundThreshold);
    EXPECT_GT(whole / half, 1.25) << "32 notes " << half << ", 64 notes " << whole;
}

// The gain scales what is handed over, also while a file plays: a tenth of the gain, given while
// a file loops, leaves a tenth of the sound in the passes after it.
TEST_F(MediaLoops, TheGainScalesTheSoundOfAPlayingFile)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool midi;
    };
    const Case cases[] = {
        {"tone.wav", fixtures::ToneWav(500), false},
        {"held.mid", HeldStringsMidi(), true},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.midi && !HasSoundFont())
            continue;
        sink.startAnew(folder.filePath(QString::fromLatin1(each.name) + QStringLiteral(".raw")));
        const QString path = write(QString::fromLatin1(each.name), each.bytes);
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setLoops(-1);
        engine->setSource(path);
        engine->play();
        // The level of a pass: in its middle, past a note's start and before the next pass's.
        const auto level = [](const QByteArray& recorded, qint64 pass) {
            return fixtures::RootMeanSquare(recorded, pass * 500 + 100, pass * 500 + 400);
        };
        ASSERT_NO_FATAL_FAILURE(waitForRecorded(1000));
        const double loud = level(sink.recorded(), 1);
        ASSERT_GT(loud, fixtures::SoundThreshold);
        engine->setGain(0.1f);
        // The first pass heard quieter may have begun before the gain came; the one after it
        // is all at the new gain.
        qint64 quieter = 0;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QByteArray recorded = sink.recorded();
                for (qint64 pass = 2; (pass + 1) * 500 <= fixtures::RecordingMs(recorded) && !quieter; ++pass) {
                    if (level(recorded, pass) < loud / 2)
                        quieter = pass;
                }
                return quieter > 0 || !errors.isEmpty();
            },
            60000))
            << "no pass quieter than the first after the gain was lowered";
        ASSERT_NO_FATAL_FAILURE(waitForRecorded(double((quieter + 2) * 500)));
        engine->stop();
        const double quiet = level(sink.recorded(), quieter + 1);
        EXPECT_NEAR(quiet / loud, 0.1, 0.015) << "loud " << loud << ", quiet " << quiet;
    }
}

// A position asked far past the end (a script's CurrentPosition = 1E+300) puts the player at the
// file's end at most, never at a position it cannot have.
TEST_F(MediaLoops, APositionFarPastTheEndIsTheFilesEndAtMost)
{
    const QString tone = write(QStringLiteral("tone.wav"), fixtures::ToneWav(500));
    for (const double seconds : {1e300, 1.79e308, std::numeric_limits<double>::infinity()}) {
        SCOPED_TRACE(seconds);
        platform::QtMediaPlayer player;
        player.setAutoStart(false);
        player.setFileName(tone);
        player.Pause();
        player.setCurrentPosition(seconds);
        EXPECT_GE(player.CurrentPosition(), 0.0);
        // Once the player has it, the position is within the file.
        ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentPosition() <= 0.5; }, 30000)) << player.CurrentPosition();
        EXPECT_GE(player.CurrentPosition(), 0.0);
        EXPECT_TRUE(player.lastError().isEmpty()) << qPrintable(player.lastError());
    }
}

// A seek in a playing MIDI file plays on from the new position through a sink that plays in real
// time: what it played before the seek stays played, what it plays after starts at the new position
// (a second note half a second after it, where the file without the seek has it seven seconds
// later), and the end comes once, after the file has played on to its end.
TEST_F(MediaLoops, ASeekPlaysOnFromTheNewPositionToTheEnd)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    sink.startAnew(folder.filePath(QStringLiteral("real-time.raw")), fixtures::RecordingSoundSink::InRealTime);
    // An organ's note for half a second, silence, and another from 8 s to its end at 8.5 s (96
    // ticks are half a second).
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6) + MidiDelta(0) + char(0xC0) + char(19);
    events += MidiDelta(0) + char(0x90) + char(60) + char(120) + MidiDelta(96) + char(0x80) + char(60) + char(64);
    events += MidiDelta(1440) + char(0x90) + char(67) + char(120) + MidiDelta(96) + char(0x80) + char(67) + char(64);
    events += MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
    const QString organ = write(QStringLiteral("organ.mid"), fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    engine->setSource(organ);
    engine->play();
    const auto notes = [this] { return stretches(100); };
    // Past the first note, into the silence.
    ASSERT_TRUE(QTest::qWaitFor([&] { return (!notes().isEmpty() && recordedMilliseconds() >= notes().front().endMs + 100) || !errors.isEmpty(); }, 60000));
    const double seekedAt = recordedMilliseconds();
    engine->setPositionMilliseconds(7500);
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0 || !errors.isEmpty(); }, 120000));
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<fixtures::SoundStretch> heard = notes();
    const std::string text = "the sink's file holds " + fixtures::StretchesText(heard).toStdString() + "; the seek at "
                             + std::to_string(seekedAt) + " ms";
    ASSERT_EQ(heard.size(), 2) << text;
    EXPECT_GE(double(heard[1].startMs), seekedAt + 500 - 50) << text;
    EXPECT_LE(double(heard[1].startMs), seekedAt + 500 + 2000) << text;
    expectTheEndCameOnce(*engine);
}

// While the last notes of a file ring out, a seek plays the file on from there and a pause holds
// it; either way the end comes, once, when the file has played out.
TEST_F(MediaLoops, TheEndComesAfterASeekOrAPauseWhileTheLastNotesRing)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    sink.startAnew(folder.filePath(QStringLiteral("real-time.raw")), fixtures::RecordingSoundSink::InRealTime);
    const QString held = write(QStringLiteral("held.mid"), HeldStringsMidi());
    for (const bool seek : {true, false}) {
        SCOPED_TRACE(seek ? "seek" : "pause");
        sink.forget();
        ends = 0;
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setSource(held);
        engine->play();
        // Past the file's end, its note still ringing.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return (engine->positionMilliseconds() >= 500 && engine->state() == PlayStatePlaying) || ends > 0
                       || !errors.isEmpty();
            },
            60000));
        ASSERT_EQ(ends, 0) << "ended before the test saw its notes ring";
        if (seek) {
            engine->setPositionMilliseconds(250);
        } else {
            engine->pause();
            ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state() == PlayStatePaused; }, 10000));
            engine->play();
        }
        EXPECT_EQ(engine->state(), PlayStatePlaying);
        ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0 || !errors.isEmpty(); }, 60000))
            << "no end; state " << int(engine->state());
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_EQ(engine->state(), PlayStateStopped);
        expectTheEndCameOnce(*engine);
    }
}

// A player holds the sound device while it plays and lets it go once it has been idle for a while,
// after the file's end and after a stop; the next play takes it again.
TEST_F(MediaLoops, AnIdlePlayerHoldsNoSoundDevice)
{
    if (!fixtures::HasAlsaSink())
        GTEST_SKIP() << "needs GStreamer's ALSA sink (gstreamer1.0-alsa; scripts/install-deps.sh installs it)";
    // ALSA's file device, which has its file open while the device is open.
    const QString device = QFileInfo(folder.path()).canonicalFilePath() + QStringLiteral("/device.raw");
    media::SetSoundSinkForTests("alsasink device=\"file:FILE=" + QFile::encodeName(device) + ",FORMAT=raw\"");
    const struct {
        const char* name;
        QByteArray bytes;
        bool midi;
    } files[] = {{"block.mid", WoodBlockMidi(), true}, {"tone.wav", fixtures::ToneWav(500), false}};
    for (const auto& file : files) {
        if (file.midi && !HasSoundFont())
            continue;
        const QString path = write(QString::fromLatin1(file.name), file.bytes);
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        for (const bool stopped : {false, true}) {
            SCOPED_TRACE(std::string(file.name) + (stopped ? ", stopped" : ", played to its end"));
            ends = 0;
            engine->setLoops(stopped ? -1 : 1);
            engine->setSource(path);
            QFile::remove(device);
            engine->play();
            // A file played to its end may have been played and its device let go before this
            // thread looks (a busy machine may keep it from running for seconds): its end tells
            // that it played, and the device's file that the device was opened.
            ASSERT_TRUE(QTest::qWaitFor([&] { return HoldsFile(device) || ends > 0 || !errors.isEmpty(); }, 60000));
            ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
            EXPECT_TRUE(QFileInfo::exists(device));
            if (stopped)
                engine->stop();
            else
                ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0; }, 60000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return !HoldsFile(device); }, 30000));
        }
    }
}

// A looped file played again after a stop sounds at once through a sound server, a MIDI file
// as soon as a sound file: what the player hands over first is heard first (a stream kept paused
// through the stop could start on a clock run ahead and drop the first half second as late).
TEST_F(MediaLoops, AFilePlayedAgainAfterAStopSoundsAtOnce)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    if (!fixtures::SoundServer::MissingTools().isEmpty())
        GTEST_SKIP() << "needs " << fixtures::SoundServer::MissingTools().join(", ").toStdString()
                     << " (bash scripts/install-deps.sh installs them)";
    fixtures::SoundServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    media::SetSoundSinkForTests(server.playerSink());
    ASSERT_TRUE(server.startRecording()) << server.error().toStdString();
    // How long after each play, by the recording, its first sound comes: the recording's length as
    // the play is given to the start of the first sound after it. Each play is stopped in its
    // second pass, and the next given once the sound has gone.
    const auto delays = [&](const QString& path, int plays) {
        std::vector<qint64> heard;
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setLoops(-1);
        engine->setSource(path);
        for (int play = 0; play < plays && errors.isEmpty(); ++play) {
            const qint64 given = server.recordedMs();
            engine->play();
            qint64 first = -1;
            EXPECT_TRUE(QTest::qWaitFor(
                [&] {
                    for (const fixtures::SoundStretch& stretch : server.stretches()) {
                        if (stretch.startMs >= given) {
                            first = stretch.startMs;
                            break;
                        }
                    }
                    return first >= 0;
                },
                30000));
            heard.push_back(first - given);
            server.waitForRecordedMs(first + 200 + 400 * (play % 2));
            engine->stop();
            server.waitForRecordedMs(server.recordedMs() + 100);
        }
        return heard;
    };
    // The first play of each reads its file (and the sound font) first: it is left out.
    const QString tone = write(QStringLiteral("tone.wav"), fixtures::ToneAndSilenceWav({250, 250}));
    std::vector<qint64> wav = delays(tone, 5);
    const QString tune = write(QStringLiteral("block.mid"), WoodBlockMidi());
    std::vector<qint64> midi = delays(tune, 40);
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    wav.erase(wav.begin());
    midi.erase(midi.begin());
    // The margin holds a busy machine's late turn of the player's thread, well short of the half
    // second a dropped start leaves out.
    const qint64 wavSoonest = *std::min_element(wav.cbegin(), wav.cend());
    for (std::size_t play = 0; play < midi.size(); ++play)
        EXPECT_LE(midi[play], wavSoonest + 250) << "play " << play + 2 << " after a stop; a WAV's came after " << wavSoonest << " ms";
}

// An instrument a file takes up as it plays has its samples loaded then, on the player's thread,
// without a gap in what sounds: an organ held through seven new instruments, each taken a quarter
// second after the last, is heard through a sound server unbroken.
TEST_F(MediaLoops, AnInstrumentTakenUpAsAFilePlaysLeavesNoGap)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    if (!fixtures::SoundServer::MissingTools().isEmpty())
        GTEST_SKIP() << "needs " << fixtures::SoundServer::MissingTools().join(", ").toStdString()
                     << " (bash scripts/install-deps.sh installs them)";
    fixtures::SoundServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    media::SetSoundSinkForTests(server.playerSink());
    ASSERT_TRUE(server.startRecording()) << server.error().toStdString();
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += MidiDelta(0) + QByteArray("\xC0\x13", 2) + MidiDelta(0) + QByteArray("\x90\x3C\x64", 3);
    const char programs[] = {41, 57, 66, 71, 105, 11, 22};
    for (int i = 0; i < 7; ++i) {
        events += MidiDelta(i == 0 ? 48 : 8) + QByteArray("\xC1", 1) + programs[i];
        events += MidiDelta(0) + QByteArray("\x91", 1) + char(0x40 + i) + char(0x64);
        events += MidiDelta(40) + QByteArray("\x81", 1) + char(0x40 + i) + char(0x40);
    }
    events += MidiDelta(96) + QByteArray("\x80\x3C\x40", 3) + MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
    const QString tune = write(QStringLiteral("instruments.mid"), fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    engine->setSource(tune);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return ends > 0 || !errors.isEmpty(); }, 60000));
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    ASSERT_TRUE(server.waitForRecordedMs(server.recordedMs() + 500));
    // The organ sounds from the start to 2.5 s, in one piece.
    const QList<fixtures::SoundStretch> heard = server.stretches();
    const std::string text = fixtures::StretchesText(heard).toStdString();
    const auto longest = std::max_element(heard.cbegin(), heard.cend(), [](const auto& a, const auto& b) {
        return a.lengthMs() < b.lengthMs();
    });
    ASSERT_NE(longest, heard.cend()) << text;
    EXPECT_GE(longest->lengthMs(), 2400) << text;
}

// A file's end is heard with the player already reading stopped, whatever kind of player plays
// it: a short WAV, a MIDI file and a short video are played to their ends again and again, the
// window thread waiting in its event loop (where a message from the player's thread wakes it at
// once), and the state read as each end is heard is stopped every time.
TEST_F(MediaLoops, EachEndIsHeardWithThePlayerReadingStopped)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    const QString video = folder.filePath(QStringLiteral("short.avi"));
    const bool hasVideo = !gst.isEmpty()
                          && QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=2", "!",
                                                     "video/x-raw,width=32,height=24,framerate=10/1", "!", "jpegenc", "!",
                                                     "avimux", "!", "filesink", "location=" + video})
                                 == 0;
    const struct {
        const char* kind;
        QString path;
        bool shown;
        int plays;
    } cases[] = {
        {"sound", write(QStringLiteral("tone.wav"), fixtures::ToneWav(50)), false, 50},
        {"MIDI", HasSoundFont() ? write(QStringLiteral("block.mid"), WoodBlockMidi()) : QString(), false, 25},
        {"video", hasVideo ? video : QString(), true, 15},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.kind);
        if (each.path.isEmpty())
            continue;
        errors.clear();
        QVideoSink output;
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        QEventLoop waiting;
        QTimer deadline;
        deadline.setSingleShot(true);
        QObject::connect(&deadline, &QTimer::timeout, &waiting, &QEventLoop::quit);
        QList<MediaPlayState> heard;
        engine->setEndHandler([&] {
            heard << engine->state();
            waiting.quit();
        });
        engine->setErrorHandler([&](const QString& text) {
            errors << text;
            waiting.quit();
        });
        if (each.shown)
            engine->setVideoOutput(&output);
        engine->setSource(each.path);
        for (int play = 0; play < each.plays && errors.isEmpty(); ++play) {
            engine->play();
            deadline.start(60000);
            waiting.exec();
            ASSERT_EQ(heard.size(), play + 1) << "no end of play " << play + 1;
        }
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_EQ(heard.count(PlayStateStopped), each.plays) << heard.size() - heard.count(PlayStateStopped)
                                                             << " ends heard while the player read playing or paused";
    }
}

// A video played 1, 3 or without end (PlayCount 0) times plays its passes one after another and
// reads as playing through every seam, where Qt's player stops for a moment before it says the
// file has ended: the state is read as often as this thread can between turns of its events. A
// counted video ends once, after its last pass, stopped. The passes show in the position, which
// falls back to the start at each seam.
TEST_F(MediaLoops, ALoopedVideoPlaysItsPassesAndReadsPlayingAtItsSeams)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools; scripts/install-deps.sh installs it)";
    // A second of ten pictures.
    const QString video = folder.filePath(QStringLiteral("second.avi"));
    ASSERT_EQ(QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=10", "!", "video/x-raw,width=32,height=24,framerate=10/1",
                                      "!", "jpegenc", "!", "avimux", "!", "filesink", "location=" + video}),
              0);
    constexpr qint64 Length = 1000;
    const struct {
        int loops; // as PlayCount gives them: 0 plays without end
        int passes; // those played, or those watched before the video is stopped
    } cases[] = {{-1, 4}, {1, 1}, {3, 3}};
    for (const auto& each : cases) {
        SCOPED_TRACE("loops " + std::to_string(each.loops));
        errors.clear();
        ends = 0;
        QVideoSink output;
        int pictures = 0;
        QObject::connect(&output, &QVideoSink::videoFrameChanged, [&pictures](const QVideoFrame& frame) {
            if (frame.isValid())
                ++pictures;
        });
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        engine->setVideoOutput(&output);
        engine->setLoops(each.loops);
        engine->setSource(video);
        engine->play();
        int passes = 1;
        qint64 last = 0;
        bool stopped = false;
        // The passes in which the state read stopped, then playing again.
        QList<int> stoppedAtASeam;
        const auto watched = [&] {
            QElapsedTimer spin;
            spin.start();
            while (spin.elapsed() < 20) {
                const qint64 at = engine->positionMilliseconds();
                const MediaPlayState state = engine->state();
                if (at < last - Length / 2)
                    ++passes;
                last = at;
                if (stopped && state != PlayStateStopped)
                    stoppedAtASeam << passes;
                stopped = state == PlayStateStopped;
                QThread::yieldCurrentThread();
            }
            QCoreApplication::processEvents();
            return ends > 0 || !errors.isEmpty() || (each.loops < 0 && passes >= each.passes);
        };
        ASSERT_TRUE(fixtures::WaitUntil(watched, 60000, 0)) << "pass " << passes << " at " << last << " ms";
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        EXPECT_TRUE(stoppedAtASeam.isEmpty()) << "stopped before passes " << ::testing::PrintToString(stoppedAtASeam);
        EXPECT_GT(pictures, 0);
        if (each.loops < 0) {
            EXPECT_FALSE(stopped) << "stopped in pass " << passes;
            engine->stop();
            EXPECT_EQ(ends, 0);
            continue;
        }
        EXPECT_EQ(passes, each.passes);
        EXPECT_EQ(engine->state(), PlayStateStopped);
        expectTheEndCameOnce(*engine);
    }
}

// A file that cannot play stops itself alone: the next file, given and played before the first one's
// error has come, plays to its end, and the error is told once.
TEST_F(MediaLoops, AFileThatCannotPlayStopsOnlyItself)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    const QString video = folder.filePath(QStringLiteral("good.avi"));
    const bool hasVideo = !gst.isEmpty()
                          && QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=25", "!",
                                                     "video/x-raw,width=64,height=48,framerate=25/1", "!", "jpegenc",
                                                     "!", "avimux", "!", "filesink", "location=" + video})
                                 == 0;
    const QByteArray garbage = QByteArray("RIFF\x10\0\0\0") + QByteArray(4000, '\x5A');
    const struct {
        const char* kind;
        QString bad;
        QString good;
    } cases[] = {
        {"sound", write(QStringLiteral("bad.wav"), garbage), write(QStringLiteral("tone.wav"), fixtures::ToneWav(500))},
        {"video", write(QStringLiteral("bad.avi"), garbage), video},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.kind);
        QVideoSink output;
        if (std::string_view(each.kind) == "video" && !hasVideo)
            continue;
        errors.clear();
        ends = 0;
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        if (std::string_view(each.kind) == "video")
            engine->setVideoOutput(&output);
        // The player takes the bad file once the next one's load and play wait behind it.
        std::atomic<bool> tookBad{false};
        std::atomic<bool> nextGiven{false};
        media::SetPlayerHold([&](const QString& path) {
            if (path != each.bad)
                return;
            tookBad = true;
            nextGiven.wait(false);
        });
        const auto released = qScopeGuard([&nextGiven] {
            nextGiven = true;
            nextGiven.notify_all();
            media::SetPlayerHold({});
        });
        engine->setSource(each.bad);
        engine->play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return tookBad.load(); }, 60000));
        engine->setSource(each.good);
        engine->play();
        nextGiven = true;
        nextGiven.notify_all();
        qint64 furthest = 0;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                furthest = std::max(furthest, engine->positionMilliseconds());
                return ends > 0;
            },
            60000))
            << "the next file did not play to its end; errors: " << qPrintable(errors.join('\n'));
        EXPECT_GT(furthest, 0);
        EXPECT_LE(errors.size(), 1) << qPrintable(errors.join('\n'));
    }
}

} // namespace
