#pragma once
// The named game objects that scripts see (rows 4 to 50 of the script host's objects table),
// built over the game window's controls. Single controls are script objects over the widget;
// control arrays are live views (Item(n) or the array's name with an index, Count, LBound,
// UBound, For Each), since hotspots, texts and GIFs are rebuilt for every frame.
//
// What each kind offers:
// - a control (hotspot, text, picture box, image, label, frame): Left, Top, Width, Height (twips),
//   Visible, Enabled, Tag, Caption and Text (the label's text), ToolTipText, Name, Index,
//   BackColor, ForeColor, Move(Left[, Top[, Width[, Height]]]), Refresh, ZOrder([position]);
// - BackgroundObject, the scene: a control with Picture, the background the scene shows (a
//   picture given to it is drawn once at the top-left corner, over the scene's back colour);
// - a menu entry: Caption, Enabled, Visible, Checked, Name;
// - a timer: Enabled, Interval;
// - ScreenObject: Width, Height (twips), TwipsPerPixelX, TwipsPerPixelY;
// - AppObject: Path, EXEName, Title, Major, Minor, Revision, PrevInstance, CompanyName;
// - ClipboardObject: GetText, SetText(text), Clear;
// - PrinterObject / PrintersCollection: the system's printers (scripting/host/PrinterScriptObjects.h);
// - VideoPlayerObject: the one-time video's player (VideoPlayerScriptObject.h);
// - ScriptControlObject, ScriptControl2Object: the two script controls (platform/ScriptControlObject);
// - TimedEventObject: the timed events' timers, Enabled and Interval (read only);
// - TimerObject: the script timers (ScriptTimers);
// - WindowObject and SoftwareObjects: the game window (a control) whose members also name every
//   control and control array of the window.
// - CheckBoxObject ... DriveBoxObject: the controls that scripts load (ScriptControlObjects.h);
// - DialogueObject: the dialogue panel's labels, the template 0 and the shown questions.
//
#include "scripting/host/ScriptHostLinks.h"

#include <memory>
#include <optional>

namespace player { class Game; }
class QWidget;

namespace platform {
class ScriptControl;
}

namespace scripting::host {
class GameScriptHost;
}

namespace scripting {

class ScriptHostGameObjects {
public:
    ScriptHostGameObjects(player::Game& game, host::GameScriptHost& host);
    ~ScriptHostGameObjects();
    ScriptHostGameObjects(const ScriptHostGameObjects&) = delete;
    ScriptHostGameObjects& operator=(const ScriptHostGameObjects&) = delete;

    // Rows 4 to 49, in table order.
    QList<host::GameScriptObject> GameObjects();
    // Row 50.
    host::GameScriptObject SoftwareObjects();

    // The widget behind a control's script object; nullptr for any other value.
    static QWidget* WidgetOf(const vb::Value& control);
    // Action.LoadControl (load true) and UnloadControl given an element of the animated GIFs or
    // their frames: whether it worked; nothing for an element of any other array.
    static std::optional<bool> LoadControl(const vb::Value& control, bool load);

private:
    void build();

    player::Game& game_;
    host::GameScriptHost& host_;
    // Cleared when the objects go: script objects kept in variables then raise 424.
    std::shared_ptr<host::GameScriptHost*> hostLink_;
    QList<host::GameScriptObject> objects_;
    vb::Ref<vb::Object> software_;
};

} // namespace scripting
