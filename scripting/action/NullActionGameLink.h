/*
 * Implements every operation of ActionGameLink without a game behind it. Commands do nothing, and
 * queries give fixed answers that callers can handle as ordinary results, so the members need no
 * test for an absent link. The class holds no state, which lets VBScriptActionModule::ResetLink
 * share one static instance between all its objects.
 */
#pragma once
// A game link that does nothing and answers "none": the object runs before the game window's
// real link is installed (and in tools that run scripts without a game).
#include "scripting/action/ActionGameLink.h"

namespace scripting {

class NullActionGameLink : public ActionGameLink {
public:
    QString CurrentFrameName() const override { return {}; }
    // Hotspot numbers start at 1, so the neutral answer here is 1 and not 0. The same value is
    // given for the text index.
    int MergedHotspotIndex() const override { return 1; }
    int MergedTextIndex() const override { return 1; }
    int ClickPositionX() const override { return 0; }
    int ClickPositionY() const override { return 0; }
    void SetReferenceAllControlsMode(int) override {}
    void StopGameAndShowMenus() override {}
    void ResetRemovedHotspots() override {}
    void ShowOrNotShowAreas() override {}
    void RefreshWindow() override {}
    void DisplayTextMessage(const QString&) override {}
    void HideDialoguePanel() override {}
    void ShowMenus() override {}
    void HideMenus() override {}
    void SimulateHotspotClick(int) override {}
    void SetTransitionDestination(const vb::Value&) override {}
    void AddPickedObject(const QString&, bool) override {}
    // A count of 0 means that no item number is valid, so a loop over the inventory never gets to
    // PickedObjectName or RemovePickedObject.
    int ObjectsCount() const override { return 0; }
    QString PickedObjectName(int) const override { return {}; }
    void RemovePickedObject(int) override {}
    void HideInventoryButton() override {}
    void ShowInventoryButton() override {}
    // Both options read as enabled, and they stay so after a toggle because the two toggling
    // commands do nothing.
    bool TransitionsEnabled() const override { return true; }
    bool EffectsEnabled() const override { return true; }
    void EnableOrDisableTransitions() override {}
    void EnableOrDisableEffects() override {}
    void ApplyProjectResolution(int) override {}
    void SetResolutionOnLoadGame(int) override {}
    int DesktopWidth() const override { return 0; }
    int DesktopHeight() const override { return 0; }
    void ApplyDefaultCursor(const QString&) override {}
    // Nothing is the interface's answer for an unknown name, so every variable appears not to
    // exist.
    vb::Value VariableReference(const QString&) override { return vb::Value::nothing(); }
    // Without a game window no file is opened, and there is no window to warn in.
    void ShowMissingMediaWarning(const platform::MessageRequest&) override {}
    vb::Value LoadPicture(const QString&) override { return vb::Value::nothing(); }
    void AssignPicture(const vb::Value&, const vb::Value&) override {}
    void SavePicture(const vb::Value&, const QString&) override {}
    void CaptureFrame(const vb::Value&, bool) override {}
    // False is the interface's failure answer, so a caller is not told that a control was loaded
    // or unloaded.
    bool LoadControl(const vb::Value&) override { return false; }
    bool UnloadControl(const vb::Value&) override { return false; }
    bool OpenAddress(const QString&) override { return false; }
    bool OpenLocalFile(const QString&) override { return false; }
    bool FrameTimerEnabled() const override { return false; }
    void SetFrameTimerEnabled(bool) override {}
    void SetGameWindowEnabled(bool) override {}
    void DoComponentsEvents() override {}
    // The text must not be empty, because an empty result would mean that the program ran and
    // ended.
    QString RunAndWait(const QString&) override { return QStringLiteral("No game window is loaded."); }
};

} // namespace scripting
