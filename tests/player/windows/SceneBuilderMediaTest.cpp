// What opening a frame asks of the media and effects services, in order and with its arguments:
// old sounds and music, sound channels, videos before and after the scene, looping videos,
// rippling water, the transition or the fade timer, the frame timer's transition, and a quit in
// the middle of an opening.
#include "FrameFixtures.h"
#include "GameTestFixture.h"

#include "player/windows/SceneBuilder.h"
#include "storage/ProjectVariables.h"
#include "storage/SoundChannelBlock.h"

#include <QLabel>
#include <ostream>

// Readable lists in failure messages.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {

// Sets a variable the test project declares.
void SetVariable(const QString& name, qint16 value)
{
    platform::MessageRequests problems;
    storage::ChangeVariableValue(name, value, true, problems);
    EXPECT_TRUE(problems.isEmpty()) << name.toStdString();
}

// Media and effects that log what the opening asks, with the number of hotspots the scene holds
// at that moment (so a call before or after the scene is built shows).
class RecordingMediaAndEffects : public player::MediaService, public player::EffectsService {
public:
    QStringList log;
    player::Game* game = nullptr;
    QStringList playingFiles;                // answers IsFileAlreadyPlaying
    std::optional<QSize> loopingSource;      // what LoadLoopingVideo answers
    bool waterActive = false;
    std::function<void(const QString&)> onCall; // runs after each logged call

    void note(const QString& entry)
    {
        log << entry;
        if (onCall)
            onCall(entry);
    }
    QString scene() const { return QString(" areas=%1").arg(game ? int(game->Area.size()) - 1 : -1); }
    // The entries that start with one of the prefixes, in order.
    QStringList only(const QStringList& prefixes) const
    {
        QStringList kept;
        for (const QString& entry : log)
            for (const QString& prefix : prefixes)
                if (entry.startsWith(prefix)) {
                    kept << entry;
                    break;
                }
        return kept;
    }

    void InitializeMediaPlayers() override {}
    void StopAllSoundChannels() override {}
    bool IsOneTimeVideoPlaying() const override { return false; }
    void StopOneTimeVideoPlayer() override { note("stop video"); }
    platform::MediaPlayer* OneTimeVideoPlayer() override { return nullptr; }
    bool PlayingOneTimeVideo() const override { return false; }
    void StopAnyWavOrMP3() override { note("stop all sounds"); }
    void StopSoundChannelPlayer(int channel) override { note(QString("stop channel %1").arg(channel)); }
    bool IsSoundChannelPlaying(int) override { return false; }
    bool IsFileAlreadyPlaying(const QString& path) override { return playingFiles.contains(path); }
    void PlayOnSoundChannelPlayer(int channel, const QString& path, bool loop, double volume) override
    {
        note(QString("play channel %1 %2 loop=%3 volume=%4").arg(channel).arg(relative(path)).arg(loop).arg(volume));
    }
    void SetSoundChannelsFromAction(const storage::SoundChannelBlock&, double) override { note("action channels"); }
    void SetSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fade) override
    {
        note(QString("frame channels %1 fade=%2").arg(block.records.size()).arg(fade));
    }
    void ApplySoundChannels(bool startFadeTimer) override
    {
        note(QString("apply channels timer=%1").arg(startFadeTimer) + scene());
    }
    void FadeSoundChannels(double progress) override { note(QString("fade %1").arg(progress)); }
    void PlaySoundChannels(platform::SequentialReader&) override { note("channel list"); }
    void PlaySoundChannelsFile(const QString& path) override { note("channel file " + relative(path)); }
    void PlayMovieWithStop(const QString& file, bool stretched, int left, int top, int width, int height) override
    {
        note(QString("video %1 stretched=%2 %3,%4 %5x%6").arg(file).arg(stretched).arg(left).arg(top).arg(width).arg(
                 height)
             + scene());
    }
    void WaitForOneTimeVideo() override { note("wait video"); }
    std::optional<QSize> LoadLoopingVideo(int index, QWidget*, const QString& path, double rate, int count) override
    {
        note(QString("load looping %1 %2 rate=%3 count=%4").arg(index).arg(relative(path)).arg(rate).arg(count));
        return loopingSource;
    }
    void PlayLoopingVideo(int index, bool fromStart) override
    {
        note(QString("play looping %1 fromStart=%2").arg(index).arg(fromStart));
    }
    void StopLoopingVideo(int index) override { note(QString("stop looping %1").arg(index)); }
    void StopLoopingVideos() override { note("remove looping videos"); }

    void InitTransitionsList() override {}
    bool RenderingTransition() const override { return false; }
    void StopRipplingWater() override { note("stop water"); }
    void EffectsDisabledChanged(bool) override {}
    void TransitionStep1(int number) override { note(QString("transition step 1 #%1").arg(number)); }
    void TransitionStep2(int number, double seconds) override
    {
        note(QString("transition step 2 #%1 %2s").arg(number).arg(seconds) + scene());
    }
    void ClearTransitionDestination() override { note("clear destination"); }
    void LoadWaveEffectIfAny(const QString& frame) override { note("load water " + frame); }
    bool RipplingWaterActive() const override { return waterActive; }
    void StartRipplingWater() override { note("start water"); }

    QString root;
    QString relative(const QString& path) const { return QString(path).remove(root); }
};

