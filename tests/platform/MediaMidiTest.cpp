// MIDI files as they are heard: every note of a dense chord in every pass, an end that comes when
// the notes have rung out, a loop that never waits for the other MIDI players of the program (nor
// for a sound server that stalls one of them), a pass counted in the file's own time, the channels
// of each pass as a new synthesizer has them whatever the file set by system-exclusive messages,
// and a note on a file's last tick in every pass. What a player hands over is recorded by the test
// sink (sample for sample, or in real time) or by a sound server of the test's own.
#include "MidiTunes.h"
#include "RecordingSoundSink.h"
#include "ResidentMemory.h"
#include "SoundServer.h"
#include "TempFolder.h"
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QScopeGuard>
#include <QTest>
#include <QtEndian>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <memory>
#include <vector>

using namespace platform;
using fixtures::MidiDelta;

namespace {

constexpr qint64 Rate = fixtures::RecordingRate;

bool HasSoundFont()
{
    return !media::GeneralMidiSoundFont().isEmpty();
}

QByteArray Tempo120()
{
    return MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
}

QByteArray End(quint32 delta)
{
    return MidiDelta(delta) + QByteArray("\xFF\x2F\x00", 3);
}

QByteArray OneTrack(const QByteArray& events, quint16 division = 96)
{
    return fixtures::MidiHeader(0, 1, division) + fixtures::MidiTrack(events);
}

// A system-exclusive event: 0xF0, the length, the data and the closing 0xF7.
QByteArray SystemExclusive(quint32 delta, const QByteArray& data)
{
    return MidiDelta(delta) + char(0xF0) + MidiDelta(quint32(data.size() + 1)) + data + char(0xF7);
}

// The level of a recording from fromMs to toMs, in decibels of full scale.
double Decibels(const QByteArray& recording, qint64 fromMs, qint64 toMs)
{
    return 20 * std::log10(std::max(fixtures::RootMeanSquare(recording, fromMs, toMs), 1e-3) / 32768);
}

// The pitch of the sound from fromMs on (50 ms of it), in hertz, between 300 and 1000 Hz: the lag
// at which the sound is most like itself; 0 where there is none.
double Pitch(const QByteArray& recording, qint64 fromMs)
{
    const qint64 first = fromMs * Rate / 1000;
    const qint64 frames = Rate / 20;
    if ((first + frames + Rate / 300) * fixtures::RecordingFrameBytes > recording.size())
        return 0;
    const auto* samples = reinterpret_cast<const uchar*>(recording.constData());
    const auto left = [&](qint64 frame) { return double(qFromLittleEndian<qint16>(samples + frame * fixtures::RecordingFrameBytes)); };
    std::vector<double> likeness;
    const int shortest = int(Rate / 1000);
    const int longest = int(Rate / 300);
    for (int lag = 0; lag <= longest + 1; ++lag) {
        double sum = 0;
        double energy = 0;
        for (qint64 i = first; i < first + frames; ++i) {
            sum += left(i) * left(i + lag);
            energy += left(i) * left(i);
        }
        likeness.push_back(energy > 0 ? sum / energy : 0);
    }
    int best = shortest;
    for (int lag = shortest; lag <= longest; ++lag)
        if (likeness[size_t(lag)] > likeness[size_t(best)])
            best = lag;
    // Between the samples: the top of the parabola through the best lag and its neighbours.
    const double before = likeness[size_t(best - 1)];
    const double at = likeness[size_t(best)];
    const double after = likeness[size_t(best + 1)];
    const double shift = (before - after) / (2 * (before - 2 * at + after));
    return likeness[size_t(best)] > 0.5 ? double(Rate) / (best + (std::isfinite(shift) ? shift : 0)) : 0;
}

class MediaMidi : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!HasSoundFont())
            GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
        media::ForgetAbandonedPlayers();
    }
    void TearDown() override { media::SetSoundSinkForTests({}); }

    std::unique_ptr<platform::MediaEngine> newEngine()
    {
        std::unique_ptr<platform::MediaEngine> engine = NewMediaEngine();
        engine->setErrorHandler([this](const QString& text) { errors << text; });
        engine->setEndHandler([this] { ++ends; });
        return engine;
    }

    // Plays the file (looped, or that many times) into the sink until that much has been handed
    // over, or until its end.
    void play(platform::MediaEngine& engine, fixtures::RecordingSoundSink& sink, const QString& path, int loops,
              qint64 milliseconds)
    {
        ends = 0;
        engine.setLoops(loops);
        engine.setSource(path);
        engine.play();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return sink.recordedMs() >= milliseconds || ends > 0 || !errors.isEmpty(); }, 120000))
            << "recorded " << sink.recordedMs() << " ms";
        ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
        engine.stop();
    }

    TempFolder folder;
    QStringList errors;
    int ends = 0;
};

