#pragma once
// Loading a saved game in its stages, with the pauses between them (300, 300, 500, 200, 200, 300
// and 300 ms, each a wait on the program's clock that lets window events run). The file is read
// and checked whole before anything changes, so a file that is refused leaves the running game as
// it was. The windows are reached through LoadGameTarget.
#include "platform/MessageBox.h"
#include "storage/SavedGames.h"

#include <QString>

namespace storage {

class LoadGameTarget : public SavedGameApplyTarget {
public:
    // The game window is loaded and its scene hidden; the pointer becomes the arrow with hourglass.
    virtual void PrepareGameWindow() = 0;
    // The value a script set for the resolution of a loaded game; 0 for none.
    virtual int ResolutionOnLoadGame() = 0;
    // The title screen's resolution switch is shown and checked.
    virtual bool TitleScreenResolutionChosen() = 0;
    // Hides the load dialog and the title screen before the resolution changes.
    virtual void HideDialogAndTitleScreen() = 0;
    // Game.ResetAll with bDoNotChangeWindowStyle.
    virtual void ResetGame(bool bDoNotChangeWindowStyle) = 0;
    // Shows at once the boxes met while the file was applied (variables the project no longer
    // has), before the load goes on; empty when there were none.
    virtual void ReportSaveProblems(const platform::MessageRequests& boxes) = 0;
    // The load dialog is closed once the file has been applied.
    virtual void CloseLoadDialog() = 0;
    virtual void ExecuteOnLoadVBScript() = 0;
    virtual void ShowScene() = 0;
    virtual void OpenFrame(const QString& frame) = 0;
    // Shows the game window and hides its menus.
    virtual void ShowGameWindow() = 0;
    virtual void HideTitleScreen() = 0;
    virtual void RestorePointer() = 0;
};

// The pauses of a load, in order, in milliseconds.
inline constexpr int LoadPauses[] = {300, 300, 500, 200, 200, 300, 300};

// Loads the saved game named entry from the saved-game folder. False when the file cannot be read
// or is refused: the load box (interface texts 29 to 31, "Unable to load '<file>'.") was added to
// problems for the window to show, and nothing was changed. bLoadedFromTheGame: the dialog was
// opened inside the running game (the reset then keeps the window's layout).
bool LoadSavedGame(const QString& entry, bool bLoadedFromTheGame, LoadGameTarget& target,
                   platform::MessageRequests& problems);

// Saves the running game under name into the saved-game folder (created when missing), replacing
// an older save through a temporary file. When it returns false the save box was added to problems.
bool SaveGameAs(const QString& name, const RunningGameState& running, platform::MessageRequests& problems);

} // namespace storage
