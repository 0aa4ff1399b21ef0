// The frame editor window's mouse on the surface: drawing hotspots, dragging controls and the
// menus of hotspots and texts.
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmMainParts.h"

#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmObjects.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectSettings.h"
#include "storage/ScreenUnits.h"

#include <QCursor>
#include <QMenu>
#include <QMouseEvent>

namespace frame_editor {

using namespace window_parts;

// ---- the mouse on the surface ------------------------------------------------------------------

frmMain::Hit frmMain::HitOf(QObject* object) const
{
    // The surface is recognised by identity and has number 0. The controls on it carry their kind
    // and number as dynamic properties, so one event filter can serve them all.
    if (object == picBack)
        return {Kind::Surface, 0};
    const QVariant kind = object->property("EditorKind");
    // An object without the property yields a default Hit, which the callers test for as
    // Kind::None.
    if (!kind.isValid())
        return {};
    return {Kind(kind.toInt()), object->property("Index").toInt()};
}

frmMain::Hit frmMain::TargetAt(QPoint point) const
{
    if (!picBack->rect().contains(point))
        return {};
    QWidget* child = picBack->childAt(point);
    // The innermost child may be a part without a kind of its own, so the search climbs through
    // its parents until one is known. If none is found before the surface, the surface itself is
    // the target.
    while (child && child != picBack) {
        const Hit hit = HitOf(child);
        if (hit.kind != Kind::None && child->isVisible())
            return hit;
        child = child->parentWidget();
    }
    return {Kind::Surface, 0};
}

bool frmMain::Drawing() const
{
    // The number of the hotspot being drawn doubles as the flag; 0 can stand for none because
    // hotspot numbers start at 1.
    return drawingHotspot_ != 0;
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // Item drops are handled for the surface alone; what ItemDragEvent declines goes to the
    // default handling.
    if (watched == picBack && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop))
        return ItemDragEvent(event) || QWidget::eventFilter(watched, event);
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease
        && type != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    auto* mouse = static_cast<QMouseEvent*>(event);
    auto* widget = qobject_cast<QWidget*>(watched);
    if (watched == lblCoordinates) {
        // The coordinates label serves as a handle for moving the window. Returning false lets the
        // label receive the event as well.
        if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton)
            kit::DragForm(this, mouse->globalPosition().toPoint());
        return false;
    }
    const Hit hit = HitOf(watched);
    if (!widget || hit.kind == Kind::None)
        return QWidget::eventFilter(watched, event);
    // Mouse positions arrive relative to the widget under the pointer, while the handlers below
    // expect surface pixels. A click at (5, 5) in a label at (40, 30) becomes (45, 35).
    const QPoint point = widget == picBack ? mouse->position().toPoint()
                                           : widget->mapTo(picBack, mouse->position().toPoint());
    try {
        // A running resize comes before everything else, so no press can select, drag or draw
        // until it has ended. Releases are swallowed as well.
        if (ResizingAreaIndex > 0) {
            // While a hotspot is resized, moves anywhere on the surface resize it and a press
            // only ends the resize.
            if (type == QEvent::MouseMove) {
                const double p = storage::TwipsPerPixel;
                frmCoordinates::Display(point.x() * p, point.y() * p);
                ResizeArea(point);
            } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
                ResizeAreaClick(mouse->button(), point);
            }
            return true;
        }
        if (type == QEvent::MouseMove) {
            SurfaceMove(point, mouse->buttons());
            return true;
        }
        if (type == QEvent::MouseButtonRelease) {
            // The kind of the widget does not matter here: a release ends whatever drawing or drag
            // is in progress, wherever the pointer is.
            SurfaceRelease(point);
            return true;
        }
        if (type == QEvent::MouseButtonDblClick) {
            if (hit.kind == Kind::Area || hit.kind == Kind::AniGifBox || hit.kind == Kind::AniGif) {
                // A GIF's number is used as the number of its hotspot, here as in GifBoxPress, so
                // the two must agree.
                SelectedAreaIndex = hit.index;
                ChangeAreaProperties();
            } else if (hit.kind == Kind::Text) {
                SelectedTextIndex = hit.index;
                ChangeText(0);
            }
            return true;
        }
        // Only a press gets this far, since the other event types have returned above.
        kit::BringFormToFront(this);
        switch (hit.kind) {
        case Kind::Surface:
            SurfacePress(mouse->button(), point);
            break;
        case Kind::Area:
            AreaPress(hit.index, mouse->button(), point);
            break;
        case Kind::Text:
            TextPress(hit.index, mouse->button(), point);
            break;
        case Kind::AniGifBox:
        case Kind::AniGif:
            GifBoxPress(hit.index, mouse->button(), point);
            break;
        case Kind::None:
            break;
        }
    } catch (const std::exception& error) {
        // Qt does not support exceptions leaving an event handler, so each one ends here as a
        // message and the event counts as handled.
        platform::ShowMessage(QStringLiteral("Error in Area_MouseDown. Click \"Refresh Frame\" to reload the frame.\n\n")
                                  + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
    }
    return true;
}

