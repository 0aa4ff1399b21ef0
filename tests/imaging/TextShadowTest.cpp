/*
 * Draws shadowed text onto a small title bar picture and finds out what happened by comparing
 * pixels before and after. TitleBar supplies the same backdrop each time, and ChangedArea reduces
 * the differences to one rectangle that can be held against the expected text box. ShadowTextFont
 * is checked on its own and then used to work out that box.
 */
#include "ImagingTestSupport.h"
#include "imaging/DrawTextWithShadow.h"

#include <QFontMetrics>

using namespace imaging;
using namespace imaging_test;

namespace {

// Red and green fall by one per row while blue stays at 240, so a test can recognise darkening
// from the blue channel alone.
QImage TitleBar()
{
    QImage bar(220, 30, QImage::Format_RGB32);
    for (int y = 0; y < bar.height(); ++y)
        for (int x = 0; x < bar.width(); ++x)
            bar.setPixel(x, y, qRgb(200 - y, 210 - y, 240));
    return bar;
}

// Gives the smallest rectangle around all differing pixels, or an empty one if the pictures are
// equal. Both pictures must have the same size.
QRect ChangedArea(const QImage& before, const QImage& after)
{
    QRect area;
    for (int y = 0; y < before.height(); ++y)
        for (int x = 0; x < before.width(); ++x)
            if (before.pixel(x, y) != after.pixel(x, y))
                area |= QRect(x, y, 1, 1);
    return area;
}

} // namespace

TEST(DrawTextWithShadow, FontHeightFollowsTheScreensTwipsPerPixel)
{
    // A point is 20 twips, so the pixel height is size * 20 / twips per pixel: 180 / 15 = 12, 180
    // / 12 = 15, and 200 / 15 = 13.3 becomes 13.
    EXPECT_EQ(ShadowTextFont("Verdana", 9, true, 15).pixelSize(), 12);
    EXPECT_EQ(ShadowTextFont("Verdana", 9, true, 12).pixelSize(), 15);
    EXPECT_EQ(ShadowTextFont("Verdana", 10, false, 15).pixelSize(), 13);
    EXPECT_EQ(ShadowTextFont("Verdana", 9, true, 15).weight(), QFont::Bold);
    QString longName(40, 'F');
    // A family name of 31 characters is kept whole; a longer one is cut to 31.
    EXPECT_EQ(ShadowTextFont(longName.left(31), 9, false, 15).family(), longName.left(31));
    EXPECT_EQ(ShadowTextFont(longName, 9, false, 15).family(), longName.left(31));
}

TEST(DrawTextWithShadow, ChangesOnlyTheTextBoxAndDrawsAShadowBelowRight)
{
    const QImage before = TitleBar();
    QImage bar = before;
    DeviceContext context(&bar);
    DrawTextWithShadow(&context, "Frame properties", 10, 4, 0, 0, 3, "Verdana", 9, true, 15);
    const QFont font = ShadowTextFont("Verdana", 9, true, 15);
    const QSize extent = QFontMetrics(font).size(Qt::TextSingleLine | Qt::TextExpandTabs, "Frame properties");
    // The box leaves 5 pixels around the text placed at (10, 4): it starts at (5, -1) and is 10
    // wider and higher than the text.
    const QRect box(5, -1, extent.width() + 10, extent.height() + 10);
    QRect changed = ChangedArea(before, bar);
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(box.contains(changed)) << changed.x() << "," << changed.y() << " " << changed.width() << "x" << changed.height();

    // With no shadow the same text changes fewer pixels, and the shadow reaches further right and down.
    QImage plain = before;
    DeviceContext plainContext(&plain);
    DrawTextWithShadow(&plainContext, "Frame properties", 10, 4, 0, MakeColourRef(255, 255, 255), 3, "Verdana", 9, true, 15);
    QRect textOnly = ChangedArea(before, plain);
    ASSERT_FALSE(textOnly.isEmpty());
    EXPECT_GT(changed.right(), textOnly.right());
    EXPECT_GT(changed.bottom(), textOnly.bottom());
}

TEST(DrawTextWithShadow, EmptyTextChangesNothing)
{
    const QImage before = TitleBar();
    QImage bar = before;
    DeviceContext context(&bar);
    DrawTextWithShadow(&context, QString(), 10, 4, 0, 0, 3, "Verdana", 9, true, 15);
    EXPECT_EQ(bar, before);
    // A null context is accepted and the call simply returns.
    DrawTextWithShadow(nullptr, "x", 10, 4, 0, 0, 3, "Verdana", 9, true, 15);
}

TEST(DrawTextWithShadow, ASharpShadowWithDepthZeroOrOne)
{
    for (int depth : {0, 1}) {
        QImage bar = TitleBar();
        DeviceContext context(&bar);
        DrawTextWithShadow(&context, "Il", 10, 4, MakeColourRef(255, 255, 255), 0, depth, "Verdana", 9, true, 15);
        // Somewhere a shadow pixel lies half way between the backdrop and black.
        bool halfDark = false;
        const QImage before = TitleBar();
        // The text is white, so it can only raise the blue of 240. A value of 120, half of 240,
        // must therefore come from the black shadow.
        for (int y = 0; y < bar.height() && !halfDark; ++y)
            for (int x = 0; x < bar.width() && !halfDark; ++x)
                halfDark = qBlue(bar.pixel(x, y)) == 120 && qBlue(before.pixel(x, y)) == 240;
        EXPECT_TRUE(halfDark) << "depth " << depth;
    }
}
