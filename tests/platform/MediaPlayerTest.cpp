#include "platform/Clock.h"
#include "platform/MediaPlayer.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MediaPlayer, VolumesInHundredthsOfADecibelBecomeGains)
{
    EXPECT_FLOAT_EQ(VolumeToLinearGain(0), 1.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-2000), 0.1f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-4000), 0.01f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-10000), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-20000), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(500), 1.0f);
}

TEST(MediaPlayer, TheRecordingPlayerLogsWhatWasPlayedAtWhatVolumeAndWhen)
{
    FakeClock clock;
    SetClock(&clock);
    RecordingMediaPlayer player;
    player.setPlayCount(0);
    player.setFileName("/game/Areas/rain.wav");
    EXPECT_EQ(player.PlayState(), PlayStatePlaying); // AutoStart is on by default
    clock.advance(250);
    player.setVolume(-20000);
    EXPECT_EQ(player.Volume(), -10000);
    player.finish();
    EXPECT_EQ(player.PlayState(), PlayStateStopped);

    player.setAutoStart(false);
    player.setFileName("/game/Frames/intro.avi");
    EXPECT_EQ(player.PlayState(), PlayStateStopped);
    player.Play();
    player.Pause();
    EXPECT_EQ(player.PlayState(), PlayStatePaused);
    EXPECT_EQ(player.actions(), QStringList({"count:0", "file:/game/Areas/rain.wav", "volume:-10000",
                                             "file:/game/Frames/intro.avi", "play", "pause"}));
    EXPECT_EQ(player.events()[2].milliseconds, 250);
    EXPECT_EQ(player.events()[2].file, "/game/Areas/rain.wav");
    SetClock(nullptr);
}
