// Loops and ends decided on the samples: what a player hands to the sound output, recorded sample
// for sample, shows each pass of a looped file at the file's own period with no gap at the seam,
// and a file played once ending at its length (plus the ringing of its last notes).
#include "MidiTunes.h"
#include "SoundStretches.h"
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <limits>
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

class MediaLoops : public ::testing::Test {
protected:
    void SetUp() override
    {
        media::ForgetAbandonedPlayers();
        recording = folder.filePath(QStringLiteral("recorded.raw"));
        // Every sample the player hands over, at once, with no device's clock in between.
        media::SetSoundSinkForTests(
            "audioconvert ! audioresample ! audio/x-raw,format=S16LE,rate=44100,channels=2 ! filesink buffer-mode=unbuffered location=\""
            + QFile::encodeName(recording) + "\"");
    }

    void TearDown() override { media::SetSoundSinkForTests({}); }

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
        QFile file(recording);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    double recordedMilliseconds() const { return double(fixtures::RecordingMs(recorded())); }

    QList<fixtures::SoundStretch> stretches(qint64 gapMs) const
    {
        return fixtures::JoinStretches(fixtures::SoundStretches(recorded()), gapMs);
    }

    // Plays the file without end until that much has been handed over, then stops.
    void loopFor(platform::MediaEngine& engine, const QString& path, double milliseconds)
    {
        engine.setLoops(-1);
        engine.setSource(path);
        engine.play();
        ASSERT_TRUE(QTest::qWaitFor([&] { return recordedMilliseconds() >= milliseconds || !errors.isEmpty(); }, 60000))
            << "recorded " << recordedMilliseconds() << " ms";
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        engine.stop();
    }

    std::unique_ptr<platform::MediaEngine> newEngine()
    {
        std::unique_ptr<platform::MediaEngine> engine = NewMediaEngine();
        engine->setErrorHandler([this](const QString& text) { errors << text; });
        engine->setEndHandler([this] { ++ends; });
        return engine;
    }

    QTemporaryDir folder;
    QString recording;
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
// pass on: no silence between passes beyond the file's own.
TEST_F(MediaLoops, ALoopedMidiFileStartsEachPassAtItsOwnPeriod)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const QString tune = write(QStringLiteral("block.mid"), WoodBlockMidi());
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(loopFor(*engine, tune, 3300));
    const QList<fixtures::SoundStretch> strokes = stretches(50);
    const std::string heard = fixtures::StretchesText(strokes).toStdString();
    ASSERT_GE(strokes.size(), 6) << heard;
    for (qsizetype i = 1; i < 6; ++i)
        EXPECT_NEAR(double(strokes[i].startMs - strokes[i - 1].startMs), 500.0, SeamToleranceMs) << "pass " << i << "; " << heard;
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

// A file played once hands over its length and then, for MIDI, the ringing of its notes: a note
// that is never released rings for two seconds at most. The position never passes the length, and
// the end comes once.
TEST_F(MediaLoops, AFilePlayedOnceEndsAtItsLength)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        bool midi;
        double longest; // what may be handed over in all, in milliseconds
    };
    const Case cases[] = {
        {"tone.wav", fixtures::ToneWav(500), false, 520},
        {"block.mid", WoodBlockMidi(), true, 500 + 600},
        {"held.mid", HeldStringsMidi(), true, 500 + 2000 + 2 * SeamToleranceMs},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        if (each.midi && !HasSoundFont())
            continue;
        QFile::remove(recording);
        ends = 0;
        const QString path = write(QString::fromLatin1(each.name), each.bytes);
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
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
        SCOPED_TRACE("sound at " + fixtures::StretchesText(stretches(20)).toStdString());
        EXPECT_GE(recorded, 480.0);
        EXPECT_LE(recorded, each.longest);
        QTest::qWait(300);
        EXPECT_EQ(ends, 1);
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

} // namespace
