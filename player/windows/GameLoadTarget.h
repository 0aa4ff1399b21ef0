#pragma once
// What loading a saved game does to the game window, for storage::LoadSavedGame.
#include "storage/SavedGameLoading.h"

class QDialog;

namespace player {

class Game;

class GameLoadTarget : public storage::LoadGameTarget {
public:
    // dialog: the load dialog, closed once the file is applied (may be nullptr).
    GameLoadTarget(Game& game, QDialog* dialog);

    void PrepareGameWindow() override;
    int ResolutionOnLoadGame() override;
    bool TitleScreenResolutionChosen() override;
    void HideDialogAndTitleScreen() override;
    void ResetGame(bool bDoNotChangeWindowStyle) override;
    void AddPickedObject(const QString& item) override;
    void SetVisitedFrames(const QStringList& frames) override;
    void ReportSaveProblems(const platform::MessageRequests& boxes) override;
    void CloseLoadDialog() override;
    void ExecuteOnLoadVBScript() override;
    void ShowScene() override;
    void OpenFrame(const QString& frame) override;
    void ShowGameWindow() override;
    void HideTitleScreen() override;
    void RestorePointer() override;

private:
    Game& game_;
    QDialog* dialog_;
};

} // namespace player
