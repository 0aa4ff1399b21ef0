// The frame editor window's hotspot menu commands: resizing, duplicating, hiding, removing,
// restacking and following a hotspot's link.
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmMainParts.h"

#include "frame_editor/FrameCompanions.h"
#include "frame_editor/windows/FrameCompanionCommands.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmFrames.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "shell/MainMenuState.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/Pause.h"
#include "storage/ScreenUnits.h"

#include <QCoreApplication>
#include <QCursor>
#include <optional>

namespace frame_editor {

using namespace window_parts;

// Carries out the menu commands on the selected hotspot. A resize spans several mouse events:
// StartAreaResize stores the hotspot's number and old look, eventFilter then passes moves to
// ResizeArea and a press to ResizeAreaClick, which keeps or restores the size and ends the mode.
// Duplicating, removing and restacking change the document and then call ReloadCurrentFrame, so
// the surface follows the document. Hiding touches only the controls on the surface. Following a
// link hands FollowHotspotLink a set of callbacks for the windows it has to work with.
void frmMain::StartAreaResize()
{
    const int n = SelectedAreaIndex;
    // Hotspot numbers start at 1, and a slot can be null, for example after a drawing was aborted.
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    // From here on eventFilter sends the mouse events of the surface and its controls to the
    // resize. The number is held apart from SelectedAreaIndex, so a later selection cannot switch
    // the resize to another hotspot.
    ResizingAreaIndex = n;
    OldAreaHeight = area->height();
    OldAreaWidth = area->width();
    OldAreaStretch = area->hasScaledContents();
    // The picture follows the size while the corner moves.
    area->setScaledContents(true);
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Instance().ResizeBig(true);
    // The readout gives the point 2 pixels inside the control's corner, as AreaPress does: a
    // control at x = 98 is shown as 100 pixels, in twips.
    frmCoordinates::Instance().DisplayAreaPosition((area->x() + 2) * p, (area->y() + 2) * p);
}

void frmMain::ResizeArea(QPoint point)
{
    const int n = ResizingAreaIndex;
    if (n <= 0 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    // The top left corner stays fixed and the size is the distance to the pointer. With the corner
    // at x = 100, a pointer at 160 gives a width of 60, while one at 100 or further left gives 5,
    // so the size never reaches zero.
    const int width = point.x() - area->x() > 0 ? point.x() - area->x() : 5;
    const int height = point.y() - area->y() > 0 ? point.y() - area->y() : 5;
    area->resize(width, height);
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Instance().DisplayAreaSize(width * p, height * p);
}

void frmMain::ResizeAreaClick(Qt::MouseButton button, QPoint point)
{
    const int n = ResizingAreaIndex;
    if (n < 1)
        return;
    if (size_t(n) >= Area.size() || !Area[size_t(n)]) {
        // The control went away with its frame: nothing is left to resize.
        ResizingAreaIndex = 0;
        return;
    }
    HotspotControl* area = Area[size_t(n)];
    // The press sets the final size itself, so the check below sees the clicked point even if no
    // move came before it.
    ResizeArea(point);
    const double p = storage::TwipsPerPixel;
    constexpr double SmallestSide = 45; // twips
    // Both sides must reach the minimum, and the right button cancels whatever the size. At 15
    // twips per pixel, for instance, 3 pixels would just pass and 2 would not.
    if (area->height() * p >= SmallestSide && area->width() * p >= SmallestSide && button != Qt::RightButton) {
        SaveAreaPositionAndStretch(n);
    } else {
        area->resize(OldAreaWidth, OldAreaHeight);
        area->setScaledContents(OldAreaStretch);
    }
    // Cleared whether the size was kept or restored; otherwise eventFilter would go on swallowing
    // clicks.
    ResizingAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
    picBack->update();
}

void frmMain::DuplicateArea()
{
    const int s = SelectedAreaIndex;
    if (s < 1 || size_t(s) >= Area.size() || !Area[size_t(s)])
        return;
    platform::MessageRequests problems;
    try {
        // The control's present geometry is passed along with the number. Messages collected in
        // problems are shown on success and on failure alike.
        Document().DuplicateHotspot(s, Area[size_t(s)]->geometry(), problems);
    } catch (const std::exception& error) {
        platform::ShowMessages(problems);
        platform::ShowMessage(QStringLiteral("Unable to duplicate the selected hotspot.\n\n") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return;
    }
    platform::ShowMessages(problems);
    ReloadCurrentFrame();
}

void frmMain::HideAreaTemporarily()
{
    const int n = SelectedAreaIndex;
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)])
        return;
    HotspotControl* area = Area[size_t(n)];
    // MediaLink tells what plays over the hotspot: a positive value is a slot in AniGifBox, -1 is
    // a looping video stored under the hotspot's own number, and 0 is set on a newly drawn
    // hotspot. With a GIF only its box is hidden.
    if (area->MediaLink > 0) {
        if (size_t(area->MediaLink) < AniGifBox.size() && AniGifBox[size_t(area->MediaLink)])
            AniGifBox[size_t(area->MediaLink)]->hide();
        return;
    }
    area->hide();
    if (area->MediaLink == -1 && size_t(n) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(n)])
        LoopingVideoContainer[size_t(n)]->hide();
}

void frmMain::ListFrameItemEvents()
{
    if (InstalledMenu().ListFrameItemEvents)
        InstalledMenu().ListFrameItemEvents();
}

void frmMain::RemoveSelectedArea()
{
    ShowFilesProblem(Document().RemoveHotspot(SelectedAreaIndex));
    ListFrameItemEvents();
    ReloadCurrentFrame();
}

void frmMain::RestackSelectedArea(Restack command)
{
    const HotspotFilesChange change = Document().RestackHotspot(command, SelectedAreaIndex);
    ShowFilesProblem(change);
    // The event list is refreshed only if the order really changed, but the frame is reloaded in
    // either case.
    if (change.changed)
        ListFrameItemEvents();
    ReloadCurrentFrame();
}

void frmMain::FollowSelectedLink()
{
    FollowLinkSteps steps;
    // Called with false to lock the windows and with true to release them, so the flag for the
    // main menu is the inverse of the argument.
    steps.enableMenuAndFramesWindow = [](bool enabled) {
        // While the link is followed, the main menu passes its Project Menu without the Frames window.
        shell::MainMenu().FollowingHotspotLink = !enabled;
        if (QWidget* menu = kit::MainMenuWindow())
            menu->setEnabled(enabled);
        if (frmFrames* frames = FramesWindowIfLoaded())
            frames->setEnabled(enabled);
    };
    steps.goBackToMenuScreen = [this] { GoBackToMenuScreen(0); };
    steps.openFrameInEditor = [](const QString& frame) { OpenFrameInEditor(frame); };
    steps.bringEditorToFront = [this] {
        if (isVisible())
            kit::BringFormToFront(this);
    };
    steps.pause = [](double seconds) { storage::PauseSeconds(seconds); };
    // A notice comes back only when there is something to tell the user; it is shown after the
    // link has been dealt with.
    if (const std::optional<LinkNotice> notice = FollowHotspotLink(Document(), SelectedAreaIndex, steps))
        ShowLinkNotice(*notice);
    storage::PauseSeconds(0.1, true);
    platform::LetEventsRun();
}

} // namespace frame_editor
