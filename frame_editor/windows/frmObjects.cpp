/*
 * Lists the project's inventory items in one borderless tool window and starts drags from it. A
 * press on the list goes from ItemsList to ItemDrag, which packs the entry's name and picture, and
 * then to the replaceable drag runner or QDrag::exec. Creating and removing work on the files of
 * the Areas folder, and the list is refilled from there afterwards. The constructor leaves the
 * list empty, so ListInventoryItems has to be called once the window is made. A static slot owns
 * the window: ItemsWindow fills it and UnloadItemsWindow empties it.
 */
#include "frame_editor/windows/frmObjects.h"

#include "frame_editor/InventoryItems.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "kit/DialogParts.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "shell/windows/MainMenuCommands.h"
#include "storage/InventoryFiles.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"
#include "storage/Validation.h"
#include "storage/windows/GameCursor.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ValidationBoxes.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDrag>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QListWidget>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QSizeGrip>
#include <QStyledItemDelegate>
#include <algorithm>

namespace frame_editor {

namespace {

constexpr int TopStrip = 21;     // pixels: the strip the window is dragged by
constexpr int DesignWidth = 169; // pixels (2532 twips)

// The runner is shared by the whole program and starts out empty. An empty runner makes the list
// run its drags with QDrag::exec.
std::function<void(QDrag&)>& DragRunner()
{
    static std::function<void(QDrag&)> runner;
    return runner;
}

// Sole owner of the window made by ItemsWindow. An empty slot means that no window is loaded.
std::unique_ptr<frmObjects>& ItemsWindowSlot()
{
    static std::unique_ptr<frmObjects> window;
    return window;
}

// Every row one height, so the list's whole lines are known before it holds any.
class RowDelegate : public QStyledItemDelegate {
public:
    RowDelegate(int height, QObject* parent) : QStyledItemDelegate(parent), height_(height) {}
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), height_};
    }

private:
    int height_;
};

// The list reports a press after it has selected the entry under the pointer.
class ItemsList : public QListWidget {
public:
    explicit ItemsList(QWidget* parent) : QListWidget(parent) {}
    std::function<void(Qt::MouseButton)> pressed;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        // The base call has to come first: it moves the selection to the entry under the pointer,
        // and the handler's ItemDrag reads that selection.
        QListWidget::mousePressEvent(event);
        if (pressed)
            pressed(event->button());
    }
};

// The delegate and ResizeWindow both take the row height from here. If they differed, the window
// would no longer end on a whole line. A font 15 pixels high gives rows of 19.
int RowHeight(const QWidget* list)
{
    return list->fontMetrics().height() + 4;
}

