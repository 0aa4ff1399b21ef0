#include "GameEffectsFixture.h"
#include "SoundFixtures.h"

#include "platform/Clock.h"
#include "scripting/AudioFunctions.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <memory>
#include "platform/MediaEngine.h"

#include <QVideoWidget>

using namespace scripting;

TEST_F(GameEffectsTest, TheWindowGetsEightSoundPlayersAndAVideoPlayerInItsContainer)
{
    startEffectsGame();
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(media->players().creations(i), 1);
        EXPECT_FALSE(media->players().GetMediaPlayerControlRef(i).EnableContextMenu());
    }
    EXPECT_FALSE(videoRecorder().EnableContextMenu());
    EXPECT_EQ(videoRecorder().videoOutput(), media->videoWidget());
    EXPECT_EQ(media->videoWidget()->parentWidget(), game->fmeVideoContainer);
    EXPECT_EQ(MediaPlayerBank::controlName(3), "MediaPlayerControl3");
}

// The three placements of a one-time video.
TEST_F(GameEffectsTest, VideosArePlacedAtTheirOwnSizeOrStretched)
{
    startEffectsGame();
    platform::FakeClock clock;
    platform::SetClock(&clock);
    QFile(project->file("Frames/intro.avi")).open(QIODevice::WriteOnly);
    struct Case {
        std::optional<QSize> reported;
        bool stretched;
        QRect given;
        QRect expected;
    };
    const Case cases[] = {
        {QSize(160, 120), false, QRect(0, 0, 0, 0), QRect(0, 0, 160, 120)},
        {QSize(160, 120), false, QRect(30, 40, 0, 0), QRect(30, 40, 160, 120)},
        {std::nullopt, false, QRect(30, 40, 0, 0), QRect(30, 40, 0, 0)},
        {QSize(160, 120), true, QRect(10, 20, 100, 50), QRect(10, 20, 100, 50)},
    };
    for (const Case& c : cases) {
        videoRecorder().setImageSourceSize(c.reported);
        game->StopMovie = true;
        media->PlayMovieWithStop("intro.avi", c.stretched, c.given.x(), c.given.y(), c.given.width(), c.given.height());
        EXPECT_EQ(game->fmeVideoContainer->geometry(), c.expected);
        EXPECT_EQ(media->videoWidget()->geometry(), QRect(QPoint(0, 0), c.expected.size()));
        EXPECT_TRUE(game->fmeVideoContainer->isVisible());
        EXPECT_TRUE(media->IsOneTimeVideoPlaying());
        EXPECT_FALSE(game->StopMovie);
        EXPECT_FALSE(videoRecorder().AutoStart());
        EXPECT_TRUE(videoRecorder().ClickToPlay());
        EXPECT_TRUE(videoRecorder().FileName().endsWith("Frames/intro.avi"));
        EXPECT_EQ(videoRecorder().actions().last(), "play");
    }
    EXPECT_GE(clock.totalWaited(), 4 * 300);
    media->StopOneTimeVideoPlayer();
    EXPECT_FALSE(game->fmeVideoContainer->isVisible());
    EXPECT_FALSE(media->IsOneTimeVideoPlaying());
    platform::SetClock(nullptr);
}

// A video at its own size whose size the player learns only after it has started (a file that
// loads slowly, as on a machine's first play) is placed then, not left at no size.
TEST_F(GameEffectsTest, AVideoWhoseSizeComesLateIsPlacedThen)
{
    startEffectsGame();
    platform::FakeClock clock;
    platform::SetClock(&clock);
    QFile(project->file("Frames/intro.avi")).open(QIODevice::WriteOnly);
    videoRecorder().setImageSourceSize(std::nullopt);
    media->PlayMovieWithStop("intro.avi", false, 30, 40, 0, 0);
    EXPECT_EQ(game->fmeVideoContainer->geometry(), QRect(30, 40, 0, 0));
    videoRecorder().setImageSourceSize(QSize(160, 120));
    EXPECT_TRUE(QTest::qWaitFor([&] { return game->fmeVideoContainer->geometry() == QRect(30, 40, 160, 120); }, 10000))
        << game->fmeVideoContainer->geometry().width();
    EXPECT_EQ(media->videoWidget()->geometry(), QRect(0, 0, 160, 120));
    media->StopOneTimeVideoPlayer();
    platform::SetClock(nullptr);
}

