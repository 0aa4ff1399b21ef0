#pragma once
// The box of a folder name that the Frames window's folder operations refuse (storage/FrameFolders.h).
#include "storage/FrameFolders.h"

namespace storage {

void ShowFolderNameProblem(FolderNameProblem problem);

} // namespace storage
