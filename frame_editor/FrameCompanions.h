#pragma once
// A frame's two optional companions, its rippling-water effect (Frames/<frame>.rwe and .rwm) and
// its dialogue (FramesData/<frame>.dlg): removing them after a question, deleting half-present
// effect files when a project opens, and following a hotspot's link to the frame it leads to.
#include <QString>
#include <functional>

namespace frame_editor {

// True when both effect files exist / when the dialogue file exists.
bool HasRipplingWaterEffect(const QString& frame);
bool HasDialogue(const QString& frame);

// Ask "Confirm?" and, on Yes, delete the effect's files / the dialogue file. A failure shows
// "Error removing Rippling Water Effect." / "Error removing Dialogue."; a file already deleted
// stays deleted.
void RemoveRipplingWaterEffect(const QString& frame);
void RemoveDialogue(const QString& frame);

// Deletes every ".rwe" of the Frames folder without its ".rwm" and every ".rwm" without its
// ".rwe", the two names matched in any letter case.
void RemoveOrphanEffectFiles();

// What following a link needs of the editor's windows.
struct FollowLinkSteps {
    std::function<void(bool enabled)> enableMenuAndFramesWindow;
    std::function<void()> goBackToMenuScreen;            // saves and closes the open frame
    std::function<void(const QString&)> openFrameInEditor;
    std::function<void()> bringEditorToFront;            // when the frame editor is visible
    std::function<void(double seconds)> pause;           // lets window events run
};

// True while a hotspot link is being followed: the main menu then keeps the Frames window hidden.
bool FollowingHotspotLink();

// Opens the frame that hotspot n's click action goes to (items 12 and 13 of Temp/<n>b.dat). The
// main menu and the Frames window are enabled again and FollowingHotspotLink is cleared on every
// path, also after a failure.
void FollowHotspotLink(int hotspot, const FollowLinkSteps& steps);

} // namespace frame_editor
