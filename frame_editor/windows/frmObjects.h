#pragma once
// The items window: the project's inventory items beside the main menu while its "Manage Items"
// panel is open. An item is dragged from the list onto a hotspot of the open frame; the buttons
// create an item and remove the selected one. A close request from the system, and Backspace,
// return the main menu to its "Frame Editor" panel instead of closing the window.
//
// CreateNewItem, the creation of an item that the hotspot dialog and the item-on-item editor
// share, is here too.
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QDrag;
class QListWidget;
class QMimeData;
class QPushButton;
class QSizeGrip;

namespace frame_editor {

// Leads the author through the creation of an item: its name (asked again, prefilled with the
// name typed last, while it is refused or an existing item is not to be replaced), the notice
// about the icon, then the Open dialog for an ".ico" or ".cur" picture, which is placed in the
// Areas folder (PlaceItemPicture) before the item file is written. Answers the name as typed, or
// an empty text when the author cancelled or the item file could not be written.
QString CreateNewItem();

class frmObjects : public QWidget {
    Q_OBJECT
public:
    explicit frmObjects(QWidget* parent = nullptr);

    // The format of an item drag: the item's name in UTF-8. The drag's source is ObjectsList,
    // whose object name in lower case is "objectslist".
    static QString ItemMimeType();
    // The item name an item drag carries; empty for any other drag.
    static QString DraggedItemName(const QMimeData* data);

    // Refills the list with the Areas folder's items.
    void ListInventoryItems();
    // Lays the window out: the list under the top strip, the two buttons below it, and the window
    // fitted to the list's whole lines so that the buttons end flush with the bottom.
    void ResizeWindow();

    // cmdRemoveSelected: asks before the selected item's file goes; its picture stays.
    void RemoveSelectedItem();
    // cmdCreateNewItem: CreateNewItem, then the list again.
    void CreateItem();
    // The drag of the selected item as a left press on the list starts it; none for another
    // button or without a selection. Its picture is the item's icon or cursor, or none (the
    // system's default drag pointer) when the item file or the picture is missing or unreadable.
    std::unique_ptr<QDrag> ItemDrag(Qt::MouseButton button);

    // Runs a started drag; QDrag::exec unless replaced (tests record the drag instead).
    static void SetDragRunner(std::function<void(QDrag&)> runner);

    QListWidget* ObjectsList = nullptr;
    QPushButton* cmdCreateNewItem = nullptr; // "Create New Item..."
    QPushButton* cmdRemoveSelected = nullptr; // "Remove Selected"

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Backspace and the system's close: back to the "Frame Editor" panel, the main menu focused.
    void GoBackToFrameEditorPanel();
    QSizeGrip* grip_ = nullptr;
    bool laying_ = false;
};

// The items window, made on first use.
frmObjects& ItemsWindow();
// The items window when it exists, else nullptr.
frmObjects* ItemsWindowIfLoaded();
void UnloadItemsWindow();

} // namespace frame_editor
