/*
 * Checks the helpers that act on windows and their controls: link labels, the status-bar link
 * array, busy state, centring, sizes and the progress window of a folder copy. Most tests build
 * small widgets, call a helper and read the widget's state back. The copy test works on real files
 * in a temporary folder, with queued answers in place of the user. The override cursor and the
 * copy feedback belong to the whole process, so the tests that set them also put them back.
 */
#include "storage/FolderCopy.h"
#include "storage/windows/CopyProgressWindow.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/LinkLabels.h"

#include "platform/MessageBox.h"
#include "TempFolder.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QScreen>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

using namespace storage;

TEST(LinkLabels, EnableAndDisableKeepTheLinkColour)
{
    QLabel label("Open");
    DisableLinkLabel(&label);
    EXPECT_FALSE(IsLinkLabelEnabled(&label));
    EXPECT_EQ(label.palette().color(QPalette::Active, QPalette::WindowText), QColor(0, 0, 192));
    EnableLinkLabel(&label);
    EXPECT_TRUE(IsLinkLabelEnabled(&label));
    EXPECT_EQ(label.palette().color(QPalette::Inactive, QPalette::WindowText), QColor(0, 0, 192));
}

namespace {

// A window with a status-bar link array: ok, cancel, and a second "OK" element placed last.
struct LinkWindow {
    // Owns the labels as their parent, so the raw pointers below need no delete.
    QWidget window;
    QLabel* links[3];
    LinkWindow()
    {
        const char* tags[] = {"ok", "cancel", "OK"};
        const int indexes[] = {0, 1, 2};
        // Created out of order: the array's order is its Index property.
        for (int i : {2, 0, 1}) {
            links[i] = new QLabel(&window);
            links[i]->setObjectName("lblStatusBarLink");
            links[i]->setProperty("Tag", tags[i]);
            // By creation order the last "ok" would be links[0]; by Index it is links[2]. The
            // tests can thus tell which order a helper follows.
            links[i]->setProperty("Index", indexes[i]);
        }
    }
};

} // namespace

TEST(StatusBarLinks, TagsCompareWithoutCaseAndTheLastMatchDecides)
{
    LinkWindow w;
    DisableStatusBarLink("Ok", &w.window);
    // Disabling reaches every link whose tag matches, not just the deciding last one.
    EXPECT_FALSE(w.links[0]->isEnabled());
    EXPECT_FALSE(w.links[2]->isEnabled());
    EXPECT_TRUE(w.links[1]->isEnabled());
    EXPECT_FALSE(IsStatusBarLinkEnabled("OK", &w.window));
    EXPECT_TRUE(IsStatusBarLinkEnabled("CANCEL", &w.window));
    // An unknown tag counts as disabled; only a missing array is an error.
    EXPECT_FALSE(IsStatusBarLinkEnabled("showfolders", &w.window));

    w.links[2]->setEnabled(true);
    // The two matches now disagree: links[0] is off and links[2] on, and links[2] decides. The
    // lines below swap them and expect the opposite answer.
    EXPECT_TRUE(IsStatusBarLinkEnabled("ok", &w.window));
    w.links[2]->setEnabled(false);
    w.links[0]->setEnabled(true);
    EXPECT_FALSE(IsStatusBarLinkEnabled("ok", &w.window));

    EnableStatusBarLink("ok", &w.window);
    EXPECT_TRUE(w.links[2]->isEnabled());
    SetStatusBarLinkCaption("cancel", &w.window, "Close");
    EXPECT_EQ(w.links[1]->text(), "Close");
    EXPECT_EQ(w.links[0]->text(), "");

    // A busy window is disabled whole; the links keep their own setting.
    w.window.setEnabled(false);
    // QWidget::isEnabled() is false for every child of a disabled parent, so the helper cannot
    // rely on it and must look at the link's own setting.
    EXPECT_TRUE(IsStatusBarLinkEnabled("cancel", &w.window));
}

TEST(StatusBarLinks, AWindowWithoutTheArrayIsAnError)
{
    QWidget window;
    // A label without the array's object name, so having some label in the window is not enough.
    new QLabel(&window);
    EXPECT_THROW(IsStatusBarLinkEnabled("ok", &window), MissingControlError);
    EXPECT_THROW(EnableStatusBarLink("ok", &window), MissingControlError);
    EXPECT_THROW(SetStatusBarLinkCaption("ok", &window, "x"), MissingControlError);
}

