// What opening a frame does with sounds and videos: the frame's sound-channel settings and its
// frame-timer transition, the older single sound and music, the older channel file, the video
// before or after the scene is built and the wait for it, and the looping videos of hotspots.
#include "player/windows/SceneBuilder.h"

#include "platform/FileLookup.h"
#include "player/windows/Game.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/MediaFileWarning.h"
#include "vbscript/VbNumbers.h"

#include <QLabel>
#include <cmath>
#include <limits>

namespace player {

namespace {

// A stored number read as a 32-bit integer (halves to even), held to the integer's range.
int ToLong(double value)
{
    if (std::isnan(value))
        return 0;
    return vb::RoundHalfEvenWithin(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}

} // namespace

void SceneBuilder::TakeFrameSettings()
{
    FrameTimerTransition = settings_.UseTransition;
    FrameTimerTransitionDuration = settings_.TransitionDuration;
    FrameTimerTransitionNumber = settings_.TransitionNumber;
    if (settings_.Channels.recordsRead())
        GameServices().media->SetSoundChannelsFromFrame(settings_.Channels, settings_.FadeDuration);
}

bool SceneBuilder::VideoAfterFrame(bool withTransition) const
{
    // A transition shows the new scene at once: a video meant to come first comes after it.
    return !settings_.VideoBeforeFrame || withTransition;
}

void SceneBuilder::PlayVideoBeforeFrame(Game& game, bool withTransition)
{
    if (settings_.VideoFile.isEmpty() || VideoAfterFrame(withTransition))
        return;
    GameServices().media->StopOneTimeVideoPlayer();
    if (storage::EngineStatus().GameStopping)
        return;
    PlayFrameVideo(game);
}

void SceneBuilder::PlayFrameVideo(Game& game)
{
    game.HideMenus();
    game.StopMovie = false;
    MediaService& media = *GameServices().media;
    const int left = ToLong(settings_.VideoLeft);
    const int top = ToLong(settings_.VideoTop);
    // Coordinates first, then full screen, else stretched into the rectangle. A file that ends
    // before the placement items shows the video full screen.
    if (settings_.groupsRead >= 3 && settings_.VideoAtPosition)
        media.PlayMovieWithStop(settings_.VideoFile, false, left, top, 0, 0);
    else if (settings_.groupsRead < 3 || settings_.VideoFullScreen)
        media.PlayMovieWithStop(settings_.VideoFile, false, 0, 0, 0, 0);
    else
        media.PlayMovieWithStop(settings_.VideoFile, true, left, top, ToLong(settings_.VideoWidth),
                                ToLong(settings_.VideoHeight));
}

void SceneBuilder::StopAndPlayOldSounds()
{
    MediaService& media = *GameServices().media;
    const auto stopping = [] { return storage::EngineStatus().GameStopping; };
    if (settings_.StopAllSounds) {
        media.StopAnyWavOrMP3();
        if (stopping())
            return;
    }
    if (settings_.OldMusicFile.isEmpty() && settings_.OldStopMusic) {
        media.StopSoundChannelPlayer(7);
        if (stopping())
            return;
    }
    if (settings_.OldStopSound)
        media.StopSoundChannelPlayer(6);
    if (!settings_.OldSoundFile.isEmpty()) {
        const QString path = storage::ProjectPaths().AreasPath + settings_.OldSoundFile;
        if (settings_.OldStopSound || !media.IsFileAlreadyPlaying(path))
            media.PlayOnSoundChannelPlayer(6, path, settings_.OldSoundLoops, 7);
    }
}

void SceneBuilder::PlayOldChannelsAndMusic()
{
    MediaService& media = *GameServices().media;
    if (!settings_.StopAllSounds) {
        // The frame's channel file, looked up once (a missing name costs a listing of the folder).
        QString folder = platform::ToNativeSeparators(storage::ProjectPaths().FramesPath);
        if (!folder.isEmpty() && !folder.endsWith(u'/'))
            folder += u'/';
        const QString channelFile = platform::ExistingFilePath(folder + platform::ToNativeSeparators(frame_ + QStringLiteral(".chn")));
        if (!channelFile.isEmpty())
            media.PlaySoundChannelsFile(channelFile);
        if (storage::EngineStatus().GameStopping)
            return;
    }
    if (!settings_.OldMusicFile.isEmpty())
        media.PlayOnSoundChannelPlayer(7, storage::ProjectPaths().FramesPath + settings_.OldMusicFile, false, 8);
}

void SceneBuilder::WaitForFrameVideo(Game& game)
{
    // Also without a video: the pointer is set back and the video player stopped.
    GameServices().media->WaitForOneTimeVideo();
    GameServices().media->StopOneTimeVideoPlayer();
    game.StopMovie = false;
}

void SceneBuilder::BuildLoopingVideo(Game& game, int number, const storage::HotspotAppearance& look)
{
    std::vector<QWidget*>& containers = game.LoopingVideoContainer;
    if (containers.size() <= size_t(number))
        containers.resize(size_t(number) + 1, nullptr);
    delete containers[size_t(number)];
    QLabel* area = game.Area[size_t(number)];
    auto* container = new QWidget(game.PictureBox);
    container->setObjectName(QStringLiteral("LoopingVideoContainer"));
    container->setAutoFillBackground(true);
    container->setPalette(QPalette(Qt::black));
    container->hide();
    container->setGeometry(area->geometry());
    containers[size_t(number)] = container;
    const QString path = storage::ResolveMediaFileAndWarn(storage::ProjectPaths().FramesPath + look.LoopingVideoFile);
    const std::optional<QSize> source
        = GameServices().media->LoadLoopingVideo(number, container, path, look.VideoRate, look.VideoPlayCount);
    // Not stretched: the container takes the video's own size once the player knows it.
    if (look.StretchVideo == 0 && source && source->isValid())
        container->resize(*source);
    container->setEnabled(false);
    container->raise();
    area->setProperty("WhatsThisHelpID", -1);
}

void SceneBuilder::ShowOrHideLoopingVideo(Game& game, int number, bool shown)
{
    if (size_t(number) >= game.LoopingVideoContainer.size() || !game.LoopingVideoContainer[size_t(number)])
        return;
    QWidget* container = game.LoopingVideoContainer[size_t(number)];
    if (!container->isHidden() && !shown) {
        container->hide();
        GameServices().media->StopLoopingVideo(number);
    } else if (container->isHidden() && shown) {
        // Under the transition surface the video starts when the opening ends.
        if (!game.picWhere->isVisible())
            GameServices().media->PlayLoopingVideo(number, true);
        container->show();
    }
}

void SceneBuilder::StartLoopingVideos(Game& game)
{
    for (size_t i = 1; i < game.LoopingVideoContainer.size(); ++i) {
        const QWidget* container = game.LoopingVideoContainer[i];
        if (container && !container->isHidden())
            GameServices().media->PlayLoopingVideo(int(i), false);
    }
}

} // namespace player
