#include "GameTestFixture.h"

#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "scripting/windows/GameMediaAndEffects.h"
#include "storage/SoundChannelBlock.h"

using namespace scripting;

class GameMediaAndEffectsTest : public GameTestBase {};

// Installed behind the window, the renderer of a transition drives the frame's sound fade and
// completes it at the end; the null services come back when it goes.
TEST_F(GameMediaAndEffectsTest, ATransitionDrivesTheSoundFadeAndTheServicesAreInstalled)
{
    player::Game& window = startGame();
    const auto recording = [] { return std::make_unique<platform::RecordingMediaPlayer>(); };
    {
        GameMediaAndEffects installed(window, recording, recording);
        EXPECT_EQ(player::GameServices().media, &installed.media());
        EXPECT_EQ(player::GameServices().effects, &installed.effects());
        EXPECT_EQ(TransitionsModule().TransitionNames.size(), 6);

        window.show();
        ResetAudioModule();
        QFile(project->file("Areas/rain.wav")).open(QIODevice::WriteOnly);
        SoundChannel& channel = AudioModule().SoundChannels[2];
        channel.File = "rain.wav";
        channel.Fade = true;
        channel.VolumeTo = 5;
        AudioModule().AudioFadeDuration = 0.2;

        installed.effects().transitions().TransitionStep1(TransitionSlideLeft);
        installed.media().ApplySoundChannels(false);
        auto& rain = static_cast<platform::RecordingMediaPlayer&>(installed.media().players().GetMediaPlayerControlRef(2));
        EXPECT_EQ(rain.Volume(), -4000);
        installed.effects().transitions().TransitionStep2(TransitionSlideLeft, 0.2);
        EXPECT_EQ(rain.Volume(), -2000);
        EXPECT_FALSE(AudioModule().SoundChannels[2].Fade);
        EXPECT_FALSE(window.TimerAudioFade->Enabled());
        EXPECT_GT(rain.events().size(), 3); // it rose during the slide, not only at its end

        window.ResetAll(false); // a reset stops every channel through the installed service
        EXPECT_EQ(rain.PlayState(), platform::PlayStateStopped);
    }
    EXPECT_NE(dynamic_cast<player::NullMedia*>(player::GameServices().media), nullptr);
    EXPECT_NE(dynamic_cast<player::NullEffects*>(player::GameServices().effects), nullptr);
}

// A fade that the game completes (a click, the frame timer, a transition's end) leaves no fade
// timer behind: its next tick would otherwise act on changes made after the fade.
TEST_F(GameMediaAndEffectsTest, CompletingTheFadesSwitchesTheFadeTimerOff)
{
    player::Game& window = startGame();
    const auto recording = [] { return std::make_unique<platform::RecordingMediaPlayer>(); };
    GameMediaAndEffects installed(window, recording, recording);
    window.show();
    QFile(project->file("Areas/rain.wav")).open(QIODevice::WriteOnly);
    for (const bool byTransition : {false, true}) {
        SCOPED_TRACE(byTransition ? "a transition's end" : "a click");
        installed.media().StopAllSoundChannels();
        ResetAudioModule();
        SoundChannel& channel = AudioModule().SoundChannels[2];
        channel.File = "rain.wav";
        channel.Fade = true;
        channel.VolumeTo = 5;
        AudioModule().AudioFadeDuration = 600; // the timer never ends it by itself here
        installed.media().ApplySoundChannels(true);
        ASSERT_TRUE(window.TimerAudioFade->Enabled());
        if (byTransition) {
            installed.effects().transitions().TransitionStep1(TransitionSlideLeft);
            installed.effects().transitions().TransitionStep2(TransitionSlideLeft, 0.05);
        } else {
            installed.media().FadeSoundChannels(1);
        }
        EXPECT_EQ(installed.media().SoundChannelPlayer(2).Volume(), -2000);
        EXPECT_FALSE(window.TimerAudioFade->Enabled());
    }
}

// Changes that an item drop left and no apply started, completed by the game: what a click, the
// frame timer and a video's end call, and a transition's end. A faded stop stops, a faded volume
// is set, and a faded file loads nothing over the sound that plays.
TEST_F(GameMediaAndEffectsTest, CompletingTheFadesEndsAFadedStopOrVolumeNoApplyStarted)
{
    player::Game& window = startGame();
    const auto recording = [] { return std::make_unique<platform::RecordingMediaPlayer>(); };
    GameMediaAndEffects installed(window, recording, recording);
    window.show();
    for (const char* file : {"rain.wav", "birds.wav", "sea.wav", "bell.wav"})
        QFile(project->file(QString("Areas/") + file)).open(QIODevice::WriteOnly);
    storage::SoundChannelBlock block;
    block.present = true;
    block.records = {{}, {}, {3, true, false, 0, ""}, {4, true, false, 3, ""}, {0, true, false, 9, "bell.wav"}, {}, {}};
    const auto channelPlayer = [&](int channel) -> platform::RecordingMediaPlayer& {
        return static_cast<platform::RecordingMediaPlayer&>(installed.media().SoundChannelPlayer(channel));
    };
    for (const bool byTransition : {false, true}) {
        SCOPED_TRACE(byTransition ? "a transition's end" : "a click, the frame timer or a video's end");
        installed.media().StopAllSoundChannels();
        ResetAudioModule();
        for (const auto& [channel, file] : {std::pair{3, "rain.wav"}, {4, "birds.wav"}, {5, "sea.wav"}})
            installed.media().PlayOnSoundChannelPlayer(channel, project->file(QString("Areas/") + file), true, 8);
        installed.media().SetSoundChannelsFromAction(block, 2000);
        if (byTransition) {
            installed.effects().transitions().TransitionStep1(TransitionSlideLeft);
            installed.effects().transitions().TransitionStep2(TransitionSlideLeft, 0.05);
        } else {
            player::GameServices().media->FadeSoundChannels(1);
        }
        EXPECT_EQ(channelPlayer(3).PlayState(), platform::PlayStateStopped);
        EXPECT_EQ(channelPlayer(4).PlayState(), platform::PlayStatePlaying);
        EXPECT_EQ(channelPlayer(4).Volume(), VolumeToDecibels(3));
        EXPECT_EQ(channelPlayer(5).PlayState(), platform::PlayStatePlaying);
        EXPECT_TRUE(channelPlayer(5).FileName().endsWith("Areas/sea.wav")) << channelPlayer(5).FileName().toStdString();
        EXPECT_EQ(channelPlayer(5).Volume(), VolumeToDecibels(8));
        EXPECT_TRUE(AudioModule().SoundChannels[5].File.isEmpty());
    }
}
