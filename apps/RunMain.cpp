// The game runtime: plays the game in the folder of its own executable.
#include "player/Game.h"
#include "player/GameServices.h"
#include "storage/GameInitialisation.h"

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

    // A folder without a game shows the warning that names the missing settings file, then ends.
    if (!storage::InitializeProject(QCoreApplication::applicationDirPath()))
        return 0;

    RunGameReturn gameReturn;
    player::GameServices().gameReturn = &gameReturn;
    Game game;
    game.ResetAll(false);
    game.StartNewGame();
    game.show();
    QObject::connect(&game, &Game::unloaded, &application, &QApplication::quit, Qt::QueuedConnection);
    return application.exec();
}
