#include "shell/EditorPaths.h"

#include "platform/Version.h"
#include "storage/ProjectPaths.h"

#include <QDir>

namespace shell {

EditorPathState& EditorPaths()
{
    static EditorPathState state;
    return state;
}

void ResetEditorPaths()
{
    EditorPaths() = EditorPathState();
}

void SetEditorPaths(const QString& applicationFolder, const QString& documentsFolder)
{
    EditorPathState& paths = EditorPaths();
    paths.AppPath = storage::FolderPathWithSeparator(applicationFolder);
    // An empty documents folder would put the user data at the root of the file system.
    const QString documents = documentsFolder.isEmpty() ? QDir::homePath() : documentsFolder;
    paths.UserDataPath = storage::FolderPathWithSeparator(documents) + QStringLiteral("Varnholt v") + platform::VersionMajorMinorText() + u'/';
    paths.ProjectsPath = paths.UserDataPath + QStringLiteral("Projects/");
    paths.SharedPath = paths.UserDataPath + QStringLiteral("Shared/");
    paths.SchemesPath = paths.SharedPath + QStringLiteral("Schemes/");
    paths.PresetsPath = paths.SharedPath + QStringLiteral("Presets/");
    paths.InventoryGraphicsPath = paths.SharedPath + QStringLiteral("Inventory/");
    paths.SoftwareIconsPath = paths.SharedPath + QStringLiteral("SoftwareIcons/");
    paths.MessagesPath = paths.SharedPath + QStringLiteral("Messages/");
    paths.PluginsPath = paths.SharedPath + QStringLiteral("Plugins/");
    paths.TutorialGraphicsPath = paths.SharedPath + QStringLiteral("Tutorial graphics/");
    paths.CompiledPluginsPath = paths.SharedPath + QStringLiteral("TempCompiledPlugins/");
    paths.SharedTempPath = paths.SharedPath + QStringLiteral("Temp/");

    storage::ApplicationPathState& application = storage::ApplicationPaths();
    application.AppPath = paths.AppPath;
    application.UserDataPath = paths.UserDataPath;
    application.SchemesPath = paths.SchemesPath;
    application.InventoryGraphicsPath = paths.InventoryGraphicsPath;
    application.PluginsPath = paths.PluginsPath;
    application.SoftwareIconsPath = paths.SoftwareIconsPath;
    application.MessagesPath = paths.MessagesPath;
    application.SharedTempPath = paths.SharedTempPath;
    storage::ProjectPaths().CompiledPluginsPath = paths.CompiledPluginsPath;
}

} // namespace shell
