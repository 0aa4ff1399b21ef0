#pragma once
// A frame's two optional companions, its rippling-water effect (Frames/<frame>.rwe and .rwm) and
// its dialogue (FramesData/<frame>.dlg): deleting them, deleting half-present effect files when a
// project opens, and following a hotspot's link to the frame it leads to. Nothing here opens a
// box: the windows ask and tell (windows/FrameCompanionCommands.h).
#include <QString>
#include <functional>
#include <optional>

namespace frame_editor {

class FrameDocument;

// True when both effect files exist / when the dialogue file exists.
bool HasRipplingWaterEffect(const QString& frame);
bool HasDialogue(const QString& frame);

// Delete the effect's files / the dialogue file; throw platform::Error with the system's reason
// when a file stays. A file already deleted stays deleted.
void DeleteRipplingWaterEffect(const QString& frame);
void DeleteDialogue(const QString& frame);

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

// Why a link was not followed: the box's words and title, a warning or else information.
struct LinkNotice {
    QString text;
    QString title;
    bool warning = true;
};

// Opens the frame that hotspot n's click action goes to (items 12 and 13 of the document's
// <n>b.dat). The main menu and the Frames window are enabled again and FollowingHotspotLink is
// cleared on every path, also after a failure. Returns what to tell the author when the link was
// not followed.
std::optional<LinkNotice> FollowHotspotLink(const FrameDocument& document, int hotspot, const FollowLinkSteps& steps);

} // namespace frame_editor
