// Loops and ends decided on the samples: what a player hands to the sound output, recorded sample
// for sample, shows each pass of a looped file at the file's own period with no gap at the seam,
// and a file played once ending at its length (plus the ringing of its last notes).
#include "MidiTunes.h"
#include "RecordedSound.h"
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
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
        recording = folder.filePath(QStringLiteral("recorded.wav"));
        // Every sample the player hands over, at once, with no device's clock in between.
        media::SetSoundSinkForTests("audioconvert ! audio/x-raw,format=F32LE ! wavenc ! filesink buffer-mode=unbuffered location=\""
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

    double recordedMilliseconds() const
    {
        const std::optional<fixtures::RecordedSound> sound = fixtures::ReadRecordedWav(recording);
        return sound ? sound->milliseconds() : 0;
    }

    std::vector<fixtures::SoundStretch> stretches(double minimumGapMs) const
    {
        const std::optional<fixtures::RecordedSound> sound = fixtures::ReadRecordedWav(recording);
        return sound ? fixtures::SoundStretches(*sound, minimumGapMs) : std::vector<fixtures::SoundStretch>{};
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
    const std::vector<fixtures::SoundStretch> strokes = stretches(50);
    ASSERT_GE(strokes.size(), 6u) << "recorded " << recordedMilliseconds() << " ms";
    for (size_t i = 1; i < 6; ++i)
        EXPECT_NEAR(strokes[i].start - strokes[i - 1].start, 500.0, SeamToleranceMs) << "pass " << i;
}

// A looped half-second WAV is one unbroken tone: each pass follows the last sample of the one
// before.
TEST_F(MediaLoops, ALoopedSoundFilePlaysWithoutAGapAtItsSeams)
{
    const QString tone = write(QStringLiteral("tone.wav"), fixtures::ToneWav(500));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(loopFor(*engine, tone, 3300));
    const std::vector<fixtures::SoundStretch> sound = stretches(5);
    ASSERT_FALSE(sound.empty());
    // The tone starts at once and goes on to the stop, in one piece.
    EXPECT_LT(sound.front().start, 50.0);
    EXPECT_GE(sound.front().end, 3000.0) << sound.size() << " stretches; the first ends at " << sound.front().end;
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
        QString heard;
        for (const fixtures::SoundStretch& stretch : stretches(20))
            heard += QStringLiteral(" %1-%2").arg(stretch.start).arg(stretch.end);
        SCOPED_TRACE("sound at" + heard.toStdString());
        EXPECT_GE(recorded, 480.0);
        EXPECT_LE(recorded, each.longest);
        QTest::qWait(300);
        EXPECT_EQ(ends, 1);
    }
}

} // namespace
