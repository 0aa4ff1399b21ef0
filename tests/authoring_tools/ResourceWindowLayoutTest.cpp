#include "ResourceProjectFixture.h"
#include "authoring_tools/ResourceWindowLayout.h"
#include "platform/SettingsStore.h"

#include <gtest/gtest.h>

using namespace authoring;

TEST(ResourceWindowLayoutTest, LaysOutTheTreeAboveThePreviewBesideTheList)
{
    ResourceLayoutInput input;
    input.inner = QSize(720, 500);
    input.edges = QMargins(4, 5, 6, 7);
    input.treeWidth = 280;
    input.previewHeight = 192;

    ResourceLayout layout = LayOutResourceWindow(input);
    const int containerHeight = 500 - 21 - 5 - 7 + 1 - 64 - 28;
    EXPECT_EQ(layout.buttonBar, QRect(0, 21, 720, 64));
    EXPECT_EQ(layout.container, QRect(4, 21 + 64 + 5, 720 - 4 - 6 + 1, containerHeight));
    EXPECT_EQ(layout.tree, QRect(0, 0, 280, containerHeight - 192 - 5));
    EXPECT_EQ(layout.horizontalBar, QRect(0, containerHeight - 192 - 5, 280, 5));
    EXPECT_EQ(layout.preview, QRect(0, containerHeight - 192, 280, 192));
    EXPECT_EQ(layout.verticalBar, QRect(280, 0, 5, containerHeight));
    EXPECT_EQ(layout.list, QRect(285, 0, 711 - 285, containerHeight));
    EXPECT_EQ(layout.importNote, QRect(295, 30, 711 - 285 - 20, containerHeight - 60));

    // Without the button bar (the resources manager's look) the container starts below the title.
    input.buttonBarShown = false;
    layout = LayOutResourceWindow(input);
    EXPECT_EQ(layout.container.top(), 21 + 5);
    EXPECT_EQ(layout.container.height(), containerHeight + 64);
    EXPECT_EQ(layout.buttonBar, QRect(0, 21, 720, 64)); // placed, though hidden
}

TEST(ResourceWindowLayoutTest, ATinyWindowGivesOnePixelOrTenInsteadOfNegativeSizes)
{
    ResourceLayoutInput input;
    input.inner = QSize(10, 10);
    input.edges = QMargins(4, 5, 6, 7);
    input.treeWidth = 300;
    input.previewHeight = 200;
    const ResourceLayout layout = LayOutResourceWindow(input);
    EXPECT_EQ(layout.container.size(), QSize(1, 1));
    EXPECT_EQ(layout.tree.height(), 1);
    EXPECT_EQ(layout.list.size(), QSize(1, 1));
    EXPECT_EQ(layout.importNote.size(), QSize(10, 10));
}

TEST(ResourceWindowLayoutTest, SavedMeasuresComeBackAndBadOnesGiveDefaultsOrBounds)
{
    ResourceProjectFixture project;
    // Nothing saved: the designed size (10800 by 7455 twips, the pane 4200 by 2880).
    ResourceWindowMeasures read = ReadResourceWindowMeasures();
    EXPECT_EQ(read.window, QSize(720, 497));
    EXPECT_EQ(read.preview, QSize(280, 192));

    SaveResourceWindowMeasures({QSize(640, 480), QSize(200, 150)});
    platform::SettingsStore store;
    EXPECT_EQ(store.GetSetting("Settings", "A", "frmFileSelect.Width"), "9600");
    EXPECT_EQ(store.GetSetting("Settings", "A", "frmFileSelect.FramePreview.Height"), "2250");
    read = ReadResourceWindowMeasures();
    EXPECT_EQ(read.window, QSize(640, 480));
    EXPECT_EQ(read.preview, QSize(200, 150));

    // Garbled, huge, negative and non-finite values: defaults or the bounds, never a crash.
    const struct {
        const char* width;
        const char* height;
        QSize window;
    } cases[] = {
        {"wide", "", QSize(720, 497)},
        {"1e400", "nan", QSize(720, 497)},
        {"999999999", "-4500", QSize(8000, 300)},
        {" 6000 ", "0", QSize(400, 300)},
    };
    for (const auto& c : cases) {
        store.SaveSetting("Settings", "A", "frmFileSelect.Width", c.width);
        store.SaveSetting("Settings", "A", "frmFileSelect.Height", c.height);
        EXPECT_EQ(ReadResourceWindowMeasures().window, c.window) << c.width << " " << c.height;
    }
    store.SaveSetting("Settings", "A", "frmFileSelect.FramePreview.Width", "-1");
    EXPECT_EQ(ReadResourceWindowMeasures().preview.width(), 1);
}
