// The icon editor through its window: tools and colours chosen with their buttons, pixels drawn
// with the mouse on the grid, saved and opened again through the File menu, a damaged file
// reported without losing the open icon.
#include "icon_editor/windows/IconEditorWindow.h"
#include "icon_editor/windows/PixelGrid.h"

#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "HangGuard.h"
#include "InflatingIcon.h"
#include "windows/ScriptedDialogs.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using icon_editor::IconEditorWindow;
using icon_editor::PixelGrid;

// Builds the event as Qt delivers it. The left button is held during a press and a move but no
// longer at the release, and a move names no button as its cause. sendEvent handles it before
// returning, so the result can be checked at once.
void Mouse(QWidget* widget, QEvent::Type type, QPoint at)
{
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                      held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

// Drags on the grid from one pixel to another.
void Drag(PixelGrid* grid, QPoint from, QPoint to)
{
    // cellRect turns an image pixel into its zoomed square, and the centre keeps clear of the
    // borders. The stop halfway, {4, 0} for a drag from {0, 0} to {7, 0}, makes the tool see a
    // movement and not a jump. Equal ends make a click.
    Mouse(grid, QEvent::MouseButtonPress, grid->cellRect(from).center());
    Mouse(grid, QEvent::MouseMove, grid->cellRect((from + to) / 2).center());
    Mouse(grid, QEvent::MouseMove, grid->cellRect(to).center());
    Mouse(grid, QEvent::MouseButtonRelease, grid->cellRect(to).center());
}

// Finds the button by its object name. A missing one fails the test but ends just this helper, so
// the test itself runs on.
void Click(IconEditorWindow& window, const char* button)
{
    auto* found = window.findChild<QToolButton*>(button);
    ASSERT_NE(found, nullptr) << button;
    QTest::mouseClick(found, Qt::LeftButton);
}

// Looks through the menus one level deep for a command's whole text without its shortcut marks.
// "Save" therefore does not find "Save As...", and the dots of "Open..." belong to the name.
QAction* MenuCommand(IconEditorWindow& window, const QString& text)
{
    for (QAction* menu : window.menuBar()->actions())
        for (QAction* action : menu->menu()->actions())
            if (action->text().remove(u'&') == text)
                return action;
    return nullptr;
}

class IconEditorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // A known start for the tests: 16x16 at 32 bits, transparent and unmodified.
        window.newIcon(16, 32);
    }

    // Members are destroyed in reverse order. The window comes last so that the scripted dialogs
    // and the recorder of message boxes are in place before it is built and outlive it.
    QTemporaryDir folder;
    ScriptedDialogs dialogs;
    platform::ScopedRecordingMessageBox boxes;
    IconEditorWindow window;
};

