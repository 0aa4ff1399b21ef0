#pragma once
// What the script object "Action" asks of the game: the game window's operations (frames,
// hotspots, messages, menus, inventory, options, display, pictures, controls, documents and
// programs), the timed events of the script host and the run-time components. The object itself
// reads the project's settings, paths, INI files and the settings store through storage; every
// operation that needs the game window goes through these interfaces, so the object is tested
// with a recording link and the game installs the real one.
//
// Numbers are the engine's: hotspot and item numbers from 1, positions in pixels.
#include "vbscript/Value.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>


namespace scripting {

// An operation of the game failed; the description is the text the failure box shows after
// the failed step.
class ActionGameError : public platform::Error {
public:
    explicit ActionGameError(const QString& description) : platform::Error(description) {}
    const QString& description() const { return words(); }
};

class ActionGameLink {
public:
    virtual ~ActionGameLink() = default;

    // Frames, hotspots, messages and menus.
    virtual QString CurrentFrameName() const = 0;
    virtual int MergedHotspotIndex() const = 0;
    virtual int MergedTextIndex() const = 0;
    // The last click in the scene, in pixels; (0, 0) after runs that reset it.
    virtual int ClickPositionX() const = 0;
    virtual int ClickPositionY() const = 0;
    // 1: the game window is not offered to scripts; 2: it is, as "SoftwareObjects".
    virtual void SetReferenceAllControlsMode(int mode) = 0;
    // Stops the game at once (the stopping flag, the scene hidden, all activity stopped) and
    // shows the game menu bar.
    virtual void StopGameAndShowMenus() = 0;
    // Empties the removed-hotspot list, from its last element to its first.
    virtual void ResetRemovedHotspots() = 0;
    // Shows or hides every hotspot of the frame from its conditions and the removed list.
    virtual void ShowOrNotShowAreas() = 0;
    virtual void RefreshWindow() = 0;
    // The in-game message with its time-out; "[hide]" in any case hides the one showing.
    virtual void DisplayTextMessage(const QString& text) = 0;
    virtual void HideDialoguePanel() = 0;
    // The menu bar (not the popup menu); the project's custom-menu script when it has one.
    virtual void ShowMenus() = 0;
    virtual void HideMenus() = 0;
    // Queues a left click on the hotspot after the script's requests are applied; number 0 clicks
    // nothing.
    virtual void SimulateHotspotClick(int hotspot) = 0;
    // The picture box whose image ends the next transition; Nothing clears it.
    virtual void SetTransitionDestination(const vb::Value& pictureBox) = 0;

    // Inventory.
    virtual void AddPickedObject(const QString& itemName, bool doNotPopup) = 0;
    virtual int ObjectsCount() const = 0;
    // The name of item number 1 to ObjectsCount().
    virtual QString PickedObjectName(int item) const = 0;
    // Removes item number 1 to ObjectsCount(); the items behind it move down one place.
    virtual void RemovePickedObject(int item) = 0;
    // The drop-down inventory's bar moved out of view and its button hidden / the button shown.
    virtual void HideInventoryButton() = 0;
    virtual void ShowInventoryButton() = 0;

    // The player's options, toggled exactly as the player's menu commands toggle them.
    virtual bool TransitionsEnabled() const = 0;
    virtual bool EffectsEnabled() const = 0;
    virtual void EnableOrDisableTransitions() = 0;
    virtual void EnableOrDisableEffects() = 0;

    // Display: 1 640 x 480, 2 800 x 600, 3 1024 x 768 (only these are passed).
    virtual void ApplyProjectResolution(int resolution) = 0;
    virtual void SetResolutionOnLoadGame(int resolution) = 0;
    virtual int DesktopWidth() const = 0;
    virtual int DesktopHeight() const = 0;
    // Makes the cursor file of the Icons folder (or the standard pointer for the empty text or
    // "default") the default pointer of the scene and every hotspot.
    virtual void ApplyDefaultCursor(const QString& fileName) = 0;

