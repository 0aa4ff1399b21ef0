/*
 * Checks the arithmetic that places the kit's drawn parts, the skin pictures it draws with, and
 * the gradient rows behind its default background. Most layout checks pass plain numbers to
 * functions that return lists of positions, so no window is needed. The link and title button
 * checks build a hidden window, because those functions find labels by object name and move them.
 * The expected positions rest on the picture sizes checked further down, so a picture of another
 * size changes both.
 */
#include "KitFixture.h"

#include "kit/SkinPictures.h"
#include "kit/UIModule.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>

using namespace kit;

TEST(DrawingKit, ToolbarTilesRunFromTheStartPastTheRightEdge)
{
    // Tiles stand 100 apart from the window's own start, as long as the left edge is inside the
    // width: 116, 216, 316 and 416 fit in 500, while 516 does not.
    EXPECT_EQ(ToolbarTileLefts(500, ToolbarStart("frmMain")), (QList<int>{116, 216, 316, 416}));
    EXPECT_EQ(ToolbarTileLefts(100, ToolbarStart("frmBrowser")), QList<int>{}); // narrower than its start
    EXPECT_EQ(ToolbarTileLefts(150, ToolbarStart("frmText")), (QList<int>{0, 100}));
    // An unknown window name gives -1, which cannot be mistaken for the valid start 0 of frmText.
    EXPECT_EQ(ToolbarStart("frmUnknown"), -1);
}

TEST(DrawingKit, StatusBarTilesStripsThenAPieceThenTheGrip)
{
    // The grip is 22 pixels wide and ends at the right edge, so each expected grip is the width
    // less 22, as in 1300 - 22 = 1278.
    struct Case { int width; QList<int> lefts; QList<int> widths; int grip; };
    const Case cases[] = {
        {1300, {0, 600, 1200}, {600, 600, 100}, 1278},
        {500, {0}, {500}, 478},
        {1200, {0, 600, 1200}, {600, 600, 1}, 1178}, // the rest is raised to one pixel
    };
    for (const Case& c : cases) {
        // Whole strips of 600 come first and one piece takes the rest: 1300 gives two strips and a
        // piece of 100. A width of exactly 1200 leaves 0, yet a last piece still follows at 1200,
        // one pixel wide.
        const StatusBarLayout layout = StatusBarLayoutFor(c.width);
        QList<int> lefts, widths;
        for (const StatusBarPiece& piece : layout.pieces) {
            lefts << piece.left;
            widths << piece.width;
        }
        EXPECT_EQ(lefts, c.lefts) << c.width;
        EXPECT_EQ(widths, c.widths) << c.width;
        EXPECT_EQ(layout.gripLeft, c.grip) << c.width;
    }
}

TEST(DrawingKit, WhiteFrameTilesItsSidesAndEndsWithATenPixelPiece)
{
    // Free height of exactly one edge picture (228): one whole tile, then a ten-pixel piece.
    QRect inside;
    // The height is 268, and the 20 pixel corners at top and bottom leave 228 for the side, just
    // one edge picture. The tile therefore starts at 20 + 20 = 40 and the closing piece at 40 +
    // 228 = 268.
    const QList<FramePiece> pieces = WhiteFramePieces(QRect(10, 20, 300, 20 + 228 + 20), &inside);
    QList<QRect> left;
    for (const FramePiece& piece : pieces)
        if (piece.picture == FramePicture::Left)
            left << piece.target;
    ASSERT_EQ(left.size(), 2);
    EXPECT_EQ(left[0], QRect(10, 40, 8, 228));
    EXPECT_EQ(left[1], QRect(10, 268, 8, 10));
    // The inside is the frame less 8 pixels on each side. QRect built from two points includes
    // both corners, hence the further -1 on the right and bottom.
    EXPECT_EQ(inside, QRect(QPoint(18, 28), QPoint(10 + 300 - 8 - 1, 20 + 268 - 8 - 1)));

    // A tiny frame keeps ten-pixel edges and draws no side tiles.
    for (const FramePiece& piece : WhiteFramePieces(QRect(0, 0, 5, 0))) {
        EXPECT_NE(piece.picture, FramePicture::Left);
        if (piece.picture == FramePicture::Top) {
            EXPECT_EQ(piece.target.width(), 10);
        }
    }
}

TEST(DrawingKit, LinksStandRightAlignedAndDisabledOnesLeaveNoGap)
{
    // In twips: a window 6000 wide, links 600, 900 and 700 wide, the third disabled.
    const QList<int> lefts = RightAlignedLefts(6000 - 375, {600, 900, 700}, {true, true, false}, 150);
    // Placement goes from right to left. The right edge is 6000 - 375 = 5625, the disabled third
    // link takes no room, so the second starts at 5625 - 900 = 4725 and the first at 4725 - 150 -
    // 600 = 3975.
    EXPECT_EQ(lefts[1], 4725);
    EXPECT_EQ(lefts[0], 3975);

    // The same on a window in pixels (one pixel is 15 twips).
    QWidget window;
    window.resize(400, 300);
    QList<QLabel*> links;
    for (int i = 0; i < 3; ++i) {
        auto* link = new QLabel(&window);
        link->setObjectName("lblStatusBarLink");
        // The labels share one object name, so the Index property is what tells them apart.
        link->setProperty("Index", i);
        link->setFixedSize(QList<int>{40, 60, 47}[i], 16);
        links << link;
    }
    links[2]->setEnabled(false);
    PlaceStatusBarLinks(&window, false);
    EXPECT_TRUE(links[2]->isHidden());
    // The margin of 375 twips is 25 pixels and the gap of 150 is 10: 400 - 25 - 60 = 315, then 315
    // - 10 - 40 = 265.
    EXPECT_EQ(links[1]->x(), 315);
    EXPECT_EQ(links[0]->x(), 265);
    EXPECT_EQ(links[0]->y(), 300 - 16 - 8);
    PlaceStatusBarLinks(&window, true);
    // isHidden gives the label's own state, so it can turn false although the window itself is
    // never shown. With true passed, the disabled link is placed like the others and takes the
    // rightmost spot.
    EXPECT_FALSE(links[2]->isHidden());
    EXPECT_EQ(links[2]->x(), 400 - 25 - 47);
}