TEST_F(IconEditorWindowTest, DrawsSavesAndOpensAgainThroughTheWindow)
{
    PixelGrid* grid = window.grid();
    Click(window, "Colour9"); // red
    Click(window, "toolLine");
    Drag(grid, {0, 0}, {7, 0});
    Click(window, "Colour12"); // blue
    Click(window, "toolFilledRectangle");
    Drag(grid, {2, 4}, {5, 9});
    EXPECT_TRUE(window.windowTitle().endsWith("Untitled *"));

    // The zoomed grid and the actual-size preview show the pixels.
    const QImage drawn = grid->grab().toImage();
    // grab() gives an image in device pixels while cellRect counts in the widget's units, so the
    // point is scaled by the ratio between them.
    EXPECT_EQ(drawn.pixel(grid->cellRect({3, 0}).center() * drawn.devicePixelRatio()), qRgb(255, 0, 0));
    EXPECT_EQ(drawn.pixel(grid->cellRect({3, 6}).center() * drawn.devicePixelRatio()), qRgb(0, 0, 255));

    const QString path = folder.filePath("Key.ico");
    // The window takes this name when it asks where to save, so it has to be queued before the
    // command. The icon has no path yet, which is why plain Save asks.
    dialogs.saveFiles << path;
    MenuCommand(window, "Save")->trigger();
    ASSERT_TRUE(QFileInfo(path).isFile());
    EXPECT_EQ(window.windowTitle(), "Icon Editor - Key.ico");
    const QImage saved = window.document().pixels();

    // Replaces the drawing with a blank icon of another size, so the pixels compared below can
    // only have come from the file.
    window.newIcon(32, 32);
    dialogs.files << QStringList{path};
    MenuCommand(window, "Open...")->trigger();
    EXPECT_EQ(window.document().pixels(), saved);
    EXPECT_EQ(window.document().pixels().pixel(7, 0), qRgb(255, 0, 0));
    EXPECT_EQ(window.document().pixels().pixel(5, 9), qRgb(0, 0, 255));
    EXPECT_EQ(qAlpha(window.document().pixels().pixel(8, 0)), 0);
    // No box appeared: the saved icon and the blank one were both unmodified, so neither New nor
    // Open had a reason to ask.
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(IconEditorWindowTest, UndoRedoAndThePickerWorkFromTheWindow)
{
    Click(window, "Colour10"); // green
    Drag(window.grid(), {1, 1}, {1, 1});
    EXPECT_EQ(window.document().pixels().pixel(1, 1), qRgb(0, 255, 0));
    MenuCommand(window, "Undo")->trigger();
    EXPECT_EQ(qAlpha(window.document().pixels().pixel(1, 1)), 0);
    // Brings the green pixel back for the picker to find. Another colour is then chosen, so green
    // can return as the current colour only through the picker.
    MenuCommand(window, "Redo")->trigger();
    Click(window, "Colour0");
    Click(window, "toolColourPicker");
    Drag(window.grid(), {1, 1}, {1, 1});
    EXPECT_EQ(window.colour(), qRgb(0, 255, 0));
    // The colour chooser.
    dialogs.colours << QColor(12, 34, 56);
    Click(window, "CurrentColour");
    EXPECT_EQ(window.colour(), qRgb(12, 34, 56));
}

TEST_F(IconEditorWindowTest, CopyPasteAndImportWorkFromTheMenus)
{
    Click(window, "Colour9");
    Drag(window.grid(), {0, 0}, {0, 0});
    const QImage drawn = window.document().pixels();
    MenuCommand(window, "Copy")->trigger();
    // Empties the pixel between Copy and Paste; without this the comparison would hold even if
    // Paste did nothing.
    Click(window, "toolEraser");
    Drag(window.grid(), {0, 0}, {0, 0});
    MenuCommand(window, "Paste")->trigger();
    EXPECT_EQ(window.document().pixels(), drawn);

    QImage picture(40, 40, QImage::Format_RGB32);
    picture.fill(qRgb(0, 0, 255));
    const QString path = folder.filePath("Blue.png");
    ASSERT_TRUE(picture.save(path));
    dialogs.files << QStringList{path};
    MenuCommand(window, "Import Picture...")->trigger();
    EXPECT_EQ(window.document().pixels().pixel(8, 8), qRgb(0, 0, 255));
    // The import is a single step, so one undo returns to the pasted drawing.
    MenuCommand(window, "Undo")->trigger();
    EXPECT_EQ(window.document().pixels(), drawn);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(IconEditorWindowTest, ACursorsHotSpotIsPutWithItsToolAndSaved)
{
    Click(window, "toolHotSpot");
    Drag(window.grid(), {6, 11}, {6, 11});
    const QString path = folder.filePath("Hand.cur");
    dialogs.saveFiles << path;
    MenuCommand(window, "Save As...")->trigger();
    // Opening the file again replaces the document, so the hot spot checked below was read from
    // disk. The name ending in .cur is what made it a cursor.
    ASSERT_TRUE(window.openFile(path));
    EXPECT_EQ(window.document().kind(), storage::IconFileKind::Cursor);
    EXPECT_EQ(window.document().image().hotSpot, QPoint(6, 11));
}

TEST_F(IconEditorWindowTest, ADamagedFileIsReportedAndTheOpenIconStays)
{
    // The stroke leaves the icon modified, so Open asks about saving before it reads the chosen
    // file.
    Drag(window.grid(), {2, 2}, {2, 2});
    const QImage before = window.document().pixels();
    // An empty file, then one cut off after six bytes. The length is passed because the data
    // starts with a zero byte, which would otherwise end the text at once.
    for (const QByteArray& bytes : {QByteArray(), QByteArray("\0\0\1\0\xff\xff", 6)}) {
        const QString path = folder.filePath("Broken.ico");
        platform::WriteFileAtomically(path, bytes);
        boxes.clear();
        boxes.queueAnswer(platform::AnswerNo); // the drawing is not saved first
        dialogs.files << QStringList{path};
        MenuCommand(window, "Open...")->trigger();
        // The question about saving comes first and the report on the damaged file second.
        // Clearing the boxes at the start of the pass keeps the count to this file.
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown().first().text.contains("Save the changes"));
        EXPECT_TRUE(boxes.shown().last().text.contains("Broken.ico")) << boxes.shown().last().text.toStdString();
        EXPECT_EQ(window.document().pixels(), before);
    }
}

// A named pipe picked for Import Picture, an icon of 20 GB and one whose sixteen entries point at a
// PNG that inflates to 3.5 GB picked for Open: each is refused at once with a box naming it, and
// the drawing stays.
TEST_F(IconEditorWindowTest, AHostileFileIsReportedAndTheOpenIconStays)
{
    Drag(window.grid(), {2, 2}, {2, 2});
    const QImage before = window.document().pixels();
    const QString pipe = folder.filePath("Picture.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString huge = folder.filePath("Huge.ico");
    {
        QFile file(huge);
        // Resizing gives the file its length without writing the data. The count is widened to
        // qint64 because 20 << 30 does not fit a 32-bit int.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.resize(qint64(20) << 30)) << file.errorString().toStdString();
    }
    const fixtures::HangGuard guard("opening hostile files", std::chrono::seconds(60));
    dialogs.files << QStringList{pipe};
    MenuCommand(window, "Import Picture...")->trigger();
    // One box and no question about saving: an import changes the open icon and does not replace
    // it. The two openings below show the question first, so their report is at index 1.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.contains("Unable to import the picture 'Picture.png'.")) << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(boxes.shown()[0].text.contains(platform::NotRegularFileReason())) << boxes.shown()[0].text.toStdString();

    boxes.clear();
    boxes.queueAnswer(platform::AnswerNo); // the drawing is not saved first
    dialogs.files << QStringList{huge};
    MenuCommand(window, "Open...")->trigger();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains("Unable to open the icon 'Huge.ico'.")) << boxes.shown()[1].text.toStdString();
    // The file consists of zeros alone, so it is turned away for its contents and not for its
    // length.
    EXPECT_TRUE(boxes.shown()[1].text.contains("not an icon or a cursor")) << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(window.document().pixels(), before);

    const QString inflating = folder.filePath("Inflating.ico");
    platform::WriteFileAtomically(inflating, fixtures::IconOfOnePngInflatingTo(16, 3500));
    boxes.clear();
    boxes.queueAnswer(platform::AnswerNo);
    dialogs.files << QStringList{inflating};
    MenuCommand(window, "Open...")->trigger();
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_TRUE(boxes.shown()[1].text.contains("Unable to open the icon 'Inflating.ico'.")) << boxes.shown()[1].text.toStdString();
    // The refusal speaks of what the pictures would inflate to, so the limit applies to the
    // unpacked size; the file itself is small.
    EXPECT_TRUE(boxes.shown()[1].text.contains("inflate to more than")) << boxes.shown()[1].text.toStdString();
    EXPECT_EQ(window.document().pixels(), before);
}

TEST_F(IconEditorWindowTest, EachImageOfTheFileIsListedAndDrawnOnWhenChosen)
{
    storage::IconFileContents contents;
    // One image for each wording in the list. Depths up to 8 bits need a palette, and the 32-bit
    // image goes without.
    for (auto [side, bits] : {std::pair{16, 4}, std::pair{32, 8}, std::pair{48, 32}}) {
        storage::IconImage image;
        image.pixels = QImage(side, side, QImage::Format_ARGB32);
        image.pixels.fill(0);
        image.bitsPerPixel = bits;
        if (bits <= 8)
            image.palette = storage::StandardIconPalette(bits);
        contents.images.push_back(image);
    }
    const QString path = folder.filePath("Sizes.ico");
    // Written by the storage code directly, so the list below depends on what the window reads and
    // not on what it drew before.
    storage::WriteIconFile(path, contents);
    ASSERT_TRUE(window.openFile(path));
    auto* list = window.findChild<QListWidget*>("ImageList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), "16x16, 16 colours");
    EXPECT_EQ(list->item(1)->text(), "32x32, 256 colours");
    EXPECT_EQ(list->item(2)->text(), "48x48, true colour");
    // The list paints its rows on its viewport, and visualItemRect is measured there, so the click
    // has to go to the viewport too.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_EQ(window.document().current(), 1);
    // Pixel (31,31) lies outside the 16-pixel image, so the stroke can land only if the grid now
    // shows the chosen one.
    Drag(window.grid(), {31, 31}, {31, 31});
    EXPECT_EQ(qAlpha(window.document().contents().images[1].pixels.pixel(31, 31)), 255);
    EXPECT_EQ(window.document().contents().images[0].pixels.size(), QSize(16, 16));
}

} // namespace
