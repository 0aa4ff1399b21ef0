// The game runtime: plays the game in the folder of its own executable, starting at its title screen.
#include "apps/RunMediaModule.h"
#include "platform/DeferredIcons.h"
#include "platform/FontWarmUp.h"
#include "platform/MediaBackend.h"
#include "platform/QtPluginFolders.h"
#include "platform/SessionBusWarmUp.h"
#include "platform/WidgetListing.h"
#include "player/windows/GameServices.h"
#include "player/windows/frmWelcome.h"
#include "runtime/GameSession.h"
#include "scripting/components/ComponentRegistration.h"
#include "storage/MultiCdPlay.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/windows/GameStartBoxes.h"

#include <QApplication>
#include <QScopeGuard>

int main(int argc, char** argv)
{
    // The game's folder is the program's: Qt takes no plugin and no qt.conf from it.
    platform::TakeQtPluginsOnlyFromQtsFolders();
    // `run` reads no command line: not even the options Qt itself would take from it.
    int qtArgumentCount = argc > 0 ? 1 : 0;
    platform::KeepMediaBackendLean();
    // Carried inside: `run` is copied into game folders, and loads no native code from there.
    apps::UseCarriedMediaModule();
    // The font configuration is read, and the session bus connected to, while the application
    // connects to the display.
    platform::FontConfigurationWarmUp fontConfiguration;
    platform::SessionBusWarmUp sessionBus;
    QApplication application(qtArgumentCount, argv);
    platform::ListWidgetsWhenAsked(); // for tests on a display: off unless asked for
    // The game window's menu bar reads no picture before the first frame shows.
    platform::DeferStandardIcons();
    // The font database is filled beside the reading of the game and the making of its first
    // window, and done with before the application object goes.
    fontConfiguration.applicationMade();
    const auto fontDatabaseFilled = qScopeGuard([&fontConfiguration] { fontConfiguration.finish(); });
    QApplication::setApplicationName("Varnholt");
    QApplication::setQuitOnLastWindowClosed(false);

    // The boxes that the game's code without windows hands over in the middle of play.
    storage::ScopedGameBoxHost gameBoxes;
    // The CD index loads during initialisation; media lookups then find files on the right disc.
    storage::InstallMultiCdPlay();
    // Initialisation registers the game's components: only those the program provides answer.
    scripting::InstallBuiltInComponentRegistrar();
    // A folder without a game shows the warning that names the missing settings file, then ends.
    if (!storage::InitializeProjectOrEndRun(QCoreApplication::applicationDirPath()))
        return 0;

    runtime::GameSession session;
    player::frmWelcome titleScreen([&session]() -> player::Game& { return session.NewGameWindow(); });
    runtime::TitleScreenReturn gameReturn(titleScreen);
    player::GameServices().gameReturn = &gameReturn;
    QObject::connect(&titleScreen, &player::frmWelcome::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    titleScreen.Form_Load();
    const int result = application.exec();
    session.Close();
    player::ResetGameServices();
    return result;
}
