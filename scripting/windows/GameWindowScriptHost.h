#pragma once
// The game window's script host: GameScriptHost over the real window. It installs itself as the
// window's script host service for its lifetime, offers the window's controls as script objects,
// asks the player for typed code with the system's input box, forwards the events of run-time
// components to the component-event control, and fires timed events and script timers from a
// window timer that looks at the one clock.
//
// What later parts plug in: the "Action" object's game link (module().SetLink), the plugins'
// code (host().SetPlugins) and the run-time components (host().SetComponents).
//
#include "scripting/action/NullActionGameLink.h"
#include "scripting/host/ActionModuleLink.h"
#include "scripting/host/GameScriptHost.h"
#include "scripting/plugins/PluginsModule.h"
#include "scripting/windows/ScriptHostGameObjects.h"

#include "player/windows/GameServices.h"

#include <QObject>
#include <QTimer>

namespace player { class Game; }

namespace scripting {

class GameWindowScriptHost : public player::ScriptHostService,
                          public host::HostGame,
                          public host::InputBoxService {
public:
    // The program decides a few answers of "Action" (the editor's package player: Editor).
    explicit GameWindowScriptHost(player::Game& game,
                               VBScriptActionModule::Program program = VBScriptActionModule::Program::Runtime);
    ~GameWindowScriptHost() override;
    GameWindowScriptHost(const GameWindowScriptHost&) = delete;
    GameWindowScriptHost& operator=(const GameWindowScriptHost&) = delete;

    host::GameScriptHost& host() { return host_; }
    // For the "Action" object's game link (ActionGameHooks): a project variable's script object,
    // the widget behind a control's script object, and loading or unloading an element of a
    // control array that scripts may load (the script timers and the controls of
    // ScriptControlObjects.h).
    vb::Value VariableReference(const QString& name) const;
    static QWidget* WidgetOf(const vb::Value& control) { return ScriptHostGameObjects::WidgetOf(control); }
    bool LoadControl(const vb::Value& control, bool load);
    VBScriptActionModule& module() { return action_.module(); }

    // player::ScriptHostService
    void InitializeScriptControls() override { host_.InitializeScriptControls(); }
    bool ExecuteVBScriptAndConsequences(const QString& code, bool reset) override;
    bool ExecuteVBScript(const QString& code, bool reset) override { return host_.ExecuteVBScript(code, reset); }
    void ResetActionRequests() override { action_.ResetModule(); }
    void SetActionHotspotNumber(int number) override { action_.SetHotspotNumber(qint16(number)); }
    player::ScriptRequests ActionRequests() const override;
    QString GetPluginsVBScriptCode(const QString& pluginData, bool bHotspot) override
    {
        return scripting::GetPluginsVBScriptCode(pluginData, bHotspot);
    }
    QString PluginsOnFrameCode(bool after) override { return scripting::PluginsOnFrameCode(after); }
    void ExecuteOnLoadVBScript() override { host_.ExecuteOnLoadVBScript(); }
    void AddCodeToComponentScriptControl(const QString& code) override { host_.AddCodeToComponentScriptControl(code); }
    void BuildAllEventsList() override { host_.BuildAllEventsList(); }
    void ResetComponents() override { host_.ResetComponents(); }
    void LoadPlugins() override { host_.LoadPlugins(); }
    void SetScriptTimeout(int milliseconds) override { host_.SetScriptTimeout(milliseconds); }
    void ResetTimedEvents() override { host_.timedEvents().ResetTimedEvents(); }
    void PauseTimedEvents() override { host_.timedEvents().PauseTimedEvents(); }
    void StartTimedEvents() override { host_.timedEvents().StartTimedEvents(); }
    void ExecuteVBScriptCommand() override { host_.mnuExecuteVBScript_Click(); }
    void EditProceduresCommand() override { host_.mnuEditProcedures_Click(); }
    void SetInterceptCode(bool intercept) override { host_.SetInterceptCode(intercept); }

    // host::HostGame
    bool GameStopping() const override;
    bool RunningFromEditor() const override;
    void SaveClickPos(int x, int y) override;
    QString ProjectProceduresCode() const override;
    void LoadProjectProcedures() override;
    int ReferenceAllControlsMode() const override;
    QList<host::GameScriptObject> VariableObjects() override;
    QList<host::GameScriptObject> GameObjects() override { return objects_.GameObjects(); }
    host::GameScriptObject SoftwareObjects() override { return objects_.SoftwareObjects(); }
    void ShowOrNotShowAreas() override;
    void StartUnloading() override;
    QStringList& FramesHistory() override;
    void TransitionStep1(int transitionNumber) override;
    void OpenFrame(const QString& frame, bool withTransition, int transitionNumber, double duration) override;
    void ShowLoadGameWindow(bool abortIfATimerIsEnabled) override;
    void ShowSaveGameWindow() override;
    void StopGameAndShowMenus() override;
    void SetInterceptChecks(bool checked) override;

    // host::InputBoxService: the system's input box.
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override;

    // What the run-time components' events need (scripting::ComponentScriptLink): a procedure of
    // the component-event control, then the requests applied.
    void RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments);
    void ExecuteConsequences() { host_.ExecuteConsequences(); }

private:
    player::Game& game_;
    NullActionGameLink nullLink_;
    host::ActionModuleLink action_;
    host::GameScriptHost host_;
    ScriptHostGameObjects objects_;
    QTimer ticks_;
    player::ScriptHostService* previous_ = nullptr;
};

} // namespace scripting