TEST(DrawingKit, CloseAndMinimizeButtonsFollowTheRightEdge)
{
    QWidget window;
    window.resize(300, 200);
    auto* close = new QLabel(&window);
    close->setObjectName("ButtonClose");
    auto* minimize = new QLabel(&window);
    minimize->setObjectName("ButtonMinimize");
    minimize->move(5, 5);
    PlaceCloseAndMinimizeButtons(&window, true);
    EXPECT_EQ(close->pos(), QPoint(283, 3));
    // With true passed, the minimize label must stay where it was put; (5, 5) is a spot the
    // placement would not choose itself.
    EXPECT_EQ(minimize->pos(), QPoint(5, 5));
    PlaceCloseAndMinimizeButtons(&window, false);
    // Each button takes a step of 17 pixels from the right edge: 300 - 17 = 283 for close, 300 -
    // 34 = 266 for minimize.
    EXPECT_EQ(minimize->pos(), QPoint(266, 3));
}

TEST(DrawingKit, SkinPicturesHaveTheirLayoutSizes)
{
    const SkinPictures& skin = Skin();
    EXPECT_EQ(skin.imgGradientTitleBar.size(), QSize(400, 21));
    EXPECT_EQ(skin.imgEmptyStatusBar.size(), QSize(600, 28));
    EXPECT_EQ(skin.imgResizable.size(), QSize(22, 28));
    EXPECT_EQ(skin.imgWF_TopLeft.size(), QSize(20, 20));
    EXPECT_EQ(skin.imgWF_Top.size(), QSize(220, 8));
    EXPECT_EQ(skin.imgWF_Left.size(), QSize(8, 228));
    EXPECT_EQ(skin.ButtonClose.size(), QSize(16, 17));
    EXPECT_EQ(skin.picShadowBottomRight.size(), QSize(40, 40));
    EXPECT_EQ(skin.picShadowTopRight.size(), QSize(40, 1000));
    EXPECT_EQ(skin.picShadowBottomLeft.size(), QSize(1200, 40));
}

// Counts the calls of the paint function below, so that a test can tell when and how often a
// picture is painted.
int PaintedPictures = 0;
QImage PaintCountedPicture()
{
    ++PaintedPictures;
    QImage picture(3, 2, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    return picture;
}

TEST(DrawingKit, ASkinPictureIsPaintedOnceWhenFirstUsed)
{
    PaintedPictures = 0;
    const SkinPicture picture(PaintCountedPicture);
    EXPECT_EQ(PaintedPictures, 0);
    // Binding the reference converts the SkinPicture to a QImage, and this first use is what runs
    // the paint function.
    const QImage& first = picture;
    EXPECT_EQ(PaintedPictures, 1);
    EXPECT_EQ(picture.size(), QSize(3, 2));
    EXPECT_EQ(picture.pixel(2, 1), QColor(Qt::red).rgba());
    EXPECT_EQ(picture.scaled(6, 4).size(), QSize(6, 4));
    // Equal addresses show that both ways of access reach one stored image, not copies of it.
    EXPECT_EQ(&picture.image(), &first);
    EXPECT_EQ(PaintedPictures, 1);
}

// The row colours must give exactly what QPainter fills a rectangle with: the backdrop's default
// picture and the menu panels' background are drawn from them.
TEST(DrawingKit, GradientRowsFillAsQPainterFillsTheGradient)
{
    struct Case { QSize size; QColor top; QColor bottom; };
    const Case cases[] = {
        {DefaultBackgroundSize, QColor(0x2f, 0x4f, 0x6f), QColor(0x0d, 0x18, 0x26)},
        {QSize(236, 900), QColor(0xff, 0xff, 0xff), QColor(0xe8, 0xee, 0xf6)},
        {QSize(7, 3), QColor(0, 0, 0), QColor(0xff, 0x80, 0x10)},
        {QSize(5, 1), QColor(0x10, 0x20, 0x30), QColor(0xf0, 0xe0, 0xd0)},
    };
    for (const Case& c : cases) {
        QImage painted(c.size, QImage::Format_RGB32);
        {
            // The painter lives in its own block so that it has finished with the image before the
            // comparison reads it.
            QPainter painter(&painted);
            QLinearGradient gradient(0, 0, 0, c.size.height());
            gradient.setColorAt(0, c.top);
            gradient.setColorAt(1, c.bottom);
            painter.fillRect(painted.rect(), gradient);
        }
        QImage filled(c.size, QImage::Format_RGB32);
        FillRows(filled, VerticalGradientRows(c.size.height(), c.top, c.bottom));
        EXPECT_EQ(filled, painted) << c.size.width() << "x" << c.size.height();
    }
    QImage reference(DefaultBackgroundSize, QImage::Format_RGB32);
    FillRows(reference, VerticalGradientRows(1024, QColor(0x2f, 0x4f, 0x6f), QColor(0x0d, 0x18, 0x26)));
    EXPECT_EQ(DefaultBackground(), reference);
    // The first and last rows must differ, or the equality above could hold for two images of a
    // single colour.
    EXPECT_NE(reference.pixel(0, 0), reference.pixel(0, 1023));
}