TEST(FormHelpers, BusyWindowShowsTheHourglassUntilIdle)
{
    QWidget window;
    DisableFormBusy(&window);
    DisableFormBusy(&window); // a second call replaces the pointer, it does not stack
    EXPECT_FALSE(window.isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EnableFormIdle(&window);
    EXPECT_TRUE(window.isEnabled());
    // Qt keeps override cursors on a stack. Had the second busy call pushed another one, a single
    // idle call would leave the hourglass showing.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(FormHelpers, ScreenSizeInTwipsAndCentring)
{
    QWidget window;
    window.resize(200, 100);
    window.show();
    const QRect screen = window.screen()->geometry();
    // A twip is 1/1440 inch, which at 96 pixels per inch makes 15 to the pixel: 1920 pixels are
    // 28800 twips.
    EXPECT_EQ(GetScreenWidthTwips(&window), screen.width() * 15);
    EXPECT_EQ(GetScreenHeightTwips(&window), screen.height() * 15);
    CenterFormOnScreen(&window);
    const QRect frame = window.frameGeometry();
    // Measured from the screen's own corner, which need not be at 0, and with the frame included.
    // On a screen 1920 wide a frame of 200 starts at 860.
    EXPECT_EQ(frame.left() - screen.left(), (screen.width() - frame.width()) / 2);
    EXPECT_EQ(frame.top() - screen.top(), (screen.height() - frame.height()) / 2);
    EXPECT_EQ(window.size(), QSize(200, 100));
}

TEST(FormHelpers, IsFormLoadedComparesTheWindowItself)
{
    auto first = std::make_unique<QWidget>();
    // Both windows share one object name, so only the widget's identity can tell them apart.
    first->setObjectName("frmFrames");
    QWidget second;
    second.setObjectName("frmFrames");
    QWidget child(&second);
    EXPECT_TRUE(IsFormLoaded(first.get()));
    EXPECT_TRUE(IsFormLoaded(&second));
    EXPECT_FALSE(IsFormLoaded(&child));
    // The address is kept after the window is deleted. IsFormLoaded may compare it with the living
    // windows but must not read through it.
    const QWidget* gone = first.get();
    first.reset();
    EXPECT_FALSE(IsFormLoaded(gone));
    EXPECT_FALSE(IsFormLoaded(nullptr));
}

TEST(FormHelpers, ControlSizesTextWrapAndPictures)
{
    QWidget source, target;
    source.resize(120, 45);
    target.resize(10, 10);
    target.move(7, 8);
    CopyControlSize(&source, &target);
    EXPECT_EQ(target.size(), QSize(120, 45));
    EXPECT_EQ(target.pos(), QPoint(7, 8));

    QTextEdit box;
    DisableRichTextWrap(&box);
    EXPECT_EQ(box.lineWrapMode(), QTextEdit::NoWrap);

    QLabel picture;
    QPixmap pixmap(64, 48);
    pixmap.fill(Qt::red);
    picture.setPixmap(pixmap);
    picture.resize(5, 5);
    FitImageToPicture(&picture);
    // The label takes the pixmap's size, growing from 5 by 5 to 64 by 48, and scales its content
    // from then on.
    EXPECT_TRUE(picture.hasScaledContents());
    EXPECT_EQ(picture.size(), QSize(64, 48));
}

TEST(CopyProgressWindow, ShowsProgressAsksAndCancels)
{
    platform::ScopedRecordingMessageBox boxes;
    TempFolder dir;
    dir.write("Source/a.txt", "new a");
    dir.write("Source/b.txt", "new b");
    dir.write("Target/Source/a.txt", "old a");
    CopyProgressWindow window;
    // The copy reports to this window through a shared pointer, which is reset at the end of the
    // test because the window is a local variable.
    SetFolderCopyFeedback(&window);

    // Queued beforehand, since CopyFolder asks while it runs. Only a.txt already exists in the
    // target, so one question comes up; No keeps the old file, and the copy goes on to b.txt and
    // still counts as Copied.
    boxes.queueAnswer(platform::AnswerNo);
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target"), CopyFolderResult::Copied);
    EXPECT_EQ(dir.read("Target/Source/a.txt"), "old a");
    EXPECT_EQ(dir.read("Target/Source/b.txt"), "new b");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm File Replace");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::YesNoCancel);
    EXPECT_TRUE(boxes.shown()[0].text.contains("'a.txt'"));

    // Cancel in the progress window aborts the copy.
    boxes.clear();
    window.begin(3);
    window.dialog()->cancel();
    // The cancel is noticed at the next progress report, whose false tells the copy to stop.
    EXPECT_FALSE(window.fileCopied(1));
    window.end();
    EXPECT_EQ(window.dialog(), nullptr);

    boxes.queueAnswer(platform::AnswerCancel);
    EXPECT_EQ(CopyFolder(dir.path() + "Source", dir.path() + "Target"), CopyFolderResult::Aborted);
    // One box is the replace question answered with Cancel, the other the notice that the copy was
    // aborted; no further file is asked about.
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Operation Aborted");
    SetFolderCopyFeedback(nullptr);
}