QString SelectedEntry(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

// The item's icon or cursor as a drag picture, with the point the pointer holds; none when the
// item file or the picture is missing or unreadable.
std::optional<std::pair<QPixmap, QPoint>> DragPicture(const QString& item)
{
    const QString areas = storage::ProjectPaths().AreasPath;
    try {
        // An unreadable item file may throw here; the catch below turns that into "no picture", so
        // the drag still starts.
        const QString path = storage::PathOfPlainName(areas, storage::ReadItemIconName(areas, item));
        if (path.isEmpty() || !QFileInfo(path).isFile())
            return std::nullopt;
        // A cursor file goes through CursorFromBytes because its hot spot is needed as well as its
        // image. The suffix is compared without regard to case, so ".CUR" counts too.
        if (QFileInfo(path).suffix().compare(QStringLiteral("cur"), Qt::CaseInsensitive) == 0) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return std::nullopt;
            const std::optional<QCursor> cursor = storage::CursorFromBytes(file.readAll());
            if (!cursor || cursor->pixmap().isNull())
                return std::nullopt;
            return std::pair{cursor->pixmap(), cursor->hotSpot()};
        }
        const QPixmap pixmap(path);
        if (pixmap.isNull())
            return std::nullopt;
        // Other pictures bring no hot spot, so the pointer holds the middle: (16, 16) for a
        // picture of 32 by 32.
        return std::pair{pixmap, QPoint(pixmap.width() / 2, pixmap.height() / 2)};
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

QString CreateNewItem()
{
    const QString areas = storage::ProjectPaths().AreasPath;
    QString name;
    for (;;) {
        const std::optional<QString> answer =
            storage::InputBox(QStringLiteral("Give a name to the new item:"), QStringLiteral("New item"), name);
        // Cancel and an empty name both end the creation before anything is written.
        if (!answer || answer->isEmpty())
            return {};
        name = *answer;
        if (storage::HasInvalidFileNameChars(name)) {
            storage::ShowInvalidFileNameChars();
            continue;
        }
        // The question is asked just when the file exists. Any answer but OK goes back to the name
        // box, which still holds this name.
        if (ItemFileExists(areas, name)
            && platform::ShowMessage(QStringLiteral("An item with the name you specified already exists. Do you want to replace it?"),
                                     platform::MessageIcon::Warning, QStringLiteral("Caution!"),
                                     platform::MessageButtons::OkCancel)
                   != platform::AnswerOk)
            continue;
        break;
    }

    if (platform::ShowMessage(QStringLiteral("You must now select the icon that will appear in the user's inventory.\n\n"
                                             "Click 'OK' to continue..."),
                              platform::MessageIcon::Information, QStringLiteral("Icon for the new item"),
                              platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return {};

    storage::CommonDialog dialog;
    dialog.CancelError = false;
    // The name is emptied first, so that one still empty after ShowOpen means no file was chosen.
    dialog.FileName.clear();
    dialog.Flags = storage::FileMustExist;
    dialog.Filter = QStringLiteral("Icons (*.ico;*.cur)|*.ico;*.cur");
    QWidget* menu = kit::MainMenuWindow();
    if (menu)
        menu->setEnabled(false);
    dialog.ShowOpen();
    storage::OpenFileDialogInitialFolder().clear();
    // Waiting events are let run while the main menu is still disabled; with the order swapped
    // they would reach an enabled menu.
    platform::LetEventsRun();
    if (menu)
        menu->setEnabled(true);
    if (dialog.FileName.isEmpty())
        return {};

    try {
        // The picture is placed first because the item file records the name this call answers. A
        // FileError from writing the item file gets its own message with the reason; other
        // failures fall to the outer catch.
        const QString picture = PlaceItemPicture(dialog.FileName, areas);
        try {
            storage::SaveItemInformation(areas, name, picture);
        } catch (const platform::FileError& error) {
            platform::ShowMessage(QStringLiteral("Unable to save item information.\n\n") + error.message(),
                                  platform::MessageIcon::Critical, QStringLiteral("Error"));
            return {};
        }
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("Unable to create new item."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return {};
    }
    return name;
}

frmObjects::frmObjects(QWidget* parent) : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("frmObjects"));
    setWindowTitle(QStringLiteral("Items"));
    kit::PaintWindowWhite(this);

    auto* list = new ItemsList(this);
    list->setObjectName(QStringLiteral("ObjectsList"));
    list->setItemDelegate(new RowDelegate(RowHeight(list), list));
    list->setUniformItemSizes(true);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list->pressed = [this](Qt::MouseButton button) {
        // ItemDrag answers null for a press that starts no drag. A replaced runner borrows the
        // drag, which is destroyed at the end of this block. For exec the pointer is released,
        // because Qt deletes a QDrag itself once it has run.
        if (std::unique_ptr<QDrag> drag = ItemDrag(button)) {
            if (DragRunner())
                DragRunner()(*drag);
            else
                drag.release()->exec(Qt::CopyAction);
        }
    };
    ObjectsList = list;

    cmdCreateNewItem = new QPushButton(QStringLiteral("Create New Item..."), this);
    cmdCreateNewItem->setObjectName(QStringLiteral("Command2"));
    cmdRemoveSelected = new QPushButton(QStringLiteral("Remove Selected"), this);
    cmdRemoveSelected->setObjectName(QStringLiteral("Command1"));
    connect(cmdCreateNewItem, &QPushButton::clicked, this, &frmObjects::CreateItem);
    connect(cmdRemoveSelected, &QPushButton::clicked, this, &frmObjects::RemoveSelectedItem);

    // The window has no border: the grip in the strip's right end resizes it.
    grip_ = new QSizeGrip(this);
    grip_->resize(TopStrip - 5, TopStrip - 5);

    // Key preview: the window sees Backspace before its controls.
    for (QWidget* control : {static_cast<QWidget*>(ObjectsList), static_cast<QWidget*>(cmdRemoveSelected),
                             static_cast<QWidget*>(cmdCreateNewItem)})
        control->installEventFilter(this);

    // Form Load: as high as the main menu, as wide as its design or its buttons need.
    const int width = std::max({DesignWidth, cmdRemoveSelected->sizeHint().width(), cmdCreateNewItem->sizeHint().width()});
    const QWidget* menu = kit::MainMenuWindow();
    // Without a main menu to match, the height falls back to 349 pixels.
    resize(width, menu ? menu->height() : 349);
    // Qt holds back the resize event of a window that isn't shown yet, so the first layout is
    // asked for directly.
    ResizeWindow();
}

QString frmObjects::ItemMimeType()
{
    return QStringLiteral("application/x-varnholt-inventory-item");
}

QString frmObjects::DraggedItemName(const QMimeData* data)
{
    if (!data || !data->hasFormat(ItemMimeType()))
        return {};
    return QString::fromUtf8(data->data(ItemMimeType()));
}

// Applies to the drags of any items window, present or later. An empty function brings QDrag::exec
// back.
void frmObjects::SetDragRunner(std::function<void(QDrag&)> runner)
{
    DragRunner() = std::move(runner);
}

void frmObjects::ListInventoryItems()
{
    shell::ListInventoryItems(ObjectsList);
}

void frmObjects::ResizeWindow()
{
    // The resize further down can send a resize event, whose handler calls this method again. The
    // flag makes that inner call return at once.
    if (laying_)
        return;
    laying_ = true;
    const int inner = height();
    const int buttons = cmdRemoveSelected->sizeHint().height() + cmdCreateNewItem->sizeHint().height();
    // The list shows whole lines only: as many as the asked height holds, at least one.
    const int frame = 2 * ObjectsList->frameWidth();
    const int row = RowHeight(ObjectsList);
    // The division drops the part of a line that doesn't fit. With a height of 349, buttons of 24
    // each, a frame of 2 and rows of 19, (349 - 48 - 21 - 2) / 19 gives 14 lines; the list becomes
    // 268 high and the window shrinks to 337.
    const int lines = std::max(1, (inner - buttons - TopStrip - frame) / row);
    const int listHeight = lines * row + frame;
    ObjectsList->setGeometry(0, TopStrip, width(), listHeight);
    cmdCreateNewItem->setGeometry(0, TopStrip + listHeight, width(), cmdCreateNewItem->sizeHint().height());
    // QRect::bottom() is the last row inside the rectangle, so the next button starts one pixel
    // further down.
    cmdRemoveSelected->setGeometry(0, cmdCreateNewItem->geometry().bottom() + 1, width(), cmdRemoveSelected->sizeHint().height());
    resize(width(), TopStrip + listHeight + buttons);
    grip_->move(width() - grip_->width(), 0);
    update();
    laying_ = false;
}

void frmObjects::RemoveSelectedItem()
{
    const QString entry = SelectedEntry(ObjectsList);
    if (entry.isEmpty()) {
        platform::ShowMessage(QStringLiteral("Please select the item you want to remove."),
                              platform::MessageIcon::Information);
        return;
    }
    // The entry is appended directly, so AreasPath has to end with a separator.
    const QString path = storage::ProjectPaths().AreasPath + entry + QStringLiteral(".obj");
    if (platform::ShowMessage(QStringLiteral("Do you really want to remove the item '") + path + QStringLiteral("'?"),
                              platform::MessageIcon::Warning, QString(), platform::MessageButtons::OkCancel)
        != platform::AnswerOk)
        return;
    if (!QFile::remove(path)) {
        platform::ShowMessage(QStringLiteral("Unable to remove selected item."), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
        return;
    }
    ListInventoryItems();
}

void frmObjects::CreateItem()
{
    // The answer isn't needed: after a cancelled creation the refill simply lists the folder
    // again.
    CreateNewItem();
    ListInventoryItems();
}

std::unique_ptr<QDrag> frmObjects::ItemDrag(Qt::MouseButton button)
{
    const QString item = SelectedEntry(ObjectsList);
    if (button != Qt::LeftButton || item.isEmpty())
        return nullptr;
    // The drag is prepared here but not run; the caller owns it until then. ObjectsList is its
    // source, which lets a drop target tell where it came from.
    auto drag = std::make_unique<QDrag>(ObjectsList);
    auto* data = new QMimeData;
    data->setData(ItemMimeType(), item.toUtf8());
    // The drag takes ownership of the data, so it must not be deleted here.
    drag->setMimeData(data);
    if (const auto picture = DragPicture(item)) {
        drag->setPixmap(picture->first);
        drag->setHotSpot(picture->second);
    }
    return drag;
}

void frmObjects::GoBackToFrameEditorPanel()
{
    // The callback may be unset and the main menu may not exist; each half works without the
    // other.
    if (frmMain::Menu().GoBackToMenuScreen)
        frmMain::Menu().GoBackToMenuScreen(3);
    if (QWidget* menu = kit::MainMenuWindow()) {
        menu->activateWindow();
        menu->setFocus();
    }
}

bool frmObjects::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Backspace) {
        GoBackToFrameEditorPanel();
        // Answering true keeps the key from the list or button that has the focus. keyPressEvent
        // covers the case where the window itself has it.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmObjects::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Backspace) {
        GoBackToFrameEditorPanel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void frmObjects::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    if (event->button() == Qt::LeftButton)
        kit::DragForm(this, event->globalPosition().toPoint());
    QWidget::mousePressEvent(event);
}

void frmObjects::changeEvent(QEvent* event)
{
    // ActivationChange comes when the window loses activation as well; the second test keeps just
    // the gain.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        kit::BringFormToFront(this);
    QWidget::changeEvent(event);
}

void frmObjects::closeEvent(QCloseEvent* event)
{
    // Every close request is the author's (Alt+F4, the window system's close): the window stays,
    // the main menu goes back to its "Frame Editor" panel. UnloadItemsWindow destroys it without one.
    event->ignore();
    GoBackToFrameEditorPanel();
}

void frmObjects::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    // Painted after the white ground, which would otherwise cover the strip.
    painter.fillRect(QRect(0, 0, width(), TopStrip), QColor(236, 236, 236));
    kit::DrawToolbar(painter, objectName(), width());
}

void frmObjects::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // A size dragged with the grip is snapped to whole list lines here.
    ResizeWindow();
}

frmObjects& ItemsWindow()
{
    std::unique_ptr<frmObjects>& window = ItemsWindowSlot();
    if (!window)
        window = std::make_unique<frmObjects>();
    return *window;
}

frmObjects* ItemsWindowIfLoaded()
{
    return ItemsWindowSlot().get();
}

void UnloadItemsWindow()
{
    // Pointers and references to the window end here. A second call does nothing, and the next
    // ItemsWindow makes a new window with an empty list.
    std::unique_ptr<frmObjects>& window = ItemsWindowSlot();
    if (!window)
        return;
    kit::HideForm(window.get());
    window.reset();
}

} // namespace frame_editor