namespace {

// A video player whose file fails as soon as it is played, before PlayMovieWithStop returns.
class FailingOnPlay : public platform::RecordingMediaPlayer {
public:
    void Play() override
    {
        RecordingMediaPlayer::Play();
        fail("Could not demultiplex stream.");
    }
};

QString VideoErrorText(const QString& fileName, const QString& description)
{
    return " Error while attempting to play the following video file: \"" + fileName + "\". " + description;
}

} // namespace

// A video the player cannot play gets the game's error box once: when the player tells after
// the video started, or while PlayMovieWithStop runs. A failure of a file that a script gave the
// player since is not the video's.
TEST_F(GameEffectsTest, AVideoThatCannotPlayShowsTheVideoErrorBoxOnce)
{
    player::Game& window = startEffectsGame();
    QFile(project->file("Frames/intro.avi")).open(QIODevice::WriteOnly);
    QFile(project->file("Frames/other.avi")).open(QIODevice::WriteOnly);
    boxes.clear();
    media->PlayMovieWithStop("intro.avi", false, 0, 0, 0, 0);
    EXPECT_TRUE(boxes.shown().isEmpty());
    videoRecorder().fail("Could not demultiplex stream.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty(); }, 30000));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown()[0].text.contains(VideoErrorText("intro.avi", "Could not demultiplex stream.")))
        << boxes.shown()[0].text.toStdString();
    ASSERT_FALSE(media->IsOneTimeVideoPlaying()); // the failed video plays no more: the wait ends
    media->WaitForOneTimeVideo();
    videoRecorder().fail("Could not demultiplex stream.");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.shown().size(), 1);

    media->PlayMovieWithStop("other.avi", false, 0, 0, 0, 0);
    videoRecorder().setFileName(project->file("Frames/intro.avi"));
    videoRecorder().fail("Internal data stream error.");
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.shown().size(), 1);

    auto* failing = new GameMedia(window, recordingFactory(), [] { return std::make_unique<FailingOnPlay>(); });
    failing->InitializeMediaPlayers();
    player::GameServices().media = failing;
    boxes.clear();
    failing->PlayMovieWithStop("intro.avi", true, 0, 0, 10, 10);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains(VideoErrorText("intro.avi", "Could not demultiplex stream.")));
    ASSERT_FALSE(failing->IsOneTimeVideoPlaying());
    failing->WaitForOneTimeVideo();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(boxes.shown().size(), 1);
}

// The wait for a video ends by itself, on Esc always, and on a click unless the project forbids it.
TEST_F(GameEffectsTest, AClickSkipsAVideoUnlessForbiddenAndEscAlwaysDoes)
{
    player::Game& window = startEffectsGame();
    QFile(project->file("Frames/intro.avi")).open(QIODevice::WriteOnly);
    const QPoint scene = window.PictureBox->mapTo(&window, QPoint(160, 100));
    struct Case {
        const char* name;
        bool dontSkip;
        std::function<void()> input;
        bool skipped;
    };
    const Case cases[] = {
        {"click", false, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, scene); }, true},
        {"Esc", true, [&] { QTest::keyClick(&window, Qt::Key_Escape); }, true},
        {"forbidden click", true, [&] { QTest::mouseClick(&window, Qt::LeftButton, {}, scene); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::ProjectSettings().DontSkipVideosOnClick = c.dontSkip;
        media->PlayMovieWithStop("intro.avi", false, 0, 0, 0, 0);
        EXPECT_EQ(videoRecorder().ClickToPlay(), !c.dontSkip);
        QTimer::singleShot(50, &window, c.input);
        // When the click does not skip, the video ends by itself a little later.
        const auto ended = std::make_shared<bool>(false);
        QTimer::singleShot(400, &window, [&, ended] {
            videoRecorder().finish();
            *ended = true;
        });
        media->WaitForOneTimeVideo();
        EXPECT_EQ(videoRecorder().PlayState() == platform::PlayStatePlaying, c.skipped);
        media->StopOneTimeVideoPlayer();
        // The end-of-video timer passes before the next case.
        ASSERT_TRUE(QTest::qWaitFor([&] { return *ended; }, 30000));
    }
}

