/*
 * Takes a game window through reset, start, frame changes, quitting and layout, and checks its
 * public state, the message boxes shown and the calls noted by the recording services. Settings
 * are changed before startGame(), which writes them to disk, initialises the project, then builds
 * and resets the window; opening the first frame is a separate StartNewGame(). Tests that loop
 * over cases drop the window at the end of each round. The last test builds its own window,
 * because startGame() would overwrite the settings file it has damaged.
 */
#include "GameTestFixture.h"

#include "platform/IniFile.h"
#include "storage/ProjectVariables.h"
#include "storage/windows/GameStartBoxes.h"

#include <QGraphicsView>
#include <QLabel>
#include <QMenuBar>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

class GameLifecycle : public GameTestBase {};

TEST_F(GameLifecycle, ResetBringsVariablesBackToZeroAndEmptiesInventoryAndVisitedFrames)
{
    project->settings().UseDropDownInventory = true;
    player::Game& window = startGame();
    window.StartNewGame();
    ASSERT_EQ(window.Variables.Count(), 2);
    // The values are set under other spellings than the declared Door and Note, so the test leans
    // on a lookup that ignores case.
    window.Variables.Item("door").setValue(5);
    window.VariablesVariant.Item("NOTE").setValue(QVariant("text"));
    window.Disappear.Add("Hall", 3);
    window.ObjectsCount = 2;
    window.PickedObject.push_back(new QLabel(window.PictureBox));
    window.FramesHistoryAdd("Cellar");
    storage::EngineStatus().GameStopping = true;
    // Left running so that the reset has a countdown to stop.
    window.TimerFrame->set(true, 4000);

    window.ResetAll(false);
    EXPECT_EQ(window.Variables.Count(), 2);
    EXPECT_EQ(window.Variables.Item("Door").Value(), 0);
    EXPECT_EQ(window.Variables.Item("Lamp").Value(), 0);
    // The string "text" converts to true, so false here shows that the old value is gone.
    EXPECT_FALSE(window.VariablesVariant.Item("Note").Value().toBool());
    EXPECT_EQ(window.Disappear.Count(), 0);
    EXPECT_EQ(window.ObjectsCount, 0);
    // Element 0 outlives the reset; picked items begin at index 1.
    EXPECT_EQ(window.PickedObject.size(), 1u);
    EXPECT_TRUE(window.FramesHistory.isEmpty());
    EXPECT_FALSE(storage::EngineStatus().GameStopping);
    EXPECT_FALSE(window.TimerFrame->isCounting());
    // The drop-down bar lies above the scene, (2 x spacing + 32) pixels high, as wide as the project.
    EXPECT_EQ(window.Inventory1->geometry(), QRect(0, -52, 320, 52));
    // The height above is 2 x 10 + 32 = 52, and the top at -52 puts the bar just out of sight
    // without hiding it. isHidden() is asked because the window is not shown in this test, which
    // makes isVisible() false for its children in any case.
    EXPECT_FALSE(window.Inventory1->isHidden());
    EXPECT_EQ(window.BackImage->geometry(), QRect(0, 0, 320, 200));
}

TEST_F(GameLifecycle, NewGameStartsAtTheInitialFrameOrTheTestFrame)
{
    player::Game& window = startGame();
    window.StartNewGame();
    EXPECT_EQ(window.FramesHistory, QStringList{"Hall"});
    EXPECT_EQ(storage::CurrentFrame().CurrentFrameName, "Hall");
    EXPECT_EQ(services.count("on load"), 1);

    // The test frame wins over the initial frame, which is still Hall. ResetAll() empties the
    // visited frames first, so Cellar is the only one left in the list.
    storage::RunningMode().TestStartFrame = "Cellar";
    window.ResetAll(false);
    window.StartNewGame();
    EXPECT_EQ(window.FramesHistory, QStringList{"Cellar"});
}