// Every pass of a looped file plays its chord of 52 notes of strings (104 voices) as loud as the
// first: no voice of a pass is lost for the passes after it, however many end at once. Before, the
// synthesizer counted the voices that ended past the first 64 in one step as playing for good, and
// the big chord of the passes after sounded quieter, as loud as the small one.
TEST_F(MediaMidi, EveryPassOfALoopedDenseChordSoundsAsLoudAsTheFirst)
{
    // A chord of 16 notes for 0.4 s, then one of 52 from 0.5 s to 1 s, silenced at once (all sound
    // off), in a pass of 1.5 s.
    QByteArray events = Tempo120() + MidiDelta(0) + QByteArray("\xC0\x30", 2);
    for (int i = 0; i < 16; ++i)
        events += MidiDelta(0) + char(0x90) + char(40 + i * 3) + char(100);
    for (int i = 0; i < 16; ++i)
        events += MidiDelta(i == 0 ? 77 : 0) + char(0x80) + char(40 + i * 3) + char(64);
    for (int i = 0; i < 52; ++i)
        events += MidiDelta(i == 0 ? 19 : 0) + char(0x90) + char(38 + i) + char(100);
    events += MidiDelta(96) + QByteArray("\xB0\x78\x00", 3);
    const QString path = folder.write(QStringLiteral("dense.mid"), OneTrack(events + End(96)));
    fixtures::RecordingSoundSink sink(folder.file(QStringLiteral("dense.raw")));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(play(*engine, sink, path, -1, 5 * 1500 + 200));
    const QByteArray recording = sink.recorded();
    const double first = Decibels(recording, 650, 950);
    for (int pass = 1; pass < 5; ++pass)
        EXPECT_GT(Decibels(recording, pass * 1500 + 650, pass * 1500 + 950), first - 1.5)
            << "pass " << pass + 1 << " against " << first << " dB in the first";
}

// A short note played after a player stopped 64 held notes of strings (128 voices) ends when it has
// rung out, as it does on a player that never played them: every voice the stop silenced ends.
// Before, the voices past the synthesizer's first 64 stayed counted as playing, and the note's end
// waited for the two seconds a ringing end may last.
TEST_F(MediaMidi, AShortNoteAfterABigChordEndsWhenItHasRungOut)
{
    QByteArray chord = Tempo120() + MidiDelta(0) + QByteArray("\xC0\x30", 2);
    for (int i = 0; i < 64; ++i)
        chord += MidiDelta(0) + char(0x90) + char(32 + i) + char(100);
    const QString big = folder.write(QStringLiteral("big.mid"), OneTrack(chord + End(192)));
    const QString note = folder.write(QStringLiteral("note.mid"),
                                      OneTrack(Tempo120() + MidiDelta(0) + QByteArray("\xC0\x00", 2) + MidiDelta(0) + QByteArray("\x90\x3C\x64", 3)
                                               + MidiDelta(48) + QByteArray("\x80\x3C\x40", 3) + End(0)));
    const auto handedOver = [&](bool afterTheChord) {
        fixtures::RecordingSoundSink sink(folder.file(afterTheChord ? QStringLiteral("after.raw") : QStringLiteral("alone.raw")));
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        if (afterTheChord) {
            play(*engine, sink, big, -1, 800);
            // The stop is carried out before the next file comes; what the player hands over from
            // then on is recorded.
            EXPECT_TRUE(QTest::qWaitFor([&] { return engine->state() == PlayStateStopped; }, 30000));
            sink.forget();
        }
        play(*engine, sink, note, 1, 60000);
        EXPECT_EQ(ends, 1);
        return sink.recordedMs();
    };
    const qint64 alone = handedOver(false);
    const qint64 after = handedOver(true);
    ASSERT_GT(alone, 250);
    EXPECT_LE(after, alone + 200) << "alone the note's sound and ringing last " << alone << " ms";
}

