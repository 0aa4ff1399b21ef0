// The icon editor's model: the tools draw pixel for pixel, undo and redo step through every
// change, pictures are pasted and imported scaled into the image and kept to its depth, and
// saving writes an icon or a cursor that opens again as it was.
#include "icon_editor/IconDocument.h"
#include "icon_editor/IconDrawing.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"
#include "HangGuard.h"
#include "ResidentMemory.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace {

using icon_editor::IconDocument;
using icon_editor::Tool;

// Both are opaque, and the 16-colour images can hold them exactly, so tests of palette images can
// compare with them too.
const QRgb Red = qRgb(255, 0, 0);
const QRgb Blue = qRgb(0, 0, 255);

// The pixels of the image that are not transparent.
QList<QPoint> Painted(const QImage& pixels)
{
    QList<QPoint> points;
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = 0; x < pixels.width(); ++x)
            if (qAlpha(pixels.pixel(x, y)) != 0)
                points.append(QPoint(x, y));
    return points;
}

// A whole mouse stroke as the window would send it. It makes one undo step at most, and with from
// equal to to it stands for a single click.
void Stroke(IconDocument& document, Tool tool, QPoint from, QPoint to, QRgb colour = Red)
{
    document.press(tool, from, colour);
    document.drag(to);
    document.release();
}

TEST(IconDocument, ANewIconIsTransparentInItsSizeAndDepth)
{
    for (int side : icon_editor::NewIconSides) {
        for (int bits : icon_editor::NewImageDepths) {
            const IconDocument document(side, bits);
            EXPECT_EQ(document.pixels().size(), QSize(side, side));
            EXPECT_EQ(document.image().bitsPerPixel, bits);
            EXPECT_TRUE(Painted(document.pixels()).isEmpty());
            // A fresh icon counts as saved, so closing it untouched needs no question.
            EXPECT_FALSE(document.modified());
        }
    }
}

TEST(IconDocument, ShapesCoverTheirPixels)
{
    struct Case {
        Tool tool;
        QPoint from, to;
        int painted;
    };
    // Both ends are included. Corners (2,2) and (5,6) span 4 by 5 pixels: 20 filled, and 2 * (4 +
    // 5) - 4 = 14 for the outline, whichever corner comes first. A line has one pixel for each
    // step of its longer side, so (0,0) to (8,3) paints 9.
    const Case cases[] = {
        {Tool::Line, {0, 0}, {9, 0}, 10},          {Tool::Line, {0, 0}, {7, 7}, 8},
        {Tool::Line, {0, 0}, {8, 3}, 9},           {Tool::Rectangle, {2, 2}, {5, 6}, 14},
        {Tool::Rectangle, {5, 6}, {2, 2}, 14},     {Tool::FilledRectangle, {2, 2}, {5, 6}, 20},
        {Tool::Pencil, {3, 3}, {3, 3}, 1},
    };
    for (const Case& c : cases) {
        IconDocument document(16);
        Stroke(document, c.tool, c.from, c.to);
        const QList<QPoint> painted = Painted(document.pixels());
        EXPECT_EQ(painted.size(), c.painted) << int(c.tool);
        EXPECT_TRUE(painted.contains(c.from) && painted.contains(c.to)) << int(c.tool);
        for (const QPoint& at : painted)
            EXPECT_EQ(document.pixels().pixel(at), Red);
    }
}

TEST(IconDocument, AnEllipseIsClosedAndItsFillCoversItsOutline)
{
    IconDocument outline(32);
    Stroke(outline, Tool::Ellipse, {4, 6}, {27, 21});
    IconDocument filled(32);
    Stroke(filled, Tool::FilledEllipse, {4, 6}, {27, 21});
    const QList<QPoint> ring = Painted(outline.pixels());
    const QList<QPoint> disc = Painted(filled.pixels());
    for (const QPoint& at : ring)
        EXPECT_TRUE(disc.contains(at)) << at.x() << "," << at.y();
    // It touches each side of its rectangle and stays inside it.
    const QRect bounds = QRect(QPoint(4, 6), QPoint(27, 21));
    // Starts as a null rectangle; uniting it with the one-pixel squares grows it to the smallest
    // rectangle around the outline.
    QRect covered;
    for (const QPoint& at : ring)
        covered |= QRect(at, QSize(1, 1));
    EXPECT_EQ(covered, bounds);
    // Closed: filling its inside from the centre leaves the outside transparent.
    outline.press(Tool::Fill, bounds.center(), Blue);
    outline.release();
    // A gap in the outline would let the fill run out to this corner.
    EXPECT_EQ(qAlpha(outline.pixels().pixel(0, 0)), 0);
    EXPECT_EQ(outline.pixels().pixel(bounds.center()), Blue);
    // The blue inside and the red outline together number as many pixels as the filled ellipse, so
    // no pixel between them was missed.
    EXPECT_EQ(Painted(outline.pixels()).size(), disc.size());
}

