/*
 * Checks the shadow gradient pixel by pixel: first the alpha picture that FillShadowAlpha builds,
 * then the result of drawing the gradient onto an opaque picture. The band checks compare pixels
 * with a table of expected alphas indexed by depth, the distance from a band's outer edge. Later
 * tests cover tiny and empty sizes, drawing with a constant alpha, clipping, and the curve
 * functions on their own.
 */
#include "launchers/DropShadowConstants.h"
#include "launchers/DropShadowGradient.h"

#include <gtest/gtest.h>

using namespace launchers;

namespace {

// Expected alpha by depth, with 0 at the outer edge. The band test reads it up to index
// ShadowBandWidth, so a band wider than 15 needs a longer table.
const int CurveSteps[16] = {0, 1, 6, 13, 23, 36, 52, 71, 92, 117, 144, 175, 208, 244, 255, 255};

int AlphaAt(const QImage& image, int x, int y)
{
    return qAlpha(image.pixel(x, y));
}

TEST(DropShadowGradient, BandsFollowTheCurveInFifteenSteps)
{
    const int W = 329, H = 379, S = ShadowBandWidth;
    const QImage alpha = DropShadowGradient::FillShadowAlpha(S, W, H);
    ASSERT_EQ(alpha.size(), QSize(W, H));
    for (int depth = 0; depth <= S; ++depth) {
        EXPECT_EQ(AlphaAt(alpha, 160, depth), CurveSteps[depth]) << "top " << depth;
        if (depth < S) { // the bottom band has S rows, from depth 0 on the last row
            EXPECT_EQ(AlphaAt(alpha, 160, H - 1 - depth), CurveSteps[depth]) << "bottom " << depth;
        }
        EXPECT_EQ(AlphaAt(alpha, depth, 190), CurveSteps[depth]) << "left " << depth;
        // Depth 0 would be column W, which is outside the picture.
        if (depth >= 1) { // the right band has S columns, from depth 1 on the last column
            EXPECT_EQ(AlphaAt(alpha, W - depth, 190), CurveSteps[depth]) << "right " << depth;
        }
    }
    EXPECT_EQ(AlphaAt(alpha, 160, 190), 0); // inside the bands
    EXPECT_EQ(alpha.pixel(160, 190), 0u);
    // No channel can be negative, so a zero sum means pure black, here at depth 5 where the alpha
    // is 36.
    EXPECT_EQ(qRed(alpha.pixel(W - 5, 190)) + qGreen(alpha.pixel(W - 5, 190)) + qBlue(alpha.pixel(W - 5, 190)), 0);
    // The top and bottom bands fade towards the corners as well.
    EXPECT_EQ(AlphaAt(alpha, 0, H - 1 - S), 0);
    EXPECT_EQ(AlphaAt(alpha, 7, S), CurveSteps[7]);
    EXPECT_LT(AlphaAt(alpha, W - 3, H - 5), AlphaAt(alpha, 160, H - 5));
}

TEST(DropShadowGradient, VisibleEdgesAroundAnOwnerOfTheLaunchersSize)
{
    const QRect owner(100, 100, 306, 356);
    const QRect shadow = ShadowRectFor(owner);
    // The shadow starts 8 pixels left of and above the owner and reaches 15 beyond its right and
    // bottom: 8 + 306 + 15 = 329 and 8 + 356 + 15 = 379.
    EXPECT_EQ(shadow, QRect(92, 92, 329, 379));
    const QImage alpha = DropShadowGradient::FillShadowAlpha(ShadowBandWidth, shadow.width(), shadow.height());
    const QRect inside = owner.translated(-shadow.topLeft());
    int topMost = 0;
    for (int y = 0; y < inside.top(); ++y)
        for (int x = 0; x < shadow.width(); ++x)
            topMost = qMax(topMost, AlphaAt(alpha, x, y));
    // Only rows 0 to 7 show above the owner, so the strongest alpha there is CurveSteps[7].
    EXPECT_EQ(topMost, 71);
    const int middle = inside.center().x();
    EXPECT_EQ(AlphaAt(alpha, middle, inside.bottom() + 1), 255); // next to the owner
    EXPECT_EQ(AlphaAt(alpha, middle, shadow.height() - 1), 0);   // the last row
}

TEST(DropShadowGradient, SmallPicturesAreFilledWithoutOverrun)
{
    for (QSize size : {QSize(1, 1), QSize(10, 40), QSize(40, 10), QSize(0, 5)}) {
        const QImage alpha = DropShadowGradient::FillShadowAlpha(ShadowBandWidth, size.width(), size.height());
        // An empty size such as 0 x 5 must give a null image, whose size is 0 x 0.
        EXPECT_EQ(alpha.size(), size.isEmpty() ? QSize(0, 0) : size);
        for (int y = 0; y < alpha.height(); ++y)
            for (int x = 0; x < alpha.width(); ++x)
                EXPECT_LE(AlphaAt(alpha, x, y), 255);
    }
}

TEST(DropShadowGradient, DrawDarkensByAlphaTimesConstantAlpha)
{
    QImage picture(60, 60, QImage::Format_RGB32);
    picture.fill(QColor(255, 255, 255));
    picture.setPixel(30, 58, qRgb(200, 100, 0));
    DropShadowGradient().DrawDropShadow(picture, 0, 0, 60, 60, ShadowBandWidth, ShadowConstantAlpha);
    EXPECT_EQ(picture.pixel(30, 30), qRgb(255, 255, 255));      // alpha 0
    EXPECT_EQ(picture.pixel(30, 45), qRgb(127, 127, 127));      // alpha 255: 255 x (1 - 128 / 255)
    // Row 52 lies 59 - 52 = 7 deep: 255 x (1 - 71 x 128 / 65025) is about 219.4, stored as 219.
    EXPECT_EQ(picture.pixel(30, 52), qRgb(219, 219, 219));      // alpha 71 (depth 7)
    EXPECT_EQ(picture.pixel(30, 58), qRgb(200, 100, 0));        // alpha 1 (depth 1): 1 x 128 / 65025 rounds away
    // Outside the rectangle nothing changes; a rectangle beyond the picture is clipped.
    QImage other(20, 20, QImage::Format_RGB32);
    other.fill(QColor(255, 255, 255));
    DropShadowGradient().DrawDropShadow(other, 10, 10, 60, 60, ShadowBandWidth, ShadowConstantAlpha);
    EXPECT_EQ(other.pixel(5, 5), qRgb(255, 255, 255));
    EXPECT_EQ(other.pixel(10, 10), qRgb(255, 255, 255)); // the gradient's corner
    // This is (9, 9) within the gradient, off its zero outer edge, so the clipped part is still
    // drawn.
    EXPECT_LT(qRed(other.pixel(19, 19)), 255);
}

TEST(DropShadowConstants, CurveIsCappedAt255)
{
    EXPECT_DOUBLE_EQ(ShadowCurve(100), 50);
    EXPECT_DOUBLE_EQ(ShadowCurve(255), 255);
    EXPECT_DOUBLE_EQ(CapAt255(300), 255);
    EXPECT_DOUBLE_EQ(CapAt255(12.5), 12.5);
}

} // namespace