// A script host that counts how often the timed events start.
class TimedEventsHost : public player::NullScriptHost {
public:
    int starts = 0;
    void StartTimedEvents() override { ++starts; }
};

storage::SoundChannelBlock ChannelsPlaying(int channel, const QString& file)
{
    storage::SoundChannelBlock block;
    block.present = true;
    for (int k = 1; k <= storage::SoundChannelBlock::ChannelCount; ++k)
        block.records << storage::SoundChannelRecord{};
    block.records[channel - 1].action = 0;
    block.records[channel - 1].fade = true;
    block.records[channel - 1].file = file;
    return block;
}

class SceneBuilderMediaTest : public GameTestBase {
protected:
    player::Game& start()
    {
        player::Game& window = startGame();
        recorder.game = &window;
        recorder.root = storage::ProjectPaths().ProjectPath;
        player::GameServices().media = &recorder;
        player::GameServices().effects = &recorder;
        player::GameServices().scriptHost = &host;
        recorder.log.clear();
        return window;
    }
    // The settings of a frame with a black background that can hold every media item.
    static storage::FrameSettings Frame()
    {
        storage::FrameSettings settings;
        settings.FrameStyle = 0;
        settings.FrameBackground = "0";
        return settings;
    }

    player::SceneBuilder builder;
    RecordingMediaAndEffects recorder;
    TimedEventsHost host;
};

TEST_F(SceneBuilderMediaTest, OldSoundsChannelsAndMusicPlayInTheirOrder)
{
    storage::FrameSettings hall = Frame();
    hall.OldStopSound = true;
    hall.OldSoundFile = "rain.wav";
    hall.OldSoundLoops = false;
    hall.OldStopMusic = true; // with a music file named, the music is replaced, not only stopped
    hall.OldMusicFile = "theme.mid";
    hall.FadeDuration = 1500;
    hall.Channels = ChannelsPlaying(3, "birds.wav");
    WriteFrameSettings(*project, "Hall", hall);
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}});
    QFile(project->file("Frames/Hall.chn")).open(QIODevice::WriteOnly);
    player::Game& window = start();

    window.OpenFrame("Hall");
    const QStringList expected = {
        "clear destination",
        "frame channels 7 fade=1500",
        "stop water",
        "stop channel 6",
        "play channel 6 Areas/rain.wav loop=0 volume=7",
        "remove looping videos",
        "channel file Frames/Hall.chn",
        "play channel 7 Frames/theme.mid loop=0 volume=8",
        "apply channels timer=1 areas=1", // no transition follows: the fade timer drives the fades
        "wait video",
        "stop video",
    };
    EXPECT_EQ(recorder.log, expected);
    EXPECT_EQ(host.starts, 1);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SceneBuilderMediaTest, StopFlagsAndASoundAlreadyPlaying)
{
    struct Case {
        const char* name;
        bool stopAll, stopMusic, stopSound;
        QString musicFile;
        bool alreadyPlaying;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"stop all sounds, no channel file", true, false, false, "", false,
         {"stop all sounds", "play channel 6 Areas/rain.wav loop=1 volume=7"}},
        {"stop the music alone", false, true, false, "", false,
         {"stop channel 7", "play channel 6 Areas/rain.wav loop=1 volume=7", "channel file Frames/Hall.chn"}},
        {"a sound already playing goes on", false, false, false, "", true, {"channel file Frames/Hall.chn"}},
        {"unless the frame stops it first", false, false, true, "", true,
         {"stop channel 6", "play channel 6 Areas/rain.wav loop=1 volume=7", "channel file Frames/Hall.chn"}},
    };
    QFile(project->file("Frames/Hall.chn")).open(QIODevice::WriteOnly);
    player::Game& window = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::FrameSettings hall = Frame();
        hall.StopAllSounds = c.stopAll;
        hall.OldStopMusic = c.stopMusic;
        hall.OldStopSound = c.stopSound;
        hall.OldSoundFile = "rain.wav";
        WriteFrameSettings(*project, "Hall", hall);
        recorder.playingFiles = c.alreadyPlaying ? QStringList{project->file("Areas/rain.wav")} : QStringList{};
        recorder.log.clear();
        window.OpenFrame("Hall");
        EXPECT_EQ(recorder.only({"stop all", "stop channel", "play channel", "channel file"}), c.expected);
    }
}