TEST_F(GameLifecycle, VisitedFramesSkipAnExactRepeatAndKeepTheLastTwenty)
{
    player::Game& window = startGame();
    window.FramesHistoryAdd("Hall");
    window.FramesHistoryAdd("Hall");
    // Another case counts as another name, so this one is recorded.
    window.FramesHistoryAdd("hall");
    EXPECT_EQ(window.FramesHistory, QStringList({"Hall", "hall"}));
    // Two names plus 25 make 27, so the oldest seven drop out: Hall, hall and F0 to F4. That
    // leaves F5 as the first.
    for (int i = 0; i < 25; ++i)
        window.FramesHistoryAdd(QString("F%1").arg(i));
    EXPECT_EQ(window.FramesHistory.size(), 20);
    EXPECT_EQ(window.FramesHistory.first(), "F5");

    // A missing frame is reported and not recorded.
    window.OpenFrame("Attic");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.endsWith(" A program link is broken. The frame named \"Attic\" could not be "
                                               "found. Verify that the 'Initial Frame' exists and that the 'Go to "
                                               "another frame' option in the Hotspot Properties is linked to an "
                                               "existing frame."));
    EXPECT_EQ(window.FramesHistory.last(), "F24");
}

TEST_F(GameLifecycle, QuittingTwiceUnloadsOnceAndReturnsToTheTitleScreen)
{
    player::Game& window = startGame();
    window.show();
    QSignalSpy unloaded(&window, &player::Game::unloaded);
    // The call only marks the game as stopping and disables the window; the unloading itself comes
    // later from the event loop, which is why the test has to wait for the signal.
    window.StartUnloading();
    window.StartUnloading();
    EXPECT_TRUE(storage::EngineStatus().GameStopping);
    EXPECT_FALSE(window.isEnabled());
    ASSERT_TRUE(unloaded.wait(30000));
    // The title screen is back; no second unloading is pending.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return services.count("show title") >= 1 && storage::LoadedGameWindow() == nullptr; }, 30000));
    // Gives a second unloading, had the second call queued one, a chance to run before the counts
    // are checked.
    QCoreApplication::processEvents();
    EXPECT_FALSE(window.TimerUnloadMe->Enabled());
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_EQ(services.count("show title"), 1);
    EXPECT_EQ(services.count("stop sounds"), 2); // the reset and the unloading
    EXPECT_TRUE(window.isHidden());
    EXPECT_EQ(storage::LoadedGameWindow(), nullptr);
}

TEST_F(GameLifecycle, UnloadingReturnsWhereTheGameCameFromAndRestoresTheDisplay)
{
    // The test frame is looked at before the bypass setting: the first row has both and still
    // returns to the editor. Without a test frame, the setting decides whether the title screen is
    // unloaded or shown.
    const struct {
        const char* testFrame;
        bool bypass;
        const char* expected;
    } cases[] = {{"Cellar", true, "return to editor"}, {"", true, "unload title"}, {"", false, "show title"}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.expected);
        services.calls.clear();
        project->settings().BypassInitialScreen = row.bypass;
        player::Game& window = startGame();
        storage::RunningMode().TestStartFrame = row.testFrame;
        // Leaves the screen's own mode so that Unload() has something to restore.
        storage::SetDisplayMode(640, 480, false);
        window.Unload();
        // The pattern picks out the three ways of returning and leaves out calls such as "stop
        // sounds"; comparing whole lists also proves that just one of them was taken.
        EXPECT_EQ(services.calls.filter(QRegularExpression("title|editor")), QStringList{row.expected});
        EXPECT_EQ(display.desktop, screen.size());
        EXPECT_EQ(display.changes.last().mode.width, screen.width());
        EXPECT_TRUE(display.changes.last().withFrequency);
        // startGame() builds the new window before its assignment destroys the old one, so without
        // this two game windows would exist at once.
        game.reset();
        storage::RunningMode().TestStartFrame.clear();
    }
}

