#pragma once
// The script host of the game: it runs every piece of VBScript a game executes on two script
// controls. `ScriptControl` is reset and filled for every run: "Action", one code text (the
// wrapper procedure around the code to run, the enabled plugins' global procedures, the project
// procedures), the project variables and the named game objects; then the wrapper runs.
// `ScriptControl2` keeps the procedures loaded between runs for the events of run-time
// components. After a run the requests a script left in "Action" are applied in a fixed order.
// Timed events and script timers run on the one clock; RunDueTimers fires those that are due.
//
#include "platform/ScriptControl.h"
#include "scripting/host/ScriptDialogsHost.h"
#include "scripting/host/ScriptHostLinks.h"
#include "scripting/host/ScriptTimers.h"
#include "scripting/host/TimedEvents.h"

#include <atomic>
#include <chrono>

namespace scripting::host {

class GameScriptHost {
public:
    static const QString WrapperName;   // "Procedure_that_is_going_to_be_executed"

    GameScriptHost(HostGame& game, ScriptActionLink& action);
    ~GameScriptHost();
    GameScriptHost(const GameScriptHost&) = delete;
    GameScriptHost& operator=(const GameScriptHost&) = delete;

    void SetPlugins(PluginScriptsSource* plugins) { plugins_ = plugins; }
    void SetComponents(ScriptComponents* components);
    void SetEditor(ScriptEditorLink* editor) { editor_ = editor; }
    void SetInputBox(InputBoxService* inputBox);

    platform::ScriptControl& ScriptControl() { return control_; }
    platform::ScriptControl& ScriptControl2() { return control2_; }

    // Both controls get an empty language and then "VBScript" (the window's load).
    void InitializeScriptControls();
    // The main control's time-out in milliseconds; -1 (no limit) goes to both controls.
    void SetScriptTimeout(int milliseconds);

    // Game.ExecuteVBScript: true when a script error was reported to the player.
    bool ExecuteVBScript(const QString& code, bool bResetLastClickPosition);
    // Game.AddCodeToScriptControl: resets the control and fills it, sStartupCode in the wrapper.
    void AddCodeToScriptControl(platform::ScriptControl& control, const QString& sStartupCode);
    // The plugins' on-load code and the project's start-up script; requests are not applied.
    void ExecuteOnLoadVBScript();
    // Runs the code and, when it did not fail, applies its requests; true on a reported error.
    bool ExecuteVBScriptAndConsequences(const QString& code, bool bResetLastClickPosition);
    // Applies the requests left in "Action".
    void ExecuteConsequences();
    // "last visited frame" (any case) in sFrameToLoad becomes the previous visited frame (the
    // current one leaves the list) or, with fewer than two visited frames, the empty text.
    void ResolveLastVisitedFrame();

    // The component-event control (ScriptControl2), filled with the given code.
    void AddCodeToComponentScriptControl(const QString& code);
    // Runs a procedure of the component-event control (an event of a run-time component);
    // throws platform::ScriptControlError when it fails.
    vb::Value RunComponentProcedure(const QString& procedure, std::vector<vb::Value> arguments)
    {
        return control2_.Run(procedure, std::move(arguments));
    }
    void BuildAllEventsList();
    void ResetComponents();
    void LoadPlugins();

    TimedEvents& timedEvents() { return timedEvents_; }
    ScriptTimers& scriptTimers() { return scriptTimers_; }
    // The ticks of timed event n and of the script timer that fell due.
    void TimedEvent_Timer(int n);
    void TimerObject_Timer(const ScriptTimers::Due& due);
    // Fires the timed events and script timers that are due. Nothing fires while a script runs
    // on the main control: the ticks come once it has returned.
    void RunDueTimers();

    // The debug menu's commands.
    void mnuExecuteVBScript_Click();
    void mnuEditProcedures_Click();
    void SetInterceptCode(bool intercept) { intercept_ = intercept; }
    bool InterceptCode() const { return intercept_; }

private:
    enum class Filling { Done, ResetFailed, Failed };
    Filling fill(platform::ScriptControl& control, const QString& sStartupCode);
    QString CodeText(const QString& sStartupCode) const;
    void Intercept(const QString& sStartupCode);
    // Shows one of the error boxes; Cancel stops the game.
    void ReportScriptError(int kind, const QString& description);
    bool IsTestRun() const;
    void OpenRequestedFrame(const ActionRequests& requests);
    // Shows or hides the areas, then stops the game or opens the frame the script asked for;
    // false when the game stops.
    bool ApplyAreasAndFrameRequests();
    void PollWhileRunning();

    HostGame& game_;
    ScriptActionLink& action_;
    PluginScriptsSource* plugins_ = nullptr;
    ScriptComponents* components_ = nullptr;
    ScriptEditorLink* editor_ = nullptr;
    ScriptDialogsHost dialogs_;
    platform::ScriptControl control_;
    platform::ScriptControl control2_;
    TimedEvents timedEvents_;
    ScriptTimers scriptTimers_;
    bool intercept_ = false;
    // Set when the game stops while a script without time-out runs: the script ends.
    std::atomic<bool> stop_{false};
    std::chrono::steady_clock::time_point lastPoll_{};
};

} // namespace scripting::host
