// Opening frames in a game window with the real media, transitions and water behind the scene
// builder: what the sound players are told, what the scene shows afterwards, and a quit in the
// middle of a transitioned opening.
#include "FrameFixtures.h"
#include "GameEffectsFixture.h"

#include "player/windows/SceneBuilder.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectSettings.h"
#include "storage/SoundChannelBlock.h"

#include <QTimer>

using namespace scripting;

namespace {

storage::SoundChannelBlock ChannelBlock(QList<std::pair<int, QString>> files)
{
    storage::SoundChannelBlock block;
    block.present = true;
    for (int k = 1; k <= storage::SoundChannelBlock::ChannelCount; ++k)
        block.records << storage::SoundChannelRecord{};
    for (const auto& [channel, file] : files) {
        block.records[channel - 1].action = 0;
        block.records[channel - 1].file = file;
        block.records[channel - 1].volume = 6;
    }
    return block;
}

// A frame script that ends in an error box the player cancels: the game stops at once.
class QuittingScriptHost : public player::NullScriptHost {
public:
    bool ExecuteVBScript(const QString&, bool) override
    {
        storage::EngineStatus().GameStopping = true;
        return true;
    }
};

class FrameOpeningMediaTest : public GameEffectsTest {
protected:
    void SetUp() override
    {
        GameEffectsTest::SetUp();
        ResetAudioModule();
        QDir().mkpath(project->file("Areas"));
        for (const char* file : {"door.wav", "birds.wav", "wind.wav", "rain.wav"})
            QFile(project->file(QString("Areas/") + file)).open(QIODevice::WriteOnly);
        QFile(project->file("Frames/theme.mid")).open(QIODevice::WriteOnly);
    }
    void TearDown() override
    {
        storage::EngineStatus().GameStopping = false;
        GameEffectsTest::TearDown();
    }
    platform::RecordingMediaPlayer& channelPlayer(int channel)
    {
        return static_cast<platform::RecordingMediaPlayer&>(media->SoundChannelPlayer(channel));
    }
    static storage::FrameSettings Colour(const char* colour)
    {
        storage::FrameSettings settings;
        settings.FrameStyle = 0;
        settings.FrameBackground = colour;
        return settings;
    }

    player::SceneBuilder builder;
};

// A hotspot that left channel 3 pending keeps its file there; the frame fills the other channels,
// and its older sound and music play on channels 6 and 7 at volumes 7 and 8.
TEST_F(FrameOpeningMediaTest, TheFramesSoundsReachThePlayers)
{
    storage::FrameSettings hall = Colour("0");
    hall.Channels = ChannelBlock({{2, "wind.wav"}, {3, "birds.wav"}});
    hall.OldSoundFile = "rain.wav";
    hall.OldMusicFile = "theme.mid";
    WriteFrameSettings(*project, "Hall", hall);
    player::Game& window = startEffectsGame();
    media->SetSoundChannelsFromAction(ChannelBlock({{3, "door.wav"}}), 0);

    window.OpenFrame("Hall");
    EXPECT_TRUE(channelPlayer(2).FileName().endsWith("Areas/wind.wav"));
    EXPECT_EQ(channelPlayer(2).Volume(), VolumeToDecibels(6));
    EXPECT_TRUE(channelPlayer(3).FileName().endsWith("Areas/door.wav"));
    EXPECT_TRUE(channelPlayer(6).FileName().endsWith("Areas/rain.wav"));
    EXPECT_EQ(channelPlayer(6).Volume(), -1200);
    EXPECT_EQ(channelPlayer(6).PlayCount(), 0); // loops unless the file says otherwise
    EXPECT_TRUE(channelPlayer(7).FileName().endsWith("Frames/theme.mid"));
    EXPECT_EQ(channelPlayer(7).Volume(), -800);
    EXPECT_EQ(channelPlayer(7).PlayCount(), 1);
    for (int channel : {2, 3, 6, 7})
        EXPECT_EQ(channelPlayer(channel).PlayState(), platform::PlayStatePlaying) << channel;
    EXPECT_TRUE(window.TimerAudioFade->Enabled()); // no transition: the fade timer runs
    EXPECT_TRUE(boxes.shown().isEmpty());

    // Opening it again: the playing sound and the channel files go on without a restart.
    for (int channel : {2, 6})
        channelPlayer(channel).clearEvents();
    window.OpenFrame("Hall");
    EXPECT_TRUE(channelPlayer(2).actions().isEmpty()) << channelPlayer(2).actions().join(",").toStdString();
    EXPECT_TRUE(channelPlayer(6).actions().isEmpty()) << channelPlayer(6).actions().join(",").toStdString();
}

// A missing old sound is reported once, naming the file; the opening goes on.
TEST_F(FrameOpeningMediaTest, AMissingOldSoundWarnsOnce)
{
    storage::FrameSettings hall = Colour("0");
    hall.OldSoundFile = "gone.wav";
    hall.TimerEnabled = true;
    hall.TimerSeconds = "1";
    WriteFrameSettings(*project, "Hall", hall);
    player::Game& window = startEffectsGame();
    window.OpenFrame("Hall");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("Areas/gone.wav"));
    EXPECT_TRUE(window.TimerFrame->Enabled());
}

