#include "scripting/windows/GameWindowScriptHost.h"

#include "player/windows/Game.h"
#include "scripting/host/VariableScriptObjects.h"
#include "scripting/windows/ScriptControlObjects.h"
#include "storage/EngineStatus.h"
#include "storage/GameInitialisation.h"
#include "storage/ProjectProcedures.h"
#include "storage/ScreenUnits.h"

#include "storage/windows/OpenFileDialog.h"

namespace scripting {
namespace {

// How often the window looks for timed events and script timers that are due.
constexpr int kTickMilliseconds = 10;

} // namespace

GameWindowScriptHost::GameWindowScriptHost(player::Game& game, VBScriptActionModule::Program program)
    : game_(game)
    , action_(nullLink_, program)
    , host_(*this, action_)
    , objects_(game, host_)
{
    action_.module().SetTimedEvents(&host_.timedEvents());
    host_.SetInputBox(this);
    previous_ = player::GameServices().scriptHost;
    player::GameServices().scriptHost = this;
    // The window loaded before its host was installed: the controls get their language now.
    host_.InitializeScriptControls();
    ticks_.setInterval(kTickMilliseconds);
    QObject::connect(&ticks_, &QTimer::timeout, [this] { host_.RunDueTimers(); });
    ticks_.start();
}

GameWindowScriptHost::~GameWindowScriptHost()
{
    ticks_.stop();
    if (player::GameServices().scriptHost == this)
        player::GameServices().scriptHost = previous_;
}

bool GameWindowScriptHost::LoadControl(const vb::Value& control, bool load)
{
    if (const std::optional<bool> done = LoadScriptControlElement(control, load))
        return *done;
    if (const std::optional<bool> done = ScriptHostGameObjects::LoadControl(control, load))
        return *done;
    return host_.scriptTimers().LoadControl(control, load);
}

bool GameWindowScriptHost::ExecuteVBScriptAndConsequences(const QString& code, bool reset)
{
    return host_.ExecuteVBScriptAndConsequences(code, reset);
}

player::ScriptRequests GameWindowScriptHost::ActionRequests() const
{
    const host::ActionRequests requests = action_.Requests();
    player::ScriptRequests result;
    result.sFrameToLoad = requests.sFrameToLoad;
    result.iTransitionNumber = requests.iTransitionNumber;
    result.dTransitionDuration = requests.dTransitionDuration;
    result.bStopGame = requests.bStopGame;
    result.bPopupLoadGame = requests.bPopupLoadGame;
    result.bPopupSaveGame = requests.bPopupSaveGame;
    return result;
}

vb::Value GameWindowScriptHost::VariableReference(const QString& name) const
{
    return host::VariableObjectByName(name);
}

bool GameWindowScriptHost::GameStopping() const
{
    return storage::EngineStatus().GameStopping;
}

bool GameWindowScriptHost::RunningFromEditor() const
{
    return storage::IsRunningFromEditor();
}

void GameWindowScriptHost::SaveClickPos(int x, int y)
{
    game_.SaveClickPos(x * storage::TwipsPerPixel, y * storage::TwipsPerPixel);
}

QString GameWindowScriptHost::ProjectProceduresCode() const
{
    return game_.ProjectProceduresText;
}

void GameWindowScriptHost::LoadProjectProcedures()
{
    platform::MessageRequests problems;
    game_.ProjectProceduresText = storage::LoadProjectProcedures(problems);
    platform::ShowMessages(problems);
}

int GameWindowScriptHost::ReferenceAllControlsMode() const
{
    return player::GameModule().ReferenceAllControlsMode;
}

QList<host::GameScriptObject> GameWindowScriptHost::VariableObjects()
{
    return host::ProjectVariableObjects();
}

void GameWindowScriptHost::ShowOrNotShowAreas()
{
    game_.ShowOrNotShowAreas();
}

void GameWindowScriptHost::StartUnloading()
{
    game_.StartUnloading();
}

QStringList& GameWindowScriptHost::FramesHistory()
{
    return game_.FramesHistory;
}

void GameWindowScriptHost::TransitionStep1(int transitionNumber)
{
    player::GameServices().effects->TransitionStep1(transitionNumber);
}

void GameWindowScriptHost::OpenFrame(const QString& frame, bool withTransition, int transitionNumber, double duration)
{
    game_.OpenFrame(frame, withTransition, transitionNumber, duration);
}

void GameWindowScriptHost::ShowLoadGameWindow(bool abortIfATimerIsEnabled)
{
    player::GameServices().savedGames->ShowLoadGameWindow(abortIfATimerIsEnabled);
}

void GameWindowScriptHost::ShowSaveGameWindow()
{
    player::GameServices().savedGames->ShowSaveGameWindow();
}

void GameWindowScriptHost::StopGameAndShowMenus()
{
    storage::StopGameAndShowMenus();
}

void GameWindowScriptHost::SetInterceptChecks(bool checked)
{
    for (QAction* entry : {game_.mnuInterceptCode, game_.mnuPopupInterceptCode}) {
        if (entry && entry->isChecked() != checked)
            entry->setChecked(checked);
    }
}

std::optional<QString> GameWindowScriptHost::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return storage::InputBox(prompt, title, defaultText);
}

void GameWindowScriptHost::RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments)
{
    host_.RunComponentProcedure(procedure, std::move(arguments));
}

} // namespace scripting
