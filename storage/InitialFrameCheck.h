#pragma once
// The check, before a project is run or distributed, that its initial frame is chosen and exists.
// The box of a missing initial frame is in storage/windows/InitialFrameBox.h.

namespace storage {

// True when the project's InitialFrame names a frame whose settings file exists. A name that is
// not one plain file name counts as missing.
bool InitialFrameChosen();

} // namespace storage
