#include "scripting/windows/GameMedia.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MediaEngine.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/MediaNames.h"
#include "storage/Pause.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/VideoPlayback.h"
#include "storage/windows/HotspotMedia.h"
#include "storage/windows/MediaFileWarning.h"

#include <QGuiApplication>
#include <QPointer>
#include <QWidget>
#include <limits>
#include <stdexcept>

namespace scripting {

struct GameMedia::LoopingVideo {
    std::unique_ptr<platform::MediaPlayer> player;
    QPointer<QWidget> widget;
};

namespace {

// A media player as the shared video start sees it: Play fails with the backend's error.
class PlayerControl : public storage::VideoPlayerControl {
public:
    explicit PlayerControl(platform::MediaPlayer& player) : player_(player) {}
    bool Play(QString& errorDescription) override
    {
        try {
            player_.Play();
        } catch (const std::exception& error) {
            errorDescription = platform::ErrorText(error);
            return false;
        }
        if (const auto* qt = dynamic_cast<const platform::QtMediaPlayer*>(&player_)) {
            errorDescription = qt->lastError();
            return errorDescription.isEmpty();
        }
        return true;
    }

private:
    platform::MediaPlayer& player_;
};

platform::MediaPlayerFactory OrQt(platform::MediaPlayerFactory factory)
{
    if (factory)
        return factory;
    return [] { return std::make_unique<platform::QtMediaPlayer>(); };
}

// The sound channels' players: silent on a machine without a sound output, so that a frame's
// sounds never wait on a sound system that is not there.
platform::MediaPlayerFactory OrQtSound(platform::MediaPlayerFactory factory)
{
    if (factory)
        return factory;
    return [] {
        return std::make_unique<platform::QtMediaPlayer>(platform::SoundOutputPresent()
                                                             ? platform::QtMediaPlayer::Output::Audible
                                                             : platform::QtMediaPlayer::Output::Silent);
    };
}

} // namespace

GameMedia::GameMedia(player::Game& game, platform::MediaPlayerFactory soundPlayers, platform::MediaPlayerFactory videoPlayers)
    : QObject(&game)
    , game_(game)
    , videoFactory_(OrQt(std::move(videoPlayers)))
    , players_(OrQtSound(std::move(soundPlayers)))
    , channels_(players_, platform::AskWithBox())
{
    connect(game.TimerAudioFade, &player::GameTimer::Timer, this, &GameMedia::TimerAudioFade_Timer);
    lateSize_ = new QTimer(this);
    lateSize_->setInterval(50);
    connect(lateSize_, &QTimer::timeout, this, &GameMedia::PlaceWhenTheSizeIsKnown);
    // Channel changes that a stopped frame opening or action left pending die with the game.
    connect(&game, &player::Game::resetting, this, [] {
        AudioModuleState& state = AudioModule();
        for (SoundChannel& channel : state.SoundChannels)
            channel.clearPendingChange();
        state.AudioFadeStartTime = 0;
    });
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
    oneTimeVideo_->setFailureHandler([this](const QString& description) { OneTimeVideoFailed(description); });
    if (!videoWidget_) {
        videoWidget_ = platform::NewVideoWidget(game_.fmeVideoContainer, Qt::IgnoreAspectRatio);
        videoWidget_->setObjectName(QStringLiteral("OneTimeVideoPlayer"));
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
    lateSize_->stop();
    game_.fmeVideoContainer->hide();
    if (oneTimeVideo_)
        oneTimeVideo_->Stop();
}

platform::MediaPlayer& GameMedia::SoundChannelPlayer(int channel)
{
    if (channel < 1 || channel > 7)
        throw std::out_of_range("sound channel out of range");
    return players_.GetMediaPlayerControlRef(AudioModule().SoundChannels[size_t(channel)].MediaIndex);
}

void GameMedia::StopAnyWavOrMP3()
{
    channels_.StopAnyWavOrMP3();
}

void GameMedia::StopSoundChannelPlayer(int channel)
{
    SoundChannelPlayer(channel).Stop();
}

bool GameMedia::IsSoundChannelPlaying(int channel)
{
    return SoundChannelPlayer(channel).PlayState() == platform::PlayStatePlaying;
}

bool GameMedia::IsFileAlreadyPlaying(const QString& path)
{
    // The players hold the paths as resolved: the file in any letter case or a compiled name.
    // Resolving here would warn a second time about a missing file, so the names are compared.
    const QStringList names = {path, storage::GetCompiledFileName(path, false, false),
                               storage::GetCompiledFileName(path, false, true),
                               storage::GetCompiledFileName(path, true, false)};
    for (int channel = 1; channel <= 7; ++channel) {
        platform::MediaPlayer& player = players_.GetMediaPlayerControlRef(channel);
        if (player.PlayState() == platform::PlayStatePlaying && names.contains(player.FileName(), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void GameMedia::PlayOnSoundChannelPlayer(int channel, const QString& path, bool loop, double volume)
{
    platform::MediaPlayer& player = SoundChannelPlayer(channel);
    player.Stop();
    player.setFileName(storage::ResolveMediaFileAndWarn(path));
    player.setPlayCount(loop ? 0 : 1);
    player.setVolume(VolumeToDecibels(volume));
    player.Play();
}

void GameMedia::SetSoundChannelsFromAction(const storage::SoundChannelBlock& block, double fadeMilliseconds)
{
    FillSoundChannelsFromAction(block, fadeMilliseconds);
}

void GameMedia::SetSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fadeMilliseconds)
{
    FillSoundChannelsFromFrame(block, fadeMilliseconds);
}

void GameMedia::ApplySoundChannels(bool startFadeTimer)
{
    channels_.ApplySoundChannels();
    if (startFadeTimer)
        game_.TimerAudioFade->setEnabled(true);
}

void GameMedia::FadeSoundChannels(double progress)
{
    if (!channels_.FadeSoundChannels(progress))
        game_.TimerAudioFade->setEnabled(false);
}

void GameMedia::PlaySoundChannels(platform::SequentialReader& reader)
{
    channels_.PlaySoundChannels(reader);
}

void GameMedia::PlaySoundChannelsFile(const QString& path)
{
    channels_.PlaySoundChannelsFile(path);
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
    const QString path = storage::ResolveMediaFileAndWarn(storage::ProjectPaths().FramesPath + fileName);
    QString lastError;
    startedVideo_ = {fileName, path, true, QString(), false};
    const auto step = [&](const auto& action) {
        try {
            action();
        } catch (const std::exception& error) {
            lastError = platform::ErrorText(error);
        }
    };
    const auto place = [&] {
        if (!bStretched) {
            if (const std::optional<QSize> size = video.ImageSourceSize()) {
                lWidth = size->width();
                lHeight = size->height();
            }
        }
        PlaceOneTimeVideo(QRect(lLeft, lTop, std::max(lWidth, 0), std::max(lHeight, 0)));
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
    playingOneTimeVideo_ = true;
    storage::PauseSeconds(0.3);
    playingOneTimeVideo_ = false;
    // The player knows the picture size once the file has loaded: place the video again, and once
    // more when it learns the size only later.
    step(place);
    lateSize_->stop();
    if (!bStretched && !video.ImageSourceSize()) {
        lateSizeOrigin_ = QPoint(lLeft, lTop);
        lateSize_->start();
    }
    step([&] {
        video.Play();
        game_.fmeVideoContainer->show();
        game_.fmeVideoContainer->raise();
        platform::LetEventsRun();
    });
    game_.StopMovie = false;
    startedVideo_.starting = false;
    // A file the player cannot play does not play on: the callers' wait ends with it.
    if (!startedVideo_.failure.isEmpty()) {
        lastError = startedVideo_.failure;
        step([&] { video.Stop(); });
    }
    if (!lastError.isEmpty()) {
        startedVideo_.failureShown = true;
        ShowVideoErrorBox(fileName, lastError, VideoFailureTime::WhileStarting);
    }
}

void GameMedia::OneTimeVideoFailed(const QString& description)
{
    StartedVideo& video = startedVideo_;
    if (video.failureShown || !oneTimeVideo_ || oneTimeVideo_->FileName() != video.path)
        return;
    if (video.starting) {
        if (video.failure.isEmpty())
            video.failure = description;
        return;
    }
    video.failureShown = true;
    // The player tells from inside its library's report: the rest waits until that has returned.
    QMetaObject::invokeMethod(
        this,
        [this, fileName = video.fileName, path = video.path, description] {
            if (oneTimeVideo_ && oneTimeVideo_->FileName() == path)
                oneTimeVideo_->Stop();
            ShowVideoErrorBox(fileName, description, VideoFailureTime::AfterStart);
        },
        Qt::QueuedConnection);
}

void GameMedia::ShowVideoErrorBox(const QString& fileName, const QString& description, VideoFailureTime when)
{
    storage::ShowGameErrorBox(QStringLiteral(" Error while attempting to play the following video file: \"") + fileName
                                  + QStringLiteral("\". ") + description,
                              when == VideoFailureTime::AfterStart);
}

void GameMedia::PlaceOneTimeVideo(const QRect& rect)
{
    game_.fmeVideoContainer->setGeometry(rect);
    videoWidget_->setGeometry(QRect(QPoint(0, 0), rect.size()));
}

void GameMedia::PlaceWhenTheSizeIsKnown()
{
    if (!oneTimeVideo_ || oneTimeVideo_->PlayState() == platform::PlayStateStopped) {
        lateSize_->stop();
        return;
    }
    if (const std::optional<QSize> size = GetOneTimeVideoPlayerRef().ImageSourceSize()) {
        lateSize_->stop();
        PlaceOneTimeVideo(QRect(lateSizeOrigin_, *size));
    }
}

void GameMedia::WaitForOneTimeVideo()
{
    const bool hide = storage::ProjectSettings().HideCursorDuringVideo;
    if (hide)
        platform::PushPointer(QCursor(Qt::BlankCursor));
    else
        game_.SetScreenPointerArrow();
    platform::Wait(std::numeric_limits<qint32>::max(), [this] {
        if (!IsOneTimeVideoPlaying() || game_.StopMovie || storage::EngineStatus().GameStopping)
            return true;
        game_.HideMenus();
        return false;
    });
    if (hide)
        platform::PopPointer();
    else
        game_.SetScreenPointerDefault();
    game_.StopMovie = false;
}

void GameMedia::IfVideoIsPausedThenResumeIt()
{
    if (oneTimeVideo_ && oneTimeVideo_->PlayState() == platform::PlayStatePaused)
        oneTimeVideo_->Play();
}

std::optional<QSize> GameMedia::LoadLoopingVideo(int index, QWidget* container, const QString& path, double rate,
                                                int playCount)
{
    StopLoopingVideo(index);
    loopingVideos_.erase(index);
    auto looping = std::make_unique<LoopingVideo>();
    looping->player = videoFactory_();
    const storage::LoopingVideoSetUp setUp
        = storage::SetUpLoopingVideo(*looping->player, container, index, path, rate, playCount);
    looping->widget = setUp.widget;
    const std::optional<QSize> size = setUp.sourceSize;
    loopingVideos_[index] = std::move(looping);
    return size;
}

platform::MediaPlayer* GameMedia::LoopingVideoPlayer(int index) const
{
    const auto found = loopingVideos_.find(index);
    return found == loopingVideos_.end() ? nullptr : found->second->player.get();
}

void GameMedia::PlayLoopingVideo(int index, bool fromStart)
{
    platform::MediaPlayer* player = LoopingVideoPlayer(index);
    if (!player)
        return;
    if (fromStart)
        player->setCurrentPosition(0);
    PlayerControl control(*player);
    platform::MessageRequests problems;
    storage::StartVideo(control, problems);
    platform::ShowMessages(problems);
}

void GameMedia::StopLoopingVideo(int index)
{
    if (platform::MediaPlayer* player = LoopingVideoPlayer(index))
        player->Stop();
}

void GameMedia::StopLoopingVideos()
{
    for (const auto& [index, looping] : loopingVideos_) {
        looping->player->Stop();
        looping->player->setVideoOutput(nullptr);
        delete looping->widget.data();
    }
    loopingVideos_.clear();
}

} // namespace scripting