TEST_F(SceneBuilderMediaTest, VideoBeforeOrAfterTheSceneAndItsPlacement)
{
    struct Case {
        const char* name;
        bool before, transition, atPosition, fullScreen;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"before the frame: played before the scene is built", true, false, false, true,
         {"stop video", "video intro.avi stretched=0 0,0 0x0 areas=0", "wait video", "stop video"}},
        {"before the frame but with a transition: after it", true, true, false, true,
         {"stop video", "video intro.avi stretched=0 0,0 0x0 areas=1", "wait video", "stop video"}},
        {"after the frame, at its position", false, false, true, false,
         {"stop video", "video intro.avi stretched=0 12,34 0x0 areas=1", "wait video", "stop video"}},
        {"after the frame, stretched into its rectangle", false, false, false, false,
         {"stop video", "video intro.avi stretched=1 12,34 200x100 areas=1", "wait video", "stop video"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::FrameSettings hall = Frame();
        hall.VideoFile = "intro.avi";
        hall.VideoBeforeFrame = c.before;
        hall.VideoAtPosition = c.atPosition;
        hall.VideoFullScreen = c.fullScreen;
        hall.VideoLeft = 12;
        hall.VideoTop = 34.4;
        hall.VideoWidth = 200;
        hall.VideoHeight = 100;
        WriteFrameSettings(*project, "Hall", hall);
        WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}});
        player::Game& window = start();
        if (c.transition)
            recorder.TransitionStep1(1);
        recorder.log.clear();
        window.OpenFrame("Hall", c.transition, 1, 0.5);
        EXPECT_EQ(recorder.only({"video", "stop video", "wait video"}), c.expected);
        game.reset();
    }

    // A new frame of ten items with a video plays it full screen after the scene.
    player::Game& window = start();
    QFile fme(project->file("Frames/Hall.fme"));
    ASSERT_TRUE(fme.open(QIODevice::WriteOnly));
    fme.write("0\r\n\"0\"\r\n#FALSE#\r\n#FALSE#\r\n\"\"\r\n#FALSE#\r\n\"4\"\r\n\"\"\r\n\"short.avi\"\r\n#TRUE#\r\n");
    fme.close();
    window.OpenFrame("Hall");
    EXPECT_EQ(recorder.only({"video"}).join(" | ").toStdString(), "video short.avi stretched=0 0,0 0x0 areas=1");
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(SceneBuilderMediaTest, ATransitionRendersOnceTheSceneIsBuiltAndDrivesTheFades)
{
    storage::FrameSettings hall = Frame();
    hall.Channels = ChannelsPlaying(2, "wind.wav");
    hall.FadeDuration = 800;
    WriteFrameSettings(*project, "Hall", hall);
    WriteFramePacks(*project, "Hall", {{HotspotRect(0, 0, 30, 30), {}, {}}, {HotspotRect(40, 0, 30, 30), {}, {}}});
    player::Game& window = start();
    recorder.TransitionStep1(3);
    window.OpenFrame("Hall", true, 3, 1.25);
    EXPECT_EQ(recorder.only({"apply", "transition", "start water", "load water"}),
              QStringList({"transition step 1 #3", "apply channels timer=0 areas=2", "transition step 2 #3 1.25s areas=2"}));
}

