/*
 * Joins the script host to the running game. Calls made by the host are passed on to the game, the
 * storage functions and the shared game services, while code to run and procedure calls go the
 * other way, into the host. The constructor installs the object as the current script host and
 * starts a repeating tick that runs due timers; the destructor stops the tick and gives the place
 * back.
 */
#include "scripting/windows/ScriptHostService.h"

#include "player/Game.h"
#include "scripting/host/VariableScriptObjects.h"
#include "storage/EngineStatus.h"
#include "storage/GameInitialisation.h"
#include "storage/ProjectProcedures.h"

#include "storage/windows/OpenFileDialog.h"

namespace scripting {
namespace {

// How often the window looks for timed events and script timers that are due.
constexpr int kTickMilliseconds = 10;

} // namespace

ScriptHostService::ScriptHostService(Game& game, VBScriptActionModule::Program program)
    : game_(game)
    , action_(nullLink_, program)
    , host_(*this, action_)
    , objects_(game, host_)
{
    // The host takes the action module as a constructor argument, so its timed events can be
    // handed back only once both exist.
    action_.module().SetTimedEvents(&host_.timedEvents());
    host_.SetInputBox(this);
    // Kept so that the destructor can put back the host that was installed before this one.
    previous_ = player::GameServices().scriptHost;
    player::GameServices().scriptHost = this;
    // The window loaded before its host was installed: the controls get their language now.
    host_.InitializeScriptControls();
    // A due timer can start about 10 ms late, or later still while the event loop is busy.
    ticks_.setInterval(kTickMilliseconds);
    // The lambda captures this without a context object; ticks_ is a member, so the connection
    // ends with the service.
    QObject::connect(&ticks_, &QTimer::timeout, [this] { host_.RunDueTimers(); });
    ticks_.start();
}

// The previous host is restored only if this one is still installed, so a host installed later
// keeps its place.
ScriptHostService::~ScriptHostService()
{
    ticks_.stop();
    if (player::GameServices().scriptHost == this)
        player::GameServices().scriptHost = previous_;
}

bool ScriptHostService::ExecuteVBScriptAndConsequences(const QString& code, bool reset)
{
    return host_.ExecuteVBScriptAndConsequences(code, reset);
}

player::ScriptRequests ScriptHostService::ActionRequests() const
{
    // Copied field by field between two separate types: a request added to one must also be added
    // here to reach the player.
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

vb::Value ScriptHostService::VariableReference(const QString& name) const
{
    return host::VariableObjectByName(name);
}

bool ScriptHostService::GameStopping() const
{
    return storage::EngineStatus().GameStopping;
}

QString ScriptHostService::EditorStatus() const
{
    return storage::EngineStatus().EditorStatus;
}

void ScriptHostService::SaveClickPos(int x, int y)
{
    // Both coordinates are scaled by 15 as doubles: a click at (100, 40) is saved as (1500, 600).
    game_.SaveClickPos(x * 15.0, y * 15.0);
}

QString ScriptHostService::ProjectProceduresCode() const
{
    return game_.ProjectProceduresText;
}

void ScriptHostService::LoadProjectProcedures()
{
    // Replaces the text that ProjectProceduresCode returns; strings returned earlier keep the old
    // code.
    game_.ProjectProceduresText = storage::LoadProjectProcedures();
}

int ScriptHostService::ReferenceAllControlsMode() const
{
    return GameModule().ReferenceAllControlsMode;
}

QList<host::GameScriptObject> ScriptHostService::VariableObjects()
{
    return host::ProjectVariableObjects();
}

void ScriptHostService::ShowOrNotShowAreas()
{
    game_.ShowOrNotShowAreas();
}

void ScriptHostService::StartUnloading()
{
    game_.StartUnloading();
}

QStringList& ScriptHostService::FramesHistory()
{
    // This is the game's own list, not a copy, so changes made by the caller alter the game's
    // history.
    return game_.FramesHistory;
}

void ScriptHostService::TransitionStep1(int transitionNumber)
{
    player::GameServices().effects->TransitionStep1(transitionNumber);
}

void ScriptHostService::OpenFrame(const QString& frame, bool withTransition, int transitionNumber, double duration)
{
    game_.OpenFrame(frame, withTransition, transitionNumber, duration);
}

void ScriptHostService::ShowLoadGameWindow(bool abortIfATimerIsEnabled)
{
    player::GameServices().savedGames->ShowLoadGameWindow(abortIfATimerIsEnabled);
}

void ScriptHostService::ShowSaveGameWindow()
{
    player::GameServices().savedGames->ShowSaveGameWindow();
}

void ScriptHostService::StopGameAndShowMenus()
{
    storage::StopGameAndShowMenus();
}

void ScriptHostService::SetInterceptChecks(bool checked)
{
    // Keeps both menu entries in the same state; a null entry is skipped, and one already in that
    // state is left alone.
    for (QAction* entry : {game_.mnuInterceptCode, game_.mnuPopupInterceptCode}) {
        if (entry && entry->isChecked() != checked)
            entry->setChecked(checked);
    }
}

std::optional<QString> ScriptHostService::InputBox(const QString& prompt, const QString& title, const QString& defaultText)
{
    return storage::InputBox(prompt, title, defaultText);
}

void ScriptHostService::RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments)
{
    host_.RunComponentProcedure(procedure, std::move(arguments));
}

} // namespace scripting
