/*
 * Ties the editor's widgets to one IconDocument. Mouse signals from the grid become press, drag
 * and release calls on the document, and refresh() then shows the result. The widgets hold only a
 * picture of the document's state, so commands that change it end in refresh(), which renews a
 * single row of the image list; where the set of images may have changed, refreshImageList() has
 * to run before it. The New, Open and close paths ask keepOrSaveChanges() first, while newIcon()
 * and openFile() replace the document without asking. Failures to open, save or import end in a
 * message box.
 */
#include "icon_editor/windows/IconEditorWindow.h"

#include "icon_editor/windows/PixelGrid.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "storage/windows/OpenFileDialog.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace icon_editor {
namespace {

const QString Title = QStringLiteral("Icon Editor");
const QString IconFilter = QStringLiteral("Icons and cursors (*.ico *.cur);;Icons (*.ico);;Cursors (*.cur);;All files (*)");
const QString PictureFilter = QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif);;All files (*)");

// The largest image side the preview shows at its actual size.
constexpr int PreviewSide = 64;

// The order here is the order of the buttons, which are laid out two to a row: Pencil and Line
// come first, Picker and HotSpot share the fifth row.
const Tool Tools[] = {Tool::Pencil,    Tool::Line, Tool::Rectangle, Tool::FilledRectangle, Tool::Ellipse,
                      Tool::FilledEllipse, Tool::Fill, Tool::Eraser, Tool::Picker,          Tool::HotSpot};

// Any depth other than 8 and 4 is named as true colour, so a further palette depth would need a
// case of its own.
QString DepthName(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 8:
        return QStringLiteral("256 colours");
    case 4:
        return QStringLiteral("16 colours");
    default:
        return QStringLiteral("True colour with transparency");
    }
}

// The size and depth of a new image; nothing when cancelled.
std::optional<std::pair<int, int>> AskImageKind(QWidget* owner, const QString& title)
{
    // The dialog lives on the stack and owns its controls as their parent, so both ways out of the
    // function free them.
    QDialog dialog(owner);
    dialog.setObjectName(QStringLiteral("ImageKindDialog"));
    dialog.setWindowTitle(title);
    auto* form = new QFormLayout(&dialog);
    auto* size = new QComboBox(&dialog);
    size->setObjectName(QStringLiteral("ImageSize"));
    // Each entry carries its side as item data, so the answer is read back as a number and not
    // parsed from the text.
    for (int side : NewIconSides)
        size->addItem(QStringLiteral("%1 x %1 pixels").arg(side), side);
    // Preselects the second size, so NewIconSides must hold at least two.
    size->setCurrentIndex(1);
    auto* depth = new QComboBox(&dialog);
    depth->setObjectName(QStringLiteral("ImageDepth"));
    for (int bits : NewImageDepths)
        depth->addItem(DepthName(bits), bits);
    form->addRow(QStringLiteral("Size:"), size);
    form->addRow(QStringLiteral("Colours:"), depth);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return std::pair{size->currentData().toInt(), depth->currentData().toInt()};
}

// QColor::fromRgb ignores the alpha, so a swatch is opaque whatever colour it is given.
QIcon Swatch(QRgb colour)
{
    QPixmap picture(18, 18);
    picture.fill(QColor::fromRgb(colour));
    QPainter painter(&picture);
    painter.setPen(QColor(64, 64, 64));
    // A one-pixel outline reaches one pixel past the given width and height, so 17 puts the right
    // and bottom edges on the last pixels of the 18 by 18 picture.
    painter.drawRect(0, 0, 17, 17);
    return QIcon(picture);
}

} // namespace