TEST_F(SceneBuilderMediaTest, TheFrameTimerCompletesFadesAndOpensWithItsOwnTransition)
{
    storage::FrameSettings hall = Frame();
    hall.TimerEnabled = true;
    hall.TimerSeconds = "1";
    hall.TimerDestination = "cellar"; // found without regard to case
    hall.UseTransition = true;
    hall.TransitionDuration = 2500;
    hall.TransitionNumber = 4;
    WriteFrameSettings(*project, "Hall", hall);
    storage::FrameSettings cellar = Frame();
    cellar.TimerEnabled = true;
    cellar.TimerSeconds = "1";
    cellar.TimerDestination = "Hall";
    WriteFrameSettings(*project, "Cellar", cellar);
    player::Game& window = start();
    window.OpenFrame("Hall");
    EXPECT_TRUE(builder.FrameTimerTransition);
    recorder.log.clear();
    emit window.TimerFrame->Timer();
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "cellar");
    EXPECT_EQ(recorder.only({"fade", "transition", "apply"}),
              QStringList({"fade 1", "transition step 1 #4", "apply channels timer=0 areas=0",
                           "transition step 2 #4 2.5s areas=0"}));
    // The cellar's file ends its timer without a transition: the fade timer takes the fades.
    EXPECT_FALSE(builder.FrameTimerTransition);
    recorder.log.clear();
    emit window.TimerFrame->Timer();
    EXPECT_EQ(recorder.only({"fade", "transition", "apply"}), QStringList({"fade 1", "apply channels timer=1 areas=0"}));

    // An empty destination still completes the fades and leaves the timer on.
    cellar.TimerDestination = "";
    WriteFrameSettings(*project, "Cellar", cellar);
    window.OpenFrame("Cellar");
    recorder.log.clear();
    emit window.TimerFrame->Timer();
    EXPECT_EQ(recorder.log, QStringList({"fade 1"}));
    EXPECT_TRUE(window.TimerFrame->Enabled());
}

TEST_F(SceneBuilderMediaTest, RipplingWaterLoadsOnUntiledPicturesAndRunsWhenActive)
{
    QDir().mkpath(project->file("Frames"));
    QImage picture(QSize(320, 200), QImage::Format_RGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(project->file("Frames/lake.png"), "PNG"));
    WriteNewFrame(*project, "Hall", 1, "lake.png");
    WriteNewFrame(*project, "Cellar", 1, "lake.png", true);
    player::Game& window = start();
    recorder.waterActive = true;
    window.OpenFrame("Hall");
    EXPECT_EQ(recorder.only({"stop water", "load water", "start water"}),
              QStringList({"stop water", "load water Hall", "start water"}));

    recorder.log.clear();
    window.OpenFrame("Cellar"); // tiled: no water
    EXPECT_EQ(recorder.only({"load water"}), QStringList());

    recorder.log.clear();
    window.mnuDisableEffects->setChecked(true);
    window.OpenFrame("Hall");
    EXPECT_EQ(recorder.only({"stop water", "load water", "start water"}), QStringList({"stop water"}));
}

