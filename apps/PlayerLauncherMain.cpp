// The player launcher: hands its command line (a package to play) to the best-ranked installed editor.
#include "launchers/frmLauncher.h"
#include "platform/QtPluginFolders.h"

int main(int argc, char** argv)
{
    platform::TakeQtPluginsOnlyFromQtsFolders();
    return launchers::RunLauncher(launchers::LauncherKind::Player, argc, argv);
}
