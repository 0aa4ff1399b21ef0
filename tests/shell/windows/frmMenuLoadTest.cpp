// The main menu's load, quitting and resetting: the second-instance question, the position, the
// welcome notice, the error reported at the end, the plugin components, the work-area watch.
#include "MenuFixture.h"
#include "platform/InstanceLock.h"
#include "shell/MainMenuRules.h"

#include "kit/VHTitleBarControl.h"
#include "kit/ClickableLabel.h"
#include "storage/EngineSeams.h"

#include <QScreen>
#include <QTest>
#include <QTimer>
#include <stdexcept>

namespace {

using menu_test::MenuFixture;

// Collects the offered paths in order and returns false for each. The plugin test still expects no
// message box, so a false result has to stay silent.
class RecordingRegistrar : public storage::ComponentRegistrar {
public:
    QStringList files;
    bool RegisterComponent(const QString& filePath) override
    {
        files << filePath;
        return false;
    }
};

// Makes the welcome notice step of the load fail. The text of the exception must reappear in the
// error message shown at the end.
class ThrowingSkinnedBox : public platform::SkinnedMessageBoxService {
public:
    platform::SkinnedMessageAnswer show(const platform::SkinnedMessageRequest&) override
    {
        throw std::runtime_error("The notice could not be shown.");
    }
};

using MainMenuLoadTest = MenuFixture;

TEST_F(MainMenuLoadTest, OpensThirtyAndEighteenPixelsFromTheWorkAreaCornerWithTheMainMenuAndTheWelcomeNotice)
{
    // A position from an earlier quit does not count.
    platform::SettingsStore().SaveSetting("Settings", "A", "frmMenu.Left", "9000");
    platform::SettingsStore().SaveSetting("Settings", "A", "frmMenu.Top", "9000");
    shell::frmMenu& window = Load();

    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // mapToGlobal gives the window's inner corner on the screen: with a work area starting at (0,
    // 24) it must be (30, 42), whatever position was stored.
    EXPECT_EQ(window.mapToGlobal(QPoint(0, 0)), area.topLeft() + QPoint(30, 18));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.OpenPanels(), QList<int>{9});
    EXPECT_EQ(window.VHTitleBarControl1->Title(), "Main Menu");
    // A panel's BackButton bar shows while another panel lies above it; the main menu alone has
    // nothing to go back from.
    EXPECT_FALSE(window.Menu[9].BackButton->isVisible());
    EXPECT_EQ(window.Menu[0].BackToMenu->text(), "Go back to project menu");
    // The height goes into the stacking sum in twips: panels stand 360 - 15 = 345 twips apart.
    EXPECT_EQ(shell::MainMenu().HeaderHeight, 360);
    EXPECT_EQ(window.CDialogInitDir, shell::EditorPaths().TutorialGraphicsPath);
    // A first start turns full-screen mode on: the window lies in the backdrop.
    EXPECT_TRUE(storage::RunningMode().FullScreenEditor);
    EXPECT_EQ(window.parentWidget(), kit::Backdrop().BackPicture);
    EXPECT_TRUE(window.TimerDetectWorkAreaChange->isActive());
    EXPECT_EQ(window.TimerDetectWorkAreaChange->interval(), 1000);