TEST_F(SceneBuilderMediaTest, LoopingVideosStartWhenTheirHotspotIsShown)
{
    storage::HotspotAppearance natural = HotspotRect(10, 20, 100, 80);
    natural.IsLoopingVideo = true;
    natural.LoopingVideoFile = "fire.avi";
    natural.VideoPlayCount = 3;
    natural.VideoRate = 1.5;
    storage::HotspotAppearance stretched = HotspotRect(150, 20, 100, 80);
    stretched.IsLoopingVideo = true;
    stretched.LoopingVideoFile = "water.avi";
    stretched.StretchVideo = 1;
    stretched.HasVisibilityCondition = 1;
    stretched.VariablesThatMustBe1 = {"Lamp"};
    WriteNewFrame(*project, "Hall", 0, "0");
    WriteFramePacks(*project, "Hall", {{natural, {}, {}}, {stretched, {}, {}}});
    QFile(project->file("Frames/fire.avi")).open(QIODevice::WriteOnly);
    QFile(project->file("Frames/water.avi")).open(QIODevice::WriteOnly);
    player::Game& window = start();
    recorder.loopingSource = QSize(64, 48);
    window.OpenFrame("Hall");

    EXPECT_EQ(recorder.only({"load looping", "play looping", "stop looping"}),
              QStringList({"load looping 1 Frames/fire.avi rate=1.5 count=3", "load looping 2 Frames/water.avi rate=0 count=0",
                           "play looping 1 fromStart=1", "play looping 1 fromStart=0"}));
    ASSERT_EQ(window.LoopingVideoContainer.size(), 3u);
    QWidget* first = window.LoopingVideoContainer[1];
    QWidget* second = window.LoopingVideoContainer[2];
    EXPECT_EQ(first->geometry(), QRect(12, 22, 64, 48)); // the video's own size at the hotspot
    EXPECT_EQ(second->geometry(), QRect(152, 22, 96, 76)); // stretched: the hotspot's size
    EXPECT_FALSE(first->isEnabled());
    EXPECT_FALSE(first->isHidden());
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(window.Area[1]->property("WhatsThisHelpID").toInt(), -1);

    // The lamp goes on: the second video starts from the beginning; hiding stops it.
    recorder.log.clear();
    SetVariable("Lamp", 1);
    builder.ShowOrNotShowAreas(window);
    EXPECT_EQ(recorder.only({"play looping", "stop looping"}), QStringList({"play looping 2 fromStart=1"}));
    SetVariable("Lamp", 0);
    builder.ShowOrNotShowAreas(window);
    EXPECT_TRUE(second->isHidden());
    EXPECT_EQ(recorder.only({"play looping", "stop looping"}),
              QStringList({"play looping 2 fromStart=1", "stop looping 2"}));

    // The next frame removes them.
    window.OpenFrame("Cellar");
    EXPECT_EQ(window.LoopingVideoContainer.size(), 1u);
    EXPECT_TRUE(recorder.log.contains("remove looping videos"));
}

TEST_F(SceneBuilderMediaTest, TheSettingsFileIsReadOnceWithTheHeader)
{
    storage::FrameSettings hall = Frame();
    hall.TimerEnabled = true;
    hall.TimerSeconds = "3";
    hall.OldMusicFile = "theme.mid";
    WriteFrameSettings(*project, "Hall", hall);
    player::Game& window = start();
    storage::ResetCurrentFrame();
    builder.ReadFrameHeader("Hall");
    // Gone before the scene is built: what the header read is what the opening uses.
    ASSERT_TRUE(QFile::remove(project->file("Frames/Hall.fme")));
    builder.BuildFrame(window, false, 0, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(window.TimerFrame->Interval(), 3000);
    EXPECT_TRUE(recorder.log.contains("play channel 7 Frames/theme.mid loop=0 volume=8"));
}

TEST_F(SceneBuilderMediaTest, ADamagedSettingsFileGivesTheHeaderBoxOnlyWhenTheHeaderIsDamaged)
{
    struct Case {
        const char* name;
        QByteArray content;
        QStringList boxStarts;
    };
    const QList<Case> cases = {
        {"style not a number", "\"x\"\r\n\"0\"\r\n#FALSE#\r\n", {" Unable to load the frame called 'Hall'. ", " Unable to load the frame called 'Hall'. Verify"}},
        {"cut after the header", "0\r\n\"0\"\r\n#FALSE#\r\n", {" Unable to load the frame called 'Hall'. Verify"}},
        {"timer flag garbled", "0\r\n\"0\"\r\n#FALSE#\r\n#FALSE#\r\n\"\"\r\n\"maybe\"\r\n", {" Unable to load the frame called 'Hall'. Verify"}},
        {"empty", "", {" Unable to load the frame called 'Hall'. ", " Unable to load the frame called 'Hall'. Verify"}},
    };
    player::Game& window = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile fme(project->file("Frames/Hall.fme"));
        ASSERT_TRUE(fme.open(QIODevice::WriteOnly));
        fme.write(c.content);
        fme.close();
        boxes.clear();
        recorder.log.clear();
        window.OpenFrame("Hall");
        ASSERT_EQ(boxes.shown().size(), c.boxStarts.size());
        for (int i = 0; i < c.boxStarts.size(); ++i) {
            const QString text = boxes.shown()[i].text;
            const qsizetype at = text.indexOf(" Unable to load the frame called");
            ASSERT_GE(at, 0) << text.toStdString();
            EXPECT_TRUE(text.mid(at).startsWith(c.boxStarts[i])) << text.toStdString();
            if (c.boxStarts[i].endsWith("'. ")) {
                EXPECT_FALSE(text.contains("Verify"));
            }
        }
        // The opening stopped before any sound, scene or timer.
        EXPECT_FALSE(recorder.log.contains("stop water"));
        EXPECT_FALSE(window.TimerFrame->Enabled());
    }
    EXPECT_EQ(host.starts, 0);
}

