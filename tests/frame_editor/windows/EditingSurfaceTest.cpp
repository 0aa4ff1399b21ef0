/*
 * Drives the frame editor's surface with synthetic mouse, key and item-drop events and checks how
 * hotspots are drawn, moved, reloaded and packed, and how the coordinate readout follows. The
 * editing tests write a frame with colourFrame, open it with OpenFrameInEditor, and then compare
 * the controls on the picture with the working files in Temp and, where the frame is left, with
 * its pack in FramesData. Widgets and mouse positions are in pixels, while the files and the
 * readout's Display take twips, 15 to a pixel. An answer to a dialog has to be queued before the
 * event that opens it, because the dialog has come and gone by the time that event returns.
 */
#include "FrameEditorFixture.h"

#include "frame_editor/FrameEditorState.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "shell/MainMenuState.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectSettings.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>

using namespace frame_editor;

namespace {

// Delivers only the key press, synchronously and straight to the widget, so the result does not
// depend on which widget has the focus and can be checked on the next line.
void Key(QWidget* on, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(on, &event);
}

} // namespace

TEST_F(FrameEditorTest, DrawingANewHotspot)
{
    platform::MessageRequests problems;
    colourFrame("Hall", {{HotspotRect(400, 400, 20, 20), {}, {}}});
    OpenFrameInEditor("Hall");
    QWidget* surface = window().picBack;

    // A click drops its 2 x 2 rectangle; 4 pixels is dropped: no dialog, no file.
    press(surface, {50, 50});
    // DrawingHotspot is the number of the hotspot being drawn, here the one after the existing
    // hotspot 1, and 0 when no drawing is under way.
    ASSERT_EQ(window().DrawingHotspot(), 2);
    EXPECT_EQ(window().Area[2]->geometry(), QRect(48, 48, 2, 2));
    release(surface, {50, 50});
    move(surface, {54, 60});
    // This drag is 10 pixels tall but only 4 wide (50 to 54), so one side that is too short is
    // enough to drop the rectangle.
    press(surface, {50, 50});
    move(surface, {54, 60});
    release(surface, {54, 60});
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(window().Area[2], nullptr);
    EXPECT_EQ(window().DrawingHotspot(), 0);

    // Up and left from the start: the pointer is the corner. 5 x 5 opens the dialog; OK keeps it.
    boxes.queueAnswer(platform::AnswerOk);
    press(surface, {100, 100});
    move(surface, {95, 80});
    EXPECT_EQ(window().Area[2]->geometry(), QRect(95, 80, 5, 20));
    // The readout leaves out a 2-pixel border on every side: a control 20 high reads 20 - 4 = 16.
    // The tooltip below follows the same rule, giving position (95 + 2, 80 + 2) and size (5 - 4) x
    // (20 - 4).
    EXPECT_EQ(frmCoordinates::Instance().lblHeight->text(), "16");
    EXPECT_FALSE(frmCoordinates::Instance().lblRightClickToAbort->isHidden());
    release(surface, {95, 80});
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(window().Document().HotspotCount(), 2);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 2);
    const storage::HotspotAppearance look = storage::LoadHotspotAppearanceFile(temp("2a.dat"));
    // The working file holds the control's outer rectangle in twips, without the border taken off:
    // 95 * 15 = 1425 and 20 * 15 = 300.
    EXPECT_EQ(look.Left, 95 * 15);
    EXPECT_EQ(look.Height, 20 * 15);
    EXPECT_TRUE(QFileInfo::exists(temp("2b.dat")));
    EXPECT_EQ(window().Area[2]->toolTip(), " Hotspot #2  Pos:(97,82)  Size:(1x16)  Right-click for options ");
    EXPECT_EQ(window().DrawingHotspot(), 0);

    // Cancel removes the hotspot and leaves the count.
    boxes.queueAnswer(platform::AnswerCancel);
    press(surface, {200, 200});
    move(surface, {260, 260});
    release(surface, {260, 260});
    EXPECT_EQ(window().Area[3], nullptr);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 2);
    EXPECT_FALSE(QFileInfo::exists(temp("3a.dat")));

    // A right press while the left is held aborts; the later release does nothing.
    const qsizetype shown = boxes.shown().size();
    // The number of dialogs so far is kept in shown, so the check below proves that the abort
    // opened none, whatever the earlier steps showed.
    press(surface, {300, 300});
    move(surface, {350, 350});
    press(surface, {350, 350}, Qt::RightButton);
    release(surface, {350, 350});
    EXPECT_EQ(window().Area[3], nullptr);
    EXPECT_EQ(boxes.shown().size(), shown);
    EXPECT_EQ(window().DrawingHotspot(), 0);
    EXPECT_TRUE(textAsked.isEmpty());
}

