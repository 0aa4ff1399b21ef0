#pragma once
// The script object "Action" reaching the real game window: frames, hotspots, the message bar,
// menus, the inventory bar, options, display, pointer, pictures, transitions and programs.
// Parts of the game that other classes own are lent through ActionGameHooks; the transitions,
// clicks and controls hooks left empty make their operations do nothing (queries answer "none").
#include "scripting/action/ActionGameLink.h"

#include <functional>

namespace player { class Game; }
class QWidget;

namespace scripting {

class GameTransitions;

struct ActionGameHooks {
    // The transition steps and captures (GameEffects::transitions()).
    GameTransitions* transitions = nullptr;
    // A left click on the hotspot after the script (HotspotActions::SimulateHotspotClick).
    std::function<void(int hotspot)> simulateHotspotClick = {};
    // The script object of a project variable (Nothing when none); by default the script host's.
    std::function<vb::Value(const QString& name)> variableReference = {};
    // The widget behind a control's script object, or nullptr; by default the script host's.
    std::function<QWidget*(const vb::Value& control)> widgetOf = {};
    // Loads (true) or unloads a control-array element given by its script object; false on failure.
    std::function<bool(const vb::Value& control, bool load)> loadControl = {};
};

class ActionGameWindow : public ActionGameLink {
public:
    // The link lives no longer than the window.
    explicit ActionGameWindow(player::Game& game, ActionGameHooks hooks = {});

    ActionGameHooks& hooks() { return hooks_; }

    QString CurrentFrameName() const override;
    int MergedHotspotIndex() const override;
    int MergedTextIndex() const override;
    int ClickPositionX() const override;
    int ClickPositionY() const override;
    void SetReferenceAllControlsMode(int mode) override;
    void StopGameAndShowMenus() override;
    void ResetRemovedHotspots() override;
    void ShowOrNotShowAreas() override;
    void RefreshWindow() override;
    void DisplayTextMessage(const QString& text) override;
    void HideDialoguePanel() override;
    void ShowMenus() override;
    void HideMenus() override;
    void SimulateHotspotClick(int hotspot) override;
    void SetTransitionDestination(const vb::Value& pictureBox) override;
    void AddPickedObject(const QString& itemName, bool doNotPopup) override;
    int ObjectsCount() const override;
    QString PickedObjectName(int item) const override;
    void RemovePickedObject(int item) override;
    void HideInventoryButton() override;
    void ShowInventoryButton() override;
    bool TransitionsEnabled() const override;
    bool EffectsEnabled() const override;
    void EnableOrDisableTransitions() override;
    void EnableOrDisableEffects() override;
    void ApplyProjectResolution(int resolution) override;
    void SetResolutionOnLoadGame(int resolution) override;
    int DesktopWidth() const override;
    int DesktopHeight() const override;
    void ApplyDefaultCursor(const QString& fileName) override;
    vb::Value VariableReference(const QString& name) override;
    void ShowMissingMediaWarning(const platform::MessageRequest& box) override;
    vb::Value LoadPicture(const QString& path) override;
    void AssignPicture(const vb::Value& control, const vb::Value& picture) override;
    void SavePicture(const vb::Value& picture, const QString& path) override;
    void CaptureFrame(const vb::Value& pictureBox, bool withoutScreenCapture) override;
    bool LoadControl(const vb::Value& control) override;
    bool UnloadControl(const vb::Value& control) override;
    bool OpenAddress(const QString& address) override;
    bool OpenLocalFile(const QString& path) override;
    bool FrameTimerEnabled() const override;
    void SetFrameTimerEnabled(bool enabled) override;
    void SetGameWindowEnabled(bool enabled) override;
    void DoComponentsEvents() override;
    QString RunAndWait(const QString& programPath) override;

private:
    player::Game& game_;
    ActionGameHooks hooks_;
};

} // namespace scripting
