#pragma once
// The game's part of saved games, dialogues and disc play: the save and load dialogs shown over
// the running game (the frame timer and the timed events paused meanwhile), the dialogue panel,
// and the insert-CD dialog with the timers it pauses. InstallGamePlayerDialogs puts them in place
// for one game window.
#include "player/windows/DialoguePanel.h"
#include "player/windows/GameServices.h"
#include "storage/MultiCdPlay.h"
#include "storage/SavedGames.h"

#include <memory>


namespace player {

class Game;

class SavedGamesWindows : public SavedGamesService {
public:
    explicit SavedGamesWindows(Game& game) : game_(game) {}
    void ShowSaveGameWindow() override;
    void ShowLoadGameWindow(bool bAbortIfATimerIsEnabled) override;

    // What the save captures of the game window.
    storage::RunningGameState RunningGame() const;

private:
    Game& game_;
};

class GameDiscHost : public storage::MultiCdHost {
public:
    explicit GameDiscHost(Game& game) : game_(game) {}
    void ShowInsertCdDialog(const QString& comboText, const QString& message) override;
    void ShowWrongDiscBox(const platform::MessageRequest& box) override;
    void RememberTimers() override;
    void RestoreTimersAndStartTimedEvents() override;

private:
    Game& game_;
    bool frameTimer_ = false;
    bool messageTimer_ = false;
};

// Owns what InstallGamePlayerDialogs installed; uninstalls it when destroyed.
struct GamePlayerDialogs {
    std::unique_ptr<SavedGamesWindows> savedGames;
    DialoguePanel* dialogue = nullptr; // a child of the game window
    std::unique_ptr<GameDiscHost> discHost;
    SavedGamesService* previousSavedGames = nullptr;
    DialogueService* previousDialogue = nullptr;
    ~GamePlayerDialogs();
};

// Installs the save and load dialogs, the dialogue panel and the insert-CD dialog for the game
// window, and the disc lookup (storage::InstallMultiCdPlay).
std::unique_ptr<GamePlayerDialogs> InstallGamePlayerDialogs(Game& game);

} // namespace player
