// The installer program that the setup compiler puts at the head of every installer; with the
// payload after it, it installs the game (a wizard, or --silent), and alone it is the uninstaller.
// A silent run needs no display.
#include "installer/windows/InstallerWizard.h"
#include "platform/QtPluginFolders.h"

#include <QApplication>
#include <QCoreApplication>
#include <cstring>
#include <memory>

int main(int argc, char** argv)
{
    // As the uninstaller it lives in the game's folder.
    platform::TakeQtPluginsOnlyFromQtsFolders();
    bool silent = false;
    for (int i = 1; i < argc; ++i)
        silent = silent || std::strcmp(argv[i], "--silent") == 0;
    std::unique_ptr<QCoreApplication> application;
    if (silent)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);
    return installer::InstallerProgramMain(QCoreApplication::arguments(), QCoreApplication::applicationFilePath());
}
