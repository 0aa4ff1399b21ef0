#pragma once
// The game window's media: the eight sound players with the seven sound channels and their fade
// timer (the window's TimerAudioFade), the one-time video player shown in fmeVideoContainer, and
// the looping videos of hotspots. The players come from factories, so tests can record them.
#include "player/GameServices.h"
#include "scripting/AudioFunctions.h"
#include "scripting/MediaPlayerBank.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

class Game;
class QVideoWidget;
class QWidget;

namespace scripting {

class GameMedia : public QObject, public player::MediaService {
    Q_OBJECT
public:
    // With no factories the players play through Qt Multimedia.
    explicit GameMedia(Game& game, platform::MediaPlayerFactory soundPlayers = {},
                       platform::MediaPlayerFactory videoPlayers = {});
    ~GameMedia() override;

    // player::MediaService
    void InitializeMediaPlayers() override;
    void StopAllSoundChannels() override;
    bool IsOneTimeVideoPlaying() const override;
    void StopOneTimeVideoPlayer() override;

    MediaPlayerBank& players() { return players_; }
    SoundChannels& channels() { return channels_; }
    platform::MediaPlayer& GetOneTimeVideoPlayerRef();

    // Applies the pending channel changes; with startFadeTimer the window's fade timer drives the
    // fades (no transition follows).
    void ApplySoundChannels(bool startFadeTimer);
    void TimerAudioFade_Timer();

    // Shows and starts a one-time video (a name relative to the Frames folder) at its own size at
    // (lLeft, lTop), or stretched to lWidth x lHeight; returns once it has started.
    void PlayMovieWithStop(const QString& fileName, bool bStretched, int lLeft, int lTop, int lWidth, int lHeight);
    // The callers' wait: until the video no longer plays, a click or Esc sets StopMovie, or the
    // game stops; the pointer is hidden meanwhile when the project asks for it.
    void WaitForOneTimeVideo();
    void IfVideoIsPausedThenResumeIt();
    bool PlayingOneTimeVideo = false;
    QVideoWidget* videoWidget() const { return videoWidget_; }

    // Looping videos of hotspots: a video widget filling the container plays the file without
    // end; it goes with the container or with StopLoopingVideos.
    platform::MediaPlayer& PlayLoopingVideo(QWidget* container, const QString& path);
    void StopLoopingVideos();
    int loopingVideoCount() const { return int(loopingVideos_.size()); }

private:
    struct LoopingVideo;

    Game& game_;
    platform::MediaPlayerFactory videoFactory_;
    MediaPlayerBank players_;
    SoundChannels channels_;
    std::unique_ptr<platform::MediaPlayer> oneTimeVideo_;
    QVideoWidget* videoWidget_ = nullptr;
    std::vector<std::unique_ptr<LoopingVideo>> loopingVideos_;
};

} // namespace scripting
