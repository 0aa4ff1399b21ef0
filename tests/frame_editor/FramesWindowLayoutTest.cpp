/*
 * Checks the pixel arithmetic of the frames window: its inner layout, its place beside the main
 * menu and the settings it saves. Each test fills plain values, calls one function and compares
 * the whole result, so no window is opened. Saved sizes are in twips, 15 to a pixel, while layouts
 * and placements are in pixels.
 */
#include "frame_editor/FramesWindowLayout.h"

#include <gtest/gtest.h>

using namespace frame_editor;

TEST(FramesWindowLayoutTest, LaysOutTheContainerTreeSplitterAndList)
{
    FramesLayoutInput input;
    input.inner = QSize(600, 400);
    input.edges = QMargins(4, 5, 6, 7);
    input.treeWidth = 160;
    input.splitterWidth = 5;

    FramesLayout layout = LayOutFramesWindow(input);
    // This comes to QRect(4, 90, 591, 276). The tree and the list are one pixel higher than the
    // container, and the list takes the width right of the splitter: 591 - 165 = 426.
    EXPECT_EQ(layout.container, QRect(4, 5 + 21 + 64, 600 - 4 - 6 + 1, 400 - 21 - 5 - 7 + 1 - 64 - 28));
    EXPECT_EQ(layout.splitter, QRect(160, 0, 5, layout.container.height()));
    EXPECT_EQ(layout.tree, QRect(0, 0, 160, layout.container.height() + 1));
    EXPECT_EQ(layout.list, QRect(165, 0, layout.container.width() - 165, layout.container.height() + 1));
    EXPECT_EQ(layout.toolbar, QRect(0, 21, 600, 64));

    // Folders hidden and no toolbar (picker mode): the list starts at the container's left edge,
    // the container right below the title band.
    input.foldersShown = false;
    input.toolbarShown = false;
    layout = LayOutFramesWindow(input);
    // Without the toolbar its 64 pixels go back to the container, and the tree width still set in
    // the input no longer moves the list.
    EXPECT_EQ(layout.container.top(), 5 + 21);
    EXPECT_EQ(layout.list.left(), 0);
    EXPECT_EQ(layout.list.width(), layout.container.width());
}

TEST(FramesWindowLayoutTest, ATinyWindowGivesOnePixelInsteadOfNegativeSizes)
{
    FramesLayoutInput input;
    input.inner = QSize(10, 10);
    input.edges = QMargins(4, 5, 6, 7);
    input.treeWidth = 300;
    const FramesLayout layout = LayOutFramesWindow(input);
    // The width is 10 - 4 - 6 + 1 = 1, but the 21 of the title band alone exceeds the height of
    // 10, so the height is raised to 1. The list and the tree keep their extra pixel and are 2
    // high.
    EXPECT_EQ(layout.container.size(), QSize(1, 1));
    EXPECT_EQ(layout.list.size(), QSize(1, 2));
    EXPECT_EQ(layout.tree.height(), 2);
}

TEST(FramesWindowLayoutTest, PlacesTheWindowBesideTheMainMenu)
{
    const QRect menu(100, 50, 300, 600);
    const QRect work(0, 0, 1280, 1000);
    // The left edge is the menu's 100 + 300 plus a gap of 20. Without a saved size the window
    // fills the work area up to margins of 50 and 40; a saved 9000 x 6000 twips gives 600 x 400
    // pixels.
    EXPECT_EQ(FramesWindowPlacement(menu, work, std::nullopt, std::nullopt), QRect(420, 50, 1280 - 420 - 50, 1000 - 50 - 40));
    EXPECT_EQ(FramesWindowPlacement(menu, work, 9000, 6000), QRect(420, 50, 600, 400));
    // Here the left edge would be 1520, beyond the 1280 of the work area, so both sizes are raised
    // to 1.
    EXPECT_EQ(FramesWindowPlacement(QRect(1200, 990, 300, 600), work, std::nullopt, std::nullopt).size(), QSize(1, 1));
}

TEST(FramesWindowLayoutTest, SettingsComeInTheirOrderAndHiddenFoldersSaveNoFolder)
{
    FramesWindowState state;
    state.sizeTwips = QSize(9000, 6000);
    state.views[0] = false;
    state.views[4] = true;
    state.treeWidthTwips = 1500;
    state.selectedFolder = "Upstairs";
    QStringList lines;
    for (const FramesSetting& setting : FramesWindowSettings(state))
        lines << setting.application + "|" + setting.key + "|" + setting.value;
    EXPECT_EQ(lines, (QStringList{"Settings|frmFrames.Height|6000", "Settings|frmFrames.Width|9000",
                                  "Software|ViewFolder|1", "Software|Thumbnails|0", "Software|View1|0",
                                  "Software|View2|0", "Software|View3|0", "Software|View4|1",
                                  "Settings|frmFrames.TView.Width|1500", "Software|SelectedFolder|Upstairs"}));
    // The state still holds "Upstairs", but with the folders hidden the last entry is written
    // empty. Entry 2 is ViewFolder.
    state.foldersShown = false;
    EXPECT_EQ(FramesWindowSettings(state).last().value, "");
    EXPECT_EQ(FramesWindowSettings(state)[2].value, "0");
}
