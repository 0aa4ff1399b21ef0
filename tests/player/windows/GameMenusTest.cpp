#include "GameTestFixture.h"

#include "platform/Clock.h"
#include "storage/ProjectVariables.h"

#include <QDeadlineTimer>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

class GameMenus : public GameTestBase {
protected:
    void rightClickScene() { QTest::mouseClick(game->PictureBox, Qt::RightButton, {}, QPoint(10, 10)); }
    void leftClickScene() { QTest::mouseClick(game->PictureBox, Qt::LeftButton, {}, QPoint(10, 10)); }
    void key(int keyCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::keyClick(game.get(), Qt::Key(keyCode), modifiers);
    }
    player::Game& startShown()
    {
        startGame();
        game->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(game.get()));
        return *game;
    }
};

TEST_F(GameMenus, FullScreenRightClickTogglesTheMenuBarAndALeftClickHidesIt)
{
    player::Game& window = startShown();
    EXPECT_FALSE(window.mnuExit->isVisible());
    EXPECT_FALSE(window.menuBar()->isVisible());

    rightClickScene();
    EXPECT_TRUE(window.mnuExit->isVisible());
    EXPECT_TRUE(window.mnuLoadGame->isVisible());
    EXPECT_TRUE(window.mnuSaveGame->isVisible());
    EXPECT_FALSE(window.mnuDebug->menuAction()->isVisible());
    EXPECT_TRUE(window.menuBar()->isVisible());

    rightClickScene();
    EXPECT_FALSE(window.mnuExit->isVisible());
    rightClickScene();
    leftClickScene();
    EXPECT_FALSE(window.mnuExit->isVisible());
    EXPECT_FALSE(window.menuBar()->isVisible());
}

TEST_F(GameMenus, AnOpenedOptionsMenuKeepsTheBarOnARightClick)
{
    player::Game& window = startShown();
    rightClickScene();
    emit window.mnuOptions->aboutToShow();
    EXPECT_TRUE(window.Menus.MenuTitleClicked);
    rightClickScene();
    EXPECT_TRUE(window.mnuExit->isVisible());
    leftClickScene();
    EXPECT_FALSE(window.mnuExit->isVisible());
}

TEST_F(GameMenus, WindowedPlayKeepsTheMenuBar)
{
    project->settings().RunInWindow = true;
    player::Game& window = startShown();
    EXPECT_TRUE(window.mnuExit->isVisible());
    rightClickScene();
    EXPECT_TRUE(window.mnuExit->isVisible());
    window.HideMenus();
    EXPECT_TRUE(window.mnuExit->isVisible());
    emit window.mnuOptions->aboutToShow();
    EXPECT_FALSE(window.Menus.MenuTitleClicked);
}

TEST_F(GameMenus, OptionsShowWhenAnyOfTheirEntriesShows)
{
    const struct {
        bool hideTransitions, hideEffects, showToggle;
        bool options, transitions, effects, toggle;
    } cases[] = {
        {false, false, false, true, true, true, false},
        {true, false, false, true, false, true, false},
        {true, true, false, false, false, false, false},
        {true, true, true, true, false, false, true},
    };
    for (const auto& row : cases) {
        project->settings().HideDisableTransitionsOption = row.hideTransitions;
        project->settings().HideDisableEffectsOption = row.hideEffects;
        project->settings().ShowToggleFullScreenOption = row.showToggle;
        project->settings().HideLoadButton = true;
        player::Game& window = startGame();
        for (bool popup : {false, true}) {
            window.ShowMenus(popup);
            QMenu* options = popup ? window.mnuPopupOptions : window.mnuOptions;
            EXPECT_EQ(options->menuAction()->isVisible(), row.options);
            EXPECT_EQ((popup ? window.mnuPopupDisableTransitions : window.mnuDisableTransitions)->isVisible(), row.transitions);
            EXPECT_EQ((popup ? window.mnuPopupDisableEffects : window.mnuDisableEffects)->isVisible(), row.effects);
            EXPECT_EQ((popup ? window.mnuPopupToggleFullScreen : window.mnuToggleFullScreen)->isVisible(), row.toggle);
            EXPECT_FALSE((popup ? window.mnuPopupLoadGame : window.mnuLoadGame)->isVisible());
        }
        window.PopupMenu->hide();
        game.reset();
    }
}