// A quit while the frame's video plays ends the video and the opening, without a box.
TEST_F(FrameOpeningMediaTest, AQuitDuringTheFramesVideoEndsItAndTheOpening)
{
    QFile(project->file("Frames/intro.avi")).open(QIODevice::WriteOnly);
    storage::FrameSettings hall = Colour("0");
    hall.VideoFile = "intro.avi";
    hall.TimerEnabled = true;
    hall.TimerSeconds = "1";
    WriteFrameSettings(*project, "Hall", hall);
    player::Game& window = startEffectsGame();
    storage::ProjectSettings().DontSkipVideosOnClick = true;
    QTimer::singleShot(500, &window, [] { storage::EngineStatus().GameStopping = true; });
    bool endedByItself = false; // the wait must end with the quit, not with the video
    QTimer::singleShot(5000, &window, [&] {
        endedByItself = true;
        videoRecorder().finish();
    });
    window.OpenFrame("Hall");
    EXPECT_FALSE(endedByItself);
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
    EXPECT_EQ(videoRecorder().PlayState(), platform::PlayStateStopped);
    EXPECT_TRUE(videoRecorder().FileName().endsWith("Frames/intro.avi"));
    EXPECT_FALSE(window.fmeVideoContainer->isVisible());
    EXPECT_FALSE(window.TimerFrame->Enabled());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

// With a transition the new scene is drawn over the old one and the cover goes at the end.
TEST_F(FrameOpeningMediaTest, ATransitionEndsOnTheNewScene)
{
    WriteFrameSettings(*project, "Hall", Colour("255"));     // red
    WriteFrameSettings(*project, "Cellar", Colour("16711680")); // blue
    player::Game& window = startEffectsGame();
    window.OpenFrame("Hall");
    EXPECT_EQ(scenePixel(QPoint(100, 100)), QColor(255, 0, 0));

    effects->TransitionStep1(TransitionSlideLeft);
    EXPECT_TRUE(window.picWhere->isVisible() || effects->transitions().picEnd->isVisible());
    window.OpenFrame("Cellar", true, TransitionSlideLeft, 0.05);
    EXPECT_FALSE(window.picWhere->isVisible());
    EXPECT_FALSE(effects->transitions().picEnd->isVisible());
    EXPECT_EQ(scenePixel(QPoint(100, 100)), QColor(0, 0, 255));
    EXPECT_EQ(scenePixel(QPoint(300, 190)), QColor(0, 0, 255));
}

// A quit while a transitioned frame opens: the cover goes without a transition being drawn, the
// scene shows what was built, and no timer runs.
TEST_F(FrameOpeningMediaTest, AQuitDuringATransitionedOpeningUncoversTheScene)
{
    WriteFrameSettings(*project, "Hall", Colour("255"));
    storage::FrameSettings cellar = Colour("65280"); // green
    cellar.RunScript = true;
    cellar.Script = "Quit";
    cellar.TimerEnabled = true;
    cellar.TimerSeconds = "2";
    cellar.Channels = ChannelBlock({{2, "wind.wav"}});
    WriteFrameSettings(*project, "Cellar", cellar);
    player::Game& window = startEffectsGame();
    window.OpenFrame("Hall");
    window.TimerAudioFade->setEnabled(false);
    QuittingScriptHost quitting;
    player::GameServices().scriptHost = &quitting;

    effects->TransitionStep1(TransitionAlphablend);
    ASSERT_TRUE(window.picWhere->isVisible());
    window.OpenFrame("Cellar", true, TransitionAlphablend, 5);
    EXPECT_FALSE(window.picWhere->isVisible());
    EXPECT_FALSE(TransitionsModule().RenderingTransition);
    EXPECT_EQ(scenePixel(QPoint(100, 100)), QColor(0, 255, 0));
    EXPECT_FALSE(window.TimerFrame->Enabled());
    EXPECT_FALSE(window.TimerAudioFade->Enabled());
    EXPECT_FALSE(window.TimerRipplingWater->Enabled());
    EXPECT_NE(channelPlayer(2).PlayState(), platform::PlayStatePlaying); // the channels were not applied
    EXPECT_TRUE(boxes.shown().isEmpty());
}

} // namespace