// A file of 32 notes of an eighth of a second, each on an instrument of its own (programs from
// `first`, 37 apart, and a drum), in 4 s.
QByteArray InstrumentStorm(int first)
{
    QByteArray events = Tempo120();
    for (int i = 0; i < 32; ++i) {
        events += MidiDelta(0) + char(0xC0) + char((first + 37 * i) % 128);
        events += MidiDelta(0) + char(0x90) + char(48 + i % 24) + char(100);
        events += MidiDelta(0) + char(0x99) + char(35 + (first + i) % 47) + char(100);
        events += MidiDelta(24) + char(0x80) + char(48 + i % 24) + char(64);
        events += MidiDelta(0) + char(0x89) + char(35 + (first + i) % 47) + char(64);
    }
    return OneTrack(events + End(0));
}

// An organ chord held through a pass of half a second: a looped file of it sounds without a break.
QByteArray HeldOrganMidi()
{
    QByteArray events = Tempo120() + MidiDelta(0) + QByteArray("\xC0\x13", 2);
    for (const char key : {60, 64, 67})
        events += MidiDelta(0) + char(0x90) + key + char(100);
    for (const char key : {60, 64, 67})
        events += MidiDelta(key == 60 ? 96 : 0) + char(0x80) + key + char(64);
    return OneTrack(events + End(0));
}

// The longest silence in a recording between fromMs and toMs, in milliseconds (5 ms windows).
qint64 LongestSilence(const fixtures::SoundServer& server, qint64 fromMs, qint64 toMs)
{
    qint64 longest = 0;
    qint64 soundEnd = fromMs;
    for (const fixtures::SoundStretch& stretch : server.stretches()) {
        if (stretch.endMs <= fromMs)
            continue;
        if (stretch.startMs >= toMs)
            break;
        longest = std::max(longest, stretch.startMs - soundEnd);
        soundEnd = std::max(soundEnd, stretch.endMs);
    }
    return std::max(longest, toMs - soundEnd);
}

// A looped tune heard through a sound server never falls silent while sixteen other MIDI players
// start, change instrument before every note (their samples read from the font as they do) and
// stop: no player waits for another's reading of samples or for its sound output. Once they have
// stopped, the instruments they took up are given back. Before, every call on every synthesizer
// waited for one lock, held while samples were read: the loop fell silent for up to seconds.
TEST_F(MediaMidi, ALoopedTuneNeverWaitsForOtherMidiPlayers)
{
    if (!fixtures::SoundServer::MissingTools().isEmpty())
        GTEST_SKIP() << "needs " << fixtures::SoundServer::MissingTools().join(", ").toStdString();
    fixtures::SoundServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    media::SetSoundSinkForTests(server.playerSink());
    ASSERT_TRUE(server.startRecording()) << server.error().toStdString();
    QtMediaPlayer loop;
    loop.setPlayCount(0);
    loop.setFileName(folder.write(QStringLiteral("organ.mid"), HeldOrganMidi()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loop.CurrentPosition() > 0 || !loop.lastError().isEmpty(); }, 60000));
    ASSERT_EQ(loop.lastError(), "");
    ASSERT_TRUE(server.waitForRecordedMs(server.recordedMs() + 1000));
    // The others play where nothing is recorded, in real time.
    media::SetSoundSinkForTests("fakesink sync=true");
    const qint64 from = server.recordedMs();
    {
        std::vector<std::unique_ptr<QtMediaPlayer>> others;
        for (int i = 0; i < 16; ++i) {
            others.push_back(std::make_unique<QtMediaPlayer>());
            others.back()->setPlayCount(0);
            others.back()->setFileName(folder.write(QStringLiteral("storm%1.mid").arg(i), InstrumentStorm(i * 5)));
        }
        for (const auto& other : others)
            EXPECT_TRUE(QTest::qWaitFor([&] { return other->CurrentPosition() > 1 || !other->lastError().isEmpty(); }, 60000));
        ASSERT_TRUE(server.waitForRecordedMs(server.recordedMs() + 4000));
        for (const auto& other : others)
            other->Stop();
    }
    ASSERT_TRUE(server.waitForRecordedMs(server.recordedMs() + 1000));
    const qint64 to = server.recordedMs() - 100;
    EXPECT_LT(LongestSilence(server, from, to), 10) << "from " << from << " ms to " << to << " ms: "
                                                     << fixtures::StretchesText(server.stretches()).toStdString();
    EXPECT_EQ(loop.lastError(), "");
    // The loop's organ is all the players hold once the others have gone.
    EXPECT_TRUE(QTest::qWaitFor([] { return media::InstrumentsHeld() <= 1; }, 30000)) << media::InstrumentsHeld();
}