TEST_F(GameLifecycle, TheCloseBoxAsksTheExitQuestionWhileACloseFromCodeGoesThrough)
{
    player::Game& window = startGame();
    boxes.queueAnswer(platform::AnswerNo);
    // True means that the close is refused: the player answered No, and the game has not begun to
    // stop.
    EXPECT_TRUE(window.QueryUnload(true));
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, storage::InterfaceText(10));
    EXPECT_EQ(boxes.shown()[0].title, "The Hall");
    EXPECT_FALSE(storage::EngineStatus().GameStopping);

    QSignalSpy unloaded(&window, &player::Game::unloaded);
    window.show();
    window.close();
    // Unlike StartUnloading(), close() has unloaded the window by the time it returns, so no
    // waiting is needed.
    EXPECT_EQ(unloaded.count(), 1);
    EXPECT_TRUE(window.isUnloaded());
}

TEST_F(GameLifecycle, StoppingTheGameStopsTheFrameTimerAndShowsTheMenuBar)
{
    player::Game& window = startGame();
    window.TimerFrame->set(true, 4000);
    EXPECT_TRUE(window.mnuExit->isVisible() == false);
    // The function is given no window, so it has to reach the running game through shared state.
    storage::StopGameAndShowMenus();
    EXPECT_FALSE(window.TimerFrame->isCounting());
    EXPECT_TRUE(window.mnuExit->isVisible());
    // The window itself is not shown here, so isVisible() would be false whatever was done to the
    // scene.
    EXPECT_TRUE(window.PictureBox->isHidden());
    EXPECT_EQ(services.count("pause timed events"), 1);
}

TEST_F(GameLifecycle, ScriptTimeOutIsRoundedToWholeSecondsHalvesToEven)
{
    // Halves go to the even second: 2.5 gives 2 and 3.5 gives 4. A leading number is enough, as in
    // "12 sec". No key, empty text, zero, a negative number and plain text change nothing, nor do
    // values out of range: 1e9 seconds are 1e12 milliseconds, more than an int holds.
    const struct {
        const char* value; // nullptr: no key
        int milliseconds;  // 0: unchanged
    } cases[] = {{nullptr, 0}, {"", 0},    {"0", 0},     {"2.5", 2000}, {"3.5", 4000},   {"7", 7000},
                 {"abc", 0},   {"-3", 0},  {"1e400", 0}, {"1e9", 0},    {"12 sec", 12000}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.value ? row.value : "(none)");
        // The project folder is the same for all rows, so the value of the row before would
        // otherwise still be there, above all for a row without a key.
        QFile::remove(project->file("Config/More"));
        if (row.value)
            project->writeMoreValue("ScriptTimeOut", row.value);
        services.calls.clear();
        player::Game& window = startGame();
        EXPECT_EQ(window.ScriptTimeOutMilliseconds(), row.milliseconds);
        // Where the value is not usable the script host is not called at all, rather than called
        // with 0.
        EXPECT_EQ(services.calls.filter("timeout:").size(), row.milliseconds ? 1 : 0);
        game.reset();
    }
}

TEST_F(GameLifecycle, StoredOptionsCheckTheirEntriesOnlyForTrueInAnyCase)
{
    const struct {
        const char* stored;
        bool checked;
    } cases[] = {{"True", true}, {"TRUE", true}, {"true", true}, {"1", false}, {"yes", false}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.stored);
        // Stored before startGame(), since the window takes over the options while it loads. Each
        // option has an entry in the menu bar and one in the popup menu, and the two must agree.
        platform::SettingsStore().SaveSetting("Software", "Hall", "DisableTransitions", row.stored);
        platform::SettingsStore().SaveSetting("Software", "Hall", "DisableEffects", row.stored);
        player::Game& window = startGame();
        EXPECT_EQ(window.mnuDisableTransitions->isChecked(), row.checked);
        EXPECT_EQ(window.mnuPopupDisableTransitions->isChecked(), row.checked);
        EXPECT_EQ(window.mnuDisableEffects->isChecked(), row.checked);
        EXPECT_EQ(window.mnuPopupDisableEffects->isChecked(), row.checked);
        game.reset();
    }
}

