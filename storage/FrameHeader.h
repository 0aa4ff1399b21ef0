#pragma once
// Reading the current-frame header (CurrentFrame(): name, background style, background, tiled
// flag and hotspot count) when the game or the frame editor opens a frame.
#include "platform/MessageBox.h"

#include <QString>
#include <optional>

namespace storage {

// Sets CurrentFrameName, reads items 1 to 3 of the frame's settings file and the hotspot count.
// A failure of the settings adds the game's error box (interface texts 29, 30, 31) to problems,
// for the window to show; the fields read before it keep their new values. The count's reading
// failure is added to problems too.
void ReadFrameHeader(const QString& frame, platform::MessageRequests& problems);

// The frame editor's reading: the header fields go back to their empty values first, so a frame
// whose settings can't be read shows none of the frame opened before it. CurrentFrameName is set;
// a failure leaves every other field empty and throws platform::FileError (file and item) for the
// editor's own box.
void ReadFrameHeaderForEditing(const QString& frame);

} // namespace storage
