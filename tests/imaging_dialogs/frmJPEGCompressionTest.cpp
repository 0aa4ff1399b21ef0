/*
 * Runs the compression dialog from opening to closing and compares what it leaves on disk with
 * independent sources: cJpeg's tables for the chosen quality, and the djpeg tool as an outside
 * decoder. ShowWith performs the user's actions inside the modal loop and hands back ShowSave's
 * answer, which is the level after a save and -1 after a cancel. QuantisationTables extracts the
 * complete tables from a saved file. The remaining tests cover the preview with its temporary
 * file, failures that leave the dialog open, dragging, and the look of the window.
 */
#include "imaging/cJpeg.h"
#include "imaging_dialogs/frmJPEGCompression.h"
#include "platform/MessageBox.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "tests/imaging/ImagingTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>
#include <limits>
#include <map>
#include <vector>

using namespace imaging;
using namespace imaging_test;

namespace {

// Runs the steps while ShowSave's modal loop is running, then returns its result.
int ShowWith(frmJPEGCompression& dialog, const QString& output, const QString& temp, int level,
             std::function<void(frmJPEGCompression&)> steps)
{
    // The timer must be started before ShowSave, which blocks until the dialog closes. The steps
    // therefore have to close it themselves, by saving or cancelling.
    QTimer::singleShot(0, &dialog, [&dialog, steps] { steps(dialog); });
    return dialog.ShowSave(PhotoLikePicture(64, 48), output, temp, level);
}

// The quantisation tables a JPEG file holds, by table number, in the file's (zigzag) order.
std::map<int, std::vector<int>> QuantisationTables(const QString& path)
{
    std::map<int, std::vector<int>> tables;
    for (const Segment& segment : ParseJpeg(ReadFile(path)))
        for (int at = 0; segment.marker == 0xDB && at + 65 <= int(segment.data.size()); at += 65)
            for (int k = 1; k <= 64; ++k)
                tables[segment.data[at] & 0x0F].push_back(static_cast<unsigned char>(segment.data[at + k]));
    // Should a file define the same number twice, its entries are appended, and the longer list no
    // longer equals a table of 64.
    return tables;
}

} // namespace

// "SAVE" (by Enter or by a click) writes a JPEG file that an outside reader decodes, quantised at
// the quality 100 - level, and answers the level; a higher level gives a smaller file.
TEST(frmJPEGCompression, SaveWritesAFileThatDecodesAtTheChosenLevel)
{
    const QString djpeg = FindTool("djpeg");
    if (djpeg.isEmpty())
        GTEST_SKIP() << "djpeg (libjpeg-turbo-progs) is needed";
    struct Case { int level; bool byEnter; };
    // The largest possible value lets the first file pass the size comparison.
    qint64 previousSize = std::numeric_limits<qint64>::max();
    // The levels must stay in rising order, because each file has to be smaller than the one
    // before. Enter and the button are both used, as they should lead to the same save.
    for (const Case& c : {Case{0, false}, Case{25, true}, Case{60, false}, Case{90, false}}) {
        SCOPED_TRACE(c.level);
        QTemporaryDir folder;
        const QString output = folder.filePath("out.jpg");
        WriteFile(output, "an older picture");
        frmJPEGCompression dialog;
        int result = ShowWith(dialog, output, folder.filePath("temp.jpg"), c.level, [&](frmJPEGCompression& d) {
            if (c.byEnter)
                QTest::keyClick(&d, Qt::Key_Return);
            else
                d.cmdOK->click();
        });
        EXPECT_EQ(result, c.level);
        cJpeg reference;
        reference.SetQuality(100 - c.level);
        const std::map<int, std::vector<int>> tables = QuantisationTables(output);
        // Table 0 serves luminance and table 1 chrominance. The test stops here on any other
        // count, since at() below would throw for a missing number.
        ASSERT_EQ(tables.size(), 2u);
        for (int id : {0, 1})
            EXPECT_EQ(tables.at(id), std::vector<int>(reference.QuantTables(id).Qk.begin(), reference.QuantTables(id).Qk.end())) << id;

        // With -strict, djpeg treats warnings as errors, so a file that is only slightly damaged
        // fails too. The output is an uncompressed picture that ReadNetpbm can read.
        ToolResult decoded = RunTool(djpeg, {"-strict", "-rgb", "-pnm", output});
        ASSERT_EQ(decoded.exitCode, 0) << decoded.errors.constData();
        const QImage picture = ReadNetpbm(decoded.output);
        ASSERT_EQ(picture.size(), QSize(64, 48));
        // The limit is low because it also has to hold for level 90, which is quality 10.
        EXPECT_GT(Psnr(picture, PhotoLikePicture(64, 48)), 20.0);
        const qint64 size = QFileInfo(output).size();
        EXPECT_LT(size, previousSize);
        previousSize = size;
        // Saving without a preview leaves nothing at the temporary path.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath("temp.jpg")));
    }
}