// The words serve as the button's text and, without their spaces, as part of its object name:
// "Filled Rectangle" gives "toolFilledRectangle". Changing a word here renames that object too.
QString ToolName(Tool tool)
{
    switch (tool) {
    case Tool::Pencil:
        return QStringLiteral("Pencil");
    case Tool::Line:
        return QStringLiteral("Line");
    case Tool::Rectangle:
        return QStringLiteral("Rectangle");
    case Tool::FilledRectangle:
        return QStringLiteral("Filled Rectangle");
    case Tool::Ellipse:
        return QStringLiteral("Ellipse");
    case Tool::FilledEllipse:
        return QStringLiteral("Filled Ellipse");
    case Tool::Fill:
        return QStringLiteral("Fill");
    case Tool::Eraser:
        return QStringLiteral("Eraser");
    case Tool::Picker:
        return QStringLiteral("Colour Picker");
    case Tool::HotSpot:
        return QStringLiteral("Hot Spot");
    }
    // Reached only by a value that matches none of the cases; its name is empty.
    return {};
}

IconEditorWindow::IconEditorWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("frmIconEditor"));
    buildMenus();
    auto* centre = new QWidget(this);
    auto* layout = new QHBoxLayout(centre);
    layout->addWidget(buildImagesPanel());
    grid_ = new PixelGrid(centre);
    grid_->setObjectName(QStringLiteral("PixelGrid"));
    layout->addWidget(grid_, 1);
    layout->addWidget(buildSidePanel());
    setCentralWidget(centre);
    position_ = new QLabel(this);
    position_->setObjectName(QStringLiteral("lblPosition"));
    statusBar()->addWidget(position_, 1);

    // The tool and the colour reach the document only with the press; drag() is given just the
    // pixel. When press() hands back a colour, it becomes the drawing colour. The mouse button is
    // not looked at, so each button draws alike.
    connect(grid_, &PixelGrid::pressed, this, [this](QPoint pixel, Qt::MouseButton) {
        const std::optional<QRgb> taken = document_.press(tool_, pixel, colour_);
        if (taken)
            setColour(*taken);
        refresh();
    });
    // The grid sends no hovered signal while a drag is on, so the position text has to be updated
    // here.
    connect(grid_, &PixelGrid::dragged, this, [this](QPoint pixel) {
        document_.drag(pixel);
        showHovered(pixel);
        refresh();
    });
    connect(grid_, &PixelGrid::released, this, [this] {
        document_.release();
        refresh();
    });
    connect(grid_, &PixelGrid::hovered, this, &IconEditorWindow::showHovered);
    resize(900, 600);
    // These two calls come last because refresh() uses the grid, the preview, the list and three
    // menu actions without checking that they exist. The list is filled first so that refresh()
    // finds the current row in it.
    refreshImageList();
    refresh();
}

void IconEditorWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New..."), QKeySequence::New, this, &IconEditorWindow::fileNew);
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, &IconEditorWindow::fileOpen);
    file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, &IconEditorWindow::fileSave);
    file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this, &IconEditorWindow::fileSaveAs);
    file->addSeparator();
    file->addAction(QStringLiteral("&Import Picture..."), this, &IconEditorWindow::importPicture);
    file->addSeparator();
    // Leaving through close() brings closeEvent() into play, and with it the question about
    // unsaved changes.
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    // An undone step may concern more than the row refresh() renews, so the whole list is rebuilt
    // first. Redo does the same.
    undo_ = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this, [this] {
        document_.undo();
        refreshImageList();
        refresh();
    });
    redo_ = edit->addAction(QStringLiteral("&Redo"), QKeySequence::Redo, this, [this] {
        document_.redo();
        refreshImageList();
        refresh();
    });
    edit->addSeparator();
    edit->addAction(QStringLiteral("&Copy"), QKeySequence::Copy, this, &IconEditorWindow::editCopy);
    edit->addAction(QStringLiteral("&Paste"), QKeySequence::Paste, this, &IconEditorWindow::editPaste);

    QMenu* image = menuBar()->addMenu(QStringLiteral("&Image"));
    image->addAction(QStringLiteral("&Add Size..."), this, &IconEditorWindow::addImageSize);
    // Kept in a member, like undo_ and redo_, because refresh() enables or disables it to suit the
    // document.
    removeImage_ = image->addAction(QStringLiteral("&Remove Image"), this, &IconEditorWindow::removeImage);
}