TEST(IconDocument, ThePencilFollowsTheDragWithoutGapsAndTheEraserClears)
{
    IconDocument document(16);
    document.press(Tool::Pencil, {0, 0}, Red);
    document.drag({5, 0});
    document.drag({5, 5});
    document.release();
    // Six pixels along the top, (0,0) to (5,0), and five more down to (5,5), with the corner
    // counted once.
    EXPECT_EQ(Painted(document.pixels()).size(), 11);
    Stroke(document, Tool::Eraser, {0, 0}, {5, 0});
    // The eraser takes the six of the top row, corner included, which leaves the five below it. An
    // erased pixel is zero in its colour as well as its alpha.
    EXPECT_EQ(Painted(document.pixels()).size(), 5);
    EXPECT_EQ(document.pixels().pixel(2, 0), 0u);
}

TEST(IconDocument, AShapeFollowsTheLastPointOnly)
{
    IconDocument document(16);
    document.press(Tool::Rectangle, {0, 0}, Red);
    document.drag({15, 15});
    document.drag({2, 2});
    document.release();
    // The outline of 3 by 3 pixels has 8. Anything left of the larger rectangle dragged out before
    // would raise the number, so each drag must start from the image as it was at the press.
    EXPECT_EQ(Painted(document.pixels()).size(), 8);
}

TEST(IconDocument, FillTakesTheConnectedAreaOfOneColour)
{
    IconDocument document(16);
    // The line runs the full height and parts the image in two. The fill reaches the far end of
    // the left half, (7,15), and must neither cross nor recolour the line.
    Stroke(document, Tool::Line, {8, 0}, {8, 15}, Blue);
    document.press(Tool::Fill, {0, 0}, Red);
    document.release();
    EXPECT_EQ(document.pixels().pixel(7, 15), Red);
    EXPECT_EQ(document.pixels().pixel(8, 4), Blue);
    EXPECT_EQ(qAlpha(document.pixels().pixel(9, 4)), 0);
}

TEST(IconDocument, ThePickerTakesAColourAndChangesNothing)
{
    IconDocument document(16);
    Stroke(document, Tool::Pencil, {4, 4}, {4, 4}, Blue);
    // press hands back the colour found under the picker, not the one passed in; a transparent
    // pixel has none to give.
    EXPECT_EQ(document.press(Tool::Picker, {4, 4}, Red), Blue);
    EXPECT_EQ(document.press(Tool::Picker, {0, 0}, Red), std::nullopt);
    document.release();
    document.undo();
    EXPECT_TRUE(Painted(document.pixels()).isEmpty()); // the pencil was the last change
}

TEST(IconDocument, UndoAndRedoStepThroughEveryChange)
{
    IconDocument document(16);
    Stroke(document, Tool::Pencil, {1, 1}, {1, 1});
    const QImage afterFirst = document.pixels();
    Stroke(document, Tool::FilledRectangle, {4, 4}, {8, 8}, Blue);
    const QImage afterSecond = document.pixels();
    // The added image becomes the current one, so pixels() no longer shows the drawing until this
    // step is undone.
    document.addImage(32, 32);
    ASSERT_EQ(document.contents().images.size(), 2u);

    document.undo();
    EXPECT_EQ(document.contents().images.size(), 1u);
    EXPECT_EQ(document.pixels(), afterSecond);
    document.undo();
    EXPECT_EQ(document.pixels(), afterFirst);
    document.undo();
    EXPECT_TRUE(Painted(document.pixels()).isEmpty());
    EXPECT_FALSE(document.canUndo());
    // Three undos led back to the blank icon. Two redos stop before the added image, so one step
    // is still left to redo, which the next stroke has to drop.
    document.redo();
    document.redo();
    EXPECT_EQ(document.pixels(), afterSecond);
    // A new change drops what could be redone.
    Stroke(document, Tool::Eraser, {5, 5}, {5, 5});
    EXPECT_FALSE(document.canRedo());
    // A click that changes nothing leaves no step.
    Stroke(document, Tool::Eraser, {0, 0}, {0, 0});
    Stroke(document, Tool::Fill, {6, 6}, {6, 6}, Blue);
    Stroke(document, Tool::HotSpot, {0, 0}, {0, 0});
    // The three clicks did nothing: erasing a transparent pixel, filling blue with blue, and
    // putting the hot spot where it was. One undo therefore takes back the eraser at (5,5).
    document.undo();
    EXPECT_EQ(document.pixels(), afterSecond);
}

