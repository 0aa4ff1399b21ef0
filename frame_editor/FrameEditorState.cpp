/*
 * Keeps the editor state and the dialog factory in function-local statics, made on first use, so
 * callers share one of each; no factory is installed at first.
 */
#include "frame_editor/FrameEditorState.h"

namespace frame_editor {

FrameEditorState& EditorState()
{
    static FrameEditorState state;
    return state;
}

namespace {
AreaPropertiesFactory& Factory()
{
    static AreaPropertiesFactory factory;
    return factory;
}
} // namespace

void SetAreaPropertiesFactory(AreaPropertiesFactory factory)
{
    Factory() = std::move(factory);
}

const AreaPropertiesFactory& InstalledAreaPropertiesFactory()
{
    return Factory();
}

} // namespace frame_editor
