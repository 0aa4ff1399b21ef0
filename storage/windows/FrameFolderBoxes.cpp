/*
 * Shows the box for a refused folder name, and nothing for None.
 */
#include "storage/windows/FrameFolderBoxes.h"

namespace storage {

void ShowFolderNameProblem(FolderNameProblem problem)
{
    if (problem != FolderNameProblem::None)
        platform::Messages().show(FolderNameProblemBox(problem));
}

} // namespace storage