    // The project variable of that name as a script object whose Value scripts read and assign
    // (variant variables first, then integer ones); Nothing when none has the name.
    virtual vb::Value VariableReference(const QString& name) = 0;

    // Shows the warning of a media file that is missing (storage::ResolveMediaFilePath) at once; the
    // member then goes on without the file.
    virtual void ShowMissingMediaWarning(const platform::MessageRequest& box) = 0;

    // Pictures: a picture object read from an existing file (an empty path gives an empty
    // picture); throws ActionGameError when the file is no picture.
    virtual vb::Value LoadPicture(const QString& path) = 0;
    // Gives the control (a script object) the picture as its Picture; throws vb::VbError when the
    // value is no control that shows pictures.
    virtual void AssignPicture(const vb::Value& control, const vb::Value& picture) = 0;
    // Saves a picture or a picture box's image as a BMP file; throws vb::VbError (for example 13
    // when the value holds no picture).
    virtual void SavePicture(const vb::Value& picture, const QString& path) = 0;
    // Draws the scene into the picture box: from its parts, or as it is on screen.
    virtual void CaptureFrame(const vb::Value& pictureBox, bool withoutScreenCapture) = 0;
    // Loads or unloads a control-array element or window; false when that raised an error.
    virtual bool LoadControl(const vb::Value& control) = 0;
    virtual bool UnloadControl(const vb::Value& control) = 0;

    // Documents, addresses and programs. The open requests answer false only when the request
    // could not be made at all.
    virtual bool OpenAddress(const QString& address) = 0;   // "mailto:..." or a web address
    virtual bool OpenLocalFile(const QString& path) = 0;    // with its associated program
    virtual bool FrameTimerEnabled() const = 0;
    virtual void SetFrameTimerEnabled(bool enabled) = 0;
    virtual void SetGameWindowEnabled(bool enabled) = 0;
    // Disables the game window, lets pending events run once (run-time components' events
    // included), waits 5 ms and enables the window again.
    virtual void DoComponentsEvents() = 0;
    // Starts the program file with no arguments (never through a shell) in a normal window and
    // returns when it has ended, letting window events run. Returns the empty text, or the
    // reason when the program could not be started.
    virtual QString RunAndWait(const QString& programPath) = 0;
};

// The timed events of the script host. Element 0 is the template and never runs.
class ActionTimedEvents {
public:
    virtual ~ActionTimedEvents() = default;
    // The highest loaded element number (0 when only the template is loaded).
    virtual int HighestTimedEventNumber() const = 0;
    // Loads element n (highest + 1) and enlarges the records to 0..n, keeping the others.
    virtual void LoadTimedEvent(int number) = 0;
    // The element's interval in milliseconds (0 to 65000; the timer is not enabled here).
    virtual void SetTimedEventInterval(int number, int milliseconds) = 0;
    virtual void SetTimedEventRecord(int number, const QString& code, bool active, bool repeatForever) = 0;
    // The record made inactive and its timer disabled; the element stays loaded.
    virtual void DeactivateTimedEvent(int number) = 0;
};

// The run-time components that scripts and plugins create, from the components the program
// itself offers. Failures throw vb::VbError to the script.
class ActionComponents {
public:
    virtual ~ActionComponents() = default;
    virtual void AddAdditionalComponent(const QString& progId, const QString& componentName,
                                        bool appearDuringTransitions, bool disappearBeforeAlphablending) = 0;
    virtual void RemoveAdditionalComponent(const QString& componentName) = 0;
    // The component's object; Nothing when there is none of that name.
    virtual vb::Value GetComponentRef(const QString& componentName) = 0;
    // The first column of the components list (lower-case names), in list order.
    virtual QStringList ComponentNames() const = 0;
    // True when the program offers a component of that programmatic identifier.
    virtual bool DoesProgIDExist(const QString& progId) const = 0;
};

} // namespace scripting
