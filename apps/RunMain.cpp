// The game runtime: plays the game in the folder of its own executable.
#include "player/Game.h"
#include "player/GameServices.h"
#include "player/SavedGamesWindows.h"
#include "scripting/windows/GameMediaAndEffects.h"
#include "storage/GameInitialisation.h"
#include "storage/MultiCdPlay.h"

#include <QApplication>

namespace {

// Where the game returns when its window unloads. `run` has no editor, and until the title
// screen exists the game's end is the program's end.
class RunGameReturn : public player::GameReturnService {
public:
    void ReturnFromTestRun() override {}
    void PositionBackground() override {}
    void ShowTitleScreen() override { QApplication::quit(); }
    void UnloadTitleScreen() override { QApplication::quit(); }
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QApplication::setApplicationName("Varnholt");
    QApplication::setQuitOnLastWindowClosed(false);

    // The CD index loads during initialisation; media lookups then find files on the right disc.
    storage::InstallMultiCdPlay();
    // A folder without a game shows the warning that names the missing settings file, then ends.
    if (!storage::InitializeProject(QCoreApplication::applicationDirPath()))
        return 0;

    RunGameReturn gameReturn;
    player::GameServices().gameReturn = &gameReturn;
    Game game;
    // The game's real services: sound, video, transitions and water; saved games, dialogues, discs.
    scripting::GameMediaAndEffects mediaAndEffects(game);
    auto dialogs = player::InstallGamePlayerDialogs(game);
    game.ResetAll(false);
    game.StartNewGame();
    game.show();
    QObject::connect(&game, &Game::unloaded, &application, &QApplication::quit, Qt::QueuedConnection);
    return application.exec();
}