QWidget* IconEditorWindow::buildImagesPanel()
{
    auto* panel = new QGroupBox(QStringLiteral("Images"), this);
    auto* layout = new QVBoxLayout(panel);
    imageList_ = new QListWidget(panel);
    imageList_->setObjectName(QStringLiteral("ImageList"));
    imageList_->setIconSize(QSize(32, 32));
    imageList_->setMinimumWidth(170);
    panel->setMaximumWidth(220);
    layout->addWidget(imageList_, 1);
    auto* add = new QPushButton(QStringLiteral("Add Size..."), panel);
    add->setObjectName(QStringLiteral("cmdAddSize"));
    auto* remove = new QPushButton(QStringLiteral("Remove"), panel);
    remove->setObjectName(QStringLiteral("cmdRemoveImage"));
    layout->addWidget(add);
    layout->addWidget(remove);
    connect(add, &QPushButton::clicked, this, &IconEditorWindow::addImageSize);
    connect(remove, &QPushButton::clicked, this, &IconEditorWindow::removeImage);
    // Row -1 means that no row is current. The second test stops a loop: when refresh() moves the
    // list to the document's current image, the signal arrives here with that same row and must
    // not start another refresh().
    connect(imageList_, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row != document_.current()) {
            document_.select(row);
            refresh();
        }
    });
    return panel;
}

QWidget* IconEditorWindow::buildSidePanel()
{
    auto* panel = new QWidget(this);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);

    auto* previewBox = new QGroupBox(QStringLiteral("Actual size"), panel);
    auto* previewLayout = new QVBoxLayout(previewBox);
    preview_ = new QLabel(previewBox);
    preview_->setObjectName(QStringLiteral("Preview"));
    // The label is 72 by 72 pixels and refresh() gives it a picture of 70 by 70, which leaves 3
    // pixels of ground on each side of an image of the full 64.
    preview_->setFixedSize(PreviewSide + 8, PreviewSide + 8);
    preview_->setAlignment(Qt::AlignCenter);
    previewLayout->addWidget(preview_, 0, Qt::AlignHCenter);
    layout->addWidget(previewBox);

    auto* toolBox = new QGroupBox(QStringLiteral("Tools"), panel);
    auto* toolLayout = new QGridLayout(toolBox);
    tools_ = new QButtonGroup(this);
    tools_->setExclusive(true);
    int n = 0;
    for (Tool tool : Tools) {
        auto* button = new QToolButton(toolBox);
        button->setObjectName(QStringLiteral("tool") + ToolName(tool).remove(u' '));
        button->setText(ToolName(tool));
        button->setCheckable(true);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        button->setChecked(tool == tool_);
        // The button's id is the tool's enum value. The click handler below casts it back, and
        // setTool() finds the button by it.
        tools_->addButton(button, int(tool));
        toolLayout->addWidget(button, n / 2, n % 2);
        ++n;
    }
    // idClicked comes from clicks alone, so setTool() checking a button does not lead back here.
    // The refresh is needed because the Hot Spot tool makes the grid show the mark even for an
    // icon.
    connect(tools_, &QButtonGroup::idClicked, this, [this](int id) {
        tool_ = Tool(id);
        refresh();
    });
    layout->addWidget(toolBox);

    auto* colourBox = new QGroupBox(QStringLiteral("Colours"), panel);
    auto* colourLayout = new QGridLayout(colourBox);
    colourLayout->setSpacing(2);
    const QVector<QRgb> standard = storage::StandardIconPalette(4);
    for (int i = 0; i < standard.size(); ++i) {
        auto* button = new QToolButton(colourBox);
        button->setObjectName(QStringLiteral("Colour%1").arg(i));
        button->setIcon(Swatch(standard[i]));
        button->setToolTip(QColor::fromRgb(standard[i]).name());
        button->setAutoRaise(true);
        // The handler captures the colour by value, since the palette is gone when this method
        // returns.
        const QRgb colour = standard[i];
        connect(button, &QToolButton::clicked, this, [this, colour] { setColour(colour); });
        colourLayout->addWidget(button, i / 8, i % 8);
    }
    auto* currentRow = new QHBoxLayout;
    colourSwatch_ = new QToolButton(colourBox);
    colourSwatch_->setObjectName(QStringLiteral("CurrentColour"));
    colourSwatch_->setIconSize(QSize(18, 18));
    colourSwatch_->setToolTip(QStringLiteral("The colour the tools draw with"));
    auto* more = new QPushButton(QStringLiteral("More Colours..."), colourBox);
    more->setObjectName(QStringLiteral("cmdMoreColours"));
    connect(colourSwatch_, &QToolButton::clicked, this, &IconEditorWindow::chooseColour);
    connect(more, &QPushButton::clicked, this, &IconEditorWindow::chooseColour);
    currentRow->addWidget(colourSwatch_);
    currentRow->addWidget(more, 1);
    // Row 2 is free below the swatches as long as the palette has no more than 16 colours: index
    // 15 lands in row 1, column 7, but index 16 would fall into this row.
    colourLayout->addLayout(currentRow, 2, 0, 1, 8);
    layout->addWidget(colourBox);
    layout->addStretch(1);
    // Gives the swatch its first icon, so it has to follow the creation of colourSwatch_.
    setColour(colour_);
    return panel;
}

