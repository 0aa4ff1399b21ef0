#pragma once
// The commands on a frame's companions as the editor's windows run them: the question before a
// removal and the box after a failure, around the deletes of FrameCompanions.h.
#include <QString>

namespace frame_editor {

struct LinkNotice;

// Ask "Confirm?" and, on Yes, delete the effect's files / the dialogue file. A failure shows
// "Error removing Rippling Water Effect." / "Error removing Dialogue."; a file already deleted
// stays deleted.
void RemoveRipplingWaterEffect(const QString& frame);
void RemoveDialogue(const QString& frame);

// The box that says why a hotspot's link was not followed.
void ShowLinkNotice(const LinkNotice& notice);

} // namespace frame_editor
