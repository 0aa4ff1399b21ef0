#include "shell/windows/TestRunBridge.h"

#include "platform/EventRuns.h"
#include "player/windows/Game.h"
#include "player/windows/frmWelcome.h"
#include "runtime/GameSession.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/MenuSideWindows.h"
#include "storage/EngineSeams.h"
#include "storage/EngineStatus.h"
#include "storage/GameInitialisation.h"
#include "storage/windows/GameStartBoxes.h"
#include "storage/ProjectPaths.h"
#include "storage/RunningMode.h"

#include <QThread>
#include <QTimer>

namespace shell {

namespace {
// How often a release that must wait for the game's code to return looks again.
constexpr int ReleaseRetryMilliseconds = 50;
} // namespace

EditorTestRuns::EditorTestRuns() : session_(std::make_unique<runtime::GameSession>(runtime::GameSession::Program::Editor)) {}

EditorTestRuns::~EditorTestRuns()
{
    Close();
}

EditorTestRuns& EditorTestRuns::Instance()
{
    static EditorTestRuns* runs = new EditorTestRuns; // lives as long as the program
    return *runs;
}

player::Game* EditorTestRuns::game() const
{
    return session_->game();
}

void EditorTestRuns::setScriptEditor(scripting::host::ScriptEditorLink* editor)
{
    session_->SetScriptEditor(editor);
}

bool EditorTestRuns::Initialize()
{
    // In a test run a project without its settings file ends nothing: the editor stays.
    const storage::ProjectStart start = storage::InitializeProject(storage::ProjectPaths().ProjectPath);
    platform::ShowMessages(start.boxes);
    if (start.testRunFailure)
        storage::ShowTestRunFailure(*start.testRunFailure);
    if (start.ready())
        return true;
    storage::ShowMissingSettingsWarning(*start.missingSettings);
    storage::RunningMode().GameSessionActive = false;
    return false;
}

bool EditorTestRuns::TestRunProject(const QString& frame)
{
    if (Ending())
        return false;
    RememberWhereTheRunStarted();
    storage::SetRunningFromEditor(true);
    storage::RunningMode().TestStartFrame = frame;
    if (!Initialize())
        return false;
    player::GameServices().gameReturn = this;
    player::Game& game = session_->NewGameWindow();
    game.ResetAll(false);
    game.StartNewGame();
    game.show();
    return true;
}

bool EditorTestRuns::RunWholeGame()
{
    if (Ending())
        return false;
    RememberWhereTheRunStarted();
    if (!Initialize())
        return false;
    player::GameServices().gameReturn = this;
    titleScreen_ = std::make_unique<player::frmWelcome>([this]() -> player::Game& { return session_->NewGameWindow(); });
    // Queued: the editor comes back after the title screen's unload has returned.
    connect(titleScreen_.get(), &player::frmWelcome::unloaded, this, &EditorTestRuns::TitleScreenUnloaded,
            Qt::QueuedConnection);
    titleScreen_->Form_Load();
    return true;
}

void EditorTestRuns::ReturnFromTestRun()
{
    storage::RunningModeState& mode = storage::RunningMode();
    mode.GameSessionActive = false;
    storage::SetRunningFromEditor(false);
    if (mode.TestStartedFromMenu) {
        ShowEditorAfterTestRun(true);
        LaterWindows().OpenFrameInEditor(mode.TestStartFrame);
        RestoreTutorial();
        mode.TestStartedFromMenu = false;
    } else {
        ShowEditorAfterTestRun(false);
        RestoreTutorial();
    }
    ReleaseRunLater();
    emit returned();
}

void EditorTestRuns::PositionBackground()
{
    kit::PositionBackground();
}

void EditorTestRuns::ShowTitleScreen()
{
    if (titleScreen_)
        titleScreen_->ShowTitleScreen();
}

void EditorTestRuns::UnloadTitleScreen()
{
    if (titleScreen_)
        titleScreen_->Unload();
}

void EditorTestRuns::TitleScreenUnloaded()
{
    // The title screen cleared GameSessionActive and the status itself.
    ShowEditorAfterTestRun(false);
    RestoreTutorial();
    ReleaseRunLater();
    emit returned();
}

void EditorTestRuns::RememberWhereTheRunStarted()
{
    startLoopLevel_ = QThread::currentThread()->loopLevel();
    startEventRuns_ = platform::EventRunsInProgress();
}

void EditorTestRuns::ReleaseRunLater()
{
    releasePending_ = true;
    QTimer::singleShot(0, this, &EditorTestRuns::ReleaseWhenOutside);
}

void EditorTestRuns::ReleaseWhenOutside()
{
    // A game can unload, and its title screen can end the run, while a wait of the game's code is
    // still on the stack below (a transition, an inventory slide, a dropped item's action, a box):
    // its windows then go once that code has returned to the loop that started the run.
    if (QThread::currentThread()->loopLevel() > startLoopLevel_ || platform::EventRunsInProgress() > startEventRuns_) {
        QTimer::singleShot(ReleaseRetryMilliseconds, this, &EditorTestRuns::ReleaseWhenOutside);
        return;
    }
    releasePending_ = false;
    // Only a spent window goes.
    if (session_->game() && session_->game()->isUnloaded())
        session_->Close();
    if (titleScreen_ && titleScreen_->isUnloaded())
        titleScreen_.reset();
}

void EditorTestRuns::Close()
{
    releasePending_ = false;
    session_->Close();
    titleScreen_.reset();
    if (player::GameServices().gameReturn == this)
        player::ResetGameServices();
}

void HideEditorForTestRun()
{
    if (storage::RunningMode().FullScreenEditor) {
        if (kit::frmUIBackground* backdrop = kit::BackdropIfLoaded())
            backdrop->hide();
        return;
    }
    if (QWidget* menu = kit::MainMenuWindow())
        kit::HideForm(menu);
    if (MenuSideWindows* side = EditorTestRuns::Instance().sideWindows())
        side->HideFramesWindow();
}

void ShowEditorAfterTestRun(bool onlyMainWindow)
{
    if (storage::RunningMode().FullScreenEditor) {
        kit::Backdrop().show();
        return;
    }
    if (!onlyMainWindow)
        if (MenuSideWindows* side = EditorTestRuns::Instance().sideWindows())
            side->ShowFramesWindow();
    if (QWidget* menu = kit::MainMenuWindow())
        kit::ShowForm(menu);
}

} // namespace shell