void IconEditorWindow::setTool(Tool tool)
{
    tool_ = tool;
    // The group is exclusive, so checking this button unchecks the previous one. button() returns
    // null for an id that was not added.
    if (QAbstractButton* button = tools_->button(int(tool)))
        button->setChecked(true);
}

// The drawing colour is kept opaque: 0x00112233 becomes 0xFF112233, so a colour taken from a
// transparent pixel is stored with full alpha. Needs colourSwatch_ to exist.
void IconEditorWindow::setColour(QRgb colour)
{
    colour_ = colour | 0xFF000000u;
    colourSwatch_->setIcon(Swatch(colour_));
}

void IconEditorWindow::chooseColour()
{
    // Without a choice the current colour stays.
    if (const std::optional<QColor> chosen = storage::OpenFileDialogs().chooseColour(QColor::fromRgb(colour_)))
        setColour(chosen->rgb());
}

void IconEditorWindow::refresh()
{
    // The hot spot is shown for a cursor at all times, and for an icon only while the Hot Spot
    // tool is chosen.
    const bool cursor = document_.kind() == storage::IconFileKind::Cursor || tool_ == Tool::HotSpot;
    grid_->setPicture(document_.pixels(), cursor ? std::optional<QPoint>(document_.image().hotSpot) : std::nullopt);

    QPixmap preview(preview_->size() - QSize(2, 2));
    QPainter painter(&preview);
    // A new QPixmap starts with undefined content, so the ground must cover all of it before the
    // image is drawn on top.
    PaintTransparencyGround(painter, preview.rect(), 4);
    const QImage& pixels = document_.pixels();
    // Only an image with a side over 64 is scaled, keeping its proportions: 256 by 128 becomes 64
    // by 32 and is drawn at 3, 19, while 48 by 48 is shown as it is.
    const QImage shown = pixels.width() > PreviewSide || pixels.height() > PreviewSide
        ? pixels.scaled(PreviewSide, PreviewSide, Qt::KeepAspectRatio, Qt::SmoothTransformation)
        : pixels;
    painter.drawImage((preview.width() - shown.width()) / 2, (preview.height() - shown.height()) / 2, shown);
    // The painter has to let go of the pixmap before the label takes it.
    painter.end();
    preview_->setPixmap(preview);

    // Only the current image's row is renewed, which keeps this cheap while drawing, when it runs
    // for each press and drag. item() returns null when the list has no such row.
    if (QListWidgetItem* item = imageList_->item(document_.current())) {
        item->setIcon(QIcon(QPixmap::fromImage(pixels)));
        item->setText(DescribeImage(document_.image()));
        if (imageList_->currentRow() != document_.current())
            imageList_->setCurrentRow(document_.current());
    }
    undo_->setEnabled(document_.canUndo());
    redo_->setEnabled(document_.canRedo());
    removeImage_->setEnabled(document_.contents().images.size() > 1);
    const QString name = document_.path().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document_.path()).fileName();
    // A new, changed document reads "Icon Editor - Untitled *"; the star goes when modified()
    // turns false.
    setWindowTitle(Title + QStringLiteral(" - ") + name + (document_.modified() ? QStringLiteral(" *") : QString()));
}

