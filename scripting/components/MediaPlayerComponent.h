#pragma once
// The media player and video player that scripts create as run-time components
// ("MediaPlayer.MediaPlayer.1" and "NSPlay.NSPlayCtl.1"), over the program's media player.
//
// Members of both: FileName, PlayCount, Volume (hundredths of a decibel), PlayState (read only:
// 0 stopped, 1 paused, 2 playing), EnableContextMenu, AutoStart, AutoRewind, ClickToPlay,
// CurrentPosition, Rate, ImageSourceWidth and ImageSourceHeight (read only, 0 while unknown),
// Play, Pause and Stop. Event: PlayStateChange(OldState, NewState) when the play state changes,
// whether a script or the end of the file changed it; the state is looked at every 100 ms.
#include "platform/MediaPlayer.h"
#include "scripting/components/RuntimeComponent.h"

#include <memory>

class QTimer;

namespace scripting {

class MediaPlayerComponent : public RuntimeComponent {
public:
    static constexpr char MediaPlayerProgId[] = "MediaPlayer.MediaPlayer.1";
    static constexpr char VideoPlayerProgId[] = "NSPlay.NSPlayCtl.1";

    MediaPlayerComponent(std::unique_ptr<platform::MediaPlayer> player, bool video);
    ~MediaPlayerComponent() override;

    ViewKind viewKind() const override { return video_ ? ViewKind::Video : ViewKind::Plain; }
    void setVideoOutput(QObject* output) override;
    platform::MediaPlayer& player() { return *player_; }
    // Raises PlayStateChange when the state differs from the one last seen.
    void CheckPlayState();

private:
    std::unique_ptr<platform::MediaPlayer> player_;
    bool video_ = false;
    int lastState_ = platform::PlayStateStopped;
    std::unique_ptr<QTimer> stateWatch_;
};

} // namespace scripting