TEST(IconDocument, APalettedImageDrawsWithItsOwnColours)
{
    // Four bits give 16 colours. A drawn colour is moved to the nearest of them, (250,20,10) to
    // pure red, and a pasted half-transparent blue comes out as the palette's opaque blue.
    IconDocument document(16, 4);
    Stroke(document, Tool::Pencil, {0, 0}, {0, 0}, qRgb(250, 20, 10));
    EXPECT_EQ(document.pixels().pixel(0, 0), Red);
    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(qRgba(10, 10, 240, 200));
    document.paste(picture);
    EXPECT_EQ(document.pixels().pixel(3, 3), Blue);
}

TEST(IconDocument, PastedPicturesOfAnotherSizeAreScaledToFitAndCentred)
{
    IconDocument document(32);
    QImage wide(64, 32, QImage::Format_ARGB32);
    wide.fill(Red);
    document.paste(wide);
    // 64x32 fits as 32x16, centred from row 8.
    EXPECT_EQ(qAlpha(document.pixels().pixel(16, 4)), 0);
    // The scaled picture covers rows 8 to 23, so row 16 is red while rows 4 and 27 lie in the
    // clear bands above and below it.
    EXPECT_EQ(document.pixels().pixel(16, 16), Red);
    EXPECT_EQ(qAlpha(document.pixels().pixel(16, 27)), 0);
    // A picture of the image's size is taken pixel for pixel, and copy gives it back.
    QImage same(32, 32, QImage::Format_ARGB32);
    // A new QImage has undefined pixels; without the fill the comparison with the copy would
    // depend on chance.
    same.fill(0);
    same.setPixel(3, 7, Blue);
    document.paste(same);
    EXPECT_EQ(document.copy(), same);
}

TEST(IconDocument, ImportsPicturesOfEachKindAndRefusesWhatIsNoPicture)
{
    QTemporaryDir folder;
    QImage picture(20, 20, QImage::Format_RGB32);
    picture.fill(Blue);
    // Qt writes no GIF: a 1x1 blue one by hand (a two-colour table, one LZW-coded pixel).
    const QByteArray gif = QByteArray::fromHex("474946383961010001008000000000ffffffff"
                                               "2c00000000010001000002024401003b");
    platform::WriteFileAtomically(folder.filePath("picture.gif"), gif);
    for (const char* kind : {"bmp", "png", "jpg", "gif"}) {
        const QString path = folder.filePath(QStringLiteral("picture.") + kind);
        if (QByteArray(kind) != "gif") {
            ASSERT_TRUE(picture.save(path, kind)) << kind;
        }
        IconDocument document(16);
        // The 20x20 pictures are scaled down to 16x16 and the one-pixel GIF up, so the centre is
        // covered in both cases.
        document.importPicture(path);
        const QRgb centre = document.pixels().pixel(8, 8);
        // JPEG loses a little of the colour, hence a margin of 8 levels in place of an exact blue.
        EXPECT_LE(qRed(centre), 8) << kind;
        EXPECT_GE(qBlue(centre), 247) << kind;
        EXPECT_EQ(qAlpha(centre), 255) << kind;
    }
    // The name promises a PNG but the contents are plain text. The error has to name the file,
    // which is why it is caught and looked into, and the refused import must leave no undo step.
    const QString text = folder.filePath("notes.png");
    platform::WriteFileAtomically(text, "not a picture");
    IconDocument document(16);
    try {
        document.importPicture(text);
        FAIL() << "imported";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.file(), text);
    }
    EXPECT_FALSE(document.canUndo());
}

TEST(IconDocument, SavesAnIconWithSeveralSizesAndACursorWithItsHotSpot)
{
    QTemporaryDir folder;
    IconDocument document(16);
    Stroke(document, Tool::FilledRectangle, {0, 0}, {7, 7});
    // The 48-pixel image becomes the current one, so the hot spot put next belongs to images[1],
    // where it is looked for after the cursor is reopened.
    document.addImage(48, 8);
    document.press(Tool::HotSpot, {20, 30}, Red);
    document.release();
    const QString icon = folder.filePath("Key.ico");
    document.saveAs(icon);
    EXPECT_FALSE(document.modified());
    EXPECT_EQ(document.path(), icon);

    const IconDocument opened = IconDocument::Open(icon);
    EXPECT_EQ(opened.kind(), storage::IconFileKind::Icon);
    ASSERT_EQ(opened.contents().images.size(), 2u);
    EXPECT_EQ(opened.contents().images[0].pixels, document.contents().images[0].pixels);
    EXPECT_EQ(opened.contents().images[1].pixels, document.contents().images[1].pixels);
    EXPECT_EQ(opened.contents().images[1].bitsPerPixel, 8);
    EXPECT_EQ(icon_editor::DescribeImage(opened.contents().images[1]), "48x48, 256 colours");

    const QString cursor = folder.filePath("Hand.CUR");
    // The extension decides the kind, whatever its case. The same document is written as a cursor
    // this time, and the hot spot placed earlier goes with it.
    document.saveAs(cursor);
    const IconDocument reopened = IconDocument::Open(cursor);
    EXPECT_EQ(reopened.kind(), storage::IconFileKind::Cursor);
    EXPECT_EQ(reopened.contents().images[1].hotSpot, QPoint(20, 30));
}