void frmMain::SurfacePress(Qt::MouseButton button, QPoint point)
{
    // During a drawing the right button means cancel; otherwise it adds a text, as below. This
    // check must come before the next one, which ignores presses during a drawing.
    if (Drawing() && button == Qt::RightButton) {
        AbortDrawing();
        return;
    }
    if (Drawing() || dragKind_ != Kind::None)
        return;
    if (button == Qt::LeftButton) {
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaPosition(point.x() * p, point.y() * p);
        frmCoordinates::Instance().ResizeBig(true);
        // A new hotspot takes the number after the count: the numbers up to the count belong to
        // hotspots with files, loaded or not.
        const int n = Document().HotspotCount() + 1;
        // From now on Drawing() is true and SurfaceMove shapes this hotspot. With 3 hotspots in
        // the document the new one is number 4, and Area needs 5 slots.
        drawingHotspot_ = n;
        if (Area.size() <= size_t(n))
            Area.resize(size_t(n) + 1, nullptr);
        // A control left under this number would otherwise be lost without being deleted; deleting
        // null does nothing.
        delete Area[size_t(n)];
        auto* area = new HotspotControl(picBack);
        Area[size_t(n)] = area;
        Watch(area, Kind::Area, n);
        DrawStart = point;
        // The control starts as 2 by 2 pixels ending at the pressed point. If the pointer never
        // moves it keeps that size, and FinishDrawing discards it as too small.
        area->setGeometry(point.x() - 2, point.y() - 2, 2, 2);
        area->MediaLink = 0;
        area->show();
        area->raise();
    } else if (button == Qt::RightButton) {
        CreateText(point);
    }
}

void frmMain::SurfaceMove(QPoint point, Qt::MouseButtons)
{
    const double p = storage::TwipsPerPixel;
    frmCoordinates::Display(point.x() * p, point.y() * p);
    if (Drawing()) {
        const int n = drawingHotspot_;
        if (n > 0 && size_t(n) < Area.size() && Area[size_t(n)]) {
            // Works out one direction, so that a hotspot can be drawn towards any side of the
            // start. With the start at 100, a pointer at 130 gives edge 100 and extent 30, one at
            // 80 gives edge 80 and extent 20, and one at 100 gives extent 2 instead of 0.
            const auto axis = [](int pointer, int start, int& edge, int& extent) {
                if (pointer == start) {
                    edge = start;
                    extent = 2;
                } else if (pointer > start) {
                    edge = start;
                    extent = pointer - start;
                } else {
                    edge = pointer;
                    extent = start - pointer;
                }
            };
            int left = 0, width = 0, top = 0, height = 0;
            axis(point.x(), DrawStart.x(), left, width);
            axis(point.y(), DrawStart.y(), top, height);
            Area[size_t(n)]->setGeometry(left, top, width, height);
            frmCoordinates::Instance().DisplayAreaSize(width * p, height * p);
        }
        return;
    }
    if (dragKind_ != Kind::None) {
        // DragOffset is the grasped point within the control, so the outline does not jump to the
        // pointer. Grasped 10 pixels from its left edge, with the pointer at x = 100, its corner
        // is at 90.
        const QPoint corner = point - DragOffset;
        dragOutline_->move(corner);
        dragOutline_->raise();
        dragOutline_->show();
        // Hotspots and GIF boxes are reported 2 pixels inside their corner, texts at the corner
        // itself, matching what the press displayed.
        const QPoint shown = dragKind_ == Kind::Text ? corner : corner + QPoint(2, 2);
        frmCoordinates::Instance().DisplayAreaPosition(shown.x() * p, shown.y() * p);
    }
}

