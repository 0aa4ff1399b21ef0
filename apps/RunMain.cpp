// The game runtime: plays the game in the folder of its own executable, starting at its title screen.
#include "player/Game.h"
#include "player/GameInventory.h"
#include "player/GameServices.h"
#include "player/SavedGamesWindows.h"
#include "player/SceneBuilder.h"
#include "player/frmWelcome.h"
#include "scripting/windows/GameMediaAndEffects.h"
#include "storage/GameInitialisation.h"
#include "storage/MultiCdPlay.h"

#include <QApplication>
#include <memory>

namespace {

// One game window with its real services: the scene builder; sound, video, transitions and water; saved games,
// dialogues, discs; the inventory. A spent window is replaced by a new one for each Start or Load.
class RunGameSession {
public:
    Game& NewGameWindow()
    {
        Close();
        scene_ = std::make_unique<player::SceneBuilder>();
        game_ = std::make_unique<Game>();
        mediaAndEffects_ = std::make_unique<scripting::GameMediaAndEffects>(*game_);
        dialogs_ = player::InstallGamePlayerDialogs(*game_);
        inventory_ = player::InstallGameInventory(*game_);
        return *game_;
    }
    void Close()
    {
        inventory_.reset();
        dialogs_.reset();
        mediaAndEffects_.reset();
        game_.reset();
        scene_.reset();
    }
    ~RunGameSession() { Close(); }

private:
    std::unique_ptr<player::SceneBuilder> scene_;
    std::unique_ptr<Game> game_;
    std::unique_ptr<scripting::GameMediaAndEffects> mediaAndEffects_;
    std::unique_ptr<player::GamePlayerDialogs> dialogs_;
    std::unique_ptr<player::GameInventoryInstall> inventory_;
};

// Where the game returns when its window unloads: `run` has no editor, so always the title screen,
// which shows itself again or, when the project bypasses it, unloads and ends the program.
class RunGameReturn : public player::GameReturnService {
public:
    explicit RunGameReturn(player::frmWelcome& titleScreen) : titleScreen_(titleScreen) {}
    void ReturnFromTestRun() override {}
    void PositionBackground() override {}
    void ShowTitleScreen() override { titleScreen_.ShowTitleScreen(); }
    void UnloadTitleScreen() override { titleScreen_.Unload(); }

private:
    player::frmWelcome& titleScreen_;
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

    RunGameSession session;
    player::frmWelcome titleScreen([&session]() -> Game& { return session.NewGameWindow(); });
    RunGameReturn gameReturn(titleScreen);
    player::GameServices().gameReturn = &gameReturn;
    QObject::connect(&titleScreen, &player::frmWelcome::unloaded, &application, &QApplication::quit,
                     Qt::QueuedConnection);
    titleScreen.Form_Load();
    const int result = application.exec();
    session.Close();
    player::ResetGameServices();
    return result;
}
