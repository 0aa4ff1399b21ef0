#include "player/windows/SavedGamesWindows.h"

#include "player/windows/Game.h"
#include "player/windows/GameLoadTarget.h"
#include "player/windows/SavedGameLinks.h"
#include "player/windows/frmLoadGame.h"
#include "player/windows/frmRunFromCD.h"
#include "player/windows/frmSaveGame.h"

#include <QComboBox>
#include <QLabel>

namespace player {

storage::RunningGameState SavedGamesWindows::RunningGame() const
{
    storage::RunningGameState state;
    if (SavedGamePlayerLinks().inventoryNames)
        state.inventory = SavedGamePlayerLinks().inventoryNames();
    state.visitedFrames = game_.FramesHistory;
    return state;
}

void SavedGamesWindows::ShowSaveGameWindow()
{
    const bool frameTimer = game_.TimerFrame->Enabled();
    game_.TimerFrame->setEnabled(false);
    GameServices().scriptHost->PauseTimedEvents();
    {
        frmSaveGame dialog([this] { return RunningGame(); }, &game_);
        dialog.ListSavedGames();
        dialog.exec();
    }
    game_.TimerFrame->setEnabled(frameTimer);
    GameServices().scriptHost->StartTimedEvents();
}

void SavedGamesWindows::ShowLoadGameWindow(bool bAbortIfATimerIsEnabled)
{
    const SavedGameLinks& links = SavedGamePlayerLinks();
    if (bAbortIfATimerIsEnabled && links.anyScriptTimerRunning && links.anyScriptTimerRunning())
        return;
    const bool frameTimer = game_.TimerFrame->Enabled();
    game_.TimerFrame->setEnabled(false);
    GameServices().scriptHost->PauseTimedEvents();
    storage::SavedGames().LoadGameCancelled = false;
    {
        frmLoadGame dialog([this](frmLoadGame& d) { return std::make_unique<GameLoadTarget>(game_, &d); }, &game_);
        dialog.ListSavedGames();
        dialog.bLoadedFromTheGame = true;
        dialog.exec();
    }
    if (storage::SavedGames().LoadGameCancelled) {
        game_.TimerFrame->setEnabled(frameTimer);
        GameServices().scriptHost->StartTimedEvents();
    }
}

void GameDiscHost::ShowInsertCdDialog(const QString& comboText, const QString& message)
{
    frmRunFromCD dialog(&game_);
    dialog.cboFolder->setEditText(comboText);
    dialog.lblMessage->setText(message);
    dialog.exec();
}

void GameDiscHost::ShowWrongDiscBox(const platform::MessageRequest& box)
{
    platform::ShowMessages({box});
}

void GameDiscHost::RememberTimers()
{
    frameTimer_ = game_.TimerFrame->Enabled();
    messageTimer_ = game_.TimerMessageBox->Enabled();
}

void GameDiscHost::RestoreTimersAndStartTimedEvents()
{
    game_.TimerFrame->setEnabled(frameTimer_);
    game_.TimerMessageBox->setEnabled(messageTimer_);
    GameServices().scriptHost->StartTimedEvents();
}

GamePlayerDialogs::~GamePlayerDialogs()
{
    GameServiceSet& services = GameServices();
    if (services.savedGames == savedGames.get())
        services.savedGames = previousSavedGames;
    if (services.dialogue == dialogue)
        services.dialogue = previousDialogue;
    if (storage::MultiCdPlaySeams().host == discHost.get())
        storage::MultiCdPlaySeams().host = nullptr;
}

std::unique_ptr<GamePlayerDialogs> InstallGamePlayerDialogs(Game& game)
{
    auto dialogs = std::make_unique<GamePlayerDialogs>();
    dialogs->previousSavedGames = GameServices().savedGames;
    dialogs->previousDialogue = GameServices().dialogue;
    dialogs->savedGames = std::make_unique<SavedGamesWindows>(game);
    dialogs->dialogue = new DialoguePanel(game);
    dialogs->discHost = std::make_unique<GameDiscHost>(game);
    GameServices().savedGames = dialogs->savedGames.get();
    GameServices().dialogue = dialogs->dialogue;
    storage::MultiCdPlaySeams().host = dialogs->discHost.get();
    storage::InstallMultiCdPlay();
    return dialogs;
}

} // namespace player
