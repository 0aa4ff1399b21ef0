/*
 * Builds the skinned controls on plain widgets, resizes them, sends mouse events and reads back
 * geometry, captions, signals and drawn pixels. Host gives the frame tests a window whose skin and
 * white frame are already laid out, while SendMove and EndDrag carry a window drag from its first
 * move to its release. IsDraggingForm takes no widget, so the drag state is shared by the tests
 * and a drag that was started must be released before the next case. Expected positions are in
 * pixels, though some of the controls' constants are in twips, at 15 twips to the pixel.
 */
#include "KitFixture.h"

#include "kit/CheckBoxControl2.h"
#include "kit/ClickableLabel.h"
#include "kit/ProgressCircle.h"
#include "kit/SkinPictures.h"
#include "kit/UIModule.h"
#include "kit/VHSkinControl.h"
#include "kit/VHTitleBarControl.h"
#include "kit/cpvButton.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

using namespace kit;

namespace {

// The skin is a child of the window and the frame a child of the skin, so Qt deletes both with the
// window and Host needs no destructor.
struct Host {
    Host(QSize size = QSize(400, 300))
    {
        window.resize(size);
        skin = new VHSkinControl(&window);
        frame = new QWidget(skin);
        frame->setObjectName("whiteFRAME"); // any letter case
        // Called last, once the frame exists under its name, so that the layout the tests read
        // already includes it.
        skin->ResizeRedraw();
    }
    QWidget window;
    VHSkinControl* skin;
    QWidget* frame;
};

void SendMove(QWidget* widget, QPoint at, Qt::MouseButtons buttons)
{
    // A move is caused by no button, hence NoButton first; the buttons held during it are passed
    // separately, and those decide whether a drag starts.
    QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

void EndDrag(QWidget* widget)
{
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), widget->mapToGlobal(QPointF(1, 1)), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

} // namespace

TEST(SkinControl, TheWhiteFrameSitsInsideAndSizesTheHost)
{
    Host host;
    EXPECT_EQ(host.skin->geometry(), QRect(0, 0, 400, 300));
    // The margins around the frame are 15 pixels across and 64 down, which leaves 385 x 236 here.
    // In twips they are 15 * 15 = 225 and 64 * 15 = 960, the two values below.
    EXPECT_EQ(host.frame->geometry(), QRect(8, 29, 400 - 15, 300 - 64));
    EXPECT_EQ(VHSkinControl::GetVerticalUnusedSpace(), 960);
    EXPECT_EQ(VHSkinControl::GetHorizontalUnusedSpace(), 225);

    // WhiteFrame 5295 x 3735 twips (353 x 249 pixels) gives a client area of 5520 x 4695 twips.
    host.frame->resize(353, 249);
    // Works in the other direction from the layout: the frame keeps its size and the host becomes
    // 353 + 15 = 368 by 249 + 64 = 313 pixels.
    host.skin->ChangeSizeAccordingToWhiteFrame();
    EXPECT_EQ(host.window.size(), QSize(5520 / 15, 4695 / 15));
    EXPECT_EQ(host.frame->size(), QSize(353, 249));

    // A host following a resize lays the skin out again.
    host.window.show();
    // The window is shown first because Qt holds back the resize event of a hidden widget until it
    // is shown.
    host.window.resize(500, 350);
    EXPECT_EQ(host.skin->size(), QSize(500, 350));
    EXPECT_EQ(host.frame->size(), QSize(485, 286));
}

TEST(SkinControl, ATinyHostKeepsOnePixelContentAndTenPixelEdges)
{
    Host host(QSize(10, 10));
    // 10 - 15 and 10 - 64 are both negative, so the size is held at one pixel each way.
    EXPECT_EQ(host.frame->size(), QSize(1, 1));
}

TEST(SkinControl, RowButtonsStandRightAlignedAndRaiseTheirCaption)
{
    Host host;
    // The list is split at the comma and not trimmed: the two spaces stay in the second caption
    // and come back in its event, which carries the caption in lower case.
    host.skin->setButtons("OK,  Cancel");
    const QList<ClickableLabel*> row = host.skin->RowButtons();
    ASSERT_EQ(row.size(), 2);
    EXPECT_EQ(row[1]->text(), "  Cancel");
    // QRect::right() is the last column inside the rectangle, so + 1 gives the edge itself. The
    // row ends 25 pixels from the host's edge, with 10 pixels between the buttons.
    EXPECT_EQ(row[1]->geometry().right() + 1, 400 - 25);
    EXPECT_EQ(row[0]->geometry().right() + 1 + 10, row[1]->x());
    QSignalSpy clicks(host.skin, &VHSkinControl::ClickRowButton);
    // Clicked from right to left, so the order of the recorded captions shows that each button
    // sends its own.
    QTest::mouseClick(row[1], Qt::LeftButton);
    QTest::mouseClick(row[0], Qt::LeftButton);
    ASSERT_EQ(clicks.size(), 2);
    EXPECT_EQ(clicks[0][0].toString(), "  cancel");
    EXPECT_EQ(clicks[1][0].toString(), "ok");

    // Not resizable: 225 twips from the edge, and no grip.
    host.skin->setResizable(false);
    EXPECT_EQ(row[1]->geometry().right() + 1, 400 - 15);
    // The last pixel of the surface is compared with row 27 of the status bar picture in the same
    // column; a grip drawn in that corner would cover it.
    EXPECT_EQ(host.skin->Surface().pixel(399, 299), Skin().imgEmptyStatusBar.pixel(399 - 0, 27));

    // Fewer captions hide the buttons made before; none shows none.
    host.skin->setButtons("Abort");
    EXPECT_EQ(host.skin->RowButtons().size(), 1);
    // The list in row was taken before the captions changed. Reading it here relies on setButtons
    // hiding spare buttons instead of deleting them.
    EXPECT_TRUE(row[1]->isHidden());
    host.skin->setButtons("");
    EXPECT_TRUE(host.skin->RowButtons().isEmpty());
    EXPECT_TRUE(row[0]->isHidden());
}

TEST(SkinControl, GlyphsRaiseTheirEventsAndHideAlone)
{
    Host host;
    // The glyphs step 17 pixels from the right edge: close at 383, minimize at 366. Hiding
    // minimize later must not move close.
    EXPECT_EQ(host.skin->ButtonClose1->pos(), QPoint(400 - 17, 3));
    EXPECT_EQ(host.skin->ButtonMinimize1->pos(), QPoint(400 - 34, 3));
    QSignalSpy closes(host.skin, &VHSkinControl::ClickClose);
    QSignalSpy minimizes(host.skin, &VHSkinControl::ClickMinimize);
    QTest::mouseClick(host.skin->ButtonClose1, Qt::LeftButton);
    QTest::mouseClick(host.skin->ButtonMinimize1, Qt::LeftButton);
    EXPECT_EQ(closes.size(), 1);
    EXPECT_EQ(minimizes.size(), 1);
    host.skin->setButtonMinimize(false);
    EXPECT_FALSE(host.skin->ButtonMinimize());
    EXPECT_TRUE(host.skin->ButtonClose());
    EXPECT_EQ(host.skin->ButtonClose1->pos(), QPoint(400 - 17, 3));
}

TEST(SkinControl, DragsOnlyInTheTitleBarWithTheLeftButtonAlone)
{
    struct Case { int y; Qt::MouseButtons buttons; bool drags; };
    // In order: the last row of the title bar, the first row below it, the wrong button, and two
    // buttons at once. The held buttons must equal LeftButton exactly; testing for its bit alone
    // would let the last case drag.
    const Case cases[] = {{20, Qt::LeftButton, true}, {21, Qt::LeftButton, false}, {5, Qt::RightButton, false},
                          {5, Qt::LeftButton | Qt::RightButton, false}};
    for (const Case& c : cases) {
        Host host;
        host.window.move(100, 100);
        host.window.show();
        // No press is sent: a move with the button held is enough to start the drag.
        SendMove(host.skin, QPoint(50, c.y), c.buttons);
        EXPECT_EQ(IsDraggingForm(), c.drags) << c.y;
        if (IsDraggingForm()) {
            // From (50, 20) to (80, 30) the pointer goes 30 right and 10 down, which takes the
            // window from (100, 100) to (130, 110).
            SendMove(host.skin, QPoint(80, c.y + 10), Qt::LeftButton);
            EXPECT_EQ(host.window.pos(), QPoint(130, 110));
            EndDrag(host.skin);
        }
        EXPECT_FALSE(IsDraggingForm());
    }
}

TEST(TitleBarControl, TakesTheHostWidthAndDrags)
{
    QWidget host;
    host.resize(500, 300);
    VHTitleBarControl bar(&host);
    bar.ResizeRedraw();
    EXPECT_EQ(bar.size(), QSize(500, 21));
    EXPECT_EQ(bar.ButtonClose1->pos(), QPoint(483, 3));
    EXPECT_EQ(bar.ButtonMinimize1->pos(), QPoint(466, 3));
    // An empty title leaves only the gradient.
    EXPECT_EQ(bar.Surface().pixel(12, 8), Skin().imgGradientTitleBar.scaled(500, 21).pixel(12, 8));
    bar.setTitle("Main Menu");
    // A whole area is compared, since which single pixels the letters touch depends on the font.
    EXPECT_NE(bar.Surface().copy(10, 0, 80, 21), Skin().imgGradientTitleBar.scaled(500, 21).copy(10, 0, 80, 21));
    host.show();
    QTest::mousePress(&bar, Qt::LeftButton, {}, QPoint(50, 20));
    QTest::mouseMove(&bar, QPoint(60, 20));
    EXPECT_TRUE(IsDraggingForm());
    QTest::mouseRelease(&bar, Qt::LeftButton, {}, QPoint(60, 20));
    EXPECT_FALSE(IsDraggingForm());
}

TEST(CheckBox, ClicksToggleUnlessDisabled)
{
    CheckBoxControl2 box;
    EXPECT_EQ(box.Caption(), "CheckBoxControl2");
    QSignalSpy clicks(&box, &CheckBoxControl2::ButtonClicked);
    QTest::mouseClick(box.lblCaption, Qt::LeftButton);
    EXPECT_TRUE(box.Checked());
    EXPECT_FALSE(box.imgCheckMark->pixmap().isNull());
    QTest::mouseClick(box.imgCheckMark, Qt::LeftButton);
    EXPECT_FALSE(box.Checked());
    ASSERT_EQ(clicks.size(), 2);
    // Each event carries the state after the toggle: true for the first click, false for the
    // second.
    EXPECT_TRUE(clicks[0][0].toBool());
    EXPECT_FALSE(clicks[1][0].toBool());

    box.setEnabledState(false);
    QTest::mouseClick(box.lblCaption, Qt::LeftButton);
    EXPECT_FALSE(box.Checked());
    EXPECT_EQ(clicks.size(), 2);

    box.setChecked(true); // no event
    EXPECT_EQ(clicks.size(), 2);
    box.setCaption("");
    EXPECT_EQ(box.lblCaption->text(), "");

    // A long caption widens the box instead of being cut.
    box.setCaption("Copying files from FramesData folder to temporary folder...done");
    EXPECT_GE(box.width(), box.lblCaption->x() + box.lblCaption->sizeHint().width());
}

TEST(Pie, PercentagesRoundHalvesToEvenAndClamp)
{
    struct Case { qint32 min, max, value; int percent; qint32 stored; QString text; };
    // 1 of 8 is 12.5 percent and 3 of 8 is 37.5, which go to the even neighbours 12 and 38. Values
    // outside the range are stored clamped: 150 becomes 100, and 5 becomes 10 in the range 10 to
    // 20. Zero percent prints no text.
    const Case cases[] = {
        {0, 8, 1, 12, 1, " 12%"},   {0, 8, 3, 38, 3, " 38%"},     {0, 100, 150, 100, 100, " 100%"},
        {0, 100, 0, 0, 0, ""},      {10, 20, 5, 0, 10, ""},       {0, 100, 42, 42, 42, " 42%"},
    };
    for (const Case& c : cases) {
        ProgressCircle pie;
        pie.resize(60, 60);
        // The range goes in before the value, because setValue clamps against the Min and Max it
        // finds.
        pie.Min = c.min;
        pie.Max = c.max;
        pie.setValue(c.value);
        EXPECT_EQ(pie.Percent(), c.percent) << c.value;
        EXPECT_EQ(pie.Value(), c.stored) << c.value;
        EXPECT_EQ(pie.PrintedText(), c.text) << c.value;
    }

    ProgressCircle pie;
    pie.resize(60, 60);
    // Max - Min is 0, so there is no range to divide by; 9 is also not clamped to 5.
    pie.Min = 5;
    pie.Max = 5;
    pie.setValue(9); // an empty range draws nothing and keeps the value
    EXPECT_EQ(pie.Value(), 9);
    pie.Min = 0;
    pie.Max = 100;
    pie.Caption = "Busy";
    pie.setValue(50);
    EXPECT_EQ(pie.PrintedText(), "Busy");
}

TEST(Pie, TheWedgeGrowsCounterClockwiseFromTwelve)
{
    ProgressCircle pie;
    pie.resize(100, 100);
    pie.BackColor = Qt::white;
    pie.FillColor = QColor(0xD0, 0xD0, 0xD0);
    pie.Caption = "";
    // A quarter runs from twelve to nine o'clock. Seen from the centre (50, 50), the probe (30,
    // 20) lies inside it and (70, 20) is its mirror image on the other side.
    pie.setValue(25);
    const QImage& drawn = pie.Surface();
    EXPECT_EQ(drawn.pixelColor(30, 20), pie.FillColor);   // upper left: filled
    EXPECT_EQ(drawn.pixelColor(70, 20), QColor(Qt::white)); // upper right: not yet
    EXPECT_EQ(drawn.pixelColor(50, 50), QColor(Qt::white)); // the hole
    pie.Chunk = true;
    pie.setValue(100);
    EXPECT_EQ(pie.Surface().pixelColor(50, 80), QColor(Qt::white)); // the first cut runs straight down
    EXPECT_EQ(pie.Surface().pixelColor(45, 80), pie.FillColor);
}

TEST(ImageButton, InnerRunsOfSpacesBreakTheFace)
{
    // Two or more spaces break the line and a single one stays in it; runs at the start or end
    // give no empty lines.
    EXPECT_EQ(kit::cpvButton::FaceLines("Create New  Frames..."), (QStringList{"Create New", "Frames..."}));
    EXPECT_EQ(kit::cpvButton::FaceLines("  Open   Project  "), (QStringList{"Open", "Project"}));
    EXPECT_EQ(kit::cpvButton::FaceLines("One line"), QStringList{"One line"});
    kit::cpvButton button;
    button.setText("Items,  Events and Plugins");
    EXPECT_EQ(button.size(), QSize(145, 47));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
    // Both lines fit the face: the longer one wraps at its words rather than being cut.
    const QFontMetrics metrics(button.font());
    // 137 is the face's width less 8 pixels, and 43 below its height less 4. The height of 1000
    // only gives the wrapped text room to be measured.
    const QRect needed = metrics.boundingRect(QRect(0, 0, 137, 1000), Qt::AlignCenter | Qt::TextWordWrap,
                                              kit::cpvButton::FaceLines(button.text()).join('\n'));
    EXPECT_LE(needed.height(), 43);
}
