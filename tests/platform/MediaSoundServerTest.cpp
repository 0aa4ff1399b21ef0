// Sound files as a user hears them: played into a sound server of the test's own whose sink plays
// in real time, as a desktop's does, and recorded there. A counted loop sounds each of its passes
// at the file's period and then ends, in a script's sound player and in its video player, also
// when a seek drops the passes queued; and a file played again after a stop sounds whole from its
// first sample, however busy the machine.
#include "SoundFixtures.h"
#include "SoundServer.h"
#include "TempFolder.h"
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundSink.h"

#include <QScopeGuard>
#include <QTest>
#include <QVideoSink>
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

using namespace platform;
using fixtures::SoundServer;
using fixtures::SoundStretch;

namespace {

// Where a pass starts against the one before: the edges of stretches are found within 5 ms windows,
// and a server's stream moves a little against the clock.
constexpr qint64 SeamMs = 30;

class MediaSoundServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!SoundServer::MissingTools().isEmpty())
            GTEST_SKIP() << "needs " << SoundServer::MissingTools().join(", ").toStdString()
                         << " (bash scripts/install-deps.sh installs them)";
        media::ForgetAbandonedPlayers();
        server = std::make_unique<SoundServer>();
        ASSERT_TRUE(server->ok()) << server->error().toStdString();
        // The players' sink is the server's own sink, as GStreamer's automatic sink chooses it.
        media::SetSoundSinkForTests(server->playerSink());
        ASSERT_TRUE(server->startRecording()) << server->error().toStdString();
    }
    void TearDown() override { media::SetSoundSinkForTests({}); }

    // The passes heard: stretches joined across gaps well shorter than a pass's silence.
    QList<SoundStretch> passes() const { return fixtures::JoinStretches(server->stretches(), 150); }
    std::string heardText() const { return "heard: " + fixtures::StretchesText(server->stretches()).toStdString(); }

    TempFolder folder;
    std::unique_ptr<SoundServer> server;
};

// A 0.5 s file (0.1 s of tone, then silence) with PlayCount 3 sounds three times, a period apart,
// and then ends: in a sound player whose count comes before its file or after it has started, and
// in a video player (the script's VideoPlayerObject), which plays a sound as a sound player does.
TEST_F(MediaSoundServer, ACountedLoopSoundsEachPassAtItsPeriodAndThenEnds)
{
    const QString blip = folder.write(QStringLiteral("blip.wav"), fixtures::ToneAndSilenceWav({100, 400}));
    const struct {
        const char* name;
        bool video;
        bool countFirst;
    } cases[] = {{"sound player", false, true}, {"sound player, its count given as it plays", false, false}, {"video player", true, true}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        const qint64 from = server->recordedMs();
        QVideoSink pictures;
        QtMediaPlayer player;
        if (each.video)
            player.setVideoOutput(&pictures);
        if (each.countFirst)
            player.setPlayCount(3);
        player.setFileName(blip);
        if (!each.countFirst)
            player.setPlayCount(3);
        ASSERT_TRUE(fixtures::PlaysToItsEnd(player)) << heardText();
        EXPECT_EQ(player.lastError(), "");
        const qint64 endedAt = server->recordedMs();
        // Long enough after the end for a pass that came late to show.
        ASSERT_TRUE(server->waitForRecordedMs(endedAt + 1000));
        QList<SoundStretch> heard;
        for (const SoundStretch& pass : passes())
            if (pass.startMs >= from)
                heard << pass;
        const std::string text = "from " + std::to_string(from) + " ms, ended at " + std::to_string(endedAt) + " ms; "
                                 + fixtures::StretchesText(heard).toStdString();
        ASSERT_EQ(heard.size(), 3) << text;
        for (qsizetype i = 1; i < heard.size(); ++i)
            EXPECT_NEAR(double(heard[i].startMs - heard[i - 1].startMs), 500.0, double(SeamMs)) << "pass " << i << "; " << text;
        // The end comes once the last pass has been heard, not before.
        EXPECT_GE(endedAt, heard.last().endMs) << text;
    }
}

