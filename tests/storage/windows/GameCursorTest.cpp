/*
 * Checks how the project's DefaultCursor setting turns into the pointer of a widget. The fixture
 * makes a temporary project current and records message boxes; each test then sets the name, calls
 * SetGameCursor and reads the widget's cursor back. Where an arrow or an unchanged pointer is
 * expected, the widget starts with the wait cursor, so a call that does nothing can be told from
 * one that sets the arrow.
 */
#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/GameCursor.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

using namespace storage;

namespace {

class GameCursorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        project.makeCurrent();
        SetDefaultTexts(true);
    }
    void TearDown() override
    {
        ClearProjectSettings();
        ResetProjectPaths();
        ResetInterfaceTexts();
    }
    QByteArray picture() const
    {
        QImage image(16, 16, QImage::Format_ARGB32);
        image.fill(Qt::red);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }
    // Declared before project, whose initializer needs the folder's path; members are destroyed in
    // reverse, so the folder outlives the project.
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::ScopedRecordingMessageBox boxes;
    QWidget widget;
};

} // namespace

TEST_F(GameCursorTest, DefaultInAnyCaseGivesTheStandardPointer)
{
    widget.setCursor(Qt::WaitCursor);
    ProjectSettings().DefaultCursor = "Default";
    SetGameCursor(&widget);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
    ProjectSettings().DefaultCursor = "";
    // Back to the wait cursor, or the arrow left by the first call would satisfy the check.
    widget.setCursor(Qt::WaitCursor);
    SetGameCursor(&widget);
    EXPECT_EQ(widget.cursor().shape(), Qt::ArrowCursor);
}

TEST_F(GameCursorTest, ACursorFileOfTheIconsFolderBecomesThePointer)
{
    project.writeFile("Icons/hand.png", picture());
    ProjectSettings().DefaultCursor = "HAND.png";
    SetGameCursor(&widget);
    EXPECT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().pixmap().width(), 16);
}

TEST_F(GameCursorTest, AWindowsCursorFileKeepsItsHotSpot)
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(image.save(&buffer, "ICO"));
    bytes[2] = 2; // an icon directory of type 2 is a cursor; its entry holds the hot spot
    // The entry follows a six-byte header, and its hot spot is two 16-bit numbers, low byte first:
    // bytes 10 and 11 give x = 5, bytes 12 and 13 give y = 7.
    bytes[10] = 5;
    bytes[11] = 0;
    bytes[12] = 7;
    bytes[13] = 0;
    project.writeFile("Icons/arrow.cur", bytes);
    ProjectSettings().DefaultCursor = "arrow.cur";
    SetGameCursor(&widget);
    ASSERT_EQ(widget.cursor().shape(), Qt::BitmapCursor);
    EXPECT_EQ(widget.cursor().hotSpot(), QPoint(5, 7));
}

TEST_F(GameCursorTest, UnreadableOrUnsafeCursorsLeaveThePointerAlone)
{
    project.writeFile("Icons/broken.cur", "not a picture");
    // A readable picture, so its content cannot be why the pointer stays.
    parent.write("outside.png", picture());
    for (const char* name : {"broken.cur", "../../outside.png", "missing.cur"}) {
        widget.setCursor(Qt::WaitCursor);
        ProjectSettings().DefaultCursor = name;
        SetGameCursor(&widget);
        EXPECT_EQ(widget.cursor().shape(), Qt::WaitCursor) << name;
    }
    EXPECT_EQ(boxes.shown().size(), 1); // the missing file's warning comes from the media lookup
}
