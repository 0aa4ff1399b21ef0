#pragma once
// The media library's engine: each engine keeps one player of each kind it has needed (sound files
// through GStreamer, MIDI files through FluidSynth, videos through Qt Multimedia), each on a thread
// of its own, and gives it one file after another.
//
// The window thread never calls a player: it posts what it asks to the player's thread and
// answers from what it asked and what that thread last told (media/PlayerWorker.h). A player
// whose thread has not carried out a command within the deadline is abandoned with its file,
// which is then refused; past a few abandoned players no new one is made (media/PlayerWatch.h).
#include "platform/MediaEngine.h"

#include <memory>

namespace platform {

std::unique_ptr<MediaEngine> NewThreadedMediaEngine();

} // namespace platform
