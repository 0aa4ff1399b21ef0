#pragma once
// What the script host asks of the rest of the game. The host itself holds no window: the game
// window, the "Action" object, the plugins, the run-time components, the script editor and the
// input box reach it through these interfaces, so it runs (and is tested) without widgets.
//
#include "vbscript/Object.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {
class ScriptControl;
}

namespace scripting::host {

// The requests a script leaves in "Action" for the game to apply after it returns.
struct ActionRequests {
    QString sFrameToLoad;
    qint16 iHotspotNumber = 0;
    qint16 iTransitionNumber = 1;
    double dTransitionDuration = 0;
    bool bStopGame = false;
    bool bPopupLoadGame = false;
    bool bPopupSaveGame = false;
};

// The game's "Action" object as the host uses it.
class ScriptActionLink {
public:
    virtual ~ScriptActionLink() = default;
    // The object added to every script control as "Action" (created on first use).
    virtual vb::Object* ScriptObject() = 0;
    virtual ActionRequests Requests() const = 0;
    // Clears the requests (iHotspotNumber stays).
    virtual void ResetModule() = 0;
    virtual void SetFrameToLoad(const QString& frame) = 0;
    virtual void SetHotspotNumber(qint16 number) = 0;
};

// One named script object of the game (rows 4 to 50 of the objects table).
struct GameScriptObject {
    QString name;
    vb::Ref<vb::Object> object;
    bool global = false;
};

// The game window's side of a script run and of its requests.
class HostGame {
public:
    virtual ~HostGame() = default;
    virtual bool GameStopping() const = 0;
    // True while the editor test-runs the game.
    virtual bool RunningFromEditor() const = 0;
    // Game.SaveClickPos, in pixels.
    virtual void SaveClickPos(int x, int y) = 0;
    // The project procedures as the last reset (or the procedure editing) loaded them.
    virtual QString ProjectProceduresCode() const = 0;
    // Loads the project procedures again from Config/Procedures.
    virtual void LoadProjectProcedures() = 0;
    virtual int ReferenceAllControlsMode() const = 0;
    // The integer variables, then the variant variables, in collection order (rows 2 and 3).
    virtual QList<GameScriptObject> VariableObjects() = 0;
    // The named game objects (rows 4 to 49) in table order, and "SoftwareObjects" (row 50).
    virtual QList<GameScriptObject> GameObjects() = 0;
    virtual GameScriptObject SoftwareObjects() = 0;

    // Applying requests.
    virtual void ShowOrNotShowAreas() = 0;
    virtual void StartUnloading() = 0;
    // The visited frames; the last entry is the frame on screen.
    virtual QStringList& FramesHistory() = 0;
    virtual void TransitionStep1(int transitionNumber) = 0;
    virtual void OpenFrame(const QString& frame, bool withTransition, int transitionNumber, double duration) = 0;
    virtual void ShowLoadGameWindow(bool abortIfATimerIsEnabled) = 0;
    virtual void ShowSaveGameWindow() = 0;
    // Sets GameStopping, hides the scene, stops the game's activity and shows the menu bar.
    virtual void StopGameAndShowMenus() = 0;
    // Both interception menu items show the switch.
    virtual void SetInterceptChecks(bool checked) = 0;
};

// The enabled plugins' code, in the plugins table's order.
struct PluginScripts {
    QString OnLoadCode;
    QString GlobalProcedures;
    bool Encrypted = false;
};

class PluginScriptsSource {
public:
    virtual ~PluginScriptsSource() = default;
    virtual QList<PluginScripts> EnabledPluginScripts() const = 0;
    // Reads the project's enabled plugins again (a game reset).
    virtual void LoadPlugins() {}
};

// The run-time components that plugins and scripts create.
class ScriptComponents {
public:
    virtual ~ScriptComponents() = default;
    // The language's CreateObject when the project allows it: a component that the program
    // offers, else a vb::VbError (429).
    virtual vb::Value CreateObject(const QString& progId) = 0;
    // Reads the procedures of the component-event script control into the events list.
    virtual void BuildAllEventsList(platform::ScriptControl& componentControl) = 0;
    virtual void ResetComponents() = 0;
};

// The script editor of a test run (none in `run`).
class ScriptEditorLink {
public:
    virtual ~ScriptEditorLink() = default;
    // Shows the code about to run, locked, titled "The code below is about to be executed.".
    virtual void ShowInterceptedCode(const QString& displayText) = 0;
    // Lets the author type code to execute (starting from `remembered`); nothing when cancelled.
    virtual std::optional<QString> EditCodeToExecute(const QString& remembered) = 0;
    // Opens the project procedures for editing (the editor saves them itself).
    virtual void EditProjectProcedures() = 0;
};

// The system's input box.
class InputBoxService {
public:
    virtual ~InputBoxService() = default;
    // The text entered; nothing when cancelled.
    virtual std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) = 0;
};

} // namespace scripting::host
