#include "shell/windows/MenuSideWindows.h"

#include "storage/FrameMerging.h"
#include "storage/FramePacking.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/FramePackingBoxes.h"

namespace shell {

void MenuSideWindows::PackAndMergeFrame(const QString& frame)
{
    storage::FramePackingProblems problems;
    storage::PackFrameData(frame, storage::ProjectPaths().ProjectTempPath, true, problems);
    storage::ShowFramePackingProblems(problems);
    storage::MergeFrameWithAssociatedFrames(frame);
}

} // namespace shell