    ASSERT_EQ(skinned.shown().size(), 1);
    const platform::SkinnedMessageRequest& welcome = skinned.shown()[0];
    EXPECT_EQ(welcome.title, "Welcome to Varnholt!");
    // A raw string, so the backslashes are characters of the text handed to the box and not
    // escapes.
    EXPECT_EQ(welcome.text, R"(Click "Load Project" to open one of the sample games included in the package.\\\\Click "New Project" to start creating your own software.)");
    EXPECT_EQ(welcome.buttons, QStringList{"Continue"});
    EXPECT_EQ(welcome.icon, platform::SkinnedIcon::Tips);
    EXPECT_TRUE(welcome.neverDisplayAgainOption);
    EXPECT_EQ(welcome.placement, platform::SkinnedPlacement::BelowMainTitle);
    EXPECT_EQ(welcome.owner, nullptr);
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Three loads give two notices: the first is answered without the tick, the second with it, and
// the third stays silent. Resetting the settings removes the stored tick, so the fourth load
// brings the count to 3.
TEST_F(MainMenuLoadTest, TheWelcomeNoticeShowsUntilSuppressedAndAgainAfterTheSettingsAreReset)
{
    skinned.queueAnswer("continue", 0, false);
    Load();
    skinned.queueAnswer("continue", 0, true);
    Load();
    Load();
    EXPECT_EQ(skinned.shown().size(), 2);

    messages.queueAnswer(platform::AnswerOk);
    menu->ResetProgramSettings();
    Load();
    ASSERT_EQ(skinned.shown().size(), 3);
    EXPECT_EQ(skinned.shown().last().title, "Welcome to Varnholt!");
}

TEST_F(MainMenuLoadTest, ASecondInstanceIsAskedAboutAndNoEndsItBeforeAnyWindowShows)
{
    // Held by the test in the role of another running editor. It lives to the end of the test, so
    // the second attempt below meets the same lock.
    platform::InstanceLock running(shell::EditorInstanceLockPath());
    ASSERT_EQ(running.tryLock(), platform::InstanceLock::Result::Locked);

    messages.queueAnswer(platform::AnswerNo);
    // Load() cannot be used here because it expects Form_Load to succeed.
    menu = std::make_unique<shell::frmMenu>(&side, [this] { ++programEnds; });
    EXPECT_FALSE(menu->Form_Load());
    EXPECT_EQ(programEnds, 1);
    EXPECT_FALSE(menu->isVisible());
    // The question comes before the welcome notice, so answering No must leave the notice unshown.
    EXPECT_TRUE(skinned.shown().isEmpty());
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_EQ(messages.shown()[0].text, shell::SecondInstanceQuestionText());

    messages.queueAnswer(platform::AnswerYes);
    menu = std::make_unique<shell::frmMenu>(&side, [this] { ++programEnds; });
    EXPECT_TRUE(menu->Form_Load());
    EXPECT_TRUE(menu->isVisible());
    // Still 1 from the first attempt: answering Yes opens the window without another call to the
    // end callback.
    EXPECT_EQ(programEnds, 1);
}

TEST_F(MainMenuLoadTest, AFailingStepIsReportedOnceAtTheEndAndTheWindowStillOpens)
{
    ThrowingSkinnedBox failing;
    platform::SetSkinnedMessageBoxService(&failing);
    menu = std::make_unique<shell::frmMenu>(&side, [this] { ++programEnds; });
    EXPECT_TRUE(menu->Form_Load());
    // Put back before the checks, since the service is held by pointer and failing is a local
    // object that ends with this test.
    platform::SetSkinnedMessageBoxService(&skinned);

    EXPECT_TRUE(menu->isVisible());
    // One plain message box carries the fixed sentence, a blank line and the exception's text. The
    // failure neither stops the load nor makes Form_Load return false.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text,
              "An error has occurred while initializing the program.\n\nThe notice could not be shown.");
    EXPECT_EQ(messages.shown()[0].icon, platform::MessageIcon::Warning);
}