TEST(IconDocument, AFailedSaveKeepsTheOldFileAndTheDocumentUnsaved)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Key.ico");
    IconDocument document(16);
    document.saveAs(path);
    const QByteArray old = platform::ReadWholeFileBytes(path);
    Stroke(document, Tool::Pencil, {1, 1}, {1, 1});
    {
        // A text returned for a step makes that step fail with it, and an empty one lets it pass.
        // Failing at the rename stops the save just before the new file takes the old one's place.
        // The braces end the fault before the checks.
        platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString&) {
            return step == platform::AtomicWriteStep::Rename ? QStringLiteral("Read-only file system") : QString();
        });
        EXPECT_THROW(document.saveAs(path), platform::FileError);
    }
    EXPECT_EQ(platform::ReadWholeFileBytes(path), old);
    // The stroke is still unsaved, so the document must go on saying so, or closing it could lose
    // the work without a question.
    EXPECT_TRUE(document.modified());
}

// A named pipe picked by mistake in the file dialog: opening or importing it is refused at once
// (a pipe without a writer would hold the window for good) and the document stays as it was.
TEST(IconDocument, APipeIsRefusedByOpenAndImportWithoutWaitingForAWriter)
{
    QTemporaryDir folder;
    const QString pipe = folder.filePath("picture.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    IconDocument document(16);
    Stroke(document, Tool::Pencil, {2, 3}, {2, 3});
    const QImage before = document.pixels();
    // Created before the steps run: a blocking open would not return, so no ordinary check after
    // it could report the failure.
    const fixtures::HangGuard guard("opening and importing a named pipe", std::chrono::seconds(60));
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"Import Picture", [&] { document.importPicture(pipe); }},
        {"Open", [&] { IconDocument::Open(pipe); }},
    };
    for (const auto& [name, step] : steps) {
        try {
            step();
            ADD_FAILURE() << name << " read the pipe";
        } catch (const platform::FileError& error) {
            EXPECT_EQ(error.file(), pipe) << name;
            EXPECT_EQ(error.message(), platform::NotRegularFileReason()) << name;
        }
    }
    EXPECT_EQ(document.pixels(), before);
    // The pencil stroke is the one step there should be. After undoing it nothing may be left.
    document.undo();
    EXPECT_FALSE(document.canUndo()) << "the refused import left a step to undo";
}

// The editor opens an icon of 2 GB (a small icon with a sparse tail) at the cost of its images.
TEST(IconDocument, OpeningAnIconOfGigabytesCostsOnlyItsImagesInMemory)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Key.ico");
    IconDocument small(32, 8);
    Stroke(small, Tool::FilledEllipse, {2, 2}, {29, 20});
    small.saveAs(path);
    // What the first opening sets up once would otherwise be counted as memory spent on the large
    // file.
    IconDocument::Open(path); // the reader's own first costs
    {
        QFile file(path);
        // The count is widened to qint64 first because 2 << 30 does not fit a 32-bit int. The
        // braces close the file before it is opened as an icon.
        ASSERT_TRUE(file.resize(qint64(2) << 30)) << file.errorString().toStdString();
    }
    // Growth is counted from here, so this has to stand after the warm-up and right before the
    // opening being measured. The limit of 8 * 1024 KiB is 8 MiB against a file of 2 GiB.
    const fixtures::PeakResidentGrowth growth;
    const IconDocument opened = IconDocument::Open(path);
    EXPECT_LT(growth.kibibytes(), 8 * 1024) << "resident memory grew by " << growth.kibibytes() << " KiB";
    EXPECT_EQ(opened.pixels(), small.pixels());
}

TEST(IconDocument, RemovingAnImageKeepsTheLastOne)
{
    IconDocument document(16);
    document.addImage(32, 32);
    // Removes the current image, the 32-pixel one just added, and falls back to index 0. The
    // second call finds a single image and leaves it, since a document needs at least one to draw
    // on.
    document.removeImage();
    EXPECT_EQ(document.contents().images.size(), 1u);
    EXPECT_EQ(document.current(), 0);
    document.removeImage();
    EXPECT_EQ(document.contents().images.size(), 1u);
}

} // namespace