namespace {

// The place of a video among the widget's children (made by platform::NewVideoWidget).
QWidget* VideoSurfaceIn(QWidget* parent)
{
    for (QWidget* child : parent->findChildren<QWidget*>())
        if (dynamic_cast<platform::VideoSurface*>(child))
            return child;
    return nullptr;
}

} // namespace

TEST_F(GameEffectsTest, LoopingVideosStartOnlyWhenAskedAndGoWithTheScene)
{
    player::Game& window = startEffectsGame();
    auto* container = new QWidget(window.PictureBox);
    container->setGeometry(50, 60, 80, 40);
    media->LoadLoopingVideo(3, container, project->file("Frames/fire.avi"), 0, 0);
    platform::MediaPlayer* looping = media->LoopingVideoPlayer(3);
    ASSERT_NE(looping, nullptr);
    EXPECT_EQ(looping->PlayCount(), 0);
    EXPECT_EQ(looping->Rate(), 1); // a stored rate of 0 plays at rate 1
    EXPECT_FALSE(looping->AutoStart());
    EXPECT_EQ(looping->PlayState(), platform::PlayStateStopped);
    media->PlayLoopingVideo(3, true);
    EXPECT_EQ(looping->PlayState(), platform::PlayStatePlaying);
    QWidget* widget = VideoSurfaceIn(container);
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->geometry(), QRect(0, 0, 80, 40));
    media->StopLoopingVideo(3);
    EXPECT_EQ(looping->PlayState(), platform::PlayStateStopped);
    media->StopLoopingVideos();
    EXPECT_EQ(media->loopingVideoCount(), 0);
    EXPECT_EQ(VideoSurfaceIn(container), nullptr);
}

TEST_F(GameEffectsTest, TheFadeTimerDrivesAChannelFadeAndStopsItself)
{
    player::Game& window = startEffectsGame();
    ResetAudioModule();
    QFile(project->file("Areas/rain.wav")).open(QIODevice::WriteOnly);
    SoundChannel& channel = AudioModule().SoundChannels[1];
    channel.File = "rain.wav";
    channel.Fade = true;
    channel.VolumeTo = 10;
    AudioModule().AudioFadeDuration = 0.3;
    media->ApplySoundChannels(true);
    auto& player = static_cast<platform::RecordingMediaPlayer&>(media->players().GetMediaPlayerControlRef(1));
    EXPECT_EQ(player.Volume(), -4000);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window.TimerAudioFade->Enabled(); }, 60000));
    EXPECT_FALSE(window.TimerAudioFade->Enabled());
    EXPECT_EQ(player.Volume(), 0);
    EXPECT_GT(player.events().size(), 4); // the volume rose in steps
    EXPECT_FALSE(AudioModule().SoundChannels[1].Fade);
}

TEST_F(GameEffectsTest, TheWindowWarnsAboutAMissingChannelFileAndTheChannelDropsIt)
{
    startEffectsGame();
    ResetAudioModule();
    SoundChannel& channel = AudioModule().SoundChannels[2];
    channel.SoundAction = SoundActionPlaySound;
    channel.File = "gone.wav";
    boxes.clear();
    media->ApplySoundChannels(false);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.contains(storage::ProjectPaths().AreasPath + "gone.wav"));
    EXPECT_TRUE(channel.File.isEmpty());
}