TEST_F(GameMenus, NeverDisplayMenusShowsNothingAndOnlyATestRunAsksOnEsc)
{
    project->settings().NeverDisplayMenus = true;
    player::Game& window = startShown();
    rightClickScene();
    key(Qt::Key_Escape);
    QTest::mouseClick(window.imgShowMenus, Qt::LeftButton);
    EXPECT_FALSE(window.mnuExit->isVisible());
    EXPECT_FALSE(window.mnuPopupExit->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());

    storage::SetRunningFromEditor(true);
    boxes.queueAnswer(platform::AnswerYes);
    key(Qt::Key_Escape);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "THIS MESSAGE APPEARS ONLY DURING DEBUG");
    EXPECT_TRUE(boxes.shown()[0].text.endsWith("\n\n\nDo you want to quit?"));
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
}

TEST_F(GameMenus, AMenuScriptRunsInPlaceOfTheMenus)
{
    project->settings().ExecuteScriptOnMenu = true;
    project->settings().ScriptOnMenu = "Action.Quit";
    player::Game& window = startShown();
    rightClickScene();
    rightClickScene();
    EXPECT_EQ(services.count("script:Action.Quit"), 2);
    EXPECT_FALSE(window.mnuExit->isVisible());
}

TEST_F(GameMenus, RightClickCanOpenTheInventoryInstead)
{
    project->settings().RightClickOpensInventory = true;
    player::Game& window = startShown();
    rightClickScene();
    EXPECT_TRUE(services.inventoryShown);
    rightClickScene();
    EXPECT_FALSE(services.inventoryShown);
    EXPECT_FALSE(window.mnuExit->isVisible());
}

TEST_F(GameMenus, CtrlShortcutsOpenTheDialogsAndAskToQuit)
{
    player::Game& window = startShown();
    key(Qt::Key_L, Qt::ControlModifier);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(services.calls.filter("dialog"), QStringList({"load dialog", "save dialog"}));

    key(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_L);
    EXPECT_TRUE(boxes.shown().isEmpty());
    boxes.queueAnswer(platform::AnswerNo);
    key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Question);
    EXPECT_FALSE(storage::EngineStatus().GameStopping);
    EXPECT_TRUE(window.isEnabled());

    // In a test run of one frame the game quits without asking.
    storage::RunningMode().TestStartFrame = "Hall";
    key(Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
}

TEST_F(GameMenus, TheWindowSeesKeysBeforeItsControlsAndOnlyOnce)
{
    player::Game& window = startShown();
    auto* box = new QLineEdit(window.PictureBox); // a text box that a script created
    auto* label = new QLabel(window.PictureBox);  // a control that passes keys on to its parents
    label->setFocusPolicy(Qt::StrongFocus);
    box->show();
    QTest::keyClick(box, Qt::Key_L, Qt::ControlModifier);
    QTest::keyClick(label, Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_A);
    EXPECT_EQ(services.calls.filter("dialog"), QStringList({"load dialog", "save dialog"}));
    EXPECT_EQ(box->text(), "a");
    QTest::keyClick(label, Qt::Key_Escape);
    EXPECT_TRUE(window.mnuExit->isVisible());
}

TEST_F(GameMenus, HiddenButtonsSwitchTheirShortcutsOff)
{
    project->settings().HideLoadButton = true;
    project->settings().HideSaveButton = true;
    startShown();
    key(Qt::Key_L, Qt::ControlModifier);
    key(Qt::Key_S, Qt::ControlModifier);
    EXPECT_TRUE(services.calls.filter("dialog").isEmpty());
}

TEST_F(GameMenus, EscStopsTheVideoAndTransitionAndShowsTheMenuBar)
{
    player::Game& window = startShown();
    window.StopMovie = false;
    player::GameModule().SkipTransition = false;
    services.videoPlaying = true;
    key(Qt::Key_Escape);
    EXPECT_FALSE(window.mnuExit->isVisible()); // not while a video plays
    EXPECT_TRUE(window.StopMovie);
    EXPECT_TRUE(player::GameModule().SkipTransition);
    services.videoPlaying = false;
    key(Qt::Key_Escape);
    EXPECT_TRUE(window.mnuExit->isVisible());
}