TEST_F(MainMenuLoadTest, PluginComponentsAreOfferedToTheRegistrarByNameAndNothingElse)
{
    const QString plugins = shell::EditorPaths().PluginsPath;
    // Two of the four names qualify: the ending is compared without regard to case, so A.OCX
    // counts, while c.ocx.txt ends in .txt and does not.
    for (const char* name : {"b.ocx", "A.OCX", "c.ocx.txt", "readme.txt"}) {
        QFile file(plugins + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The literal is in two pieces because \x7f directly followed by E would be read as one
        // longer hex escape.
        file.write("\x7f" "ELF"); // never loaded
    }
    // A folder with a matching name must not be offered; the list expected below holds files
    // alone.
    QDir().mkpath(plugins + "folder.ocx");
    RecordingRegistrar registrar;
    storage::SetComponentRegistrar(&registrar);
    Load();
    // The registrar is a local object, so the global pointer to it is cleared before it goes out
    // of scope.
    storage::SetComponentRegistrar(nullptr);

    EXPECT_EQ(registrar.files, (QStringList{plugins + "A.OCX", plugins + "b.ocx"}));
    EXPECT_TRUE(messages.shown().isEmpty());
}

// Covers the two conditions one at a time: first the program exists but the setting turns it off,
// then the setting allows it but the program is gone. A TutorialTaskId of 0 means nothing was
// started.
TEST_F(MainMenuLoadTest, TheTutorialIsNotStartedWhenTurnedOffOrMissing)
{
    platform::SettingsStore().SaveSetting("Settings", "A", "DoNotShowTutorial", "1");
    QFile tutorial(shell::EditorPaths().AppPath + "Tutorial");
    ASSERT_TRUE(tutorial.open(QIODevice::WriteOnly));
    tutorial.write("#!/bin/sh\n");
    tutorial.close();
    // Made executable so that the setting is the one thing left to hold the start back.
    tutorial.setPermissions(tutorial.permissions() | QFile::ExeOwner);
    Load();
    EXPECT_EQ(shell::MainMenu().TutorialTaskId, 0);

    platform::SettingsStore().SaveSetting("Settings", "A", "DoNotShowTutorial", "0");
    QFile::remove(shell::EditorPaths().AppPath + "Tutorial");
    Load();
    EXPECT_EQ(shell::MainMenu().TutorialTaskId, 0);
}

TEST_F(MainMenuLoadTest, QuittingLeavesEveryPanelWithItsActionsUnloadsTheSideWindowsAndEndsTheProgram)
{
    shell::frmMenu& window = Load();
    // The frame name is what turns leaving panel 3 into "pack hall" in the log.
    shell::MainMenu().CurrentFrameName = "hall";
    window.GoToMenuScreen(0);
    window.GoToMenuScreen(3);
    side.calls.clear();

    // The title bar's close glyph unloads the window, which quits.
    QTest::mouseClick(window.VHTitleBarControl1->ButtonClose1, Qt::LeftButton);

    EXPECT_EQ(window.OpenPanels(), QList<int>{9});
    EXPECT_TRUE(side.calls.contains("pack hall"));
    EXPECT_TRUE(side.calls.contains("SaveFramesWindowSettings"));
    // The unloads must be the last three calls, in this order, because leaving the panels still
    // uses the side windows, for example to save the Frames window's settings.
    const QStringList unloads = side.calls.mid(side.calls.size() - 3);
    EXPECT_EQ(unloads, (QStringList{"UnloadFramesWindow", "UnloadBrowser", "UnloadItemsWindow"}));
    EXPECT_EQ(programEnds, 1);
    // Quitting stores the position, although the load does not use it to place the window.
    EXPECT_FALSE(setting("A", "frmMenu.Left").isEmpty());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(MainMenuLoadTest, ClosingTheBackdropQuitsToo)
{
    Load();
    ASSERT_TRUE(storage::RunningMode().FullScreenEditor);
    // The menu window lies inside the backdrop in full-screen mode, so closing the backdrop has to
    // end the program as well, and once only.
    kit::Backdrop().close();
    EXPECT_EQ(programEnds, 1);
}

TEST_F(MainMenuLoadTest, ResettingTheSettingsAnsweredCancelChangesNothingAndOkRemovesThePreferences)
{
    Load();
    platform::SettingsStore store;
    store.SaveSetting("Settings", "A", "ExternalProgram0_Caption", "Paint");
    store.SaveSetting("Settings", "NeverDisplayAgain", "123-abc", "1");
    store.SaveSetting("Settings", "LastProject", "Version 4.7.1", "/projects/Castle/");
    store.SaveSetting("Settings", "LastProject", "Version 4.6", "/projects/Old/");
    // The raw bytes of the file are kept, so that even a rewrite with the same values in another
    // order would count as a change.
    const QByteArray before = [&] {
        QFile file(store.filePath("Settings"));
        file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();

    messages.queueAnswer(platform::AnswerCancel);
    menu->ResetProgramSettings();
    QFile file(store.filePath("Settings"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Confirm Reset?");
    EXPECT_EQ(messages.shown()[0].buttons, platform::MessageButtons::OkCancel);

    messages.queueAnswer(platform::AnswerOk);
    menu->ResetProgramSettings();
    EXPECT_TRUE(store.GetAllSettings("Settings", "NeverDisplayAgain").isEmpty());
    EXPECT_EQ(store.GetSetting("Settings", "A", "ExternalProgram0_Caption"), "");
    EXPECT_EQ(store.GetSetting("Settings", "LastProject", "Version 4.7.1"), "");
    // The reset removes the last project of Version 4.7.1 but leaves the entry of the other
    // version alone.
    EXPECT_EQ(store.GetSetting("Settings", "LastProject", "Version 4.6"), "/projects/Old/");
    EXPECT_EQ(messages.shown().last().text, "The program settings and preferences have been successfully removed.");
}

TEST_F(MainMenuLoadTest, TheWorkAreaWatchMovesTheBackdropOnlyInFullScreenModeAndOnlyForAChangedArea)
{
    shell::frmMenu& window = Load();
    kit::UIBackgroundState& state = kit::UIBackground();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ASSERT_EQ(state.LastWorkArea, area);

    // Unchanged: the backdrop is not touched.
    kit::Backdrop().setGeometry(5, 5, 100, 100);
    // The backdrop was deliberately put out of place. If the watch refitted it without a changed
    // area, the odd rectangle would be gone.
    window.DetectWorkAreaChange();
    EXPECT_EQ(kit::Backdrop().geometry(), QRect(5, 5, 100, 100));

    // Moved (as when the taskbar moved): the backdrop fits the work area again.
    state.LastWorkArea = QRect(0, 40, area.width(), area.height() - 40);
    window.DetectWorkAreaChange();
    EXPECT_EQ(state.LastWorkArea, area);
    EXPECT_EQ(kit::Backdrop().geometry(), area);

    // Windowed mode: nothing, and the timer is off.
    kit::QuitFullScreenMode();
    EXPECT_FALSE(window.TimerDetectWorkAreaChange->isActive());
    state.LastWorkArea = QRect(0, 40, 10, 10);
    // Called directly although the timer is off: the method has to check the mode itself and leave
    // the false area as it stands.
    window.DetectWorkAreaChange();
    EXPECT_EQ(state.LastWorkArea, QRect(0, 40, 10, 10));
}

} // namespace