// A player whose sound server stalls holds only itself: stopped while its server does not answer,
// its thread waits in the sound output, and another MIDI player, playing to another server, plays
// on. Before, the stopped player held the synthesizers' lock while its output stopped, and every
// other MIDI player waited for it.
TEST_F(MediaMidi, AStalledSoundServerHoldsOnlyItsOwnPlayer)
{
    if (!fixtures::SoundServer::MissingTools().isEmpty())
        GTEST_SKIP() << "needs " << fixtures::SoundServer::MissingTools().join(", ").toStdString();
    fixtures::SoundServer heard;
    fixtures::SoundServer stalled;
    ASSERT_TRUE(heard.ok()) << heard.error().toStdString();
    ASSERT_TRUE(stalled.ok()) << stalled.error().toStdString();
    ASSERT_TRUE(heard.startRecording()) << heard.error().toStdString();
    const QString organ = folder.write(QStringLiteral("organ.mid"), HeldOrganMidi());
    media::SetSoundSinkForTests(stalled.playerSink());
    auto held = std::make_unique<QtMediaPlayer>();
    held->setPlayCount(0);
    held->setFileName(organ);
    ASSERT_TRUE(QTest::qWaitFor([&] { return held->CurrentPosition() > 0.2 || !held->lastError().isEmpty(); }, 60000));
    ASSERT_EQ(held->lastError(), "");
    // Its server stops answering, and the player is stopped: its thread waits in the output's stop.
    ASSERT_EQ(::kill(pid_t(stalled.serverProcessId()), SIGSTOP), 0);
    const auto resumed = qScopeGuard([&stalled] { ::kill(pid_t(stalled.serverProcessId()), SIGCONT); });
    held->Stop();
    media::SetSoundSinkForTests(heard.playerSink());
    QtMediaPlayer loop;
    loop.setPlayCount(0);
    const qint64 from = heard.recordedMs();
    // A file of its own: the stalled player's may be refused once that player is given up.
    loop.setFileName(folder.write(QStringLiteral("organ-heard.mid"), HeldOrganMidi()));
    ASSERT_TRUE(heard.waitForRecordedMs(from + 3000));
    const QList<fixtures::SoundStretch> sound = heard.stretches();
    const std::string text = fixtures::StretchesText(sound).toStdString();
    ASSERT_FALSE(sound.isEmpty()) << text;
    EXPECT_LT(LongestSilence(heard, sound.front().startMs, heard.recordedMs() - 100), 10) << text;
    EXPECT_LT(sound.front().startMs - from, 1500) << text;
    EXPECT_EQ(loop.lastError(), "");
    loop.Stop();
    held.reset();
}