// Deleting 2a.dat and answering No at the reload leaves a gap at number 2 while the count stays 3.
// The new hotspot must become 4: taking the free number 2 would leave the count and the numbers in
// disagreement.
TEST_F(FrameEditorTest, ANewHotspotAfterASkippedOneTakesTheNumberAfterTheCount)
{
    platform::MessageRequests problems;
    colourFrame("Hall", {{HotspotRect(10, 10, 20, 20), {}, {}}, {HotspotRect(50, 10, 20, 20), {}, {}},
                         {HotspotRect(90, 10, 20, 20), {}, {}}});
    OpenFrameInEditor("Hall");
    QFile::remove(temp("2a.dat"));
    boxes.queueAnswer(platform::AnswerNo);
    ReloadCurrentFrame();
    ASSERT_EQ(window().Area[2], nullptr);
    boxes.queueAnswer(platform::AnswerOk);
    press(window().picBack, {200, 200});
    move(window().picBack, {260, 260});
    release(window().picBack, {260, 260});
    EXPECT_TRUE(QFileInfo::exists(temp("4a.dat")));
    EXPECT_FALSE(QFileInfo::exists(temp("2a.dat")));
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 4);
}

TEST_F(FrameEditorTest, MovingAHotspotKeepsEveryOtherItemOfItsFile)
{
    // The 97 variables make the file far longer than its first four lines, so a move that rewrote
    // only the items it knows, or cut the list short, would show in the comparison.
    storage::HotspotAppearance many = HotspotRect(10, 10, 50, 40);
    for (int n = 0; n < 97; ++n)
        many.VariablesThatMustBe0.append(QString("v%1").arg(n));
    colourFrame("Hall", {{many, {}, {}}, {HotspotRect(200, 200, 30, 30), {}, {}}});
    OpenFrameInEditor("Hall");
    // Hotspot 2's file is an older one of four items.
    {
        QFile file(temp("2a.dat"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("3000\r\n3000\r\n450\r\n450\r\n");
    }
    // Taken after hotspot 2's file is replaced and before the drag, as the reference for every
    // line from the fifth on.
    const QByteArray before = project->readFile("Temp/1a.dat");
    const QList<QByteArray> beforeLines = before.split('\n');
    ASSERT_GE(beforeLines.size(), 120);

    HotspotControl* area = window().Area[1];
    // Positions are those of the picture, even when the event goes to a hotspot. The point grabbed
    // stays under the pointer: (20,20) is 10,10 into the control at (10,10), so a release at
    // (110,70) puts it at (100,60).
    press(area, {20, 20});
    EXPECT_FALSE(area->isVisibleTo(window().picBack));
    EXPECT_EQ(window().DraggedAreaIndex, 1);
    move(window().picBack, {110, 70});
    release(window().picBack, {110, 70});
    EXPECT_EQ(area->geometry(), QRect(100, 60, 50, 40));
    EXPECT_TRUE(area->isVisibleTo(window().picBack));
    EXPECT_EQ(window().DraggedAreaIndex, 0);
    const QList<QByteArray> afterLines = project->readFile("Temp/1a.dat").split('\n');
    ASSERT_EQ(afterLines.size(), beforeLines.size());
    // The first two lines are left and top in twips: 100 * 15 = 1500 and 60 * 15 = 900.
    EXPECT_EQ(afterLines[0].trimmed(), "1500");
    EXPECT_EQ(afterLines[1].trimmed(), "900");
    EXPECT_EQ(afterLines.mid(4), beforeLines.mid(4));
    EXPECT_EQ(area->toolTip(), " Hotspot #1  Pos:(102,62)  Size:(46x36)  Right-click for options ");

    // A drop on another hotspot lands the same way; the four-item file stays at four items.
    press(window().Area[2], {205, 205});
    // The release goes to hotspot 1, which covers (120,80). Hotspot 2 was grabbed 5,5 inside its
    // corner and so lands at (115,75).
    release(window().Area[1], {120, 80});
    EXPECT_EQ(window().Area[2]->pos(), QPoint(115, 75));
    // Four lines that each end in a line break split into five parts, the last one empty.
    EXPECT_EQ(project->readFile("Temp/2a.dat").split('\n').size(), 5);

    // A drag that ends outside every target puts the hotspot back unchanged.
    const QByteArray kept = project->readFile("Temp/1a.dat");
    press(area, {110, 70});
    release(window().picBack, {-30, 70});
    EXPECT_TRUE(area->isVisibleTo(window().picBack));
    EXPECT_EQ(area->pos(), QPoint(100, 60));
    EXPECT_EQ(window().DraggedAreaIndex, 0);
    EXPECT_EQ(project->readFile("Temp/1a.dat"), kept);

    // An item dropped on the background does nothing; on a hotspot it opens the item-drop dialog.
    window().DropItem("Key", {5, 5});
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.queueAnswer(platform::AnswerCancel);
    // (105,65) lies inside hotspot 1, which still stands at (100,60) after the drag that was put
    // back.
    window().DropItem("Key", {105, 65});
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(window().DrawingHotspot(), 0);
    EXPECT_TRUE(EditorState().CurrentDraggedItem.isEmpty());
}

TEST_F(FrameEditorTest, KeysOfTheWindow)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), {}, {}}});
    // The pack as it was before any move: Ctrl+R must read from it without writing the dropped
    // move into it.
    const QByteArray packed = project->readFile("FramesData/Hall.fm2");
    QStringList tested;
    FrameEditorMenu menu;
    menu.TestFrame = [&] { tested << shell::MainMenu().CurrentFrameName; };
    frmMain::SetMenu(menu);
    OpenFrameInEditor("Hall");

    // Ctrl+Shift+R does nothing; Ctrl+R drops the moves and opens the frame from its packs.
    press(window().Area[1], {20, 20});
    release(window().picBack, {220, 220});
    Key(&window(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window().Area[1]->pos(), QPoint(210, 210));
    Key(&window(), Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window().Area[1]->pos(), QPoint(10, 10));
    EXPECT_TRUE(window().PanelOpen());
    EXPECT_EQ(project->readFile("FramesData/Hall.fm2"), packed);

    // F4 tests this frame; Backspace leaves and packs the move.
    Key(&window(), Qt::Key_F4);
    EXPECT_EQ(tested, QStringList{"Hall"});
    press(window().Area[1], {20, 20});
    release(window().picBack, {120, 20});
    Key(&window(), Qt::Key_Backspace);
    EXPECT_FALSE(window().PanelOpen());
    // The grab is 10 pixels inside the control, so the drop at 120 gives left 110, and 110 * 15 =
    // 1650 appears in the pack only if the move was saved.
    EXPECT_TRUE(project->readFile("FramesData/Hall.fm2").contains("1650"));
}

