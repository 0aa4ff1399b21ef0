// The title screen's life around the game: its topmost place and the program's title, the timer
// that lets a played package's folder go without waiting, a failing Start, and the end of a test
// run.
#include "GameTestFixture.h"

#include "player/windows/frmWelcome.h"

#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

class TitleScreenLifecycle : public GameTestBase {
protected:
    void TearDown() override
    {
        welcome.reset();
        QGuiApplication::setApplicationDisplayName(QString());
        GameTestBase::TearDown();
    }
    player::frmWelcome& load(std::function<player::Game&()> newGame = {})
    {
        project->settings().ShowChangeResolutionOption = 0;
        project->writeGeneral();
        storage::ResetProjectPaths();
        if (storage::IsRunningFromEditor())
            project->makeCurrent(); // a test run plays the project open in the editor
        EXPECT_TRUE(storage::InitializeProject(project->path()).ready());
        if (!newGame)
            newGame = [this]() -> player::Game& {
                game = std::make_unique<player::Game>();
                return *game;
            };
        welcome = std::make_unique<player::frmWelcome>(newGame);
        welcome->Form_Load();
        return *welcome;
    }
    void activate(QWidget& window)
    {
        QEvent activation(QEvent::WindowActivate);
        QCoreApplication::sendEvent(&window, &activation);
    }
    bool staysOnTop(const QWidget& window) const
    {
        return window.windowHandle() && window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
    }

    std::unique_ptr<player::frmWelcome> welcome;
};

} // namespace

TEST_F(TitleScreenLifecycle, ActivationPutsItOnTopAndNamesTheProgramOnce)
{
    player::frmWelcome& w = load();
    ASSERT_TRUE(w.isVisible());
    activate(w);
    EXPECT_TRUE(w.isTopmost());
    EXPECT_TRUE(staysOnTop(w));
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "The Hall");

    // Start hands the front to the game.
    w.ClickButton(0);
    EXPECT_FALSE(w.isTopmost());
    EXPECT_FALSE(staysOnTop(w));
    ASSERT_TRUE(game);
    EXPECT_TRUE(game->isVisible());
}

TEST_F(TitleScreenLifecycle, TestRunLeavesTheEditorsTitleAndEndsTheRunWhenItGoes)
{
    storage::SetRunningFromEditor(true);
    QGuiApplication::setApplicationDisplayName("Editor");
    player::frmWelcome& w = load();
    activate(w);
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), "Editor");
    EXPECT_TRUE(storage::RunningMode().GameSessionActive);
    w.ClickButton(2);
    EXPECT_FALSE(storage::IsRunningFromEditor());
    EXPECT_FALSE(storage::RunningMode().GameSessionActive);
}

TEST_F(TitleScreenLifecycle, FolderWaitEndsSixSecondsAfterTheLoad)
{
    player::frmWelcome& w = load();
    ASSERT_TRUE(w.TimerNoWaitBeforeRemovingTemp->isActive());
    EXPECT_EQ(w.TimerNoWaitBeforeRemovingTemp->interval(), 6000);
    EXPECT_FALSE(w.NoWaitBeforeRemovingTemp);
    w.TimerNoWaitBeforeRemovingTemp->setInterval(1); // the six seconds pass at once
    QTRY_VERIFY(w.NoWaitBeforeRemovingTemp);
}

TEST_F(TitleScreenLifecycle, FailingStartSaysSoAndTheTitleScreenStays)
{
    player::frmWelcome& w = load([]() -> player::Game& { throw std::runtime_error("no window"); });
    w.ClickButton(0);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(" Error loading the main program window. Try restarting the program. no window"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(w.isVisible());
}