TEST_F(GameLifecycle, DebugMenuListsTheFramesAndOpensThem)
{
    player::Game& window = startGame();
    // Element 0 is not a listed frame; the frames follow from index 1 in order of name, although
    // Hall was added before Cellar.
    ASSERT_EQ(window.mnuFrameName.size(), 3u);
    EXPECT_EQ(window.mnuFrameName[1]->text(), "Cellar");
    EXPECT_EQ(window.mnuFrameName[2]->text(), "Hall");
    window.mnuPopupFrameName[1]->trigger();
    EXPECT_EQ(window.FramesHistory, QStringList{"Cellar"});

    // An ampersand in a menu text marks the shortcut letter, so it has to be escaped in the entry.
    // iconText() gives the text with such marks resolved, and triggering the entry must still open
    // the frame by its real name.
    addFrame("R&D");
    window.ResetAll(false);
    ASSERT_EQ(window.mnuFrameName.size(), 4u);
    EXPECT_EQ(window.mnuFrameName[3]->iconText(), "R&D");
    window.mnuFrameName[3]->trigger();
    EXPECT_EQ(window.FramesHistory, QStringList{"R&D"});
    QFile::remove(project->file("Frames/R&D.fme"));

    // One frame has gone and one has come, so the count stays the same only if the reset rebuilds
    // the list; entries merely appended would make the menu longer.
    addFrame("Attic");
    window.ResetAll(false);
    EXPECT_EQ(window.mnuFrameName.size(), 4u);
    EXPECT_EQ(window.mnuGoToFrame->actions().size(), 2 + 3); // Cancel, the separator, three frames
}

TEST_F(GameLifecycle, DebugMenuShowsTheVariablesStatus)
{
    player::Game& window = startGame();
    boxes.clear();
    window.mnuViewVariables->trigger();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Variables Status");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Information);
    // Both are 0 because startGame() has reset the variables.
    EXPECT_TRUE(boxes.shown()[0].text.contains("\nDoor = 0\nLamp = 0\n")) << boxes.shown()[0].text.toStdString();
}

TEST_F(GameLifecycle, WindowedPlayGivesTheInnerAreaTheProjectSizeCentredOnTheScreen)
{
    project->settings().RunInWindow = true;
    player::Game& window = startGame();
    window.show();
    window.CenterWindowAndPictureBox();
    // The project size is that of the central widget; the menu bar takes its height from the
    // window outside it.
    EXPECT_EQ(window.centralWidget()->size(), QSize(320, 200));
    EXPECT_EQ(window.PictureBox->geometry(), QRect(0, 0, 320, 200));
    EXPECT_TRUE(window.menuBar()->isVisible());
    EXPECT_TRUE(window.borderVisible());
    // The title has a leading space in windowed play and none in full screen.
    EXPECT_EQ(window.windowTitle(), " The Hall");
    const QRect frame = window.frameGeometry();
    EXPECT_LE(qAbs(frame.center().x() - screen.center().x()), 1);
    EXPECT_LE(qAbs(frame.center().y() - screen.center().y()), 1);
}

TEST_F(GameLifecycle, FullScreenPlayCoversTheScreenAndCentresTheScene)
{
    // The second project is larger than the screen, so the scene starts at negative coordinates.
    // On a screen 800 wide the project is 901 wide and starts at 400 - 450 = -50.
    for (const QSize project_ : {QSize(320, 200), QSize(screen.width() + 101, screen.height() + 51)}) {
        SCOPED_TRACE(project_.width());
        project->settings().ProjectWidth = qint16(project_.width());
        project->settings().ProjectHeight = qint16(project_.height());
        player::Game& window = startGame();
        window.show();
        window.CenterWindowAndPictureBox();
        EXPECT_EQ(window.geometry(), screen);
        EXPECT_FALSE(window.borderVisible());
        EXPECT_EQ(window.windowTitle(), "The Hall");
        EXPECT_FALSE(window.menuBar()->isVisible());
        const QPoint expected(screen.width() / 2 - project_.width() / 2, screen.height() / 2 - project_.height() / 2);
        EXPECT_EQ(window.PictureBox->pos(), expected);
        game.reset();
    }
}

