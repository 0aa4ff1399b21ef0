#include "storage/GameFolderConfinement.h"

#include "platform/FolderConfinement.h"
#include "storage/ProjectPaths.h"

namespace storage {

bool IsInsideGameFolder(const QString& path)
{
    return platform::IsInsideFolder(path, ProjectPaths().ProjectPath);
}

} // namespace storage