// A rate lowered in the middle of a pass slows what is left of the pass, and the next one follows
// at once: strokes written half a second apart sound a second apart at rate 0.5, across the seam.
// Before, the whole pass was counted at the new rate, and the next waited in silence.
TEST_F(MediaMidi, ARateLoweredInAPassSlowsWhatIsLeftOfIt)
{
    // Four wood blocks, half a second apart, in a pass of 2 s (96 ticks a half second).
    QByteArray events = Tempo120();
    for (int i = 0; i < 4; ++i)
        events += MidiDelta(i == 0 ? 0 : 72) + QByteArray("\x99\x4C\x78", 3) + MidiDelta(24) + QByteArray("\x89\x4C\x40", 3);
    const QString path = folder.write(QStringLiteral("blocks.mid"), OneTrack(events + End(72)));
    fixtures::RecordingSoundSink sink(folder.file(QStringLiteral("rate.raw")), fixtures::RecordingSoundSink::InRealTime);
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    engine->setLoops(-1);
    engine->setSource(path);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.recordedMs() >= 1100 || !errors.isEmpty(); }, 60000));
    engine->setRate(0.5);
    const qint64 changedAt = sink.recordedMs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sink.recordedMs() >= changedAt + 5000 || !errors.isEmpty(); }, 120000));
    engine->stop();
    ASSERT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    const QList<fixtures::SoundStretch> strokes = sink.stretches(50);
    const std::string text = "rate changed at " + std::to_string(changedAt) + " ms; " + fixtures::StretchesText(strokes).toStdString();
    // The strokes after the change (the one the change met may be between): a second apart.
    std::vector<qint64> after;
    for (const fixtures::SoundStretch& stroke : strokes)
        if (stroke.startMs > changedAt + 300)
            after.push_back(stroke.startMs);
    ASSERT_GE(after.size(), 4u) << text;
    for (size_t i = 1; i < after.size(); ++i)
        EXPECT_NEAR(double(after[i] - after[i - 1]), 1000.0, 30.0) << "stroke " << i << "; " << text;
}

// The note's pitch in each pass of a looped file, and in a file played after it on the same player.
// C5 is 523 Hz; a tuning of +100 cents makes it 554 Hz.
constexpr double C5 = 523.25;

QByteArray FluteNote(quint8 channel, quint32 offTick)
{
    return MidiDelta(0) + char(0xC0 | channel) + char(73) + MidiDelta(0) + char(0x90 | channel) + char(72) + char(100)
           + MidiDelta(offTick) + char(0x80 | channel) + char(72) + char(64);
}

// Real-time octave tuning of every channel (two bytes a note): +100 cents for every note.
QByteArray OctaveTuningUp()
{
    QByteArray data("\x7F\x7F\x08\x09\x03\x7F\x7F", 7);
    for (int note = 0; note < 12; ++note)
        data += QByteArray("\x7F\x7F", 2);
    return data;
}

// GS: channel 2 (part 2) becomes a drum channel.
QByteArray RhythmPartOnChannel2()
{
    return QByteArray("\x41\x10\x42\x12\x40\x12\x15\x01\x18", 9);
}

