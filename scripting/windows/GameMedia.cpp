#include "scripting/windows/GameMedia.h"

#include "platform/Clock.h"
#include "player/Game.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/MediaNames.h"
#include "storage/Pause.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QPointer>
#include <QVideoWidget>
#include <limits>

namespace scripting {

struct GameMedia::LoopingVideo {
    std::unique_ptr<platform::MediaPlayer> player;
    QPointer<QVideoWidget> widget;
};

namespace {

platform::MediaPlayerFactory OrQt(platform::MediaPlayerFactory factory)
{
    if (factory)
        return factory;
    return [] { return std::make_unique<platform::QtMediaPlayer>(); };
}

} // namespace

GameMedia::GameMedia(Game& game, platform::MediaPlayerFactory soundPlayers, platform::MediaPlayerFactory videoPlayers)
    : QObject(&game)
    , game_(game)
    , videoFactory_(OrQt(std::move(videoPlayers)))
    , players_(OrQt(std::move(soundPlayers)))
    , channels_(players_)
{
    connect(game.TimerAudioFade, &GameTimer::Timer, this, &GameMedia::TimerAudioFade_Timer);
}

GameMedia::~GameMedia()
{
    StopLoopingVideos();
}

void GameMedia::InitializeMediaPlayers()
{
    for (int i = 0; i < MediaPlayerBank::PlayerCount; ++i)
        players_.InitializeMediaPlayerControl(i);
    oneTimeVideo_ = videoFactory_();
    oneTimeVideo_->setEnableContextMenu(false);
    if (!videoWidget_) {
        videoWidget_ = new QVideoWidget(game_.fmeVideoContainer);
        videoWidget_->setObjectName(QStringLiteral("OneTimeVideoPlayer"));
        videoWidget_->setAspectRatioMode(Qt::IgnoreAspectRatio);
    }
    oneTimeVideo_->setVideoOutput(videoWidget_);
}

void GameMedia::StopAllSoundChannels()
{
    channels_.StopAllSoundChannels();
}

platform::MediaPlayer& GameMedia::GetOneTimeVideoPlayerRef()
{
    if (!oneTimeVideo_)
        InitializeMediaPlayers();
    return *oneTimeVideo_;
}

bool GameMedia::IsOneTimeVideoPlaying() const
{
    return oneTimeVideo_ && oneTimeVideo_->PlayState() == platform::PlayStatePlaying;
}

void GameMedia::StopOneTimeVideoPlayer()
{
    game_.fmeVideoContainer->hide();
    if (oneTimeVideo_)
        oneTimeVideo_->Stop();
}

void GameMedia::ApplySoundChannels(bool startFadeTimer)
{
    channels_.ApplySoundChannels();
    if (startFadeTimer)
        game_.TimerAudioFade->setEnabled(true);
}

void GameMedia::TimerAudioFade_Timer()
{
    if (!channels_.TimerAudioFade_Timer())
        game_.TimerAudioFade->setEnabled(false);
}

void GameMedia::PlayMovieWithStop(const QString& fileName, bool bStretched, int lLeft, int lTop, int lWidth, int lHeight)
{
    platform::MediaPlayer& video = GetOneTimeVideoPlayerRef();
    const bool dontSkip = storage::ProjectSettings().DontSkipVideosOnClick;
    const QString path = storage::ResolveMediaFilePath(storage::ProjectPaths().FramesPath + fileName);
    QString lastError;
    const auto step = [&](const auto& action) {
        try {
            action();
        } catch (const std::exception& error) {
            lastError = QString::fromLocal8Bit(error.what());
        }
    };
    const auto place = [&] {
        if (!bStretched) {
            if (const std::optional<QSize> size = video.ImageSourceSize()) {
                lWidth = size->width();
                lHeight = size->height();
            }
        }
        game_.fmeVideoContainer->setGeometry(lLeft, lTop, std::max(lWidth, 0), std::max(lHeight, 0));
        videoWidget_->setGeometry(0, 0, std::max(lWidth, 0), std::max(lHeight, 0));
    };

    step([&] { game_.show(); });
    step([&] {
        video.setAutoStart(false);
        video.setAutoRewind(false);
        video.setClickToPlay(!dontSkip);
    });
    step([&] { video.setFileName(path); });
    step(place);
    step([&] {
        game_.PictureBox->raise();
        game_.PictureBox->update();
    });
    step([&] {
        video.setFileName(path);
        video.setCurrentPosition(0);
    });
    PlayingOneTimeVideo = true;
    storage::PauseSeconds(0.3);
    PlayingOneTimeVideo = false;
    // The player knows the picture size once the file has loaded: place the video again.
    step(place);
    step([&] {
        video.Play();
        game_.fmeVideoContainer->show();
        game_.fmeVideoContainer->raise();
        platform::LetEventsRun();
    });
    game_.StopMovie = false;
    if (!lastError.isEmpty()) {
        storage::ShowGameErrorBox(QStringLiteral(" Error while attempting to play the following video file: \"")
                                  + fileName + QStringLiteral("\". ") + lastError);
    }
}

void GameMedia::WaitForOneTimeVideo()
{
    const bool hide = storage::ProjectSettings().HideCursorDuringVideo;
    game_.setCursor(hide ? Qt::BlankCursor : Qt::ArrowCursor);
    platform::Wait(std::numeric_limits<qint32>::max(), [this] {
        return !IsOneTimeVideoPlaying() || game_.StopMovie || storage::EngineStatus().GameStopping;
    });
    game_.unsetCursor();
    game_.StopMovie = false;
}

void GameMedia::IfVideoIsPausedThenResumeIt()
{
    if (oneTimeVideo_ && oneTimeVideo_->PlayState() == platform::PlayStatePaused)
        oneTimeVideo_->Play();
}

platform::MediaPlayer& GameMedia::PlayLoopingVideo(QWidget* container, const QString& path)
{
    auto looping = std::make_unique<LoopingVideo>();
    looping->player = videoFactory_();
    looping->widget = new QVideoWidget(container);
    looping->widget->setAspectRatioMode(Qt::IgnoreAspectRatio);
    looping->widget->setGeometry(QRect(QPoint(0, 0), container->size()));
    looping->widget->show();
    looping->player->setEnableContextMenu(false);
    looping->player->setVideoOutput(looping->widget);
    looping->player->setAutoStart(true);
    looping->player->setPlayCount(0);
    looping->player->setFileName(path);
    loopingVideos_.push_back(std::move(looping));
    return *loopingVideos_.back()->player;
}

void GameMedia::StopLoopingVideos()
{
    for (const std::unique_ptr<LoopingVideo>& looping : loopingVideos_) {
        looping->player->Stop();
        looping->player->setVideoOutput(nullptr);
        delete looping->widget.data();
    }
    loopingVideos_.clear();
}

} // namespace scripting