// A frame opening or an action that stopped before applying its channel changes leaves them
// pending; the next game must not play them.
TEST_F(GameEffectsTest, AResetDropsPendingChannelChanges)
{
    player::Game& window = startEffectsGame();
    ResetAudioModule();
    QFile(project->file("Areas/rain.wav")).open(QIODevice::WriteOnly);
    SoundChannel& channel = AudioModule().SoundChannels[4];
    channel.SoundAction = SoundActionPlaySound;
    channel.File = "rain.wav";
    channel.Fade = true;
    channel.VolumeTo = 8;
    window.ResetAll(false);
    EXPECT_EQ(channel.SoundAction, 0);
    EXPECT_TRUE(channel.File.isEmpty());
    EXPECT_FALSE(channel.Fade);
    EXPECT_EQ(channel.VolumeTo, 8); // the channel's volume stays
    media->ApplySoundChannels(false);
    for (int i = 1; i < 8; ++i)
        EXPECT_NE(media->players().GetMediaPlayerControlRef(i).PlayState(), platform::PlayStatePlaying) << i;
}

namespace {

// A one-second standard MIDI file: one track, middle C held for a beat at 120 beats a minute.
QByteArray TinyMidiFile()
{
    const QByteArray track = QByteArray::fromHex("00c000" "00903c64" "8360803c40" "00ff2f00");
    QByteArray file = QByteArray::fromHex("4d546864000000060000000101e0") + QByteArray("MTrk");
    const quint32 length = quint32(track.size());
    file += char(length >> 24);
    file += char(length >> 16);
    file += char(length >> 8);
    file += char(length);
    return file + track;
}

// Plays the file to its end; false when it never started or never ended within 20 seconds.
bool PlaysToItsEnd(platform::QtMediaPlayer& player, const QString& file)
{
    player.setFileName(file);
    return fixtures::PlaysToItsEnd(player);
}

} // namespace

// Real playback through Qt Multimedia of a WAV, an OGG and a MIDI file made for the test.
TEST(QtMediaPlayback, SoundFilesPlayToTheirEnd)
{
    const QString sox = QStandardPaths::findExecutable("sox");
    if (sox.isEmpty())
        GTEST_SKIP() << "sox is not installed";
    QTemporaryDir folder;
    for (const char* extension : {"wav", "ogg"}) {
        SCOPED_TRACE(extension);
        const QString sound = folder.filePath(QString("tone.") + extension);
        ASSERT_EQ(QProcess::execute(sox, {"-n", "-r", "22050", "-c", "1", sound, "synth", "0.4", "sine", "440"}), 0);
        platform::QtMediaPlayer player;
        player.setVolume(-1200);
        player.setPlayCount(1);
        EXPECT_TRUE(PlaysToItsEnd(player, sound));
        EXPECT_EQ(player.lastError(), "");
        EXPECT_EQ(player.Volume(), -1200);
    }

    const QString midi = folder.filePath("tune.mid");
    QFile file(midi);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(TinyMidiFile());
    file.close();
    const QString inspect = QStandardPaths::findExecutable("gst-inspect-1.0");
    if (inspect.isEmpty() || QProcess::execute(inspect, {"--exists", "fluiddec"}) != 0)
        GTEST_SKIP() << "no MIDI synthesiser element";
    platform::QtMediaPlayer player;
    EXPECT_TRUE(PlaysToItsEnd(player, midi));
    EXPECT_EQ(player.lastError(), "");
}