void frmMain::SurfaceRelease(QPoint point)
{
    // A drawing and a drag exclude each other, because the press handlers refuse to start one
    // while the other runs.
    if (Drawing()) {
        FinishDrawing();
        return;
    }
    if (dragKind_ != Kind::None)
        Drop(point);
}

void frmMain::AbortDrawing()
{
    frmCoordinates::Instance().ResizeSmall();
    const int n = drawingHotspot_;
    // The slot is set to null rather than removed, so the other numbers are unaffected.
    if (n > 0 && size_t(n) < Area.size() && Area[size_t(n)]) {
        delete Area[size_t(n)];
        Area[size_t(n)] = nullptr;
    }
    drawingHotspot_ = 0;
}

void frmMain::FinishDrawing()
{
    const int n = drawingHotspot_;
    frmCoordinates::Instance().ResizeSmall();
    if (n < 1 || size_t(n) >= Area.size() || !Area[size_t(n)]) {
        drawingHotspot_ = 0;
        return;
    }
    HotspotControl* area = Area[size_t(n)];
    // A drawing of 4 pixels or less in either direction is treated as a stray click: 50 by 4 is
    // dropped, while 5 by 5 opens the dialog.
    if (area->width() <= 4 || area->height() <= 4) {
        AbortDrawing();
        return;
    }
    // The dialog's OK adds the hotspot to the document, its files and count together; the surface
    // keeps the drawn hotspot only when the document holds it.
    const bool added = RunAreaDialog(this, Document(), n, HotspotDialogMode::Hotspot, QString(), false)
                       && Document().HotspotCount() >= n;
    if (added) {
        UpdateAreaToolTip(n);
    } else {
        delete Area[size_t(n)];
        Area[size_t(n)] = nullptr;
    }
    // Cleared only after the dialog has closed, so AreaPress, GifBoxPress and TextPress refuse
    // presses until the outcome is settled.
    drawingHotspot_ = 0;
}

void frmMain::ShowHotspotMenu(int index, bool resize, bool duplicate, QPoint global)
{
    // The menu commands read SelectedAreaIndex, so it is set before the menu can appear. The
    // signal goes out before the popup, which returns without waiting for a choice.
    SelectedAreaIndex = index;
    mnuAreaResize->setEnabled(resize);
    mnuAreaDuplicate->setEnabled(duplicate);
    emit hotspotMenuRequested(index);
    mnuAreaModify->popup(global);
}

void frmMain::AreaPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= Area.size() || !Area[size_t(index)])
        return;
    HotspotControl* area = Area[size_t(index)];
    if (button == Qt::LeftButton) {
        // The video container is a separate widget on the surface, so it has to be hidden along
        // with its hotspot while only the outline moves.
        if (area->MediaLink == -1 && size_t(index) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(index)])
            LoopingVideoContainer[size_t(index)]->hide();
        StartDrag(area, Kind::Area, index, point - area->pos());
        area->hide();
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize(area->width() * p, area->height() * p);
        frmCoordinates::Instance().DisplayAreaPosition((area->x() + 2) * p, (area->y() + 2) * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        const bool picture = !area->pixmap().isNull();
        // Resizing is refused only if the target is portable and the hotspot has a picture; either
        // condition alone leaves it enabled. The point is turned back into the control's own
        // coordinates before being mapped to the screen.
        ShowHotspotMenu(index, !(storage::IsPortableTarget() && picture), true, area->mapToGlobal(point - area->pos()));
    }
}

