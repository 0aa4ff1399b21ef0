#pragma once
// The game window's media: the eight sound players with the seven sound channels and their fade
// timer (the window's TimerAudioFade), the one-time video player shown in fmeVideoContainer, and
// the looping videos of hotspots. The players come from factories, so tests can record them.
#include "player/windows/GameServices.h"
#include "scripting/AudioFunctions.h"
#include "scripting/MediaPlayerBank.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QTimer>
#include <map>
#include <memory>

namespace player { class Game; }
class QWidget;

namespace scripting {

class GameMedia : public QObject, public player::MediaService {
    Q_OBJECT
public:
    // With no factories the players play through Qt Multimedia.
    explicit GameMedia(player::Game& game, platform::MediaPlayerFactory soundPlayers = {},
                       platform::MediaPlayerFactory videoPlayers = {});
    ~GameMedia() override;

    // player::MediaService
    void InitializeMediaPlayers() override;
    void StopAllSoundChannels() override;
    bool IsOneTimeVideoPlaying() const override;
    void StopOneTimeVideoPlayer() override;
    platform::MediaPlayer* OneTimeVideoPlayer() override { return &GetOneTimeVideoPlayerRef(); }
    bool PlayingOneTimeVideo() const override { return playingOneTimeVideo_; }
    void StopAnyWavOrMP3() override;
    void StopSoundChannelPlayer(int channel) override;
    bool IsSoundChannelPlaying(int channel) override;
    bool IsFileAlreadyPlaying(const QString& path) override;
    void PlayOnSoundChannelPlayer(int channel, const QString& path, bool loop, double volume) override;
    void SetSoundChannelsFromAction(const storage::SoundChannelBlock& block, double fadeMilliseconds) override;
    void SetSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fadeMilliseconds) override;
    // Applies the pending channel changes; with startFadeTimer the window's fade timer drives the
    // fades (no transition follows).
    void ApplySoundChannels(bool startFadeTimer) override;
    // One step of the fades; the fade timer goes off once they are complete or none runs.
    void FadeSoundChannels(double progress) override;
    void PlaySoundChannels(platform::SequentialReader& reader) override;
    void PlaySoundChannelsFile(const QString& path) override;
    // Shows and starts a one-time video (a name relative to the Frames folder) at its own size at
    // (lLeft, lTop), or stretched to lWidth x lHeight; returns once it has started. A file that
    // cannot play gets the video error box, also when the player finds out only later, while the
    // player still holds it.
    void PlayMovieWithStop(const QString& fileName, bool bStretched, int lLeft, int lTop, int lWidth,
                           int lHeight) override;
    // The callers' wait: until the video no longer plays, a click or Esc sets StopMovie, or the
    // game stops; the pointer is hidden meanwhile when the project asks for it.
    void WaitForOneTimeVideo() override;
    // Looping videos of hotspots: a video widget filling the container shows the player of the
    // hotspot; it goes with the container or with StopLoopingVideos.
    std::optional<QSize> LoadLoopingVideo(int index, QWidget* container, const QString& path, double rate,
                                          int playCount) override;
    void PlayLoopingVideo(int index, bool fromStart) override;
    void StopLoopingVideo(int index) override;
    void StopLoopingVideos() override;

    MediaPlayerBank& players() { return players_; }
    SoundChannels& channels() { return channels_; }
    platform::MediaPlayer& GetOneTimeVideoPlayerRef();
    // The player of sound channel 1 to 7.
    platform::MediaPlayer& SoundChannelPlayer(int channel);

    void TimerAudioFade_Timer();
    void IfVideoIsPausedThenResumeIt();
    QWidget* videoWidget() const { return videoWidget_; }

    // The looping-video player of a hotspot; nullptr when it has none.
    platform::MediaPlayer* LoopingVideoPlayer(int index) const;
    int loopingVideoCount() const { return int(loopingVideos_.size()); }

private:
    struct LoopingVideo;

    // Puts the one-time video's place at rect and its widget over the whole place.
    void PlaceOneTimeVideo(const QRect& rect);
    // A video shown at its own size whose size was not known when it started: placed when the
    // player learns it (a file that loads slowly, as on a first play, would else stay unseen).
    void PlaceWhenTheSizeIsKnown();
    // The one-time player's failure, when it concerns the video PlayMovieWithStop started last:
    // kept for the end of PlayMovieWithStop while that runs, else the video is stopped (the wait
    // for it ends) and the box shown, once for each video.
    void OneTimeVideoFailed(const QString& description);
    // When a one-time video failed: while PlayMovieWithStop started it, or after it started.
    enum class VideoFailureTime { WhileStarting, AfterStart };
    // The video's error box; a failure that comes after the video started is not shown once the
    // game is stopping.
    void ShowVideoErrorBox(const QString& fileName, const QString& description, VideoFailureTime when);

    player::Game& game_;
    platform::MediaPlayerFactory videoFactory_;
    MediaPlayerBank players_;
    SoundChannels channels_;
    std::unique_ptr<platform::MediaPlayer> oneTimeVideo_;
    QWidget* videoWidget_ = nullptr;
    std::map<int, std::unique_ptr<LoopingVideo>> loopingVideos_;
    bool playingOneTimeVideo_ = false;
    // The video that PlayMovieWithStop started last, until its failure was shown.
    struct StartedVideo {
        QString fileName;      // as the caller named it, for the box
        QString path;          // as the player was given it
        bool starting = false; // PlayMovieWithStop runs: a failure waits for its end
        QString failure;       // the first failure the player told while it ran
        bool failureShown = true;
    };
    StartedVideo startedVideo_;
    QTimer* lateSize_ = nullptr; // runs while a video at its own size waits for its size
    QPoint lateSizeOrigin_;
};

} // namespace scripting