void IconEditorWindow::refreshImageList()
{
    // Clearing and refilling the list moves its current row. Unblocked, those signals could make
    // the handler select another image in the document. The blocker lasts to the end of the
    // method, so it covers setCurrentRow() as well.
    const QSignalBlocker quiet(imageList_);
    imageList_->clear();
    for (const storage::IconImage& image : document_.contents().images)
        imageList_->addItem(new QListWidgetItem(QIcon(QPixmap::fromImage(image.pixels)), DescribeImage(image)));
    imageList_->setCurrentRow(document_.current());
}

// During a drag the pixel may lie outside the image, so the numbers shown can be negative or past
// its sides.
void IconEditorWindow::showHovered(QPoint pixel)
{
    QString text = QStringLiteral("Pixel %1, %2").arg(pixel.x()).arg(pixel.y());
    if (document_.kind() == storage::IconFileKind::Cursor || tool_ == Tool::HotSpot)
        text += QStringLiteral("    Hot spot %1, %2").arg(document_.image().hotSpot.x()).arg(document_.image().hotSpot.y());
    position_->setText(text);
}

void IconEditorWindow::newIcon(int side, int bitsPerPixel)
{
    document_ = IconDocument(side, bitsPerPixel);
    refreshImageList();
    refresh();
}

bool IconEditorWindow::openFile(const QString& path)
{
    try {
        // If Open() throws, the assignment does not take place, so document_ is still the old one
        // and the widgets need no refresh.
        document_ = IconDocument::Open(path);
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to open the icon '%1'.").arg(QFileInfo(path).fileName()), error);
        return false;
    }
    refreshImageList();
    refresh();
    return true;
}

bool IconEditorWindow::saveFile(const QString& path)
{
    try {
        document_.saveAs(path);
    } catch (const platform::FileError& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to save the icon '%1'. The file on the disk was left as it was.")
                                   .arg(QFileInfo(path).fileName()),
                               error);
        // The result matters beyond the message: keepOrSaveChanges() passes it on, so a failed
        // save also stops New, Open or closing the window.
        return false;
    }
    // Renews the title, which shows the file name and the mark for unsaved changes.
    refresh();
    return true;
}

void IconEditorWindow::fileNew()
{
    // The question comes before the size dialog, so cancelling that dialog leaves the present
    // document open, even after the answer No.
    if (!keepOrSaveChanges())
        return;
    if (const auto kind = AskImageKind(this, QStringLiteral("New Icon")))
        newIcon(kind->first, kind->second);
}

void IconEditorWindow::fileOpen()
{
    if (!keepOrSaveChanges())
        return;
    storage::OpenFileRequest request;
    request.filter = IconFilter;
    request.flags = storage::FileMustExist;
    request.title = QStringLiteral("Open an icon or a cursor");
    const QStringList chosen = storage::OpenFileDialogs().chooseFiles(request);
    // An empty list means that nothing was chosen; otherwise only the first file is opened.
    if (!chosen.isEmpty())
        openFile(chosen.first());
}

