#pragma once
// What the shared procedures need of a video player control: starting playback, which can fail
// with a description. The media layer provides the real players; tests use ScriptedVideoPlayer.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

class VideoPlayerControl {
public:
    virtual ~VideoPlayerControl() = default;
    // Starts playback; false with a description of the failure when it can't.
    virtual bool Play(QString& errorDescription) = 0;
};

// For tests: fails with the description given (empty: plays) and counts the calls.
class ScriptedVideoPlayer : public VideoPlayerControl {
public:
    explicit ScriptedVideoPlayer(QString failure = QString()) : failure_(std::move(failure)) {}
    bool Play(QString& errorDescription) override
    {
        ++playCalls_;
        errorDescription = failure_;
        return failure_.isEmpty();
    }
    int playCalls() const { return playCalls_; }

private:
    QString failure_;
    int playCalls_ = 0;
};

// The game's start of a video: when Play fails, adds the game's error box (interface texts 29, 30
// and 31) naming "Unable to play video file. " and the description. The player is left as it is.
void StartVideo(VideoPlayerControl& player, platform::MessageRequests& problems);

} // namespace storage
