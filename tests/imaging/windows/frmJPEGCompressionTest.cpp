/*
 * Drives the real compression dialog through its modal ShowSave call and checks the returned
 * level, the files on disk and the message boxes. ShowWith queues the user's actions before it
 * enters the modal loop, so they run once the dialog is open. Each set of actions has to end with
 * the dialog closed, or ShowSave would not return. State such as the preview's pixmap is read
 * inside the actions, while the dialog is still showing, and checked afterwards. Tests that expect
 * a message box set up a recorder first.
 */
#include "../ImagingTestSupport.h"
#include "imaging/cJpeg.h"
#include "imaging/windows/frmJPEGCompression.h"
#include "platform/MessageBox.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QApplication>
#include <QFileInfo>
#include <QMouseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace imaging;
using namespace imaging_test;

namespace {

// Runs the steps while ShowSave's modal loop is running, then returns its result.
int ShowWith(frmJPEGCompression& dialog, const QString& output, const QString& temp, int level,
             std::function<void(frmJPEGCompression&)> steps)
{
    // A timer of 0 ms fires only when an event loop runs, which is the one ShowSave starts. The
    // steps are copied into the lambda, while the dialog is held by reference and outlives the
    // blocking call.
    QTimer::singleShot(0, &dialog, [&dialog, steps] { steps(dialog); });
    return dialog.ShowSave(PhotoLikePicture(64, 48), output, temp, level);
}

// Finds table 0 and gives its first entry, or -1 if the file has none. The cast keeps entries
// above 127 from turning negative.
int FirstLuminance(const QString& path)
{
    for (const Segment& segment : ParseJpeg(ReadFile(path)))
        if (segment.marker == 0xDB && segment.data[0] == 0)
            return static_cast<unsigned char>(segment.data[1]);
    return -1;
}

} // namespace

TEST(frmJPEGCompression, DefaultLevelOutOfRangeLeavesTheSliderAtFive)
{
    for (auto [level, expected] : {std::pair{-1, 5}, std::pair{101, 5}, std::pair{40, 40}}) {
        frmJPEGCompression dialog;
        // No slider value is -2, so the check would fail if the steps had not run.
        int shownLevel = -2;
        QString label;
        QTemporaryDir folder;
        ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("temp.jpg"), level, [&](frmJPEGCompression& d) {
            shownLevel = d.scrCompression->value();
            label = d.lblCompression->text();
            d.cmdCancel->click();
        });
        EXPECT_EQ(shownLevel, expected);
        EXPECT_EQ(label, QString("%1 %").arg(expected));
    }
}

TEST(frmJPEGCompression, EnterSavesAtTheChosenLevel)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.jpg");
    WriteFile(output, "an older picture");
    frmJPEGCompression dialog;
    int result = ShowWith(dialog, output, folder.filePath("temp.jpg"), 25, [](frmJPEGCompression& d) {
        QTest::keyClick(&d, Qt::Key_Return);
    });
    // ShowSave answers the level, not the quality. Level 25 is written with quality 100 - 25 = 75,
    // and the older file at that path is replaced.
    EXPECT_EQ(result, 25);
    cJpeg reference;
    reference.SetQuality(75);
    EXPECT_EQ(FirstLuminance(output), reference.QuantTables(0).Qk[0]);
}

TEST(frmJPEGCompression, EscapeAndTheCloseBoxCancel)
{
    QTemporaryDir folder;
    const QString output = folder.filePath("out.jpg");
    {
        frmJPEGCompression dialog;
        // Cancelling answers -1, which can't be mistaken for a level since those start at 0.
        EXPECT_EQ(ShowWith(dialog, output, folder.filePath("t.jpg"), 10, [](frmJPEGCompression& d) { QTest::keyClick(&d, Qt::Key_Escape); }), -1);
    }
    {
        frmJPEGCompression dialog;
        EXPECT_EQ(ShowWith(dialog, output, folder.filePath("t.jpg"), 10, [](frmJPEGCompression& d) { d.close(); }), -1);
    }
    EXPECT_FALSE(QFileInfo::exists(output));
}

TEST(frmJPEGCompression, PreviewShowsThePictureAndTheSizeAndMovingTheSliderClearsIt)
{
    QTemporaryDir folder;
    const QString temp = folder.filePath("preview.jpg");
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool previewShown = false, clearedAfterMove = false;
    ShowWith(dialog, folder.filePath("out.jpg"), temp, 10, [&](frmJPEGCompression& d) {
        d.cmdPreview->click();
        // The preview takes the width of the picture itself, 64 pixels, without scaling.
        previewShown = !d.picPreview->pixmap().isNull() && d.picPreview->width() == 64;
        // The preview belongs to the level it was made with, so a new slider value has to remove
        // it.
        d.scrCompression->setValue(30);
        clearedAfterMove = d.picPreview->pixmap().isNull();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(previewShown);
    EXPECT_TRUE(clearedAfterMove);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The expected file size is: "));
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("KB."));
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::None);
    // The preview's file is only a means to show and measure the result and is gone once ShowSave
    // returns.
    EXPECT_FALSE(QFileInfo::exists(temp));
}

TEST(frmJPEGCompression, APreviewThatCannotBeWrittenShowsTheWarning)
{
    QTemporaryDir folder;
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool stillOpen = false;
    // The subfolder "missing" is never created, so the preview file cannot be opened for writing.
    ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("missing/preview.jpg"), 10, [&](frmJPEGCompression& d) {
        d.cmdPreview->click();
        stillOpen = d.isVisible();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(stillOpen);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to display preview and estimate file size. It is very likely that the program "
                                                 "folder is read-only.\n\n"));
    // The fixed opening is 107 characters long, so more than 120 means that details of the error
    // follow it.
    EXPECT_GT(boxes.shown()[0].text.size(), 120);
}

TEST(frmJPEGCompression, ASaveThatFailsKeepsTheDialogOpen)
{
    QTemporaryDir folder;
    platform::ScopedRecordingMessageBox boxes;
    frmJPEGCompression dialog;
    bool stillOpen = false;
    int result = ShowWith(dialog, folder.filePath("missing/out.jpg"), folder.filePath("t.jpg"), 10, [&](frmJPEGCompression& d) {
        d.cmdOK->click();
        stillOpen = d.isVisible();
        d.cmdCancel->click();
    });
    EXPECT_TRUE(stillOpen);
    // The failed save doesn't close the dialog; the -1 comes from the Cancel click after it.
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
        d.cmdPreview->click();
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), d.picPreview->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.picPreview, &press);
        // A move event names no button of its own; the held left button is in the state that
        // follows. From (5, 5) to (15, 25) the mouse travels (10, 20), and the preview, which
        // starts at (0, 0), moves by the same amount.
        QMouseEvent move(QEvent::MouseMove, QPointF(15, 25), d.picPreview->mapToGlobal(QPointF(15, 25)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(d.picPreview, &move);
        moved = d.picPreview->pos();
        d.cmdCancel->click();
    });
    EXPECT_EQ(moved, QPoint(10, 20));
}

TEST(frmJPEGCompression, TheDialogLooksAsRecorded)
{
    frmJPEGCompression dialog;
    QTemporaryDir folder;
    ShowWith(dialog, folder.filePath("out.jpg"), folder.filePath("temp.jpg"), 40, [&](frmJPEGCompression& d) {
        // The slider and its label are part of the picture, so the level of 40 must agree with the
        // recording.
        window_pictures::ExpectRecordedPicture(&d, "jpeg-compression");
        d.cmdCancel->click();
    });
}
