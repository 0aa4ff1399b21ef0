#pragma once
// Opening a frame in the frame editor: the frame that was open is packed under its own name
// (leaving the Frame Editor panel), the new frame's header is read, its packs are unpacked into
// the working folder, and the window is sized, painted and filled with the texts and hotspots
// before the Frame Editor panel opens. A failed unpack ends the opening with the panel closed, so
// a half-filled working folder is never packed over good packs.
#include <QString>

namespace frame_editor {

void OpenFrameInEditor(const QString& name);
// Builds the open frame again from its working files: nothing is packed or unpacked.
void ReloadCurrentFrame();
// Leaving the Frame Editor panel: packs the working files of the frame into its packs, empties
// the working folder and merges the frame with its associated frames. Only the frame whose
// working files the editor holds is packed.
void PackAndMergeEditedFrame(const QString& frame);
// Removes an item drop ("<n>_<item>") of the open frame through its document; false (the files
// stay as they were) when it can't.
bool RemoveItemDrop(const QString& entry);

} // namespace frame_editor