// PlayCount 2 on a 5 s tone, moved at 4.5 s back to 4 s: the second pass, queued before the seek,
// still follows, so the tone sounds for about 10.5 s, not 5.5 s.
TEST_F(MediaSoundServer, ASeekKeepsTheCountOfAPlayingLoop)
{
    const QString tone = folder.write(QStringLiteral("tone.wav"), fixtures::ToneWav(5000));
    QtMediaPlayer player;
    player.setPlayCount(2);
    player.setFileName(tone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return player.CurrentPosition() >= 4.5 || !player.lastError().isEmpty(); }, 60000));
    ASSERT_EQ(player.lastError(), "");
    const double seekedAt = player.CurrentPosition();
    player.setCurrentPosition(4.0);
    ASSERT_TRUE(fixtures::PlaysToItsEnd(player, 60000)) << heardText();
    ASSERT_TRUE(server->waitForRecordedMs(server->recordedMs() + 500));
    const QList<SoundStretch> heard = passes();
    ASSERT_FALSE(heard.isEmpty()) << heardText();
    // The seek was asked at seekedAt or a little later: the tone lasts that, the second of the
    // first pass played again, and the second pass.
    const double expected = seekedAt * 1000 + 1000 + 5000;
    EXPECT_GE(double(heard.last().endMs - heard.front().startMs), expected - 300) << heardText();
    EXPECT_LE(double(heard.last().endMs - heard.front().startMs), expected + 1500) << heardText();
}

// A file of 10 ms looped: each pass is asked for as the one before has been read, a hundred times a
// second, and the sound goes on without a break for as long as the loop plays.
TEST_F(MediaSoundServer, AVeryShortFileLoopsWithoutABreak)
{
    const QString tone = folder.write(QStringLiteral("tick.wav"), fixtures::ToneWav(10));
    QtMediaPlayer player;
    player.setPlayCount(0);
    const qint64 from = server->recordedMs();
    player.setFileName(tone);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !passes().isEmpty() || !player.lastError().isEmpty(); }, 60000)) << heardText();
    ASSERT_EQ(player.lastError(), "");
    const qint64 firstSound = server->stretches().last().startMs;
    ASSERT_GE(firstSound, from);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->recordedMs() >= firstSound + 6000; }, 60000));
    player.Stop();
    const qint64 stoppedAt = server->recordedMs();
    // Joined across gaps shorter than two of the 5 ms windows the stretches are measured in.
    QList<SoundStretch> heard;
    for (const SoundStretch& each : fixtures::JoinStretches(server->stretches(), 11))
        if (each.startMs >= firstSound)
            heard << each;
    ASSERT_FALSE(heard.isEmpty()) << heardText();
    EXPECT_EQ(heard.size(), 1) << "the loop fell silent; " << fixtures::StretchesText(heard).toStdString();
    EXPECT_GE(heard.front().endMs, std::min(stoppedAt, firstSound + 6000)) << fixtures::StretchesText(heard).toStdString();
}

// A file whose sound starts at its first sample, played again after each stop while every
// processor is busy: each play sounds its whole first tone.
TEST_F(MediaSoundServer, EachPlayFromStoppedSoundsWholeOnABusyMachine)
{
    const QString click = folder.write(QStringLiteral("click.wav"), fixtures::ToneAndSilenceWav({100, 400}));
    std::atomic<bool> done{false};
    std::vector<std::thread> spinners;
    for (unsigned i = 0; i < std::max(2u, std::thread::hardware_concurrency()); ++i)
        spinners.emplace_back([&done] {
            volatile unsigned long long spun = 0;
            while (!done.load(std::memory_order_relaxed))
                spun = spun + 1;
        });
    const auto stopSpinning = qScopeGuard([&] {
        done = true;
        for (std::thread& spinner : spinners)
            spinner.join();
    });
    QtMediaPlayer player;
    player.setAutoStart(false);
    player.setFileName(click);
    for (int play = 0; play < 6; ++play) {
        SCOPED_TRACE(play);
        const qint64 from = server->recordedMs();
        player.Play();
        ASSERT_TRUE(fixtures::PlaysToItsEnd(player)) << heardText();
        ASSERT_EQ(player.lastError(), "");
        // Stopped at its end: the next play starts it from stopped, as Stop does.
        player.Stop();
        // The recorder may fall behind the server on a busy machine: well past the end.
        ASSERT_TRUE(server->waitForRecordedMs(server->recordedMs() + 1000));
        QList<SoundStretch> heard;
        for (const SoundStretch& each : fixtures::JoinStretches(server->stretches(), 20))
            if (each.startMs >= from)
                heard << each;
        ASSERT_EQ(heard.size(), 1) << fixtures::StretchesText(heard).toStdString();
        EXPECT_GE(heard.front().lengthMs(), 100 - 10) << fixtures::StretchesText(heard).toStdString();
    }
}

} // namespace