TEST_F(FrameEditorTest, TheHotspotMenuOfAHandheldProjectsPictureDisablesResize)
{
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(Qt::magenta);
    writePicture("Areas/door.png", picture);
    storage::HotspotAppearance look = HotspotRect(100, 10, 80, 60);
    look.HasPicture = true;
    look.PictureFile = "door.png";
    colourFrame("Hall", {{look, {}, {}}, {HotspotRect(10, 200, 50, 50), {}, {}}});
    OpenFrameInEditor("Hall");
    // Both hotspots share one menu, so its Resize entry must be set afresh at each opening. With
    // target 1 it is disabled for the picture hotspot and must be enabled again for the plain one
    // right after.
    for (int target : {0, 1}) {
        storage::ProjectSettings().TargetPlatform = target;
        press(window().Area[1], {110, 20}, Qt::RightButton);
        EXPECT_EQ(window().SelectedAreaIndex, 1);
        EXPECT_EQ(window().mnuAreaResize->isEnabled(), target == 0);
        // The popup is closed before the next right press, so that each press opens the menu anew.
        window().mnuAreaModify->hide();
        press(window().Area[2], {20, 210}, Qt::RightButton);
        EXPECT_TRUE(window().mnuAreaResize->isEnabled());
        window().mnuAreaModify->hide();
    }
}

TEST_F(FrameEditorTest, TheCloseButtonLeavesAndPacks)
{
    colourFrame("Hall", {{HotspotRect(10, 10, 50, 50), {}, {}}});
    OpenFrameInEditor("Hall");
    press(window().Area[1], {20, 20});
    release(window().picBack, {40, 20});
    // Qt's last button argument is the state after the event: the left button is held in the press
    // and no longer held in the release.
    QMouseEvent pressed(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                        Qt::NoModifier);
    QMouseEvent released(QEvent::MouseButtonRelease, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::NoButton,
                         Qt::NoModifier);
    QApplication::sendEvent(window().ButtonClose, &pressed);
    QApplication::sendEvent(window().ButtonClose, &released);
    EXPECT_FALSE(window().PanelOpen());
    // The drag moves left from 10 to 30 pixels, and 30 * 15 = 450 is not among the hotspot's
    // earlier values of 150 and 750.
    EXPECT_TRUE(project->readFile("FramesData/Hall.fm2").contains("450"));
}