// A quit arriving in the middle of an opening: nothing more is started, nothing is reported, and
// what the opening began (a transition's cover, a video, looping videos) is stopped.
TEST_F(SceneBuilderMediaTest, AQuitWhileAFrameOpensLeavesNothingRunning)
{
    struct Case {
        const char* name;
        QString quitAfter;   // the logged call after which the quit arrives
        bool transition;
        QStringList after;   // what is asked after the quit, in order
    };
    const QList<Case> cases = {
        {"during the video before the frame", "video", false, {"stop video"}},
        {"while the old sound starts", "play channel 6", true, {"transition step 2 #2 0.5s areas=0", "stop video"}},
        {"while the channels are applied, the transition still ends", "apply channels", true,
         {"transition step 2 #2 0.5s areas=1", "stop video", "stop looping 1"}},
        {"while the water of the last frame stops", "stop water", true,
         {"transition step 2 #2 0.5s areas=1", "stop video", "stop looping 1"}},
    };
    storage::HotspotAppearance looping = HotspotRect(10, 20, 100, 80);
    looping.IsLoopingVideo = true;
    looping.LoopingVideoFile = "fire.avi";
    storage::FrameSettings hall = Frame();
    hall.VideoFile = "intro.avi";
    hall.VideoBeforeFrame = true;
    hall.OldSoundFile = "rain.wav";
    hall.TimerEnabled = true;
    hall.TimerSeconds = "2";
    WriteFrameSettings(*project, "Hall", hall);
    WriteFramePacks(*project, "Hall", {{looping, {}, {}}});
    QFile(project->file("Frames/fire.avi")).open(QIODevice::WriteOnly);
    player::Game& window = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::EngineStatus().GameStopping = false;
        recorder.log.clear();
        qsizetype quitAt = -1;
        recorder.onCall = [&](const QString& entry) {
            if (quitAt < 0 && entry.startsWith(c.quitAfter)) {
                storage::EngineStatus().GameStopping = true;
                quitAt = recorder.log.size();
            }
        };
        if (c.transition)
            recorder.TransitionStep1(2);
        window.OpenFrame("Hall", c.transition, 2, 0.5);
        recorder.onCall = nullptr;
        ASSERT_GE(quitAt, 0) << recorder.log.join(" | ").toStdString();
        // The transition's step 2 after a quit only uncovers the scene (it renders nothing then).
        EXPECT_EQ(recorder.log.mid(quitAt), c.after) << recorder.log.join(" | ").toStdString();
        EXPECT_FALSE(window.TimerFrame->Enabled());
        EXPECT_TRUE(boxes.shown().isEmpty());
    }
    EXPECT_EQ(host.starts, 0);
    storage::EngineStatus().GameStopping = false;
}

} // namespace
