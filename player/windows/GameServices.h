#pragma once
// The services that the game window calls in later subsystems: the script host with its timed
// events, plugins and run-time components, the sound channels and video players, transitions
// and real-time effects, the inventory bar, the scene of a frame, the dialogue panel, the save
// and load dialogs, and the windows the game returns to when it ends. Each is an interface with
// a null implementation, so the window runs before those subsystems exist; each later subsystem
// installs its real one (GameServices() holds what is in use).
#include <QSize>
#include <QString>
#include <optional>

class QWidget;

namespace platform {
class MediaPlayer;
class SequentialReader;
}
namespace storage { struct SoundChannelBlock; }

namespace player {

class Game;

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
    // The code every loaded plugin runs when a frame opens, before the frame's own code or after
    // it (OnFrameBefore / OnFrameAfter), each plugin's followed by a line break, in plugin order.
    virtual QString PluginsOnFrameCode(bool /*after*/) { return {}; }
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
    // The one-time video player, which scripts reach as "VideoPlayerObject"; nullptr when there
    // is none.
    virtual platform::MediaPlayer* OneTimeVideoPlayer() = 0;
    // True only while a one-time video is being started (clicks are ignored then).
    virtual bool PlayingOneTimeVideo() const = 0;

    // Stops each media player 1 to 7 that is playing a file.
    virtual void StopAnyWavOrMP3() = 0;
    // The media player that serves sound channel 1 to 7 (channel 6 the older single sound, 7 the
    // older music): stops it; tells whether it plays.
    virtual void StopSoundChannelPlayer(int channel) = 0;
    virtual bool IsSoundChannelPlaying(int channel) = 0;
    // True when one of the media players 1 to 7 plays exactly this file (a full path as given to
    // PlayOnSoundChannelPlayer, before resolving).
    virtual bool IsFileAlreadyPlaying(const QString& path) = 0;
    // The player of the channel is stopped, loads path (resolved as media files are), plays it once
    // or without end at volume 0 to 10.
    virtual void PlayOnSoundChannelPlayer(int channel, const QString& path, bool loop, double volume) = 0;

    // Pending channel settings of a hotspot click or an item drop: every channel of the block, not
    // keeping playing files; the fade duration (milliseconds) is taken even without records.
    virtual void SetSoundChannelsFromAction(const storage::SoundChannelBlock& block, double fadeMilliseconds) = 0;
    // Pending channel settings of a frame: only channels where no hotspot change is pending;
    // files already playing go on.
    virtual void SetSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fadeMilliseconds) = 0;
    // Carries out the pending settings; with startFadeTimer TimerAudioFade drives the fades (no
    // transition follows that would drive them).
    virtual void ApplySoundChannels(bool startFadeTimer) = 0;
    // One step of the running fades; progress 1 completes them at once.
    virtual void FadeSoundChannels(double progress) = 0;
    // An older sound-channel list read at the reader's position (the caller closes it).
    virtual void PlaySoundChannels(platform::SequentialReader& reader) = 0;
    // A frame's older sound-channel file (".chn"), read whole.
    virtual void PlaySoundChannelsFile(const QString& path) = 0;

    // Starts a one-time video (a name in the Frames folder) in front of the scene and returns:
    // at its own size at (left, top), or stretched to width x height (pixels).
    virtual void PlayMovieWithStop(const QString& fileName, bool stretched, int left, int top, int width,
                                   int height) = 0;
    // Waits, letting events run, until the one-time video ends, StopMovie is set or the game
    // stops; hides the pointer meanwhile when the project asks for it, then clears StopMovie.
    virtual void WaitForOneTimeVideo() = 0;

    // Looping videos of hotspots, by the hotspot number: the player is made inside container
    // (auto-start off, the rate and play count given, 0 loops for ever) and not started; answers
    // the video's source size when the player knows it.
    virtual std::optional<QSize> LoadLoopingVideo(int index, QWidget* container, const QString& path, double rate,
                                                  int playCount) = 0;
    // Starts the player (from the beginning with fromStart); a failure shows the video error box.
    virtual void PlayLoopingVideo(int index, bool fromStart) = 0;
    virtual void StopLoopingVideo(int index) = 0;
    // Stops and removes every looping-video player (the scene is torn down).
    virtual void StopLoopingVideos() = 0;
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

    // Before a frame opens with a transition: the scene on screen is captured and covered.
    virtual void TransitionStep1(int transitionNumber) = 0;
    // Once the new scene is built: the transition renders over durationSeconds and drives the
    // sound fades.
    virtual void TransitionStep2(int transitionNumber, double durationSeconds) = 0;
    // Every frame opening forgets a transition destination that a script named.
    virtual void ClearTransitionDestination() = 0;
    // Loads the frame's rippling water when it has one (RipplingWaterActive then); once the frame
    // is open, StartRipplingWater runs it when active and the effects are on.
    virtual void LoadWaveEffectIfAny(const QString& frame) = 0;
    virtual bool RipplingWaterActive() const = 0;
    virtual void StartRipplingWater() = 0;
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
    // While held, requests to show or hide the bar are recorded and no slide runs; the slide they
    // asked for runs when the last hold ends. A hotspot's action holds the bar from its pick-up to
    // its message, so that the message shows with the item and not a slide later.
    virtual void HoldSlides() {}
    virtual void ReleaseSlides() {}
};

// What opening a frame does once the window has recorded the frame: read its settings, play its
// media, build the scene, run its script, arm its timers.
class SceneService {
public:
    virtual ~SceneService() = default;
    // The current-frame header of the frame about to be built (storage::ReadFrameHeader, showing
    // its failure's box, unless the scene reads it with the rest of the frame's settings).
    virtual void ReadFrameHeader(const QString& frame);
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
    platform::MediaPlayer* OneTimeVideoPlayer() override { return nullptr; }
    bool PlayingOneTimeVideo() const override { return false; }
    void StopAnyWavOrMP3() override {}
    void StopSoundChannelPlayer(int) override {}
    bool IsSoundChannelPlaying(int) override { return false; }
    bool IsFileAlreadyPlaying(const QString&) override { return false; }
    void PlayOnSoundChannelPlayer(int, const QString&, bool, double) override {}
    void SetSoundChannelsFromAction(const storage::SoundChannelBlock&, double) override {}
    void SetSoundChannelsFromFrame(const storage::SoundChannelBlock&, double) override {}
    void ApplySoundChannels(bool) override {}
    void FadeSoundChannels(double) override {}
    void PlaySoundChannels(platform::SequentialReader&) override {}
    void PlaySoundChannelsFile(const QString&) override {}
    void PlayMovieWithStop(const QString&, bool, int, int, int, int) override {}
    void WaitForOneTimeVideo() override {}
    std::optional<QSize> LoadLoopingVideo(int, QWidget*, const QString&, double, int) override { return {}; }
    void PlayLoopingVideo(int, bool) override {}
    void StopLoopingVideo(int) override {}
    void StopLoopingVideos() override {}
};

class NullEffects : public EffectsService {
public:
    void InitTransitionsList() override {}
    bool RenderingTransition() const override { return false; }
    void StopRipplingWater() override {}
    void EffectsDisabledChanged(bool) override {}
    void TransitionStep1(int) override {}
    void TransitionStep2(int, double) override {}
    void ClearTransitionDestination() override {}
    void LoadWaveEffectIfAny(const QString&) override {}
    bool RipplingWaterActive() const override { return false; }
    void StartRipplingWater() override {}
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
