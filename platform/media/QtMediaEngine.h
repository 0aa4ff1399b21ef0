#pragma once
// The media library's engine over Qt Multimedia: every file plays in a player of its own, which is
// made, used and deleted on a thread of its own.
//
// A media pipeline can stay stuck for good in a damaged file (a parser thread that never gets
// through a track keeps the pipeline's stream lock), and stopping or unloading such a pipeline
// waits for that lock. So the window thread never calls a player: it posts what it asks to the
// player's thread, answers from what it asked and what that thread last told, and leaves a player
// it is done with to end on its thread, or to stay stuck there. A new file always gets a new
// player, so a stuck one never holds up the next. A video is shown by handing each picture the
// player makes to the video output's own sink, so a player never touches a window's objects.
#include "platform/MediaEngine.h"

#include <memory>

namespace platform {

std::unique_ptr<MediaEngine> NewQtMediaEngine();

} // namespace platform