TEST_F(FrameEditorTest, TheReadoutStaysClearOfTheCaptionButtonsOnANarrowFrame)
{
    colourFrame("Hall");
    struct Case {
        int projectWidth;
        bool atItsPlace; // 1800 twips from the left
    };
    for (const Case& c : {Case{640, true}, Case{320, false}}) {
        SCOPED_TRACE(c.projectWidth);
        // The project size is set before the frame is opened, and the frame is left at the end of
        // each round, so the next one opens at its own width.
        storage::ProjectSettings().ProjectWidth = c.projectWidth;
        storage::ProjectSettings().ProjectHeight = 200;
        OpenFrameInEditor("Hall");
        // Twips are cut down to whole pixels, not rounded: 1814 / 15 = 120.9 gives 120 and 29 / 15
        // = 1.9 gives 1.
        frmCoordinates::Display(1814, 29);
        QLabel* readout = window().lblCoordinates;
        EXPECT_EQ(readout->text(), "X=120 Y=1    Editing \"Hall\"");
        EXPECT_GE(readout->width(), readout->sizeHint().width()) << "the text is whole";
        EXPECT_LT(readout->geometry().right(), window().ButtonMinimize->x());
        // This 120 is the label's own left edge, 1800 / 15, and has nothing to do with the X=120
        // in its text. On the narrow frame the label has to give up that place to stay whole and
        // clear of the buttons.
        EXPECT_EQ(readout->x() == 120, c.atItsPlace);
        window().GoBackToMenuScreen(0);
    }
}

TEST_F(FrameEditorTest, TheCoordinatesValuesStandClearOfTheirCaptions)
{
    frmCoordinates& readout = frmCoordinates::Instance();
    readout.DisplayAreaPosition(1230, 480);
    readout.DisplayAreaSize(840, 1140);
    const std::pair<const char*, QLabel*> pairs[] = {{"Left = ", readout.lblLeft}, {"Top = ", readout.lblTop},
                                                     {"Width = ", readout.lblWidth}, {"Height = ", readout.lblHeight}};
    for (const auto& [caption, value] : pairs) {
        SCOPED_TRACE(caption);
        QLabel* name = nullptr;
        // The caption labels are found by their exact text, trailing space included, so a reworded
        // caption stops the test at the assertion below.
        for (QLabel* label : readout.findChildren<QLabel*>())
            if (label->text() == caption)
                name = label;
        ASSERT_NE(name, nullptr);
        const int textEnd = name->x() + name->fontMetrics().horizontalAdvance(name->text());
        // QRect::right() is the last pixel inside the rectangle, hence the + 1 to compare it with
        // the end of the text.
        EXPECT_GE(name->geometry().right() + 1, textEnd) << "the caption is whole";
        EXPECT_GE(value->x(), textEnd) << "the value starts after the caption";
        EXPECT_EQ(value->y(), name->y());
    }
}

TEST_F(FrameEditorTest, TheReadoutWindowIsLowerWithoutTheHintAndTheCaptionNamesTheFrame)
{
    colourFrame("Hall");
    OpenFrameInEditor("Hall");
    frmCoordinates& readout = frmCoordinates::Instance();
    readout.ResizeBig(true);
    const int withHint = readout.height();
    // Back to the small size first, so that both heights are measured from the same starting
    // state.
    readout.ResizeSmall();
    readout.ResizeBig(false);
    EXPECT_EQ(withHint - readout.height(), 17); // 255 twips
    EXPECT_TRUE(readout.lblRightClickToAbort->isHidden());
    readout.ResizeSmall();
    frmCoordinates::Display(1814, 29);
    EXPECT_EQ(window().lblCoordinates->text(), "X=120 Y=1    Editing \"Hall\"");
    // With no button held, moving over the picture alone updates the caption, here directly in
    // pixels.
    move(window().picBack, {33, 44}, Qt::NoButton);
    EXPECT_EQ(window().lblCoordinates->text(), "X=33 Y=44    Editing \"Hall\"");
}
