/*
 * Checks conversions between stored numbers and what the screen uses, with tables of ordinary,
 * boundary and damaged values: twips to pixels and back, and colour numbers to QColor and back.
 * The engine status tests work on state shared by the whole process, so they reset it before and
 * after use.
 */
#include "storage/EngineStatus.h"
#include "storage/ScreenUnits.h"
#include "storage/StoredColour.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace storage;

TEST(ScreenUnits, TwipsToPixelsRoundsHalvesAwayFromZeroAndHoldsDamagedValues)
{
    // A pixel is 15 twips, so 22.5 is 1.5 pixels and rounds to 2, while -22.5 gives -2. Results
    // are held within plus or minus 1 << 20, infinity included, and a value that is not a number
    // gives 0.
    const struct {
        double twips;
        int pixels;
    } cases[] = {
        {0, 0},       {7, 0},        {7.5, 1},     {8, 1},      {15, 1},     {22.4, 1},
        {22.5, 2},    {-7, 0},       {-7.5, -1},   {-22.5, -2}, {3855, 257}, {1e12, 1 << 20},
        {-1e12, -(1 << 20)}, {std::numeric_limits<double>::quiet_NaN(), 0},
        {std::numeric_limits<double>::infinity(), 1 << 20},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TwipsToPixels(c.twips), c.pixels) << c.twips;
}

TEST(ScreenUnits, PixelsToTwipsAndBackAgree)
{
    for (int pixels : {-300, -1, 0, 1, 17, 640, 1024})
        EXPECT_EQ(TwipsToPixels(PixelsToTwips(pixels)), pixels);
    EXPECT_EQ(PixelsToTwips(-2), -30);
    // Fifteen times the largest int does not fit in 32 bits, so the result stops at the largest
    // value instead of wrapping round.
    EXPECT_EQ(PixelsToTwips(std::numeric_limits<int>::max()), std::numeric_limits<qint32>::max());
}

// These helpers drop the fraction where TwipsToPixels rounds: 3852 / 15 is 256.8 and gives 256,
// and 14 twips give 0. Swapping one for the other would shift layouts by a pixel.
TEST(ScreenUnits, DesignedLayoutsCutDownToWholePixels)
{
    // A window's designed twips keep their old whole-pixel sizes: 3852 twips is 256 pixels, not 257.
    EXPECT_EQ(TwipsRect(120, 3000, 3855, 3852), QRect(8, 200, 257, 256));
    EXPECT_EQ(TwipsSize(4080, 14), QSize(272, 0));
    EXPECT_EQ(TwipsPoint(-120, 29), QPoint(-8, 1));
}

TEST(StoredColour, ReadsRedGreenBlueFromTheLowBytesOnly)
{
    EXPECT_EQ(StoredColour(0x0000FF), QColor(255, 0, 0));
    EXPECT_EQ(StoredColour(0xFF0000), QColor(0, 0, 255));
    // Red sits in the lowest byte, so 0x123456 has red 0x56, green 0x34 and blue 0x12, the reverse
    // of the usual RRGGBB reading.
    EXPECT_EQ(StoredColour(0x123456), QColor(0x56, 0x34, 0x12));
    // Numbers with the high bit set (negative, or system colours) keep only their low 24 bits.
    EXPECT_EQ(StoredColour(-1), QColor(255, 255, 255));
    EXPECT_EQ(StoredColour(qint64(0x80000005)), QColor(5, 0, 0));
    EXPECT_EQ(StoredColour(qint64(0x7FFFFFFF12345678)), QColor(0x78, 0x56, 0x34));
    EXPECT_EQ(StoredColourNumber(QColor(0x56, 0x34, 0x12)), 0x123456);
    // Transparency has no place in the number: a fully transparent white is stored like an opaque
    // one.
    EXPECT_EQ(StoredColourNumber(QColor(255, 255, 255, 0)), 0xFFFFFF);
    EXPECT_EQ(StoredColour(StoredColourNumber(QColor(1, 2, 3))), QColor(1, 2, 3));
}

TEST(EngineStatus, RunningFromEditorFollowsItsSetterAndTheReset)
{
    ResetEngineStatus();
    EXPECT_FALSE(IsRunningFromEditor());
    SetRunningFromEditor(true);
    EXPECT_TRUE(IsRunningFromEditor());
    EXPECT_FALSE(EngineStatus().GameStopping);
    SetRunningFromEditor(false);
    EXPECT_FALSE(IsRunningFromEditor());
    SetRunningFromEditor(true);
    // Both flags are set before the reset, so it has to clear each of them.
    EngineStatus().GameStopping = true;
    ResetEngineStatus();
    EXPECT_FALSE(IsRunningFromEditor());
    EXPECT_FALSE(EngineStatus().GameStopping);
}
