/*
 * Turns the result of CheckFrameName into a yes or no, showing the matching box only when there is
 * a problem.
 */
#include "frame_editor/windows/FrameNameBox.h"

#include "frame_editor/FrameListFiles.h"
#include "platform/MessageBox.h"

namespace frame_editor {

bool RefuseFrameName(const QString& name)
{
    const FrameNameProblem problem = CheckFrameName(name);
    if (problem == FrameNameProblem::None)
        return false;
    platform::Messages().show(FrameNameProblemBox(problem));
    return true;
}

} // namespace frame_editor
