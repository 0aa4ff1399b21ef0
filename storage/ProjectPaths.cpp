/*
 * Holds the two shared path records and fills the project one for three layouts: a project in the
 * editor, a game in its own folder and a game unpacked by the editor. Each setter stores the
 * normalised root first, because SetFrameFolders derives the common subfolders from it, and then
 * adds or overrides the fields in which its layout differs. Callers get references to the shared
 * records, so a change is seen at once by all who read the paths.
 */
#include "storage/ProjectPaths.h"

#include "platform/FileLookup.h"
#include "platform/FolderConfinement.h"

namespace storage {
QString ProjectSubfolder(const QString& projectPath, const QString& name)
{
    return platform::ResolveInFolder(projectPath, name) + u'/';
}

ProjectPathState& ProjectPaths()
{
    static ProjectPathState state;
    return state;
}

ApplicationPathState& ApplicationPaths()
{
    static ApplicationPathState state;
    return state;
}

QString FolderPathWithSeparator(const QString& folder)
{
    QString path = platform::ToNativeSeparators(folder);
    // The length test keeps a lone "/" from being chopped to nothing. "/a//" shrinks to "/a" here
    // and leaves as "/a/"; "/" leaves unchanged.
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void SetFrameFolders(ProjectPathState& paths)
{
    const QString& root = paths.ProjectPath;
    paths.FramesPath = ProjectSubfolder(root, ProjectLayout::Frames);
    paths.FramesDataPath = ProjectSubfolder(root, ProjectLayout::FramesData);
    paths.AreasPath = ProjectSubfolder(root, ProjectLayout::Areas);
    paths.IconsPath = ProjectSubfolder(root, ProjectLayout::Icons);
    paths.ConfigPath = ProjectSubfolder(root, ProjectLayout::Config);
    paths.ProjectTempPath = ProjectSubfolder(root, ProjectLayout::Temp);
}

void SetProjectPaths(const QString& projectFolder)
{
    ProjectPathState& paths = ProjectPaths();
    paths.ProjectPath = FolderPathWithSeparator(projectFolder);
    SetFrameFolders(paths);
    const QString& root = paths.ProjectPath;
    paths.ExternalPath = ProjectSubfolder(root, ProjectLayout::External);
    paths.ThumbnailsPath = ProjectSubfolder(root, ProjectLayout::Thumbnails);
    paths.RootPath = ProjectSubfolder(root, ProjectLayout::Root);
    paths.ComponentsPath = ProjectSubfolder(root, ProjectLayout::Components);
    paths.CompiledPluginsPath = ProjectSubfolder(root, ProjectLayout::TempCompiledPlugins);
}

void SetGamePaths(const QString& gameFolder, const QString& applicationFolder)
{
    SetProjectPaths(gameFolder);
    ProjectPathState& paths = ProjectPaths();
    // These overrides must follow SetProjectPaths, which has just filled the same four fields with
    // the editor's layout.
    paths.RootPath = paths.ProjectPath;
    paths.ComponentsPath = paths.ProjectPath;
    paths.CompiledPluginsPath = ProjectSubfolder(paths.ProjectPath, ProjectLayout::GameCompiledPlugins);
    paths.ThumbnailsPath = FolderPathWithSeparator(applicationFolder);
}

void SetUnpackedGamePaths(const QString& unpackedFolder)
{
    ProjectPathState& paths = ProjectPaths();
    paths.ProjectPath = FolderPathWithSeparator(unpackedFolder);
    SetFrameFolders(paths);
    paths.ExternalPath = ProjectSubfolder(paths.ProjectPath, ProjectLayout::External);
    paths.RootPath = paths.ProjectPath;
    paths.ComponentsPath = paths.ProjectPath;
}

void ResetProjectPaths()
{
    // Empty paths are how the rest of the storage code recognises that no project is open, so the
    // whole record is replaced at once.
    ProjectPaths() = ProjectPathState();
    platform::ConfineWritesTo(QString());
}

} // namespace storage
