#pragma once
// The icon editor's window, a view of an IconDocument: the list of the file's images, the zoomed
// pixel grid, the image at its actual size, the tools, the standard colours and the colour
// chooser, and the menus (File, Edit, Image). Files are chosen through the common dialogs
// (storage/windows/OpenFileDialog.h) and problems shown through the message-box layer.
#include "icon_editor/IconDocument.h"

#include <QMainWindow>

class QAction;
class QButtonGroup;
class QLabel;
class QListWidget;
class QToolButton;

namespace icon_editor {

class PixelGrid;

class IconEditorWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit IconEditorWindow(QWidget* parent = nullptr);

    // Opens the file; a file that cannot be read is reported and the window keeps what it had.
    bool openFile(const QString& path);
    // Saves to the path; a failure is reported and the old file stays. True when saved.
    bool saveFile(const QString& path);
    // Starts a new icon of one image.
    void newIcon(int side, int bitsPerPixel);

    const IconDocument& document() const { return document_; }
    Tool tool() const { return tool_; }
    void setTool(Tool tool);
    QRgb colour() const { return colour_; }
    void setColour(QRgb colour);

    PixelGrid* grid() const { return grid_; }

    // The menu commands.
    void fileNew();
    void fileOpen();
    bool fileSave();
    bool fileSaveAs();
    void importPicture();
    void editCopy();
    void editPaste();
    void addImageSize();
    void removeImage();
    void chooseColour();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    QWidget* buildSidePanel();
    QWidget* buildImagesPanel();
    // Asks to save unsaved changes; false when the user cancels.
    bool keepOrSaveChanges();
    void refresh();
    void refreshImageList();
    void showHovered(QPoint pixel);

    IconDocument document_;
    Tool tool_ = Tool::Pencil;
    QRgb colour_ = qRgb(0, 0, 0);

    PixelGrid* grid_ = nullptr;
    QLabel* preview_ = nullptr;
    QListWidget* imageList_ = nullptr;
    QButtonGroup* tools_ = nullptr;
    QToolButton* colourSwatch_ = nullptr;
    QLabel* position_ = nullptr;
    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QAction* removeImage_ = nullptr;
};

// The words of the tools' buttons, "Filled Rectangle".
QString ToolName(Tool tool);

} // namespace icon_editor