// A real one-time video made with GStreamer's test source: placed at its own size, and the wait
// ends when it has played to its end.
TEST_F(GameEffectsTest, ARealVideoPlaysAtItsOwnSizeAndTheWaitEndsWithIt)
{
    const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    QDir().mkpath(project->file("Frames"));
    const QString video = project->file("Frames/intro.avi");
    ASSERT_EQ(QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=10", "!",
                                      "video/x-raw,width=64,height=48,framerate=10/1", "!", "jpegenc", "!", "avimux",
                                      "!", "filesink", "location=" + video}), 0);
    player::Game& window = startEffectsGame();
    auto* real = new GameMedia(window); // players of Qt Multimedia
    real->InitializeMediaPlayers();
    player::GameServices().media = real;

    real->PlayMovieWithStop("intro.avi", false, 8, 6, 0, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return real->GetOneTimeVideoPlayerRef().ImageSourceSize().has_value(); }, 60000));
    EXPECT_EQ(real->GetOneTimeVideoPlayerRef().ImageSourceSize(), QSize(64, 48));
    QTimer::singleShot(20000, &window, [&] { window.StopMovie = true; }); // a safety net only
    real->WaitForOneTimeVideo();
    EXPECT_FALSE(real->IsOneTimeVideoPlaying());
    EXPECT_EQ(static_cast<platform::QtMediaPlayer&>(real->GetOneTimeVideoPlayerRef()).lastError(), "");
    real->StopOneTimeVideoPlayer();
    EXPECT_FALSE(window.fmeVideoContainer->isVisible());
}

// Videos that the real player cannot play, played as a frame's video is: the wait ends, and the
// game's error box names the file, whenever the player finds out: also when the file never loads
// (GStreamer now and then drops the error of one cut inside its header), by the player's deadline.
// (A file cut after its header plays what it has and ends: the player reports nothing then.)
TEST_F(GameEffectsTest, RealVideosThatCannotPlayShowTheVideoErrorBox)
{
    const QString gst = QStandardPaths::findExecutable("gst-launch-1.0");
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed";
    QDir().mkpath(project->file("Frames"));
    const QString whole = project->file("Frames/whole.avi");
    ASSERT_EQ(QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=30", "!",
                                      "video/x-raw,width=64,height=48,framerate=10/1", "!", "jpegenc", "!", "avimux",
                                      "!", "filesink", "location=" + whole}), 0);
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    const QByteArray video = wholeFile.readAll();
    QByteArray garbage;
    for (int i = 0; i < 2000; ++i)
        garbage += char((i * 7919) % 251);
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage.avi", garbage},
        {"empty.avi", QByteArray()},
        {"cut.avi", video.left(100)}, // inside its header
    };
    player::Game& window = startEffectsGame();
    auto* real = new GameMedia(window); // players of Qt Multimedia
    real->InitializeMediaPlayers();
    player::GameServices().media = real;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(project->file(QString("Frames/") + c.name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        boxes.clear();
        real->PlayMovieWithStop(c.name, false, 0, 0, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !boxes.shown().isEmpty() && !real->IsOneTimeVideoPlaying(); },
                                    60000))
            << "boxes shown: " << boxes.shown().size() << "; the video plays: " << real->IsOneTimeVideoPlaying();
        real->WaitForOneTimeVideo(); // ends at once
        EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
        EXPECT_TRUE(boxes.shown()[0].text.contains(VideoErrorText(c.name, "")))
            << boxes.shown()[0].text.toStdString();
        real->StopOneTimeVideoPlayer();
    }
}

TEST_F(GameEffectsTest, OnlyAPausedVideoIsResumed)
{
    startEffectsGame();
    platform::RecordingMediaPlayer& video = videoRecorder();
    media->IfVideoIsPausedThenResumeIt(); // stopped: nothing
    video.setFileName("/tmp/intro.avi");
    video.clearEvents();
    media->IfVideoIsPausedThenResumeIt(); // playing: nothing
    EXPECT_TRUE(video.events().isEmpty());
    video.Pause();
    media->IfVideoIsPausedThenResumeIt();
    EXPECT_EQ(video.actions(), QStringList({"pause", "play"}));
    EXPECT_EQ(video.PlayState(), platform::PlayStatePlaying);
}
