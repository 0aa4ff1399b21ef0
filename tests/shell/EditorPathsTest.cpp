// The editor's folders below the program's folder and the user's documents folder.
#include "shell/EditorPaths.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <gtest/gtest.h>

TEST(EditorPaths, HangTheSharedFoldersOffTheUserDataFolder)
{
    shell::SetEditorPaths("/opt/varnholt", "/home/ann/Documents/");
    const shell::EditorPathState& paths = shell::EditorPaths();
    EXPECT_EQ(paths.AppPath, "/opt/varnholt/");
    EXPECT_EQ(paths.UserDataPath, "/home/ann/Documents/Varnholt v4.7/");
    EXPECT_EQ(paths.ProjectsPath, "/home/ann/Documents/Varnholt v4.7/Projects/");
    EXPECT_EQ(paths.TutorialGraphicsPath, "/home/ann/Documents/Varnholt v4.7/Shared/Tutorial graphics/");
    EXPECT_EQ(paths.SharedTempPath, "/home/ann/Documents/Varnholt v4.7/Shared/Temp/");
    // The engine finds the shared folders of the editor while it plays a package.
    EXPECT_EQ(storage::ApplicationPaths().SchemesPath, "/home/ann/Documents/Varnholt v4.7/Shared/Schemes/");
    EXPECT_EQ(storage::ApplicationPaths().SharedTempPath, paths.SharedTempPath);
    EXPECT_EQ(storage::ProjectPaths().CompiledPluginsPath, "/home/ann/Documents/Varnholt v4.7/Shared/TempCompiledPlugins/");

    // Without a documents folder the user data stays in the home folder, not at the root.
    shell::SetEditorPaths("/opt/varnholt", "");
    EXPECT_EQ(shell::EditorPaths().UserDataPath, QDir::homePath() + "/Varnholt v4.7/");

    shell::ResetEditorPaths();
    storage::ApplicationPaths() = storage::ApplicationPathState();
    storage::ResetProjectPaths();
}
