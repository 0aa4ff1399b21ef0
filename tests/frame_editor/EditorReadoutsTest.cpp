/*
 * Checks the captions and tooltips that the editor shows, the stored text font, and the GIF speed
 * read for hotspot files of different ages. Positions and sizes go in as stored units, 15 to a
 * pixel, and come out as whole pixels. The font tests go through a settings store in a temporary
 * folder, and the GIF tests read small hand-written files through a new FrameDocument for each
 * read.
 */
#include "frame_editor/FrameDocument.h"
#include "frame_editor/EditorReadouts.h"
#include "frame_editor/TextFont.h"

#include "FrameFixtures.h"
#include "TempFolder.h"
#include "platform/FileError.h"
#include "platform/SettingsStore.h"
#include "storage/HotspotAppearance.h"

#include <gtest/gtest.h>

using namespace frame_editor;

// 1814 / 15 is 120.9 and shows as 120; 29 / 15 is 1.9 and shows as 1. Rounding down also holds
// below zero: -1 gives -1, where cutting off the fraction would give 0.
TEST(EditorReadouts, PointerCaptionAndSizesAreWholePixelsRoundedDown)
{
    EXPECT_EQ(CoordinatesCaption(1814, 29, "Hall"), "X=120 Y=1    Editing \"Hall\"");
    EXPECT_EQ(ReadoutPixels(29), 1);
    EXPECT_EQ(ReadoutPixels(-1), -1);
    // Sizes of 2, 4 and 5 pixels are hotspots' outer sizes: the inner size is 4 pixels less.
    EXPECT_EQ(ReadoutInnerSize(2 * 15), 0);
    EXPECT_EQ(ReadoutInnerSize(4 * 15), 0);
    // 5 - 4 leaves 1 pixel, while an outer size of 2 stops at 0 instead of going to -2.
    EXPECT_EQ(ReadoutInnerSize(5 * 15), 1);
}

TEST(EditorReadouts, TooltipsShowTheInnerRectangleWithTheirBlanks)
{
    struct Case {
        int mediaLink;
        const char* expected;
    };
    // The outer rectangle is 100 x 50 at 10,20. The inner one starts 2 pixels further in and is 4
    // smaller: 96 x 46 at 12,22. The media link picks the ending, and for a GIF it replaces the
    // size.
    const Case cases[] = {
        {0, " Hotspot #3  Pos:(12,22)  Size:(96x46)  Right-click for options "},
        {-1, " Hotspot #3  Pos:(12,22)  Size:(96x46)  LOOPING VIDEO "},
        {3, " Hotspot #3  Pos:(12,22)  ANIMATED GIF  (left-click for options) "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HotspotToolTip(3, c.mediaLink, 10 * 15, 20 * 15, 100 * 15, 50 * 15), c.expected) << c.mediaLink;
    // Texts have no inset: 150 / 15 = 10 and 300 / 15 = 20.
    EXPECT_EQ(TextToolTip(1, 150, 300, "Arial", 12), " TextBox #1  Pos:(10,20)  Font: Arial  Size: 12 ");
    EXPECT_EQ(TextToolTip(2, 150, 300, "Arial", 9.75), " TextBox #2  Pos:(10,20)  Font: Arial  Size: 9.75 ");
}

TEST(TextFontSettings, MissingKeysProposeArial12RegularDarkGreenAndCreationStoresAll)
{
    TempFolder folder;
    // The root is static, so it is set back at the end, before the temporary folder goes.
    platform::SettingsStore::SetDefaultRootFolder(folder.path());
    EXPECT_EQ(LoadTextFontSettings(), TextFont());
    EXPECT_EQ(TextFont().colour, 32768);
    EXPECT_FALSE(TextFont().bold);

    TextFont font;
    font.name = "Verdana";
    font.size = 9.5;
    font.bold = true;
    font.underline = true;
    font.colour = 0x123456;
    SaveTextFontSettings(font);
    EXPECT_EQ(LoadTextFontSettings(), font);
    // Only the value 1 turns an effect on.
    platform::SettingsStore().SaveSetting("Settings", "A", "LastFontBold_2", "-1");
    EXPECT_FALSE(LoadTextFontSettings().bold);
    platform::SettingsStore::SetDefaultRootFolder(QString());
}

TEST(EditorHotspotFile, AnOlderFileTakesItsGifSpeedFromAFiveItemOlderFileElseFifty)
{
    TempFolder folder;
    const auto writeOlderAppearance = [&](int n) {
        // Items 1 to 12 only: the file ends after its two lists.
        folder.write(QString("%1a.dat").arg(n), "0\r\n0\r\n1500\r\n1500\r\n1\r\n#TRUE#\r\n\"door.gif\"\r\n1\r\n"
                                                 "\"DEFAULT\"\r\n0\r\n0\r\n0\r\n");
    };
    writeOlderAppearance(1);
    folder.write("1c.dat", "1\r\n2\r\n3\r\n4\r\n75\r\n");
    writeOlderAppearance(2);
    // Only four items, so there is no fifth to take the speed from.
    folder.write("2c.dat", "1\r\n2\r\n3\r\n4\r\n");
    writeOlderAppearance(3);

    const storage::HotspotAppearance first = FrameDocument(folder.path(), {}).ReadHotspot(1);
    EXPECT_EQ(first.GifSpeed, 75);
    EXPECT_EQ(first.kind(), storage::HotspotAppearance::Kind::AnimatedGif);
    EXPECT_FALSE(first.IsLoopingVideo);
    // Never the previous hotspot's speed.
    EXPECT_EQ(FrameDocument(folder.path(), {}).ReadHotspot(2).GifSpeed, 50);
    EXPECT_EQ(FrameDocument(folder.path(), {}).ReadHotspot(3).GifSpeed, 50);
    EXPECT_THROW(FrameDocument(folder.path(), {}).ReadHotspot(4), platform::FileError);

    // A file with item 13 keeps its own speed whatever c.dat says.
    storage::HotspotAppearance look = HotspotRect(0, 0, 10, 10);
    look.GifSpeed = 20;
    storage::SaveHotspotAppearanceFile(folder.path() + "5a.dat", look);
    folder.write("5c.dat", "1\r\n2\r\n3\r\n4\r\n75\r\n");
    EXPECT_EQ(FrameDocument(folder.path(), {}).ReadHotspot(5).GifSpeed, 20);
}