TEST_F(GameMenus, TheHiddenKeySequenceShowsTheDebugMenuUntilTheMenusChange)
{
    player::Game& window = startShown();
    for (int keyCode : {Qt::Key_V, Qt::Key_H, Qt::Key_X, Qt::Key_D, Qt::Key_B})
        key(keyCode);
    EXPECT_FALSE(window.mnuDebug->menuAction()->isVisible());
    for (int keyCode : {Qt::Key_V, Qt::Key_H, Qt::Key_D, Qt::Key_B})
        key(keyCode);
    EXPECT_TRUE(window.mnuDebug->menuAction()->isVisible());
    EXPECT_TRUE(window.menuBar()->isVisible());
    window.ShowMenus(false);
    EXPECT_FALSE(window.mnuDebug->menuAction()->isVisible());

    // A test run shows it with the menus.
    storage::SetRunningFromEditor(true);
    window.ShowMenus(false);
    EXPECT_TRUE(window.mnuDebug->menuAction()->isVisible());
}

// The Debug menu's script commands under their captions, on the bar and in the popup, and the
// advice of the variables window, which sends the author to the code command by its caption.
TEST_F(GameMenus, TheDebugCommandsKeepTheirCaptionsAndTheVariablesWindowNamesOne)
{
    player::Game& window = startGame();
    const QList<std::pair<QString, QString>> commands = {{"Execute VBS code...", "execute code"},
                                                         {"Edit VBS Procedures...", "edit procedures"},
                                                         {"Intercept next code execution", "intercept code"}};
    const QString advice = storage::VariablesStatusLines().first();
    const QRegularExpressionMatch named = QRegularExpression(R"re(click "([^"]+)" from the Debug menu)re").match(advice);
    ASSERT_TRUE(named.hasMatch()) << advice.toStdString();
    for (QMenu* debug : {window.mnuDebug, window.mnuPopupDebug}) {
        SCOPED_TRACE(debug == window.mnuDebug ? "the menu bar" : "the popup menu");
        const auto entry = [debug](const QString& caption) -> QAction* {
            for (QAction* action : debug->actions()) {
                if (action->text() == caption)
                    return action;
            }
            return nullptr;
        };
        QStringList captions;
        for (QAction* action : debug->actions())
            captions << action->text();
        for (const auto& [caption, call] : commands) {
            QAction* command = entry(caption);
            ASSERT_NE(command, nullptr) << caption.toStdString() << " not in " << captions.join(" | ").toStdString();
            services.calls.clear();
            command->trigger();
            EXPECT_EQ(services.calls, QStringList{call}) << caption.toStdString();
        }
        QAction* advised = entry(named.captured(1));
        ASSERT_NE(advised, nullptr) << named.captured(1).toStdString() << " not in " << captions.join(" | ").toStdString();
        services.calls.clear();
        advised->trigger();
        EXPECT_EQ(services.calls, QStringList{"execute code"});
    }
}

TEST_F(GameMenus, TheMessageBarLiesAlongTheBottomAndHidesAfterItsTime)
{
    player::Game& window = startShown();
    const QString thirty = QString(30, u'x');
    window.DisplayTextMessage(thirty, true, false);
    EXPECT_TRUE(window.FrameMessageBox->isVisible());
    EXPECT_EQ(window.TimerMessageBox->Interval(), 3100);
    const QRect bar = window.FrameMessageBox->geometry();
    EXPECT_EQ(bar.left(), 0);
    EXPECT_EQ(bar.width(), 320);
    EXPECT_EQ(bar.bottom(), 199);
    EXPECT_EQ(bar.height(), window.LabelMessageBox->height() + 35);
    EXPECT_LE(qAbs(window.LabelMessageBox->geometry().center().x() - 160), 1);

    QTest::mouseClick(window.LabelMessageBox, Qt::LeftButton);
    EXPECT_FALSE(window.FrameMessageBox->isVisible());
    EXPECT_FALSE(window.TimerMessageBox->isCounting());

    window.DisplayTextMessage("Hi", true, true);
    EXPECT_FALSE(window.TimerMessageBox->isCounting());
    window.DisplayTextMessage("[HIDE]", true, false);
    EXPECT_FALSE(window.FrameMessageBox->isVisible());

    window.DisplayTextMessage("A", true, false);
    QSignalSpy tick(window.TimerMessageBox, &player::GameTimer::Timer);
    ASSERT_TRUE(tick.wait(5000));
    EXPECT_FALSE(window.FrameMessageBox->isVisible());
    EXPECT_EQ(window.TimerMessageBox->Interval(), 0);
}

// A program busy past the bar's time between showing the bar and painting it (an item's pop-up,
// a sound library loading) still leaves the bar on the screen for its whole time.
TEST_F(GameMenus, TheMessageBarsTimeCountsFromItsFirstPaint)
{
    struct InstalledClock {
        platform::FakeClock clock;
        InstalledClock() { platform::SetClock(&clock); }
        ~InstalledClock() { platform::SetClock(nullptr); }
    } installed;
    platform::FakeClock& clock = installed.clock;
    player::Game& window = startShown();
    window.DisplayTextMessage("You found a key.", true, false);
    ASSERT_EQ(window.TimerMessageBox->Interval(), 2120);

    clock.advance(5000);
    EXPECT_TRUE(window.FrameMessageBox->isVisible());

    window.FrameMessageBox->repaint();
    clock.advance(2119);
    EXPECT_TRUE(window.FrameMessageBox->isVisible());
    clock.advance(1);
    EXPECT_FALSE(window.FrameMessageBox->isVisible());

    // A new text is a new bar: its time waits for its own paint again.
    window.DisplayTextMessage("And a lamp.", true, false);
    clock.advance(5000);
    EXPECT_TRUE(window.FrameMessageBox->isVisible());
    window.FrameMessageBox->repaint();
    clock.advance(window.TimerMessageBox->Interval());
    EXPECT_FALSE(window.FrameMessageBox->isVisible());

    // Under an emulated game mode the scene's view paints the bar, which then goes after its time.
    display.desktop = QSize(640, 480);
    window.CenterWindowAndPictureBox();
    ASSERT_NE(window.scaledSceneView(), nullptr);
    window.DisplayTextMessage("You found a key.", true, false);
    for (QDeadlineTimer deadline(20000); window.FrameMessageBox->isVisible() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        clock.advance(window.TimerMessageBox->Interval());
    }
    EXPECT_FALSE(window.FrameMessageBox->isVisible());
}

TEST_F(GameMenus, APopupMessageIsABoxAndLeavesTheBar)
{
    player::Game& window = startShown();
    window.DisplayTextMessage("In the bar", true, true);
    window.DisplayTextMessage("[hide]", false, false);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, "[hide]");
    EXPECT_EQ(boxes.shown()[0].title, "The Hall");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Information);
    EXPECT_TRUE(window.FrameMessageBox->isVisible());
}

