/*
 * Tells whether paths and subfolders stay within the project folder. Two checks use the open
 * project's path, while SubfolderLeadingOutside takes its path as an argument and so does not
 * depend on the shared path state.
 */
#include "storage/GameFolderConfinement.h"

#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"
#include "storage/ProjectPaths.h"

#include <QFileInfo>

namespace storage {
namespace {

// Every subfolder the editor writes in, moves files through or empties.
const char* const ProjectSubfolderNames[] = {
    ProjectLayout::Temp,       ProjectLayout::TempBackup, ProjectLayout::TempCompiledPlugins, ProjectLayout::Frames,
    ProjectLayout::FramesData, ProjectLayout::Thumbnails, ProjectLayout::Icons,               ProjectLayout::Areas,
    ProjectLayout::Config,     ProjectLayout::External,   ProjectLayout::Root,                ProjectLayout::Components};

bool EntryExists(const QString& path)
{
    // exists() follows a link and gives false when the target is gone. The isSymLink test keeps
    // such a link in the check instead of letting it pass as absent.
    return QFileInfo(path).exists() || QFileInfo(path).isSymLink();
}

} // namespace

bool IsInsideGameFolder(const QString& path)
{
    return platform::IsInsideFolder(path, ProjectPaths().ProjectPath);
}

QString SubfolderLeadingOutside(const QString& projectPath)
{
    for (const char* name : ProjectSubfolderNames) {
        QString subfolder = platform::ResolveInFolder(projectPath, name);
        // A subfolder that is not there leads nowhere, so it is no finding.
        if (!EntryExists(subfolder))
            continue;
        if (!platform::IsInsideFolder(subfolder, projectPath))
            return QFileInfo(subfolder).fileName();
    }
    return QString();
}

bool LeadsOutsideProject(const QString& path)
{
    return platform::LeadsOutsideFolder(path, ProjectPaths().ProjectPath);
}

} // namespace storage
