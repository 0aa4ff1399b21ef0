#include "storage/ProjectPaths.h"

#include "platform/FileLookup.h"

namespace storage {
namespace {

QString Subfolder(const QString& projectPath, const QString& name)
{
    return platform::ResolveInFolder(projectPath, name) + u'/';
}

} // namespace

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
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    if (!path.endsWith(u'/'))
        path += u'/';
    return path;
}

void SetProjectPaths(const QString& projectFolder)
{
    ProjectPathState& paths = ProjectPaths();
    paths.ProjectPath = FolderPathWithSeparator(projectFolder);
    const QString& root = paths.ProjectPath;
    paths.FramesPath = Subfolder(root, "Frames");
    paths.FramesDataPath = Subfolder(root, "FramesData");
    paths.AreasPath = Subfolder(root, "Areas");
    paths.IconsPath = Subfolder(root, "Icons");
    paths.ConfigPath = Subfolder(root, "Config");
    paths.ExternalPath = Subfolder(root, "External");
    paths.ThumbnailsPath = Subfolder(root, "Thumbnails");
    paths.RootPath = Subfolder(root, "Root");
    paths.ComponentsPath = Subfolder(root, "Components");
    paths.ProjectTempPath = Subfolder(root, "Temp");
    paths.CompiledPluginsPath = Subfolder(root, "TempCompiledPlugins");
}

void SetGamePaths(const QString& gameFolder, const QString& applicationFolder)
{
    SetProjectPaths(gameFolder);
    ProjectPathState& paths = ProjectPaths();
    paths.RootPath = paths.ProjectPath;
    paths.ComponentsPath = paths.ProjectPath;
    paths.CompiledPluginsPath = Subfolder(paths.ProjectPath, "CPData");
    paths.ThumbnailsPath = FolderPathWithSeparator(applicationFolder);
}

void ResetProjectPaths()
{
    ProjectPaths() = ProjectPathState();
}

} // namespace storage
