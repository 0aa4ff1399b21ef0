// The editor launcher: starts the newest editor program in its own folder with its command line.
#include "launchers/frmLauncher.h"
#include "platform/QtPluginFolders.h"

int main(int argc, char** argv)
{
    platform::TakeQtPluginsOnlyFromQtsFolders();
    return launchers::RunLauncher(launchers::LauncherKind::Editor, argc, argv);
}
