/*
 * Checks how the display mode is saved, changed for a game and put back, using a fake display that
 * records the change requests. SetUp saves a 1280 by 1024 desktop at 32 bits and 75 Hz as the
 * start-up mode, and the tests go on from there. Requests are read from display.changes, relayouts
 * from the fake window, and errors from the problems list or the game box host. The display,
 * clock, window and box host are reached through global pointers, which TearDown clears.
 */
#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/MessageBox.h"
#include "storage/DisplayModes.h"
#include "storage/EngineSeams.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/InterfaceTexts.h"

#include <gtest/gtest.h>

namespace {

using platform::DisplayMode;

// Counts relayouts only; the other calls of the interface do nothing here.
class RecordingWindow : public storage::GameWindowLink {
public:
    void CenterWindowAndPictureBox() override { ++layouts; }
    void StopActivity() override {}
    void HideScene() override {}
    void ShowMenuBar() override {}
    int layouts = 0;
};

class RecordingGameBoxes : public storage::GameBoxHost {
public:
    void ShowGameBox(const platform::MessageRequest& box) override { shown.append(box); }
    platform::MessageRequests shown;
};

class DisplayModesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetDisplay(&display);
        platform::SetClock(&clock);
        storage::SetLoadedGameWindow(&window);
        storage::SetGameBoxHost(&gameBoxes);
        storage::ResetDisplayModes();
        storage::ResetEngineStatus();
        storage::SetDefaultTexts(true);
        display.desktop = QSize(1280, 1024);
        display.stored = DisplayMode{1280, 1024, 32, 75};
        // Has to come last: it reads the desktop size and stored mode set just above, and the
        // earlier reset would wipe its result.
        storage::SaveCurrentDisplayMode(problems);
    }
    void TearDown() override
    {
        // These globals point to members of the fixture, which is destroyed after this call.
        platform::SetDisplay(nullptr);
        platform::SetClock(nullptr);
        storage::SetLoadedGameWindow(nullptr);
        storage::SetGameBoxHost(nullptr);
        storage::ResetDisplayModes();
    }

    platform::FakeDisplay display;
    platform::FakeClock clock;
    RecordingWindow window;
    RecordingGameBoxes gameBoxes;
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