bool IconEditorWindow::fileSave()
{
    // Without a path there is no file to write to, so the user picks one. The result is then false
    // if that dialog is cancelled, too.
    if (document_.path().isEmpty())
        return fileSaveAs();
    return saveFile(document_.path());
}

bool IconEditorWindow::fileSaveAs()
{
    storage::OpenFileRequest request;
    request.filter = IconFilter;
    request.flags = storage::OverwritePrompt;
    request.title = QStringLiteral("Save the icon (.ico) or the cursor (.cur)");
    request.fileName = document_.path().isEmpty() ? QStringLiteral("Untitled.ico") : QFileInfo(document_.path()).fileName();
    request.initialFolder = document_.path().isEmpty() ? QString() : QFileInfo(document_.path()).path();
    QString path = storage::OpenFileDialogs().chooseSaveFile(request);
    if (path.isEmpty())
        return false;
    // A name without an ending gets one: "arrow" becomes "arrow.ico", while "arrow.cur" stays as
    // it is.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".ico");
    return saveFile(path);
}

// Nothing is asked about unsaved changes, because the picture goes into the open document and does
// not replace it.
void IconEditorWindow::importPicture()
{
    storage::OpenFileRequest request;
    request.filter = PictureFilter;
    request.flags = storage::FileMustExist;
    request.title = QStringLiteral("Import a picture into the image");
    const QStringList chosen = storage::OpenFileDialogs().chooseFiles(request);
    if (chosen.isEmpty())
        return;
    try {
        document_.importPicture(chosen.first());
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Unable to import the picture '%1'.").arg(QFileInfo(chosen.first()).fileName()),
                               error);
        return;
    }
    refresh();
}

void IconEditorWindow::editCopy()
{
    QApplication::clipboard()->setImage(document_.copy());
}

void IconEditorWindow::editPaste()
{
    const QImage picture = QApplication::clipboard()->image();
    // QClipboard::image() returns a null image when the clipboard holds no picture; the document
    // is then left alone.
    if (picture.isNull()) {
        platform::ShowMessage(QStringLiteral("The clipboard holds no picture to paste."), platform::MessageIcon::Information,
                              Title);
        return;
    }
    document_.paste(picture);
    refresh();
}

void IconEditorWindow::addImageSize()
{
    if (const auto kind = AskImageKind(this, QStringLiteral("Add an Image Size"))) {
        document_.addImage(kind->first, kind->second);
        // The list needs the new row before refresh() looks up the document's current image in it.
        refreshImageList();
        refresh();
    }
}

void IconEditorWindow::removeImage()
{
    // refresh() disables only the menu's action for a single image. The panel's Remove button
    // stays enabled and calls this too, so the count is checked again.
    if (document_.contents().images.size() < 2)
        return;
    document_.removeImage();
    refreshImageList();
    refresh();
}

// True tells the caller that it may drop the document, which is so at once when nothing has
// changed.
bool IconEditorWindow::keepOrSaveChanges()
{
    if (!document_.modified())
        return true;
    const QString name = document_.path().isEmpty() ? QStringLiteral("Untitled") : QFileInfo(document_.path()).fileName();
    switch (platform::ShowMessage(QStringLiteral("Save the changes to '%1'?").arg(name), platform::MessageIcon::Question,
                                  Title, platform::MessageButtons::YesNoCancel)) {
    case platform::AnswerYes:
        // Yes counts only if the save succeeds: a write failure or a cancelled file dialog gives
        // false, and the caller keeps the document.
        return fileSave();
    case platform::AnswerNo:
        return true;
    // Cancel and any other answer keep the document.
    default:
        return false;
    }
}

void IconEditorWindow::closeEvent(QCloseEvent* event)
{
    if (keepOrSaveChanges())
        event->accept();
    else
        event->ignore();
}

} // namespace icon_editor
