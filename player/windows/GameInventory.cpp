/*
 * Runs the inventory of the game window: it adds, removes, drags and combines items and slides the
 * drop-down bar in and out. An event filter on the application turns pointer events on items, bar
 * and scene into presses, drags and drops, or into show and hide requests. Those requests are
 * noted in slide_, and Inventory_Move carries them out step by step. The items are the window's
 * PickedObject labels from index 1 on, with their names in the Tag property, so index 0 stands for
 * "no item"; ObjectsCount has to stay in step with that vector.
 */
#include "player/windows/GameInventory.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/Pointer.h"
#include "player/HotspotActionRecord.h"
#include "player/InventoryTabPicture.h"
#include "player/windows/Game.h"
#include "player/windows/GameTimer.h"
#include "player/windows/HotspotActions.h"
#include "player/windows/SavedGameLinks.h"
#include "storage/EngineStatus.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/windows/GameErrorBoxes.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/MediaFileWarning.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <algorithm>
#include <cmath>

namespace player {

namespace {

// A progressive slide moves a step, then lets the window paint for this long.
constexpr qint64 SlideStepMilliseconds = 10;
// The time a slide takes to cross the bar's height.
constexpr double SlideMilliseconds = 300.0;

// An empty name and "default" in any letter case both mean that the project has no picture of its
// own, so callers keep or hide what they have instead of loading a file.
bool IsDefaultPicture(const QString& name)
{
    return name.isEmpty() || name.compare(QStringLiteral("default"), Qt::CaseInsensitive) == 0;
}

// Through the game's one picture reader: by content (a distributed game hides the type in the
// name), WMF and EMF drawn.
QPixmap LoadPicture(const QString& path)
{
    // The error text is dropped; callers test the returned pixmap with isNull() and choose their
    // own fallback.
    QString error;
    return QPixmap::fromImage(storage::LoadPictureByContent(path, error));
}

} // namespace

GameInventory::GameInventory(Game& game) : game_(game)
{
    // The bar, the items and the scene's controls (rebuilt for every frame) are watched from the
    // application, which sees their events before they do.
    qApp->installEventFilter(this);
    // Qt drops both connections when either end is destroyed, so the destructor has to undo just
    // the event filter and the pointer.
    connect(game_.TimerInventory, &GameTimer::Timer, this, &GameInventory::TimerInventory_Timer);
    connect(&game_, &Game::resetting, this, &GameInventory::ResetInventoryState);
}

GameInventory::~GameInventory()
{
    // The filter goes first, so no event can start another drag; EndDrag then takes back an item
    // icon that is still on the pointer.
    qApp->removeEventFilter(this);
    EndDrag();
}

// The layout model and Load_InventoryBackground both ask here, so the room planned for the button
// and its visibility follow the same rule.
bool GameInventory::ShouldTheMenuButtonInTheInventoryBeVisible() const
{
    const auto& settings = storage::ProjectSettings();
    return !settings.NeverDisplayMenus && settings.RightClickOpensInventory;
}

// Built from the current settings at every call and not kept, so a changed width or spacing counts
// from the next layout.
InventoryModel GameInventory::layoutModel() const
{
    const auto& settings = storage::ProjectSettings();
    return InventoryModel({settings.ProjectWidth, settings.InventorySpacingH, settings.InventorySpacingV,
                           ShouldTheMenuButtonInTheInventoryBeVisible()});
}

// Skips the template, so the list is shifted by one against the labels: result[0] is the item at
// index 1. DropItemOnItem subtracts 1 for this reason.
QStringList GameInventory::names() const
{
    QStringList result;
    for (size_t i = 1; i < game_.PickedObject.size(); ++i)
        result << game_.PickedObject[i]->property("Tag").toString();
    return result;
}

// Compares addresses without using the object, so any watched object can be passed in. The 0
// returned for everything else is the template's index and means "not an item".
int GameInventory::itemIndexOf(const QObject* object) const
{
    for (size_t i = 1; i < game_.PickedObject.size(); ++i)
        if (game_.PickedObject[i] == object)
            return static_cast<int>(i);
    return 0;
}

// Must run after ObjectsCount has changed, because the height is worked out from it. With no items
// left the bar keeps its last height.
void GameInventory::fitBarHeight()
{
    const auto& settings = storage::ProjectSettings();
    if (!settings.UseDropDownInventory || game_.ObjectsCount < 1)
        return;
    const int height = layoutModel().barHeight(game_.ObjectsCount);
    // Taken before the resize: a hidden bar has to move up by what it gained. If it grows from 40
    // to 80 pixels while at -40, its lower half would show, so it goes to -80. A running slide is
    // left alone, as it reads the height again at each step.
    const bool hidden = game_.Inventory1->y() < 0;
    game_.Inventory1->resize(game_.Inventory1->width(), height);
    if (hidden && !slide_.moving)
        game_.Inventory1->move(0, -height);
    // Keeps the picture's lower edge on the bar's lower edge: a picture 100 high in a bar of 80
    // sits at -20 and loses its top 20 pixels.
    if (game_.Inventory_Background->isVisible())
        game_.Inventory_Background->move(0, height - game_.Inventory_Background->height());
}

void GameInventory::AddPickedObject(const QString& objectName, bool bDoNotPopup)
{
    const auto& settings = storage::ProjectSettings();
    // Stops the countdown of an earlier pop-up, so that it cannot run out while this item is being
    // added.
    game_.TimerInventory->setEnabled(false);
    // Declared outside the try block because the error message names it; it is still empty there
    // when reading the icon's name was what failed.
    QString icon;
    try {
        icon = storage::ReadItemIconName(storage::ProjectPaths().AreasPath, objectName);
        // An item in the bar is the bar's child and travels with it; without a drop-down bar it
        // lies directly in the scene.
        QWidget* parent = settings.UseDropDownInventory ? game_.Inventory1 : game_.PictureBox;
        auto* item = new QLabel(parent);
        item->setObjectName(QStringLiteral("PickedObject"));
        game_.PickedObject.push_back(item);
        // Counted before it is placed, since itemPosition takes the new item's own number: the
        // first item is number 1 and sits at vector index 1.
        ++game_.ObjectsCount;
        const InventoryModel model = layoutModel();
        // With no columns there is no position to ask for, so this joins the other failures in the
        // catch block below.
        if (model.columns() == 0)
            throw platform::FileError(objectName, QStringLiteral("Placing"), QStringLiteral("no icon fits a row"));
        item->setGeometry(QRect(model.itemPosition(game_.ObjectsCount), QSize(32, 32)));
        item->setProperty("Tag", objectName);
        item->setToolTip(objectName);
        const QPixmap picture = LoadPicture(storage::ResolveMediaFileAndWarn(
            storage::PathOfPlainName(storage::ProjectPaths().AreasPath, icon)));
        if (picture.isNull())
            throw platform::FileError(icon, QStringLiteral("Loading"), QStringLiteral("the icon cannot be read"));
        // The proportions are kept, so a 64 x 32 icon becomes 32 x 16 inside the 32 x 32 label.
        item->setPixmap(picture.scaled(32, 32, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        item->show();
        item->raise();
    } catch (const platform::FileError&) {
        QString text = QStringLiteral(" Unable to pick up the item named '") + objectName
            + QStringLiteral("'. The item may be unavailable, or the icon '") + icon;
        text += storage::IsRunningFromEditor()
            ? QStringLiteral("' associated to the item may be corrupt. Make sure that the icon was created with a true "
                             "icon editor. The icons created by renaming a file from 'BMP' to 'ICO' are not supported.")
            : QStringLiteral("' associated to the item may be corrupt.");
        storage::ShowGameErrorBox(text);
        return;
    }
    if (settings.UseDropDownInventory) {
        fitBarHeight();
        game_.Inventory2->show();
    }
    if (settings.InventoryAutoPopUp && !bDoNotPopup) {
        // Set before the slide starts, because Inventory_Move reads it to bring a popped-up bar
        // down all the way.
        slide_.poppedUp = true;
        ShowInventory();
        // ShowInventory may return only after the whole slide. Switching the timer off and on
        // again here starts its interval from this point, not from some earlier start.
        game_.TimerInventory->setEnabled(false);
        game_.TimerInventory->setEnabled(true);
    }
}

// The labels keep their places and the contents move down by one. Removing item 2 of 4 copies 3
// into 2 and 4 into 3, then deletes the fourth label. Indexes above the removed one are therefore
// out of date for the caller afterwards.
void GameInventory::RemovePickedObject(int objectIndex)
{
    if (objectIndex < 1 || objectIndex > game_.ObjectsCount
        || objectIndex >= static_cast<int>(game_.PickedObject.size())) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to remove the item from the inventory."));
        return;
    }
    auto& items = game_.PickedObject;
    for (int i = objectIndex; i < game_.ObjectsCount; ++i) {
        items[i]->setPixmap(items[i + 1]->pixmap());
        items[i]->setProperty("Tag", items[i + 1]->property("Tag"));
        items[i]->setToolTip(items[i + 1]->toolTip());
        // isVisibleTo(parent) gives the label's own shown state; isVisible() would be false for
        // each item while the bar itself is hidden.
        items[i]->setVisible(items[i + 1]->isVisibleTo(items[i + 1]->parentWidget()));
    }
    // Deleted at once, not later, so this must not run while that label is still handling an
    // event; DropItem queues its work for this reason.
    delete items.back();
    items.pop_back();
    --game_.ObjectsCount;
    if (storage::ProjectSettings().UseDropDownInventory) {
        if (game_.ObjectsCount > 0)
            fitBarHeight();
        else if (storage::ProjectSettings().InventoryInvisibleWhenEmpty)
            game_.Inventory2->hide();
    }
}

// Both numbers are checked again here because the call arrives through the event queue, and the
// inventory may have changed since the button was released.
void GameInventory::DropItemOnItem(int dragged, int target)
{
    if (dragged == target || dragged < 1 || target < 1 || dragged > game_.ObjectsCount || target > game_.ObjectsCount)
        return;
    // The names are copied by index while both items are still in place; list positions are one
    // lower than item numbers.
    const QStringList items = names();
    try {
        const auto combination =
            storage::ReadItemOnItem(storage::ProjectPaths().AreasPath, items[dragged - 1], items[target - 1]);
        if (!combination)
            return;
        // The order of these indexes matters, as every removal moves the later items down: once
        // item 2 is gone, the former item 5 is item 4.
        for (int k : InventoryModel::RemovalsForDrop(dragged, target, combination->removeFirst, combination->removeSecond))
            RemovePickedObject(k);
        // Added after the removals, so the new item takes the first free place behind the
        // remaining ones.
        if (combination->addItem)
            AddPickedObject(combination->itemToAdd, false);
        // Adding can pop the bar up and wait for its slide, and the game may have begun to stop
        // meanwhile; the combination's script must not start then.
        if (storage::EngineStatus().GameStopping)
            return;
        if (combination->runScript && !combination->script.isEmpty())
            GameServices().scriptHost->ExecuteVBScriptAndConsequences(combination->script, true);
    } catch (const platform::FileError&) {
        storage::ShowGameErrorBox(QStringLiteral(" Unable to combine items."));
    }
}

// The request is noted even when no slide may start. A running slide reads slide_ at its next step
// and can turn round, and a held one is carried out by ReleaseSlides, so two move loops never nest
// from here.
void GameInventory::ShowInventory()
{
    slide_.requestShow();
    if (!slide_.moving && slideHolds_ == 0 && storage::ProjectSettings().UseDropDownInventory)
        Inventory_Move();
}

void GameInventory::HideInventory()
{
    slide_.requestHide();
    if (!slide_.moving && slideHolds_ == 0 && storage::ProjectSettings().UseDropDownInventory)
        Inventory_Move();
}

// Holds are counted: with two of them the first release just lowers the count to 1, and the second
// carries out the request noted last. A release without a hold does nothing.
void GameInventory::ReleaseSlides()
{
    if (slideHolds_ == 0 || --slideHolds_ > 0)
        return;
    if (slide_.moving || game_.isUnloaded() || !storage::ProjectSettings().UseDropDownInventory)
        return;
    // A pop-up asked for during the hold lasts its two seconds from the end of its slide, as when
    // its slide runs at once: its timer waits for the slide.
    const bool popUpPending = slide_.poppedUp && game_.TimerInventory->Enabled();
    if (popUpPending)
        game_.TimerInventory->setEnabled(false);
    Inventory_Move();
    // Tested again because the slide waits between steps, and the pop-up may have been ended
    // during that time.
    if (popUpPending && slide_.poppedUp)
        game_.TimerInventory->setEnabled(true);
}

// The hide used for pointer moves and for the end of a pop-up. Where a right click opens the
// inventory it does nothing, so the bar does not leave just because the pointer does;
// HideInventory itself ignores that setting.
void GameInventory::RequestHideInventory()
{
    if (!storage::ProjectSettings().RightClickOpensInventory)
        HideInventory();
}

// Does not return until the bar has arrived or the window has unloaded. Callers must check
// slide_.moving and the holds first; InventoryMoving tells the rest of the engine the same.
void GameInventory::Inventory_Move()
{
    const auto& settings = storage::ProjectSettings();
    slide_.moving = true;
    game_.InventoryMoving = true;
    platform::Clock& clock = platform::CurrentClock();
    qint64 stepStart = clock.milliseconds();
    while (true) {
        // Read again at each step, since an item added or removed during the wait can change the
        // bar's height.
        const int height = game_.Inventory1->height();
        const int top = game_.Inventory1->y();
        // A popped-up bar keeps the loop going until its top reaches 0, even when wantsToMove sees
        // nothing to do.
        if (!slide_.wantsToMove(top, height) && !(slide_.poppedUp && top < 0))
            break;
        // The bar crosses its own height in about 0.3 seconds whatever the machine's speed; at
        // least one pixel a step, so the first step moves one pixel and a slide never stalls.
        const qint64 now = clock.milliseconds();
        // For a bar of 90 pixels and 20 ms since the last step this gives 90 * 20 / 300 = 6
        // pixels.
        const double step = std::max(1.0, height * double(now - stepStart) / SlideMilliseconds);
        stepStart = now;
        const int next = slide_.nextTop(top, height, step, settings.InventoryAppearProgressively,
                                        settings.InventoryDisappearProgressively);
        game_.Inventory1->move(0, next);
        // Chosen after the move and by the current direction, as showing and hiding have separate
        // settings and a request may have turned the slide round. Without the setting there is no
        // pause between steps.
        const bool progressive = slide_.motion == InventorySlide::Show ? settings.InventoryAppearProgressively
                                                                        : settings.InventoryDisappearProgressively;
        if (progressive)
            platform::Wait(SlideStepMilliseconds, [this] { return game_.isUnloaded(); });
        // The window can unload during the wait; the loop then stops instead of moving the bar
        // further, and both flags are still cleared.
        if (game_.isUnloaded())
            break;
    }
    slide_.moving = false;
    game_.InventoryMoving = false;
}

// Puts the bar just above the top edge without a slide. The moving flag keeps a show or hide
// request that arrives during the move from starting a slide of its own.
void GameInventory::Inventory_Hide()
{
    slide_.moving = true;
    game_.Inventory1->move(0, -game_.Inventory1->height());
    slide_.moving = false;
}

void GameInventory::TimerInventory_Timer()
{
    // A pop-up does not end while the slides are held: its bar has not come down yet, and the
    // release starts its time again from the slide.
    if (slideHolds_ > 0)
        return;
    // Makes the timer fire once per pop-up. The return above leaves it enabled on purpose:
    // ReleaseSlides takes an enabled timer as the sign of a pop-up still to come.
    game_.TimerInventory->setEnabled(false);
    slide_.poppedUp = false;
    // Without the progressive setting the bar stays down here, until a later hide request such as
    // the pointer entering the scene.
    if (storage::ProjectSettings().InventoryDisappearProgressively)
        RequestHideInventory();
}

// Needs the final size of the bar, because the menu button and the background are placed from its
// width and height.
void GameInventory::Load_InventoryBackground()
{
    const auto& settings = storage::ProjectSettings();
    const auto& paths = storage::ProjectPaths();
    const bool menuVisible = ShouldTheMenuButtonInTheInventoryBeVisible();
    // The built-in tab, until the project's own picture replaces it below.
    const QPixmap builtInTab = QPixmap::fromImage(BuiltInInventoryTabPicture());
    game_.Inventory2->setPixmap(builtInTab);
    game_.Inventory2->resize(builtInTab.size());
    game_.imgShowMenus->setVisible(menuVisible);
    const int barWidth = game_.Inventory1->width();
    // Placed from the right edge: in a bar 640 wide, a button of 32 with a spacing of 8 starts at
    // 600.
    game_.imgShowMenus->move(barWidth - game_.imgShowMenus->width() - settings.InventorySpacingH,
                             settings.InventorySpacingV);
    if (settings.UseDropDownInventory && settings.InventoryCustomGraphics) {
        const QString background = IsDefaultPicture(settings.InventoryBackgroundPicture)
            ? QString() : storage::PathOfPlainName(storage::ApplicationPaths().InventoryGraphicsPath, settings.InventoryBackgroundPicture);
        // A background that is missing or cannot be read gives a null pixmap and just hides the
        // label; no message is shown here.
        const QPixmap picture = background.isEmpty() || !QFileInfo(background).isFile() ? QPixmap() : LoadPicture(background);
        if (picture.isNull()) {
            game_.Inventory_Background->hide();
            game_.Inventory_Background->clear();
        } else {
            game_.Inventory_Background->setPixmap(picture);
            game_.Inventory_Background->resize(picture.size());
            game_.Inventory_Background->move(0, game_.Inventory1->height() - picture.height());
            game_.Inventory_Background->show();
            // Puts the picture behind its sibling widgets, so it does not cover the items.
            game_.Inventory_Background->lower();
        }
        if (!IsDefaultPicture(settings.InventoryButtonPicture)) {
            const QString tab = storage::PathOfPlainName(storage::ApplicationPaths().InventoryGraphicsPath, settings.InventoryButtonPicture);
            const QPixmap tabPicture = LoadPicture(tab);
            // The label is resized with its picture; if the project's tab cannot be read, the
            // built-in one set above stays with its own size.
            if (!tabPicture.isNull()) {
                game_.Inventory2->setPixmap(tabPicture);
                game_.Inventory2->resize(tabPicture.size());
            }
        }
        if (!IsDefaultPicture(settings.MenuIconPicture)) {
            const QPixmap icon = LoadPicture(storage::ResolveMediaFileAndWarn(
                storage::PathOfPlainName(paths.IconsPath, settings.MenuIconPicture)));
            if (!icon.isNull())
                game_.imgShowMenus->setPixmap(icon);
        }
    } else {
        game_.Inventory_Background->hide();
        game_.Inventory_Background->clear();
    }
}

// The items are not included; callers find them with itemIndexOf or by asking whether the bar is
// an ancestor.
bool GameInventory::isBarPart(const QObject* object) const
{
    return object == game_.Inventory1 || object == game_.Inventory2 || object == game_.Inventory_Background;
}

bool GameInventory::isScenePart(const QObject* object) const
{
    // The cast below is valid for widgets alone, and the application filter passes in objects of
    // other kinds too.
    if (!object || !object->isWidgetType())
        return false;
    const auto* widget = static_cast<const QWidget*>(object);
    if (widget == game_.BackImage || widget == game_.FrameMessageBox || widget == game_.LabelMessageBox)
        return true;
    // PictureBox is not its own ancestor, so it does not count as a scene part itself. The names
    // are compared only for widgets inside it, which shuts out equally named ones elsewhere.
    if (!game_.PictureBox->isAncestorOf(widget))
        return false;
    const QString name = widget->objectName();
    return name == QLatin1String("Area") || name == QLatin1String("AniGif") || name == QLatin1String("AniGifBox")
        || name == QLatin1String("Text");
}

// While a button is held, Qt keeps sending the mouse events to the pressed item, so the widget
// under the pointer has to be looked up by position. The result is null where no child lies there.
QWidget* GameInventory::sceneWidgetAt(const QPoint& globalPosition) const
{
    return game_.PictureBox->childAt(game_.PictureBox->mapFromGlobal(globalPosition));
}

void GameInventory::HideInventoryIfItem(const QObject* control)
{
    if (control && control->objectName().toLower() == QLatin1String("pickedobject"))
        RequestHideInventory();
}

// A press with any button first asks a running video and a transition to end. Then the menus get
// their turn, and just a left press goes on to start a drag.
void GameInventory::PressItem(int index, Qt::MouseButton button)
{
    if (!storage::ProjectSettings().DontSkipVideosOnClick)
        game_.StopMovie = true;
    GameModule().SkipTransition = true;
    if (GameServices().media->IsOneTimeVideoPlaying())
        return;
    // The menu code takes 1 for left and 2 for right; every other button is passed as 4.
    const int number = button == Qt::LeftButton ? 1 : button == Qt::RightButton ? 2 : 4;
    game_.HandleShowHideMenus(number);
    if (button != Qt::LeftButton || index > game_.ObjectsCount)
        return;
    // The item's icon follows the pointer while it is dragged.
    EndDrag();
    draggedItemIndex_ = index;
    const QPixmap icon = game_.PickedObject[size_t(index)]->pixmap();
    // An item without a picture is dragged under the normal pointer. The flag records that a
    // pointer was pushed, so EndDrag pops exactly what was pushed.
    if (!icon.isNull()) {
        platform::PushPointer(QCursor(icon));
        dragIconShown_ = true;
    }
}

// Over the bar or anything in it the bar is called down, so the item can be dropped on another
// one; over the scene it is asked to go, which uncovers the hotspots.
void GameInventory::DragItemOver(const QPoint& globalPosition)
{
    QWidget* target = sceneWidgetAt(globalPosition);
    if (!target)
        return;
    if (isBarPart(target) || game_.Inventory1->isAncestorOf(target))
        ShowInventory();
    else if (isScenePart(target) && size_t(draggedItemIndex_) < game_.PickedObject.size())
        HideInventoryIfItem(game_.PickedObject[size_t(draggedItemIndex_)]);
}

// Can be called at any time and more than once: the pointer is popped only if the drag had pushed
// one.
void GameInventory::EndDrag()
{
    draggedItemIndex_ = 0;
    if (dragIconShown_) {
        platform::PopPointer();
        dragIconShown_ = false;
    }
}

void GameInventory::DropItem(const QPoint& globalPosition)
{
    // Copied first, because EndDrag sets the index back to 0.
    const int dragged = draggedItemIndex_;
    EndDrag();
    QWidget* target = sceneWidgetAt(globalPosition);
    const int item = itemIndexOf(target);
    // An item under the pointer wins over a hotspot. If neither is there, the drop just ends the
    // drag and the item stays in the inventory.
    const int hotspot = item == 0 && hotspotActions_ ? hotspotActions_->HotspotOfControl(target) : 0;
    if (item == 0 && hotspot == 0)
        return;
    // Worked out now and passed along, since the pointer may have moved on by the time the queued
    // call runs.
    const QPoint scenePosition = game_.PictureBox->mapFromGlobal(globalPosition);
    // The drop runs once the release has been delivered: it may remove the item that was pressed.
    QMetaObject::invokeMethod(
        this,
        [this, dragged, item, hotspot, scenePosition] {
            // The queued call belongs to this object, so Qt discards it if the inventory is
            // destroyed first.
            if (item > 0)
                DropItemOnItem(dragged, item);
            else if (hotspotActions_)
                hotspotActions_->DropItemOnHotspot(hotspot, dragged, scenePosition);
        },
        Qt::QueuedConnection);
}

bool GameInventory::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    // The application filter sees the events of all objects, so the types of no interest leave
    // before any lookup.
    if (type != QEvent::Enter && type != QEvent::MouseMove && type != QEvent::MouseButtonPress
        && type != QEvent::MouseButtonDblClick && type != QEvent::MouseButtonRelease)
        return QObject::eventFilter(watched, event);
    if (game_.isUnloaded())
        return QObject::eventFilter(watched, event);
    const int index = itemIndexOf(watched);
    if (index == 0 && !isBarPart(watched)) {
        // The pointer over the scene asks the bar to go; while an item is dragged its own moves
        // decide (below).
        if (type == QEvent::Enter && draggedItemIndex_ == 0 && isScenePart(watched))
            RequestHideInventory();
        return QObject::eventFilter(watched, event);
    }
    // An Enter event is not a QMouseEvent, so there is no mouse data for it; the Enter case below
    // must not touch this pointer.
    const auto* mouse = type == QEvent::Enter ? nullptr : static_cast<QMouseEvent*>(event);
    // The bar, its tab and its background picture answer the pointer's moves and drags only: a
    // press on them is theirs and does not reach the scene, which would send the bar up again.
    if (index == 0 && (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick))
        return true;
    switch (type) {
    case QEvent::Enter:
        if (draggedItemIndex_ == 0)
            ShowInventory();
        return false;
    case QEvent::MouseMove:
        // The held button is checked too, so a drag whose release was not seen does not keep
        // steering the bar.
        if (draggedItemIndex_ > 0 && (mouse->buttons() & Qt::LeftButton))
            DragItemOver(mouse->globalPosition().toPoint());
        else
            ShowInventory();
        return false;
    case QEvent::MouseButtonPress:
        PressItem(index, mouse->button());
        return true;
    case QEvent::MouseButtonDblClick:
        // The second press of a double click starts no drag.
        return true;
    case QEvent::MouseButtonRelease:
        if (draggedItemIndex_ == 0 || mouse->button() != Qt::LeftButton)
            return QObject::eventFilter(watched, event);
        DropItem(mouse->globalPosition().toPoint());
        return true;
    default:
        return QObject::eventFilter(watched, event);
    }
}

QString GameInventory::PickedObjectName(int objectIndex) const
{
    // Both limits have to hold, the count and the vector's real size; any other index gives an
    // empty name.
    if (objectIndex < 1 || objectIndex > game_.ObjectsCount || size_t(objectIndex) >= game_.PickedObject.size())
        return QString();
    return game_.PickedObject[size_t(objectIndex)]->property("Tag").toString();
}

void GameInventory::PickOrNotPickObject(int AreaIndex)
{
    QString item;
    bool pick = false;
    try {
        VisitNumberedRecord(storage::CurrentFrame().CurrentFrameName, storage::LegacyItemPack, AreaIndex,
                            [&](platform::SequentialReader& reader) {
                                // The name follows the flag in the record and is read only when
                                // the flag is 1. The item is added after the visit, so no slide
                                // runs while the record is being read.
                                if (reader.readInteger() == 1) {
                                    pick = true;
                                    item = reader.readString();
                                }
                            });
    } catch (const platform::FileError& error) {
        if (!storage::EngineStatus().GameStopping)
            storage::ShowGameErrorBox(QStringLiteral(" Error in the \"PickOrNotPickObject\" procedure.\r\n\r\n")
                                      + platform::ErrorText(error));
        return;
    }
    if (pick)
        AddPickedObject(item, false);
}

bool GameInventory::RemoveItem(const QString& objectName)
{
    // Searches from the newest item back, so of two items with the same name the one picked up
    // last goes, and just that one.
    for (int k = game_.ObjectsCount; k >= 1; --k) {
        if (PickedObjectName(k).compare(objectName, Qt::CaseInsensitive) == 0) {
            RemovePickedObject(k);
            return true;
        }
    }
    return false;
}

void GameInventory::RemoveAllItems()
{
    while (game_.ObjectsCount > 0) {
        // Removing item 1 moves the others down, so index 1 stays valid until the inventory is
        // empty. The count is compared because a refused removal would otherwise repeat forever.
        const int before = game_.ObjectsCount;
        RemovePickedObject(1);
        if (game_.ObjectsCount == before)
            break; // the removal failed and said so
    }
}

// Runs when the window signals a reset. slideHolds_ is not cleared, so a hold taken before the
// reset still needs its own release, and the items are not removed here.
void GameInventory::ResetInventoryState()
{
    EndDrag();
    game_.TimerInventory->setEnabled(false);
    slide_ = InventorySlide();
    game_.InventoryMoving = false;
}

GameInventoryInstall::~GameInventoryInstall()
{
    // The earlier service returns only if this one is still in place; one installed later is left
    // alone.
    if (GameServices().inventory == inventory.get())
        GameServices().inventory = previous;
    // Both functions hold a plain pointer to the inventory, which is destroyed right after this
    // body, so they have to go first.
    SavedGamePlayerLinks().inventoryNames = nullptr;
    SavedGamePlayerLinks().addPickedObject = nullptr;
}

// The caller must keep the returned object for as long as the inventory is needed; letting it go
// uninstalls it.
std::unique_ptr<GameInventoryInstall> InstallGameInventory(Game& game)
{
    auto install = std::make_unique<GameInventoryInstall>();
    install->inventory = std::make_unique<GameInventory>(game);
    install->previous = GameServices().inventory;
    GameServices().inventory = install->inventory.get();
    // Stays valid when the result is moved to the caller, because the inventory lives on the heap
    // and only its owner moves.
    GameInventory* inventory = install->inventory.get();
    SavedGamePlayerLinks().inventoryNames = [inventory] { return inventory->names(); };
    // Passes false for bDoNotPopup, so items added through this link can pop the bar up just as
    // picked-up ones do.
    SavedGamePlayerLinks().addPickedObject = [inventory](const QString& item) { inventory->AddPickedObject(item, false); };
    return install;
}

} // namespace player
