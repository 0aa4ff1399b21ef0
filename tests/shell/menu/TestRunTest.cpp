// The editor's test runs on a small real game: a frame test from the frame editor and a run of the
// whole game from its title screen, each hiding the editor and coming back to it.
#include "MenuFixture.h"
#include "ThreeFrameGame.h"

#include "platform/Clock.h"
#include "platform/Display.h"
#include "player/windows/Game.h"
#include "player/windows/frmWelcome.h"
#include "shell/windows/TestRunBridge.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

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

// A mouse event as the window system delivers it to a control, at a point of the game's scene.
void SendMouse(QWidget* control, QEvent::Type type, const player::Game& game, QPoint scenePoint)
{
    const QPoint global = game.PictureBox->mapToGlobal(scenePoint);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, control->mapFromGlobal(global), global, Qt::LeftButton, held, Qt::NoModifier);
    QCoreApplication::sendEvent(control, &event);
}

constexpr int GenerousMs = 20000;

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

// The key picked up in Hall and dragged from the inventory onto the door, which opens Cellar; then
// Escape, Exit, Yes, and Exit on the title screen, that last one while a wait of the game's own
// code is still running (as a transition or the inventory's slide runs one). The spent game
// window goes only once that code has returned, and the editor comes back every time.
TEST_F(TestRunFixture, TheEditorComesBackFromEveryRunEndedWhileTheGamesCodeWaits)
{
    for (int run = 1; run <= 50; ++run) {
        SCOPED_TRACE(run);
        commands.cpvRunProject_Click();
        const QPointer<player::frmWelcome> title = shell::EditorTestRuns::Instance().titleScreen();
        ASSERT_TRUE(title);
        title->ClickButton(0);
        QPointer<player::Game> game = shell::EditorTestRuns::Instance().game();
        ASSERT_TRUE(game);

        QWidget* key = game->PictureBox->childAt(three_frame_game::KeySpot);
        ASSERT_NE(key, nullptr);
        SendMouse(key, QEvent::MouseButtonPress, *game, three_frame_game::KeySpot);
        SendMouse(key, QEvent::MouseButtonRelease, *game, three_frame_game::KeySpot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return game->ObjectsCount == 1; }, GenerousMs));
        QLabel* item = game->PickedObject[1];
        SendMouse(item, QEvent::MouseButtonPress, *game, three_frame_game::KeySpot);
        SendMouse(item, QEvent::MouseMove, *game, three_frame_game::DoorSpot);
        SendMouse(item, QEvent::MouseButtonRelease, *game, three_frame_game::DoorSpot);
        ASSERT_TRUE(QTest::qWaitFor([&] { return storage::CurrentFrame().CurrentFrameName == "Cellar"; }, GenerousMs));

        QTest::keyClick(game, Qt::Key_Escape);
        boxes.queueAnswer(platform::AnswerYes); // "Do you really want to quit?"
        bool waitEnded = false;
        bool keptDuringWait = false;
        QTimer::singleShot(0, game, [&] {
            platform::Wait(GenerousMs, [&] {
                if (title && !title->isUnloaded() && game && game->isUnloaded())
                    title->ClickButton(2); // Exit on the title screen
                return !title || (title->isUnloaded() && menu.window.isVisible());
            });
            for (int i = 0; i < 5; ++i)
                platform::LetEventsRun();
            keptDuringWait = !game.isNull();
            waitEnded = true;
        });
        game->mnuExit->trigger();
        ASSERT_TRUE(QTest::qWaitFor([&] { return waitEnded; }, GenerousMs));
        EXPECT_TRUE(keptDuringWait) << "the game window went while its code was still running";
        ASSERT_TRUE(QTest::qWaitFor([&] { return game.isNull(); }, GenerousMs)) << "the spent game window stays";
        EXPECT_TRUE(menu.window.isVisible());
        EXPECT_EQ(shell::EditorTestRuns::Instance().titleScreen(), nullptr);
        EXPECT_FALSE(storage::RunningMode().GameSessionActive);
        if (HasFailure())
            return;
    }
}

// A frame test whose game ends while a wait of its code runs: until that code has returned, the
// editor's Test Frame and Run Project start nothing (a new run would take the windows from under
// it); afterwards they start again.
TEST_F(TestRunFixture, NoRunStartsWhileTheLastOneIsStillEnding)
{
    shell::MainMenu().CurrentFrameName = QStringLiteral("Cellar");
    commands.cpvTestFrame_Click();
    QPointer<player::Game> game = shell::EditorTestRuns::Instance().game();
    ASSERT_TRUE(game);
    bool waitEnded = false;
    bool refused = false;
    QTimer::singleShot(0, game, [&] {
        game->Unload();
        platform::Wait(GenerousMs, [&] { return menu.window.isVisible(); });
        refused = shell::EditorTestRuns::Instance().Ending();
        commands.cpvTestFrame_Click();
        commands.cpvRunProject_Click();
        refused = refused && shell::EditorTestRuns::Instance().game() == game && !shell::EditorTestRuns::Instance().titleScreen()
                  && !storage::RunningMode().GameSessionActive && menu.window.isVisible();
        waitEnded = true;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return waitEnded; }, GenerousMs));
    EXPECT_TRUE(refused);
    ASSERT_TRUE(QTest::qWaitFor([&] { return game.isNull(); }, GenerousMs));
    EXPECT_FALSE(shell::EditorTestRuns::Instance().Ending());

    commands.cpvTestFrame_Click();
    ASSERT_NE(shell::EditorTestRuns::Instance().game(), nullptr);
    EXPECT_TRUE(storage::RunningMode().GameSessionActive);
}