TEST_F(DisplayModesTest, SavesTheStartUpSizeAndTheStoredRefreshRate)
{
    EXPECT_EQ(storage::DisplayModes().SavedScreenWidth, 1280);
    EXPECT_EQ(storage::DisplayModes().SavedScreenHeight, 1024);
    EXPECT_EQ(storage::DisplayModes().SavedRefreshRate, 75);

    // A display that can't tell its stored mode is reported only in a test run.
    display.stored.reset();
    storage::SaveCurrentDisplayMode(problems);
    EXPECT_TRUE(problems.isEmpty());
    storage::SetRunningFromEditor(true);
    storage::SaveCurrentDisplayMode(problems);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(problems[0].text.startsWith("Error saving current display resolution and refresh rate."));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(DisplayModesTest, KeepsTheFrequencyOnlyWhenTheExactModeIsOffered)
{
    // The stored mode gives 32 bits and 75 Hz. The first entry misses the rate and the second the
    // depth, so only the third lets the request carry a frequency.
    display.offered = {DisplayMode{800, 600, 32, 60}, DisplayMode{800, 600, 16, 75}, DisplayMode{800, 600, 32, 75}};
    storage::SetDisplayMode(800, 600, false);
    ASSERT_EQ(display.changes.size(), 1);
    EXPECT_EQ(display.changes[0].mode, (DisplayMode{800, 600, 32, 75}));
    EXPECT_TRUE(display.changes[0].withFrequency);
    EXPECT_EQ(storage::DisplayModes().LastModeWidth, 800);
    EXPECT_EQ(storage::DisplayModes().LastModeHeight, 600);

    display.offered = {DisplayMode{640, 480, 32, 60}};
    // This size is offered only at 60 Hz, so it is still asked for, but without a frequency.
    storage::SetDisplayMode(640, 480, false);
    EXPECT_FALSE(display.changes[1].withFrequency);

    // A stored mode at the default frequency asks for the size only.
    display.stored = DisplayMode{1280, 1024, 32, 0};
    storage::SetDisplayMode(1024, 768, false);
    EXPECT_FALSE(display.changes[2].withFrequency);
}

TEST_F(DisplayModesTest, RestoringAsksForTheSavedFrequencyAndLeavesTheLastGameMode)
{
    storage::SetDisplayMode(800, 600, false);
    // In a normal change a stored rate of 0 leaves the frequency out; a restore passes the saved 0
    // on.
    storage::DisplayModes().SavedRefreshRate = 0;
    storage::SetDisplayMode(1280, 1024, true);
    ASSERT_EQ(display.changes.size(), 2);
    EXPECT_TRUE(display.changes[1].withFrequency);
    EXPECT_EQ(display.changes[1].mode.frequency, 0);
    // A restore doesn't count as a game mode, so the last one is still 800 by 600.
    EXPECT_EQ(storage::DisplayModes().LastModeWidth, 800);
    EXPECT_EQ(storage::DisplayModes().LastModeHeight, 600);
}

TEST_F(DisplayModesTest, ARefusedModeShowsTheGameBoxAndLeavesTheDisplay)
{
    display.answer = platform::DisplayChange::Failed;
    storage::SetDisplayMode(1600, 1200, false);
    EXPECT_EQ(display.desktop, QSize(1280, 1024));
    // The error goes to the running game's box host, and no message box is opened directly.
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(gameBoxes.shown.size(), 1);
    EXPECT_EQ(gameBoxes.shown[0].title, storage::InterfaceText(29));
    EXPECT_EQ(gameBoxes.shown[0].icon, platform::MessageIcon::Critical);
    EXPECT_EQ(gameBoxes.shown[0].text, storage::InterfaceText(30) + "\n\n" + storage::InterfaceText(31)
                                           + " Unable to change display resolution. Mode not supported.");
}

TEST_F(DisplayModesTest, ApplyProjectResolutionComparesTheWidthOnly)
{
    // The third row expects no change although the desktop is 1024 high, because its width of 800
    // already fits option 2.
    const struct {
        int option;
        QSize desktop;
        bool changes;
    } cases[] = {
        {0, QSize(1280, 1024), false}, {4, QSize(1280, 1024), false}, {2, QSize(800, 1024), false},
        {1, QSize(1280, 1024), true},  {3, QSize(800, 600), true},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.option);
        display.changes.clear();
        display.desktop = row.desktop;
        window.layouts = 0;
        // The fake clock adds up waits across the rows, so one row's wait is a difference: 1000 ms
        // after a change, 0 without one.
        const qint64 before = clock.totalWaited();
        storage::ApplyProjectResolution(row.option);
        EXPECT_EQ(display.changes.size(), row.changes ? 1 : 0);
        EXPECT_EQ(window.layouts, row.changes ? 1 : 0);
        EXPECT_EQ(clock.totalWaited() - before, row.changes ? 1000 : 0);
    }
}

TEST_F(DisplayModesTest, ScreenIsAtProjectResolutionOnlyForTheMatchingSavedSize)
{
    // Only the saved size is altered; the desktop stays at 1280 by 1024, so the match for option 1
    // comes from the saved values.
    storage::DisplayModes().SavedScreenWidth = 800;
    storage::DisplayModes().SavedScreenHeight = 600;
    EXPECT_TRUE(storage::IsScreenAtProjectResolution(1));
    EXPECT_FALSE(storage::IsScreenAtProjectResolution(0));
    EXPECT_FALSE(storage::IsScreenAtProjectResolution(2));
    EXPECT_FALSE(storage::IsScreenAtProjectResolution(3));
}

} // namespace