TEST(frmJPEGCompression, EscapeTheCloseBoxAndCancelWriteNothing)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.jpg");
    {
        frmJPEGCompression dialog;
        EXPECT_EQ(ShowWith(dialog, output, folder.filePath("t.jpg"), 10, [](frmJPEGCompression& d) { QTest::keyClick(&d, Qt::Key_Escape); }), -1);
    }
    {
        frmJPEGCompression dialog;
        EXPECT_EQ(ShowWith(dialog, output, folder.filePath("t.jpg"), 10, [](frmJPEGCompression& d) { d.close(); }), -1);
    }
    {
        frmJPEGCompression dialog;
        EXPECT_EQ(ShowWith(dialog, output, folder.filePath("t.jpg"), 10, [](frmJPEGCompression& d) { d.cmdCancel->click(); }), -1);
    }
    // The whole folder is listed, with subfolders and hidden entries, so a leftover under any name
    // would be found and not just the output file.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
}

TEST(frmJPEGCompression, PreviewShowsThePictureAndTheSizeAndMovingTheSliderClearsIt)
{
    QTemporaryDir folder;
    const QString temp = folder.filePath("preview.jpg");
    // A recorded box doesn't wait for a user, so the steps can go on after the Preview click.
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool previewShown = false, clearedAfterMove = false;
    ShowWith(dialog, folder.filePath("out.jpg"), temp, 10, [&](frmJPEGCompression& d) {
        d.cmdPreview->click();
        previewShown = !d.picPreview->pixmap().isNull() && d.picPreview->width() == 64;
        d.scrCompression->setValue(30);
        // The pixmap is read before the Cancel click, so the empty preview can only come from the
        // slider's move.
        clearedAfterMove = d.picPreview->pixmap().isNull();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(clearedAfterMove);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The expected file size is: "));
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("KB."));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::None);
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST(frmJPEGCompression, APreviewThatCannotBeWrittenShowsTheWarning)
{
    QTemporaryDir folder;
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool stillOpen = false;
    // The output folder exists and only the preview's folder doesn't, so the warning is tied to
    // the preview and not to saving.
    ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("missing/preview.jpg"), 10, [&](frmJPEGCompression& d) {
        d.cmdPreview->click();
        // Visibility is read before Cancel, as the dialog is closed afterwards in either case.
        stillOpen = d.isVisible();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to display preview and estimate file size. It is very likely that the program "
                                                 "folder is read-only.\n\n"));
    // The expected opening has 107 characters; the rest has to be the text of the error itself.
    EXPECT_GT(boxes.shown()[0].text.size(), 120);
}

TEST(frmJPEGCompression, ASaveThatFailsKeepsTheDialogOpen)
{
    QTemporaryDir folder;
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool stillOpen = false;
    // Here the output path is the one in a folder that doesn't exist. The level would be the
    // answer after a successful save, so -1 also shows that the failure was not reported as one.
    int result = ShowWith(dialog, folder.filePath("missing/out.jpg"), folder.filePath("t.jpg"), 10, [&](frmJPEGCompression& d) {
        d.cmdOK->click();
        stillOpen = d.isVisible();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, -1);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
}

TEST(frmJPEGCompression, ThePreviewIsDraggedWithTheLeftButton)
{
    QTemporaryDir folder;
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    QPoint moved;
    ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("preview.jpg"), 10, [&](frmJPEGCompression& d) {
        // The preview has to be made first, so that there is a picture to drag.
        d.cmdPreview->click();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), d.picPreview->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.picPreview, &press);
        QMouseEvent move(QEvent::MouseMove, QPointF(15, 25), d.picPreview->mapToGlobal(QPointF(15, 25)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.picPreview, &move);
        // sendEvent delivers at once, so the new position can be read without returning to the
        // event loop.
        moved = d.picPreview->pos();
        d.cmdCancel->click();
    });
    // The shift is the distance between press and move: 15 - 5 = 10 across and 25 - 5 = 20 down.
    EXPECT_EQ(moved, QPoint(10, 20));
}

TEST(frmJPEGCompression, TheDialogLooksAsRecorded)
{
    frmJPEGCompression dialog;
    QTemporaryDir folder;
    ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("temp.jpg"), 40, [&](frmJPEGCompression& d) {
        // The comparison needs the open dialog, so it runs before the Cancel click.
        window_pictures::ExpectRecordedPicture(&d, "jpeg-compression");
        d.cmdCancel->click();
    });
}
