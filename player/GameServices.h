#pragma once
// The services that the game window calls in later subsystems: the script host with its timed
// events, plugins and run-time components, the sound channels and video players, transitions
// and real-time effects, the inventory bar, the scene of a frame, the dialogue panel, the save
// and load dialogs, and the windows the game returns to when it ends. Each is an interface with
// a null implementation, so the window runs before those subsystems exist; each later subsystem
// installs its real one (GameServices() holds what is in use).
#include <QString>

class Game;

namespace player {

// The requests that a script leaves in the script object "Action" for the game.
struct ScriptRequests {
    QString sFrameToLoad;            // empty: none; "last visited frame" in any case: go back
    int iTransitionNumber = 1;
    double dTransitionDuration = 0;  // seconds; 0 opens the frame without a transition
    bool bStopGame = false;
    bool bPopupLoadGame = false;
    bool bPopupSaveGame = false;
};

// The script host (two script controls), timed events, plugins and run-time components.
class ScriptHostService {
public:
    virtual ~ScriptHostService() = default;
    // Both script controls get their language.
    virtual void InitializeScriptControls() = 0;
    // Runs code and applies what it asks of the game; true when the script failed.
    virtual bool ExecuteVBScriptAndConsequences(const QString& code, bool resetLastClickPosition) = 0;
    // A hotspot's action runs its plugin commands and script without applying the requests, then
    // reads them from "Action" and carries them out in its own order. Without a host nothing runs
    // and no request is made.
    // Runs code (Game.ExecuteVBScript); true when a script error was reported.
    virtual bool ExecuteVBScript(const QString&, bool /*resetLastClickPosition*/) { return false; }
    // Clears the requests of "Action" (its ResetModule).
    virtual void ResetActionRequests() {}
    // The hotspot number that "Action" tells the next script.
    virtual void SetActionHotspotNumber(int) {}
    virtual ScriptRequests ActionRequests() const { return {}; }
    // The enabled plugins' call lines for the plugin parameters stored with a hotspot (bHotspot)
    // or a frame (GetPluginsVBScriptCode).
    virtual QString GetPluginsVBScriptCode(const QString& /*pluginData*/, bool /*bHotspot*/) { return {}; }
    // The plugins' start code and the project's start-up script, before the first frame opens.
    virtual void ExecuteOnLoadVBScript() = 0;
    // Fills the component-event script control with the given code and the script objects.
    virtual void AddCodeToComponentScriptControl(const QString& code) = 0;
    virtual void BuildAllEventsList() = 0;
    // Removes every run-time component that scripts or plugins created.
    virtual void ResetComponents() = 0;
    virtual void LoadPlugins() = 0;
    // The time-out of the main script control in milliseconds.
    virtual void SetScriptTimeout(int milliseconds) = 0;
    virtual void ResetTimedEvents() = 0;
    virtual void PauseTimedEvents() = 0;
    virtual void StartTimedEvents() = 0;
    // The debug menu's commands.
    virtual void ExecuteVBScriptCommand() = 0;
    virtual void EditProceduresCommand() = 0;
    virtual void SetInterceptCode(bool intercept) = 0;
};

// Sound channels, media players and the one-time video player.
class MediaService {
public:
    virtual ~MediaService() = default;
    // Creates the media players and the one-time video player when the window loads.
    virtual void InitializeMediaPlayers() = 0;
    virtual void StopAllSoundChannels() = 0;
    virtual bool IsOneTimeVideoPlaying() const = 0;
    virtual void StopOneTimeVideoPlayer() = 0;
};

// Frame transitions and the rippling-water effect.
class EffectsService {
public:
    virtual ~EffectsService() = default;
    virtual void InitTransitionsList() = 0;
    virtual bool RenderingTransition() const = 0;
    // Stops the rippling-water timer (quitting, a reset).
    virtual void StopRipplingWater() = 0;
    // The player switched the real-time effects off (true) or on.
    virtual void EffectsDisabledChanged(bool disabled) = 0;
};

// The drop-down or static inventory bar.
class InventoryService {
public:
    virtual ~InventoryService() = default;
    virtual bool InventoryShown() const = 0;
    virtual void ShowInventory() = 0;
    virtual void HideInventory() = 0;
    virtual void Load_InventoryBackground() = 0;
    // The items, numbered from 1. Without an inventory nothing is held.
    virtual void AddPickedObject(const QString& /*objectName*/, bool /*bDoNotPopup*/) {}
    virtual void RemovePickedObject(int /*objectIndex*/) {}
    virtual QString PickedObjectName(int /*objectIndex*/) const { return {}; }
    // The older per-hotspot pick-up, before a click's action.
    virtual void PickOrNotPickObject(int /*AreaIndex*/) {}
};

// What opening a frame does once the window has recorded the frame: read its settings, play its
// media, build the scene, run its script, arm its timers.
class SceneService {
public:
    virtual ~SceneService() = default;
    virtual void BuildFrame(Game& game, bool withTransition, int transitionNumber, double transitionDuration) = 0;
    // Shows or hides each hotspot of the frame from the removed-hotspot list and the variables.
    virtual void ShowOrNotShowAreas(Game&) {}
};

// The run-time dialogue panel.
class DialogueService {
public:
    virtual ~DialogueService() = default;
    virtual void HideDialoguePanel() = 0;
    // Starts the current frame's dialogue when it has one and none is running.
    virtual void StartFrameDialogue() = 0;
};

// The save and load dialogs.
class SavedGamesService {
public:
    virtual ~SavedGamesService() = default;
    virtual void ShowLoadGameWindow(bool abortIfATimerIsEnabled) = 0;
    virtual void ShowSaveGameWindow() = 0;
};

// Where the game returns when its window unloads: the editor after a one-frame test run, or the
// title screen, which is shown again or (when the project bypasses it) unloaded.
class GameReturnService {
public:
    virtual ~GameReturnService() = default;
    virtual void ReturnFromTestRun() = 0;
    // The editor's full-screen backdrop is fitted to the work area again.
    virtual void PositionBackground() = 0;
    virtual void ShowTitleScreen() = 0;
    virtual void UnloadTitleScreen() = 0;
};

struct GameServiceSet {
    ScriptHostService* scriptHost;
    MediaService* media;
    EffectsService* effects;
    InventoryService* inventory;
    SceneService* scene;
    DialogueService* dialogue;
    SavedGamesService* savedGames;
    GameReturnService* gameReturn;
};

// The services in use. Installing a pointer replaces one (the caller keeps ownership);
// ResetGameServices puts the null ones back.
GameServiceSet& GameServices();
void ResetGameServices();

// The null services: nothing runs, plays, shows or opens; queries answer "no".
class NullScriptHost : public ScriptHostService {
public:
    void InitializeScriptControls() override {}
    bool ExecuteVBScriptAndConsequences(const QString&, bool) override { return false; }
    void ExecuteOnLoadVBScript() override {}
    void AddCodeToComponentScriptControl(const QString&) override {}
    void BuildAllEventsList() override {}
    void ResetComponents() override {}
    void LoadPlugins() override {}
    void SetScriptTimeout(int) override {}
    void ResetTimedEvents() override {}
    void PauseTimedEvents() override {}
    void StartTimedEvents() override {}
    void ExecuteVBScriptCommand() override {}
    void EditProceduresCommand() override {}
    void SetInterceptCode(bool) override {}
};

class NullMedia : public MediaService {
public:
    void InitializeMediaPlayers() override {}
    void StopAllSoundChannels() override {}
    bool IsOneTimeVideoPlaying() const override { return false; }
    void StopOneTimeVideoPlayer() override {}
};

class NullEffects : public EffectsService {
public:
    void InitTransitionsList() override {}
    bool RenderingTransition() const override { return false; }
    void StopRipplingWater() override {}
    void EffectsDisabledChanged(bool) override {}
};

class NullInventory : public InventoryService {
public:
    bool InventoryShown() const override { return false; }
    void ShowInventory() override {}
    void HideInventory() override {}
    void Load_InventoryBackground() override {}
};

class NullScene : public SceneService {
public:
    void BuildFrame(Game&, bool, int, double) override {}
};

class NullDialogue : public DialogueService {
public:
    void HideDialoguePanel() override {}
    void StartFrameDialogue() override {}
};

class NullSavedGames : public SavedGamesService {
public:
    void ShowLoadGameWindow(bool) override {}
    void ShowSaveGameWindow() override {}
};

class NullGameReturn : public GameReturnService {
public:
    void ReturnFromTestRun() override {}
    void PositionBackground() override {}
    void ShowTitleScreen() override {}
    void UnloadTitleScreen() override {}
};

} // namespace player