TEST_F(GameLifecycle, AnEmulatedGameModeScalesTheScreenWithTheSceneCentredOnIt)
{
    player::Game& window = startGame();
    window.PictureBox->setPalette(QPalette(QColor(255, 0, 255)));
    window.show();
    // Only the fake display changes; the window learns of the smaller mode when it is laid out
    // again.
    display.desktop = QSize(640, 480);
    window.CenterWindowAndPictureBox();
    ASSERT_NE(window.scaledSceneView(), nullptr);
    const QRect drawn = platform::ScaledSceneRect(QSize(640, 480), screen.size());
    EXPECT_EQ(window.scaledSceneView()->geometry(), drawn);
    EXPECT_TRUE(window.scaledSceneView()->isVisible());

    const double scale = double(drawn.width()) / 640;
    // The margins in the emulated mode are (640 - 320) / 2 = 160 and (480 - 200) / 2 = 140, scaled
    // and moved to where the mode is drawn.
    const QRectF expected(drawn.left() + 160 * scale, drawn.top() + 140 * scale, 320 * scale, 200 * scale);
    const QImage picture = window.grab().toImage();
    QRect magenta;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if ((picture.pixel(x, y) & 0xffffff) == 0xff00ff)
                magenta |= QRect(x, y, 1, 1);
    EXPECT_LE(qAbs(magenta.left() - expected.left()), 1);
    EXPECT_LE(qAbs(magenta.top() - expected.top()), 1);
    EXPECT_LE(qAbs(magenta.width() - expected.width()), 2);
    EXPECT_LE(qAbs(magenta.height() - expected.height()), 2);

    // Back at the screen's own mode the scene is a plain child of the window again.
    display.desktop = screen.size();
    window.CenterWindowAndPictureBox();
    // The view is kept and only hidden, so the pointer is still valid after the return.
    EXPECT_FALSE(window.scaledSceneView()->isVisible());
    // Giving a QWidget another parent hides it, so it is worth checking that the scene is visible
    // again as well as back in place.
    EXPECT_EQ(window.PictureBox->parentWidget(), window.centralWidget());
    EXPECT_TRUE(window.PictureBox->isVisible());
    EXPECT_EQ(window.PictureBox->pos(), QPoint(screen.width() / 2 - 160, screen.height() / 2 - 100));
}

TEST_F(GameLifecycle, AGarbledSettingsFileIsReportedAndTheGameStillLoads)
{
    for (const QByteArray& bytes : {QByteArray("\"Hall\"\r\n\"x"), QByteArray("\x00\xff\xfe garbage"), QByteArray()}) {
        // Writes the raw bytes over the settings file; the later steps read it without a
        // writeGeneral() in between.
        project->writeFile("Config/General", bytes);
        boxes.clear();
        // Paths and settings are held globally, so both are dropped to make each round read the
        // file anew.
        storage::ResetProjectPaths();
        storage::ClearProjectSettings();
        EXPECT_TRUE(storage::InitializeProjectOrEndRun(project->path()));
        // A local window, destroyed at the end of each round; the fixture's own pointer stays
        // empty.
        player::Game window;
        window.ResetAll(false);
        window.StartNewGame();
        // The settings reader names its failure; the game then finds no initial frame to open.
        ASSERT_EQ(boxes.shown().size(), 2);
        EXPECT_TRUE(boxes.shown()[0].text.endsWith(" Error loading project information."));
        EXPECT_TRUE(boxes.shown()[1].text.endsWith(" A program link is broken."));
        EXPECT_TRUE(window.FramesHistory.isEmpty());
    }
}

} // namespace