TEST_F(GameMenus, TogglesAndRemembersTransitionsAndEffects)
{
    player::Game& window = startShown();
    window.mnuPopupDisableTransitions->trigger();
    EXPECT_TRUE(window.mnuDisableTransitions->isChecked());
    EXPECT_TRUE(window.mnuPopupDisableTransitions->isChecked());
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "DisableTransitions"), "True");
    window.mnuDisableTransitions->trigger();
    EXPECT_FALSE(window.mnuPopupDisableTransitions->isChecked());
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "DisableTransitions"), "False");
    window.mnuDisableEffects->trigger();
    EXPECT_TRUE(window.mnuPopupDisableEffects->isChecked());
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "DisableEffects"), "True");
}

TEST_F(GameMenus, TheFullScreenSwitchRestoresAndReentersTheGameMode)
{
    project->settings().ShowToggleFullScreenOption = true;
    player::Game& window = startShown();
    storage::SetDisplayMode(640, 480, false);
    display.changes.clear();

    window.mnuToggleFullScreen->trigger();
    EXPECT_TRUE(storage::ProjectSettings().RunInWindow);
    EXPECT_EQ(display.desktop, screen.size());
    EXPECT_TRUE(window.borderVisible());
    EXPECT_EQ(window.centralWidget()->size(), QSize(320, 200));

    window.mnuToggleFullScreen->trigger();
    EXPECT_FALSE(storage::ProjectSettings().RunInWindow);
    EXPECT_EQ(display.desktop, QSize(640, 480));
    EXPECT_FALSE(window.borderVisible());
    EXPECT_EQ(display.changes.size(), 2);
}

} // namespace
