#pragma once
// Reading the current-frame header (CurrentFrame(): name, background style, background, tiled
// flag and hotspot count) when the game or the frame editor opens a frame.
#include <QString>

namespace storage {

// Sets CurrentFrameName, reads items 1 to 3 of the frame's settings file and the hotspot count.
// A failure shows the game's error box (interface texts 29, 30, 31); the fields read before it
// keep their new values.
void ReadFrameHeader(const QString& frame);

} // namespace storage
