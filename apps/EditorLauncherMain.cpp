// The editor launcher: starts the newest editor program in its own folder with its command line.
#include "launchers/frmLauncher.h"

int main(int argc, char** argv)
{
    return launchers::RunLauncher(launchers::LauncherKind::Editor, argc, argv);
}