void frmMain::GifBoxPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= AniGifBox.size() || !AniGifBox[size_t(index)])
        return;
    QWidget* box = AniGifBox[size_t(index)];
    if (button == Qt::LeftButton) {
        StartDrag(box, Kind::AniGifBox, index, point - box->pos());
        box->hide();
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize(box->width() * p, box->height() * p);
        frmCoordinates::Instance().DisplayAreaPosition((box->x() + 2) * p, (box->y() + 2) * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        // Neither resizing nor duplicating is offered when the menu is opened on a GIF.
        ShowHotspotMenu(index, false, false, box->mapToGlobal(point - box->pos()));
    }
}

void frmMain::TextPress(int index, Qt::MouseButton button, QPoint point)
{
    if (Drawing() || dragKind_ != Kind::None || size_t(index) >= Text.size() || !Text[size_t(index)])
        return;
    QLabel* label = Text[size_t(index)];
    // Selected for either button: the menu commands need it, and so does Drop, which moves a text
    // through ChangeText and passes no number.
    SelectedTextIndex = index;
    if (button == Qt::LeftButton) {
        StartDrag(label, Kind::Text, index, point - label->pos());
        const double p = storage::TwipsPerPixel;
        frmCoordinates::Instance().DisplayAreaSize((label->width() + 4) * p, (label->height() + 4) * p);
        frmCoordinates::Instance().DisplayAreaPosition(label->x() * p, label->y() * p);
        frmCoordinates::Instance().ResizeBig(false);
    } else if (button == Qt::RightButton) {
        mnuTextModify->popup(label->mapToGlobal(point - label->pos()));
    }
}

void frmMain::StartDrag(QWidget* control, Kind kind, int index, QPoint grasp)
{
    DragOffset = grasp;
    dragKind_ = kind;
    dragHome_ = control->pos();
    // Texts are not hotspots, and their drag finds its target through SelectedTextIndex instead.
    if (kind != Kind::Text)
        DraggedAreaIndex = index;
    dragOutline_->setGeometry(QRect(control->pos(), control->size()));
    dragOutline_->raise();
    dragOutline_->show();
    // The outline follows the pointer until the button is released, wherever that is.
    picBack->grabMouse();
}

void frmMain::Drop(QPoint point)
{
    // The grab ends first, since the steps below may open a message box that needs the mouse.
    picBack->releaseMouse();
    dragOutline_->hide();
    // The kind is kept in a local and the drag is declared over before any handler runs, so the
    // handlers no longer see a drag in progress.
    const Kind kind = dragKind_;
    dragKind_ = Kind::None;
    // Inside the surface TargetAt returns at least Kind::Surface, so None means the pointer was
    // outside its rectangle.
    if (TargetAt(point).kind == Kind::None) {
        // Released outside every drop target: the control goes back where it was.
        PutDraggedBack();
        return;
    }
    switch (kind) {
    case Kind::Area:
        DragDropAreaOnArea(point);
        break;
    case Kind::AniGifBox:
        DragDropAniGifBoxOnArea(point);
        break;
    case Kind::Text:
        // A text is told its new corner, while the two handlers above receive the pointer's
        // position.
        ChangeText(3, point - DragOffset);
        break;
    default:
        break;
    }
}

void frmMain::PutDraggedBack()
{
    const int d = DraggedAreaIndex;
    // Cleared before anything is shown, since the drag is over whichever branch follows.
    DraggedAreaIndex = 0;
    frmCoordinates::Instance().ResizeSmall();
    if (d > 0 && size_t(d) < Area.size() && Area[size_t(d)]) {
        HotspotControl* area = Area[size_t(d)];
        // For a GIF only the box comes back; the hotspot's own control is not shown. A video
        // hotspot needs both its control and its container, because AreaPress hid both.
        if (area->MediaLink > 0 && size_t(area->MediaLink) < AniGifBox.size() && AniGifBox[size_t(area->MediaLink)]) {
            AniGifBox[size_t(area->MediaLink)]->show();
            return;
        }
        area->show();
        if (area->MediaLink == -1 && size_t(d) < LoopingVideoContainer.size() && LoopingVideoContainer[size_t(d)])
            LoopingVideoContainer[size_t(d)]->show();
    }
}

} // namespace frame_editor
