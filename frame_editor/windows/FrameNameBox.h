#pragma once
// The box of a frame name that cannot be a file name (frame_editor/FrameListFiles.h).
#include <QString>

namespace frame_editor {

// True, after showing why, when the typed frame name is refused.
bool RefuseFrameName(const QString& name);

} // namespace frame_editor
