#pragma once
// One game window with its real services: the scene builder; sound, video, transitions and water;
// saved games, dialogues and discs; the inventory. A spent window is replaced by a new one for
// each Start or Load of the title screen.
#include "player/windows/GameServices.h"

#include <memory>

namespace player { class Game; }

namespace player {
class SceneBuilder;
class frmWelcome;
struct GamePlayerDialogs;
struct GameInventoryInstall;
struct HotspotActionsInstall;
} // namespace player

namespace scripting {
class ActionGameWindow;
class GameComponents;
class GameMediaAndEffects;
class GameWindowScriptHost;
namespace host { class ScriptEditorLink; }
}

namespace runtime {

class GameSession {
public:
    // The program that plays: `run`, or the editor playing a package.
    enum class Program { Runtime, Editor };

    explicit GameSession(Program program = Program::Runtime);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // Closes the window in use, if any, and builds a new one with its services.
    player::Game& NewGameWindow();
    // The window in use; nullptr before the first and after Close.
    player::Game* game() const { return game_.get(); }
    void Close();
    // The script editor that the game's debug commands open (the editor's test runs; none in
    // `run`): installed in this window's script host and in every later one.
    void SetScriptEditor(scripting::host::ScriptEditorLink* editor);

private:
    Program program_;
    scripting::host::ScriptEditorLink* scriptEditor_ = nullptr;
    std::unique_ptr<player::SceneBuilder> scene_;
    std::unique_ptr<player::Game> game_;
    std::unique_ptr<scripting::GameMediaAndEffects> mediaAndEffects_;
    std::unique_ptr<scripting::GameWindowScriptHost> scriptHost_;
    std::unique_ptr<player::GamePlayerDialogs> dialogs_;
    std::unique_ptr<player::GameInventoryInstall> inventory_;
    std::unique_ptr<player::HotspotActionsInstall> actions_;
    std::unique_ptr<scripting::ActionGameWindow> actionGame_;
    std::unique_ptr<scripting::GameComponents> components_;
};

// Where the game returns when its window unloads without an editor: always the title screen,
// which shows itself again or, when the project bypasses it, unloads.
class TitleScreenReturn : public player::GameReturnService {
public:
    explicit TitleScreenReturn(player::frmWelcome& titleScreen) : titleScreen_(titleScreen) {}
    void ReturnFromTestRun() override {}
    void PositionBackground() override {}
    void ShowTitleScreen() override;
    void UnloadTitleScreen() override;

private:
    player::frmWelcome& titleScreen_;
};

} // namespace runtime
