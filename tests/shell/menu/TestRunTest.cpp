// The editor's test runs on a small real game: a frame test from the frame editor and a run of the
// whole game from its title screen, each hiding the editor and coming back to it.
#include "MenuFixture.h"
#include "ThreeFrameGame.h"

#include "platform/Display.h"
#include "player/windows/Game.h"
#include "player/windows/frmWelcome.h"
#include "shell/windows/TestRunBridge.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>

using namespace menu_test;

namespace {

class TestRunFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        display.desktop = screen.size();
        display.stored = platform::DisplayMode{screen.width(), screen.height(), 32, 60};
        platform::SetDisplay(&display);
        three_frame_game::Write(project);
        project.writeGeneral();
        storage::ProjectSettings() = project.settings();
        menu.window.show();
        shell::EditorTestRuns::Instance().setSideWindows(&side);
    }
    void TearDown() override
    {
        shell::EditorTestRuns::Instance().Close();
        shell::EditorTestRuns::Instance().setSideWindows(nullptr);
        player::ResetGameServices();
        platform::SetDisplay(nullptr);
        MenuFixture::TearDown();
    }
    static void letQueuedRun()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    platform::FakeDisplay display;
};

} // namespace

TEST_F(TestRunFixture, FrameTestStartsAtTheEditedFrameAndReopensItAfterwards)
{
    shell::MainMenu().CurrentFrameName = QStringLiteral("Cellar");
    // Closing the Frame Editor panel packs the frame and forgets it.
    menu.onGoBack = [] { shell::MainMenu().CurrentFrameName.clear(); };
    commands.cpvTestFrame_Click();

    EXPECT_EQ(menu.calls, QStringList{"GoBackToMenuScreen|0"});
    EXPECT_TRUE(storage::IsRunningFromEditor());
    EXPECT_EQ(storage::RunningMode().TestStartFrame, QStringLiteral("Cellar"));
    EXPECT_TRUE(storage::RunningMode().GameSessionActive);
    player::Game* game = shell::EditorTestRuns::Instance().game();
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(game->isVisible());
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, QStringLiteral("Cellar"));
    EXPECT_FALSE(menu.window.isVisible());
    EXPECT_EQ(windows.calls, (QStringList{"CancelAreaResize", "HideFramesWindow"}));

    game->Unload();
    EXPECT_FALSE(storage::RunningMode().GameSessionActive);
    EXPECT_FALSE(storage::RunningMode().TestStartedFromMenu);
    EXPECT_TRUE(menu.window.isVisible());
    EXPECT_EQ(windows.calls, (QStringList{"CancelAreaResize", "HideFramesWindow", "OpenFrameInEditor|Cellar"}))
        << "after a frame test only the main window shows again";
    EXPECT_EQ(shell::EditorTestRuns::Instance().game(), game) << "released only after its unload returned";
    letQueuedRun();
    EXPECT_EQ(shell::EditorTestRuns::Instance().game(), nullptr);
}

TEST_F(TestRunFixture, WholeGameReturnsThroughTheTitleScreen)
{
    commands.cpvRunProject_Click();

    EXPECT_TRUE(storage::IsRunningFromEditor());
    EXPECT_TRUE(storage::RunningMode().TestStartFrame.isEmpty());
    player::frmWelcome* title = shell::EditorTestRuns::Instance().titleScreen();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->isVisible());
    EXPECT_FALSE(menu.window.isVisible());
    EXPECT_EQ(windows.calls, QStringList{"HideFramesWindow"});

    title->ClickButton(0);
    player::Game* game = shell::EditorTestRuns::Instance().game();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, QStringLiteral("Hall"));
    game->Unload();
    letQueuedRun();
    EXPECT_TRUE(title->isVisible()) << "the game goes back to its title screen";
    EXPECT_FALSE(menu.window.isVisible());

    title->Unload();
    EXPECT_FALSE(menu.window.isVisible()) << "queued after the unload";
    letQueuedRun();
    EXPECT_TRUE(menu.window.isVisible());
    EXPECT_EQ(windows.calls, (QStringList{"HideFramesWindow", "ShowFramesWindow"}));
    EXPECT_FALSE(storage::RunningMode().GameSessionActive);
    EXPECT_FALSE(storage::IsRunningFromEditor());
    EXPECT_EQ(shell::EditorTestRuns::Instance().titleScreen(), nullptr);
    EXPECT_EQ(shell::EditorTestRuns::Instance().game(), nullptr);
}

TEST_F(TestRunFixture, AProjectWithoutItsSettingsFileStartsNothingAndTheEditorStays)
{
    QFile::remove(project.file("Config/General"));
    commands.cpvRunProject_Click();
    EXPECT_EQ(shell::EditorTestRuns::Instance().titleScreen(), nullptr);
    EXPECT_TRUE(menu.window.isVisible());
    EXPECT_FALSE(storage::IsRunningFromEditor());
    EXPECT_FALSE(storage::RunningMode().GameSessionActive);
    ASSERT_FALSE(boxes.shown().isEmpty());
    EXPECT_TRUE(boxes.shown().last().text.contains("General"));
}
