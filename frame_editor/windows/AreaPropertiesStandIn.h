#pragma once
// The hotspot dialog the frame editor opens while no hotspot properties dialog is installed: it
// asks whether to keep the hotspot; OK writes the hotspot's two working files from its rectangle
// (a transparent hotspot without actions), Cancel writes nothing.
#include "frame_editor/FrameEditorState.h"

namespace frame_editor {

std::unique_ptr<AreaPropertiesDialog> MakeAreaPropertiesStandIn();

} // namespace frame_editor
