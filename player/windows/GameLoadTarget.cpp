/*
 * Carries out on the game window the steps of loading a saved game, as the LoadGameTarget
 * interface asks for them. Each step goes to the Game, to the module and service objects, or to a
 * callback in the one shared SavedGameLinks. PrepareGameWindow hides the scene and puts up the
 * hourglass; ShowScene and RestorePointer undo these separately, so a load has to reach both.
 */
#include "player/windows/GameLoadTarget.h"

#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "player/windows/SavedGameLinks.h"
#include "platform/MessageBox.h"
#include "storage/windows/ScreenPointer.h"

#include <QDialog>

namespace player {

SavedGameLinks& SavedGamePlayerLinks()
{
    // Built on the first call and shared from then on, so links set through the returned reference
    // are seen by every load target.
    static SavedGameLinks links;
    return links;
}

GameLoadTarget::GameLoadTarget(Game& game, QDialog* dialog) : game_(game), dialog_(dialog) {}

void GameLoadTarget::PrepareGameWindow()
{
    game_.PictureBox->hide();
    storage::SetScreenMousePointer(storage::ScreenPointer::ArrowAndHourglass);
}

int GameLoadTarget::ResolutionOnLoadGame()
{
    return GameModule().ResolutionOnLoadGame;
}

bool GameLoadTarget::TitleScreenResolutionChosen()
{
    const SavedGameLinks& links = SavedGamePlayerLinks();
    // An unset link counts as "not chosen".
    return links.titleResolutionChosen && links.titleResolutionChosen();
}

void GameLoadTarget::HideDialogAndTitleScreen()
{
    if (dialog_)
        dialog_->hide();
    HideTitleScreen();
}

void GameLoadTarget::ResetGame(bool bDoNotChangeWindowStyle)
{
    game_.ResetAll(bDoNotChangeWindowStyle);
}

void GameLoadTarget::AddPickedObject(const QString& item)
{
    // Without a link the saved item is passed over and the load goes on.
    if (SavedGamePlayerLinks().addPickedObject)
        SavedGamePlayerLinks().addPickedObject(item);
}

void GameLoadTarget::SetVisitedFrames(const QStringList& frames)
{
    game_.FramesHistory = frames;
}

void GameLoadTarget::ReportSaveProblems(const platform::MessageRequests& boxes)
{
    platform::ShowMessages(boxes);
}

void GameLoadTarget::CloseLoadDialog()
{
    if (dialog_)
        dialog_->accept();
}

void GameLoadTarget::ExecuteOnLoadVBScript()
{
    GameServices().scriptHost->ExecuteOnLoadVBScript();
}

void GameLoadTarget::ShowScene()
{
    game_.PictureBox->show();
}

void GameLoadTarget::OpenFrame(const QString& frame)
{
    game_.OpenFrame(frame);
}

void GameLoadTarget::ShowGameWindow()
{
    game_.show();
    game_.HideMenus();
}

void GameLoadTarget::HideTitleScreen()
{
    if (SavedGamePlayerLinks().hideTitleScreen)
        SavedGamePlayerLinks().hideTitleScreen();
}

void GameLoadTarget::RestorePointer()
{
    storage::SetScreenMousePointer(storage::ScreenPointer::Default);
}

} // namespace player
