#include "platform/Clock.h"
#include "platform/WaterEffect.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

QImage Filled(QSize size, QRgb colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

QImage Stripes(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, (x / 2) % 2 ? qRgb(10, 20, 30) : qRgb(200, 210, 220));
    return image;
}

} // namespace

TEST(WaterEffect, TheClockRestartsAndCountsMilliseconds)
{
    FakeClock clock;
    SetClock(&clock);
    clock.advance(5000);
    EXPECT_EQ(FoxTime(1), 0);
    clock.advance(1234);
    EXPECT_EQ(FoxTime(0), 1234);
    EXPECT_EQ(FoxTime(1), 0);
    EXPECT_EQ(FoxTime(0), 0);
    SetClock(nullptr);
}

TEST(WaterEffect, TheMaskKeepsTheDestinationOverWaterOnly)
{
    QImage destination = Filled(QSize(4, 2), qRgb(0, 0, 255));
    const QImage masked = Filled(QSize(4, 2), qRgb(255, 0, 0));
    QImage mask(4, 2, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mask.fill(1);
    mask.setPixel(1, 0, 0);
    mask.setPixel(2, 1, 0);
    FoxFastMask(destination, 0, 0, 4, 2, masked, 0, 0, mask, 0, 0, 0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(destination.pixel(x, y), (x == 1 && y == 0) || (x == 2 && y == 1) ? qRgb(0, 0, 255) : qRgb(255, 0, 0));
}

TEST(WaterEffect, WavesMoveWithThePhaseAndStayInsideThePictures)
{
    const QImage source = Stripes(QSize(64, 48));
    QImage still = Filled(QSize(64, 48), 0);
    FoxWave(still, 0, 0, 64, 48, source, 0, 0, 0, 4, 1.0f, 90.0, 0, 0);
    EXPECT_EQ(still, source); // size 0: an unchanged copy

    QImage first = Filled(QSize(64, 48), 0), second = first;
    FoxWave(first, 0, 0, 64, 48, source, 0, 0, 6, 4, 0.0f, 90.0, 0, 0);
    FoxWave(second, 0, 0, 64, 48, source, 0, 0, 6, 4, 1.5f, 90.0, 0, 0);
    EXPECT_NE(first, source);
    EXPECT_NE(first, second);
    QImage slanted = Filled(QSize(64, 48), 0);
    FoxWave(slanted, 0, 0, 64, 48, source, 0, 0, 6, 4, 0.5f, 30.0, 0, 0);
    EXPECT_NE(slanted, Filled(QSize(64, 48), 0));

    // Rectangles partly or wholly outside the pictures, and empty pictures, draw what fits.
    QImage small = Filled(QSize(10, 10), qRgb(1, 2, 3));
    FoxWave(small, -5, -5, 64, 48, source, 30, 30, 40, 4, 2.0f, 90.0, 0, 0);
    FoxWave(small, 100, 100, 5, 5, source, 0, 0, 3, 4, 0.0f, 90.0, 0, 0);
    FoxWave(small, 0, 0, 5, 5, QImage(), 0, 0, 3, 4, 0.0f, 90.0, 0, 0);
    QImage tinyMask(2, 2, QImage::Format_Mono);
    tinyMask.fill(0);
    FoxFastMask(small, -3, 4, 50, 50, source, 60, 40, tinyMask, 0, 0, 0);
    QImage empty;
    FoxWave(empty, 0, 0, 5, 5, source, 0, 0, 3, 4, 0.0f, 90.0, 0, 0);
    EXPECT_TRUE(empty.isNull());
}

TEST(WaterEffect, AlphaMaskBlendsByGreyLevelAndSkipsTheKeyColour)
{
    QImage destination(3, 1, QImage::Format_RGB32);
    destination.fill(qRgb(200, 100, 0));
    QImage black(3, 1, QImage::Format_RGB32);
    black.fill(Qt::black);
    QImage mask(3, 1, QImage::Format_RGB32);
    mask.setPixel(0, 0, qRgb(255, 255, 255)); // opaque
    mask.setPixel(1, 0, qRgb(128, 128, 128)); // half
    mask.setPixel(2, 0, qRgb(255, 0, 255));   // the key colour: untouched
    FoxAlphaMask(destination, 0, 0, 3, 1, black, 0, 0, mask, 0, 0, qRgb(255, 0, 255), 1);
    EXPECT_EQ(destination.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_NEAR(qRed(destination.pixel(1, 0)), 100, 1);
    EXPECT_NEAR(qGreen(destination.pixel(1, 0)), 50, 1);
    EXPECT_EQ(destination.pixel(2, 0), qRgb(200, 100, 0));

    // A grey mask gives the same; parts outside the destination are left alone.
    QImage grey(3, 1, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixelColor(1, 0, Qt::white);
    QImage small(2, 1, QImage::Format_RGB32);
    small.fill(qRgb(10, 20, 30));
    FoxAlphaMask(small, -1, 0, 3, 1, black, 0, 0, grey, 0, 0, qRgb(255, 0, 255), 1);
    EXPECT_EQ(small.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(small.pixel(1, 0), qRgb(10, 20, 30));
}
