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
    paths.FramesPath = ProjectSubfolder(root, "Frames");
    paths.FramesDataPath = ProjectSubfolder(root, "FramesData");
    paths.AreasPath = ProjectSubfolder(root, "Areas");
    paths.IconsPath = ProjectSubfolder(root, "Icons");
    paths.ConfigPath = ProjectSubfolder(root, "Config");
    paths.ExternalPath = ProjectSubfolder(root, "External");
    paths.ThumbnailsPath = ProjectSubfolder(root, "Thumbnails");
    paths.RootPath = ProjectSubfolder(root, "Root");
    paths.ComponentsPath = ProjectSubfolder(root, "Components");
    paths.ProjectTempPath = ProjectSubfolder(root, "Temp");
    paths.CompiledPluginsPath = ProjectSubfolder(root, "TempCompiledPlugins");
}

void SetGamePaths(const QString& gameFolder, const QString& applicationFolder)
{
    SetProjectPaths(gameFolder);
    ProjectPathState& paths = ProjectPaths();
    paths.RootPath = paths.ProjectPath;
    paths.ComponentsPath = paths.ProjectPath;
    paths.CompiledPluginsPath = ProjectSubfolder(paths.ProjectPath, "CPData");
    paths.ThumbnailsPath = FolderPathWithSeparator(applicationFolder);
}

void ResetProjectPaths()
{
    ProjectPaths() = ProjectPathState();
    platform::ConfineWritesTo(QString());
}

} // namespace storage
