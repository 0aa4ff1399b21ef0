// The editor. Started with the path of a single-file package, it plays that package and ends
// with its game; otherwise it opens its main window.
#include "apps/EditorWindows.h"
#include "shell/windows/MainMenuWiring.h"
#include "platform/FontWarmUp.h"
#include "platform/MediaBackend.h"
#include "platform/MediaEngine.h"
#include "platform/QtPluginFolders.h"
#include "platform/SessionBusWarmUp.h"
#include "platform/Version.h"
#include "platform/WidgetListing.h"
#include "kit/frmMessageBox.h"
#include "kit/frmStatusDisplay.h"
#include "shell/windows/EditorStartUp.h"
#include "shell/windows/FirstUseCopyWindow.h"
#include "storage/SpecialFolders.h"

#include <QApplication>
#include <QScopeGuard>
#include <QStringList>

int main(int argc, char** argv)
{
    platform::TakeQtPluginsOnlyFromQtsFolders();
    // The command line is taken before the application object removes the options it knows.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));

    platform::KeepMediaBackendLean();
    // The font configuration is read, and the session bus connected to, while the application
    // connects to the display.
    platform::FontConfigurationWarmUp fontConfiguration;
    platform::SessionBusWarmUp sessionBus;
    QApplication application(argc, argv);
    platform::ListWidgetsWhenAsked(); // for tests on a display: off unless asked for
    // The font database is filled beside the making of the first window, and done with before
    // the application object goes.
    fontConfiguration.applicationMade();
    const auto fontDatabaseFilled = qScopeGuard([&fontConfiguration] { fontConfiguration.finish(); });
    QApplication::setApplicationName(QStringLiteral("Varnholt v") + platform::VersionNumberText());
    // Sound and video come from the module beside the editor, loaded when the first one plays.
    platform::UseMediaModule(QCoreApplication::applicationDirPath());
    // The editor's own message box and progress window behind their seams.
    kit::InstallSkinnedMessageBox();
    kit::InstallStatusDisplay();
    shell::FirstUseCopyWindow copyProgress;
    storage::SetFolderCopyFeedback(&copyProgress);

    shell::EditorStartUp startUp(arguments, {QCoreApplication::applicationDirPath(),
                                             storage::GetSpecialFolder(storage::SpecialFolderDocuments)});
    // The windows of later subsystems that the main menu reaches, and its commands.
    shell::MenuSideWindows* sideWindows = editor_app::InstallEditorWindows();
    startUp.setSideWindows(sideWindows);
    startUp.setMenuCommandInstaller([sideWindows](shell::frmMenu& menu) {
        editor_app::SetMainMenuWindow(&menu);
        shell::WireMainMenuCommands(menu, sideWindows);
    });
    switch (startUp.Main()) {
    case shell::EditorStartUp::Start::Ended:
        return 0;
    case shell::EditorStartUp::Start::PlayingPackage:
        return startUp.RunUntilPackageEnds();
    case shell::EditorStartUp::Start::Editor:
        break;
    }
    // The main menu window is open; quitting it ends the program.
    QApplication::setQuitOnLastWindowClosed(false);
    const int result = application.exec();
    storage::SetFolderCopyFeedback(nullptr);
    return result;
}
