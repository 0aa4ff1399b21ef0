// The player launcher: hands its command line (a package to play) to the best-ranked installed editor.
#include "launchers/frmLauncher.h"

int main(int argc, char** argv)
{
    return launchers::RunLauncher(launchers::LauncherKind::Player, argc, argv);
}