// Each pass, and a file played next, starts from the channels of a new synthesizer: a tuning set in
// a pass by a system-exclusive message is gone in the next, and in the next file, whose channel 2
// is no drum channel for a part the file before made one; a reset at a file's start lets the notes
// of the pass before ring on at the seam. Before, the tuning held for every later pass and file,
// the channel stayed a drum channel, and the reset cut the notes ringing.
TEST_F(MediaMidi, WhatAFileSetsBySystemExclusiveEndsWithItsPass)
{
    // One second: a flute's C5 for 0.3 s, then at 0.6 s every note tuned 100 cents up and
    // channel 2 made a drum channel.
    const QString tuned = folder.write(QStringLiteral("tuned.mid"),
                                       OneTrack(Tempo120() + FluteNote(0, 58) + SystemExclusive(57, OctaveTuningUp())
                                                + SystemExclusive(0, RhythmPartOnChannel2()) + End(77)));
    fixtures::RecordingSoundSink sink(folder.file(QStringLiteral("tuned.raw")));
    std::unique_ptr<platform::MediaEngine> engine = newEngine();
    ASSERT_NO_FATAL_FAILURE(play(*engine, sink, tuned, 3, 60000));
    QByteArray recording = sink.recorded();
    for (int pass = 0; pass < 3; ++pass)
        EXPECT_NEAR(Pitch(recording, pass * 1000 + 100), C5, 8) << "pass " << pass + 1;

    // The next file on the same player: the flute on channels 1 and 2.
    const QString plain = folder.write(QStringLiteral("plain.mid"), OneTrack(Tempo120() + FluteNote(0, 58) + FluteNote(1, 58) + End(38)));
    const QString second = folder.write(QStringLiteral("second.mid"), OneTrack(Tempo120() + FluteNote(1, 58) + End(38)));
    // What the player hands over from each stop on is recorded afresh (its output stays the sink's).
    const auto recordAfresh = [&] {
        ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state() == PlayStateStopped; }, 30000));
        sink.forget();
    };
    for (const QString& next : {plain, second}) {
        ASSERT_NO_FATAL_FAILURE(recordAfresh());
        ASSERT_NO_FATAL_FAILURE(play(*engine, sink, next, 1, 60000));
        recording = sink.recorded();
        EXPECT_NEAR(Pitch(recording, 100), C5, 8) << qPrintable(QFileInfo(next).fileName());
        EXPECT_NEAR(Pitch(recording, 400), C5, 8) << qPrintable(QFileInfo(next).fileName());
    }

    // A GM reset at the start of a looped second whose piano note, struck at 0.7 s, rings over the
    // seam: its sound goes on past the seam, where the next pass has no note yet.
    const QString reset = folder.write(QStringLiteral("reset.mid"),
                                       OneTrack(Tempo120() + SystemExclusive(0, QByteArray("\x7E\x7F\x09\x01", 4))
                                                + MidiDelta(0) + QByteArray("\xC0\x00", 2) + MidiDelta(134)
                                                + QByteArray("\x90\x3C\x70", 3) + End(58)));
    ASSERT_NO_FATAL_FAILURE(recordAfresh());
    ASSERT_NO_FATAL_FAILURE(play(*engine, sink, reset, 3, 60000));
    recording = sink.recorded();
    for (int seam = 1; seam < 3; ++seam) {
        const double before = fixtures::RootMeanSquare(recording, seam * 1000 - 60, seam * 1000 - 10);
        const double after = fixtures::RootMeanSquare(recording, seam * 1000 + 10, seam * 1000 + 60);
        ASSERT_GT(before, fixtures::SoundThreshold) << "seam " << seam;
        EXPECT_GT(after, before / 10) << "seam " << seam << ": " << before << " before it, " << after << " after";
    }
}

// A note on a file's last tick, or a few milliseconds before its end, sounds in every pass of a loop,
// as it does in a file played once. Before, it sounded in every other pass.
TEST_F(MediaMidi, ANoteAtTheEndOfALoopedFileSoundsInEveryPass)
{
    // Half a second at 960 ticks a quarter (1920 ticks): a wood block at the end, or 4 ticks (2 ms)
    // before it.
    for (const quint32 before : {0u, 4u}) {
        SCOPED_TRACE(before);
        const QString path = folder.write(QStringLiteral("last%1.mid").arg(before),
                                          OneTrack(Tempo120() + MidiDelta(960 - before) + QByteArray("\x99\x4C\x78", 3)
                                                       + End(before),
                                                   960));
        fixtures::RecordingSoundSink sink(folder.file(QStringLiteral("last%1.raw").arg(before)));
        std::unique_ptr<platform::MediaEngine> engine = newEngine();
        ASSERT_NO_FATAL_FAILURE(play(*engine, sink, path, 8, 60000));
        const QList<fixtures::SoundStretch> strokes = sink.stretches(50);
        const std::string text = fixtures::StretchesText(strokes).toStdString();
        ASSERT_EQ(strokes.size(), 8) << text;
        for (qsizetype i = 0; i < strokes.size(); ++i)
            EXPECT_NEAR(double(strokes[i].startMs), 500.0 * double(i + 1), 10) << "pass " << i + 1 << "; " << text;
    }
}

} // namespace
