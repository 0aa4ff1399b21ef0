/*
 * Checks that an accepted mode change shows up in the reported desktop size, that the list of
 * offered modes ends, and that a scene is fitted into a target without distortion.
 */
#include "platform/Display.h"

#include <QRect>
#include <gtest/gtest.h>

using namespace platform;

TEST(EmulatedDisplay, ReportsTheAskedModeAsTheDesktopUntilTheRealSizeComesBack)
{
    EmulatedDisplay display;
    const QSize real = display.physicalSize();
    ASSERT_FALSE(real.isEmpty());
    EXPECT_EQ(display.desktopSize(), real);
    EXPECT_EQ(display.changeMode(DisplayMode{800, 600, 32, 0}, false), DisplayChange::Successful);
    EXPECT_EQ(display.desktopSize(), QSize(800, 600));
    display.changeMode(DisplayMode{real.width(), real.height(), 32, 0}, true);
    EXPECT_EQ(display.desktopSize(), real);
    EXPECT_EQ(display.changeMode(DisplayMode{0, 0, 32, 0}, false), DisplayChange::Failed);
}

TEST(EmulatedDisplay, OffersTheGameModesAndTheScreenOwnModeThenEnds)
{
    EmulatedDisplay display;
    int count = 0;
    while (display.offeredMode(count))
        ++count;
    EXPECT_EQ(count, 4);
    EXPECT_EQ(display.offeredMode(1)->width, 800);
    EXPECT_EQ(display.offeredMode(1)->bitsPerPixel, display.storedMode()->bitsPerPixel);
}

TEST(ScaledSceneRect, KeepsTheAspectRatioAndCentres)
{
    // The smaller of the two ratios sets the scale: 1280/640 is 2 and 1024/480 about 2.13, so the
    // scene becomes 1280x960 and the 64 spare rows are halved into a top margin of 32.
    EXPECT_EQ(ScaledSceneRect(QSize(640, 480), QSize(1280, 1024)), QRect(0, 32, 1280, 960));
    EXPECT_EQ(ScaledSceneRect(QSize(800, 600), QSize(1920, 1080)), QRect(240, 0, 1440, 1080));
    // An empty scene has no ratio to keep and takes the whole target.
    EXPECT_EQ(ScaledSceneRect(QSize(), QSize(100, 100)), QRect(0, 0, 100, 100));
}
