// The panel stack of the main menu: where panels stand, going back with its leave actions, the
// side windows arranged per panel, the tips, the last-project button, the please-wait cover, the
// commands' hooks and a walk over every caption for clipped or overlapping text.
#include "MenuFixture.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "shell/MainMenuRules.h"

#include "../kit/TextFit.h"
#include "kit/ClickableLabel.h"
#include "kit/VHTitleBarControl.h"
#include "kit/cpvButton.h"
#include "storage/ProjectOpening.h"
#include "storage/ScreenUnits.h"
#include "storage/ShellOpen.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QDir>
#include <QFile>
#include <QTest>
#include <cstdlib>

namespace {

using menu_test::MenuFixture;

// Each test starts with a loaded menu showing panel 9 alone. The welcome notice has already been
// recorded by then, so tests of tips count from the number shown so far and not from zero.
class MainMenuPanelsTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        Load();
    }
};

TEST_F(MainMenuPanelsTest, PanelsStackBelowTheHeaderBarsAndTheWindowEndsAtTheTopPanel)
{
    shell::frmMenu& window = *menu;
    // With a HeaderHeight of 360 the step is 345 twips: panel 9 stands at 420, panel 0 at 765,
    // panel 3 at 1110 and panel 11 at 1455.
    const int h = shell::MainMenu().HeaderHeight - 15;
    EXPECT_EQ(window.PanelTopTwips(9), 420);
    int k = 1;
    for (int n : {0, 3, 11}) {
        window.GoToMenuScreen(n);
        EXPECT_EQ(window.PanelTopTwips(n), 420 + k * h) << n;
        // QRect::bottom() is the last row inside the rectangle, so one is added to compare it with
        // a height.
        EXPECT_EQ(window.height(), window.Menu[n].Menu->geometry().bottom() + 1) << n;
        EXPECT_FALSE(window.Menu[n].BackButton->isVisible());
        ++k;
    }
    for (int n : {9, 0, 3})
        EXPECT_TRUE(window.Menu[n].BackButton->isVisible()) << n;
    EXPECT_EQ(window.VHTitleBarControl1->Title(), "Manage Items");

    shell::MainMenu().CurrentFrameName = "hall";
    side.calls.clear();
    // Going back to a panel further down closes those above it from the top, each with its own
    // leave actions, before the target is shown again.
    window.GoBackToMenuScreen(0);
    EXPECT_EQ(window.OpenPanels(), (QList<int>{9, 0}));
    EXPECT_EQ(window.height(), window.Menu[0].Menu->geometry().bottom() + 1);
    EXPECT_EQ(window.VHTitleBarControl1->Title(), "Project Menu");
    EXPECT_FALSE(window.Menu[0].BackButton->isVisible());
    EXPECT_FALSE(window.Menu[3].Menu->isVisible());
    EXPECT_FALSE(window.Menu[11].Menu->isVisible());
    // Panel 11 closes first (nothing to do), then panel 3 packs the frame; then panel 0 shows
    // with the frame surface and the items window hidden.
    EXPECT_EQ(side.calls.mid(0, 3), (QStringList{"CancelAreaResize", "pack hall", "thumbnail hall"}));
    EXPECT_TRUE(side.calls.contains("HideFrameSurface"));
    EXPECT_TRUE(side.calls.contains("HideItemsWindow"));
}

TEST_F(MainMenuPanelsTest, BackspaceLeavesTheFrameEditorAndDoesNothingOnTheMainMenuAlone)
{
    shell::frmMenu& window = *menu;
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_EQ(window.OpenPanels(), QList<int>{9});
    // With the main menu alone, Backspace must not even arrange the side windows again, so the log
    // stays empty.
    EXPECT_TRUE(side.calls.isEmpty());

    window.GoToMenuScreen(0);
    window.GoToMenuScreen(3);
    QTest::keyClick(&window, Qt::Key_Backspace);
    EXPECT_EQ(window.OpenPanels(), (QList<int>{9, 0}));
    EXPECT_EQ(window.VHTitleBarControl1->Title(), "Project Menu");
}

TEST_F(MainMenuPanelsTest, LeavingTheProjectMenuSavesTheFramesWindowAndForgetsTheProject)
{
    shell::frmMenu& window = *menu;
    storage::ProjectPaths().ProjectPath = "/projects/Castle/";
    window.GoToMenuScreen(0);
    // Showing panel 0 filled the frames list and set this flag. Leaving the panel must clear it,
    // or the next project would be shown with the list of the last one.
    EXPECT_TRUE(shell::MainMenu().FramesListLoaded);
    // The recording side windows do not touch the list widgets, so these entries can disappear
    // only through the menu's own leave actions.
    window.EventsList->addItem("1_key");
    window.ItemOnItemList->addItem("key_on_door");
    shell::MainMenu().BrowserFilled = true;
    side.calls.clear();

    // The bar of panel 9 leads back to panel 9, so clicking it closes the project menu above.
    QTest::mouseClick(window.Menu[9].BackToMenu, Qt::LeftButton);

    EXPECT_EQ(window.OpenPanels(), QList<int>{9});
    // The settings are saved before the window is unloaded, while there is still a window to read
    // them from.
    EXPECT_EQ(side.calls.mid(0, 2), (QStringList{"SaveFramesWindowSettings", "UnloadFramesWindow"}));
    EXPECT_EQ(window.EventsList->count(), 0);
    EXPECT_EQ(window.ItemOnItemList->count(), 0);
    EXPECT_FALSE(shell::MainMenu().BrowserFilled);
    EXPECT_FALSE(shell::MainMenu().FramesListLoaded);
}

TEST_F(MainMenuPanelsTest, LeavingTheFrameEditorPacksAndRenewsTheThumbnailUnlessAReloadOrTestKeepsTheFiles)
{
    struct Case {
        bool keepTempFiles;
        bool testStartedFromMenu;
        QStringList leaveActions;
    };
    // Keeping the temporary files skips both the packing and the thumbnail. A test run started
    // from the menu still packs the frame but leaves the thumbnail as it is. The area resize is
    // cancelled in each case.
    const QList<Case> cases{
        {false, false, {"CancelAreaResize", "pack hall", "thumbnail hall"}},
        {true, false, {"CancelAreaResize"}},
        {false, true, {"CancelAreaResize", "pack hall"}},
    };
    shell::frmMenu& window = *menu;
    shell::MainMenu().CurrentFrameName = "hall";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.leaveActions.join(", ").toStdString());
        window.GoToMenuScreen(0);
        window.GoToMenuScreen(3);
        // The flags are set after the panels are open, so that they act on the leaving alone.
        shell::MainMenu().KeepTempFiles = c.keepTempFiles;
        storage::RunningMode().TestStartedFromMenu = c.testStartedFromMenu;
        side.calls.clear();
        // CloseMenuScreen runs just the leave actions. GoBackToMenuScreen would also show panel 0
        // again and add its side-window calls to the log.
        window.CloseMenuScreen(3);
        EXPECT_EQ(side.calls, c.leaveActions);
        EXPECT_FALSE(window.fmePleaseWait->isVisible());
        // Cleared before going back, so that one case does not influence the next, which opens
        // panels 0 and 3 anew from the main menu.
        shell::MainMenu().KeepTempFiles = false;
        storage::RunningMode().TestStartedFromMenu = false;
        window.GoBackToMenuScreen(9);
    }
}

TEST_F(MainMenuPanelsTest, ShowingAPanelArrangesTheSideWindowsForIt)
{
    struct Case {
        int n;
        QStringList calls;
        QStringList seams;
    };
    // What showing the Frames window takes while its list is not loaded yet: settings, contents,
    // then the window itself.
    const QStringList framesFirstTime{"LoadFramesWindowSettings", "ListFramesOfSelectedFolder", "ShowFramesWindow"};
    const QStringList surface{"ShowFrameSurface", "ReduceCoordinatesWindow"};
    // The lists are compared in order. Panel 2 leaves the Frames window and the frame surface as
    // they are, and panel 10 leaves the browser alone; the other panels put all four into a
    // definite state.
    const QList<Case> cases{
        {9, {"HideFramesWindow", "HideFrameSurface", "HideItemsWindow", "HideBrowser"}, {}},
        {0, framesFirstTime + QStringList{"HideFrameSurface", "HideItemsWindow", "ShowBrowser"}, {"portable false"}},
        {3, QStringList{"HideFramesWindow"} + surface + QStringList{"HideItemsWindow", "HideBrowser", "UpdateRipplingWaterLink", "UpdateDialogueLink"}, {}},
        {11, QStringList{"HideFramesWindow"} + surface + QStringList{"ListInventoryItems", "ListFrameItemEvents", "ShowItemsWindow", "HideBrowser"}, {}},
        {12, QStringList{"HideFramesWindow"} + surface + QStringList{"HideItemsWindow", "FillEventsList", "HideBrowser"}, {}},
        {15, QStringList{"HideFramesWindow"} + surface + QStringList{"HideItemsWindow", "FillItemOnItemList", "HideBrowser"}, {}},
        {2, {"HideItemsWindow", "RefreshPluginsFileList", "HideBrowser"}, {}},
        {8, framesFirstTime + QStringList{"HideFrameSurface", "HideItemsWindow", "HideBrowser"}, {"external programs"}},
        {10, framesFirstTime + QStringList{"HideFrameSurface", "HideItemsWindow"}, {}},
        {7, {"HideFramesWindow", "HideFrameSurface", "HideItemsWindow", "HideBrowser"}, {}},
    };
    // The two hooks are logged apart from the side windows, so their order relative to those calls
    // is not checked.
    QStringList seams;
    menu->seams().ShowHidePortable = [&seams](bool portable) { seams << QString("portable %1").arg(portable ? "true" : "false"); };
    menu->seams().LoadExternalProgramButtons = [&seams] { seams << "external programs"; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        // Clears FramesListLoaded too. Without this, panels 8 and 10 would find the list already
        // loaded by panel 0 and skip the filling calls.
        shell::ResetMainMenuState();
        // Set for each panel, but used up by panel 0 alone, which shows the browser and clears the
        // request. The others keep it for later.
        shell::MainMenu().ReopenBrowser = true;
        side.calls.clear();
        seams.clear();
        menu->ShowMenuScreen(c.n);
        EXPECT_EQ(side.calls, c.calls);
        EXPECT_EQ(seams, c.seams);
        // Panels 0 and 10 let the browser go on filling; showing one of the others asks it to
        // stop.
        EXPECT_EQ(shell::MainMenu().BrowserStopRequested, c.n != 0 && c.n != 10);
        EXPECT_EQ(shell::MainMenu().ReopenBrowser, c.n != 0);
    }
    // With the list loaded, and during a test run, the Frames window is neither refilled nor shown.
    side.calls.clear();
    shell::MainMenu().FramesListLoaded = true;
    storage::RunningMode().TestStartedFromMenu = true;
    menu->ShowMenuScreen(0);
    EXPECT_FALSE(side.calls.contains("LoadFramesWindowSettings"));
    EXPECT_FALSE(side.calls.contains("ShowFramesWindow"));
}

TEST_F(MainMenuPanelsTest, EachTipShowsOnEveryOpeningUntilSuppressed)
{
    struct Case {
        int n;
        bool withFrame;
        QString title;
    };
    // Panel 0 stands here twice because its tip depends on whether the project has a frame. The
    // case without one must come first, since the frame file made for the second case stays in the
    // folder.
    const QList<Case> cases{
        {0, false, "How to create your software?"},
        {0, true, "How to play the project?"},
        {3, true, "You have entered the Frame Editor."},
        {8, true, "About the external programs"},
        {2, true, R"(About the "Create/Modify Plugins")"},
    };
    QTemporaryDir project;
    storage::ProjectPaths().FramesPath = project.path() + "/Frames/";
    QDir().mkpath(storage::ProjectPaths().FramesPath);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        // An empty file is enough: the tip depends on a frame being there, not on its contents.
        // The temporary QFile closes it at the end of the statement.
        if (c.withFrame)
            QFile(storage::ProjectPaths().FramesPath + "hall.fme").open(QIODevice::WriteOnly);
        for (int opening = 0; opening < 3; ++opening) {
            const qsizetype before = skinned.shown().size();
            // Answers are queued just for the two openings that show a tip. The first leaves the
            // box unticked, so the tip returns; the second ticks it, so the third opening must
            // show nothing.
            if (opening < 2)
                skinned.queueAnswer("continue", 0, opening == 1); // ticked at the second opening
            menu->GoToMenuScreen(c.n);
            menu->GoBackOneMenuScreen();
            if (opening < 2) {
                ASSERT_EQ(skinned.shown().size(), before + 1);
                const platform::SkinnedMessageRequest& tip = skinned.shown().last();
                EXPECT_EQ(tip.title, c.title);
                EXPECT_EQ(tip.text, shell::PanelTipText(c.n, c.withFrame));
                EXPECT_EQ(tip.buttons, QStringList{"Continue"});
                EXPECT_EQ(tip.icon, platform::SkinnedIcon::Tips);
                EXPECT_TRUE(tip.neverDisplayAgainOption);
                EXPECT_EQ(tip.placement, platform::SkinnedPlacement::BelowMainTitle);
            } else {
                EXPECT_EQ(skinned.shown().size(), before);
            }
        }
    }
    // Panels without a tip, among them the main menu itself; no answer is queued, and the count of
    // shown notices must not move.
    for (int n : {9, 4, 6, 7, 11, 12, 13, 15, 10}) {
        const qsizetype before = skinned.shown().size();
        menu->GoToMenuScreen(n);
        menu->GoBackToMenuScreen(9);
        EXPECT_EQ(skinned.shown().size(), before) << n;
    }
}

TEST_F(MainMenuPanelsTest, AFrameReloadShowsNoTip)
{
    QTemporaryDir project;
    storage::ProjectPaths().FramesPath = project.path() + "/Frames/";
    // While a frame is being reloaded the program opens panels 0 and 3 by itself, so neither of
    // their tips may appear.
    shell::MainMenu().ReloadingFrame = true;
    const qsizetype before = skinned.shown().size();
    menu->GoToMenuScreen(0);
    menu->GoToMenuScreen(3);
    shell::MainMenu().ReloadingFrame = false;
    EXPECT_EQ(skinned.shown().size(), before);
    skinned.queueAnswer("continue");
    // Returns to panel 0 and enters panel 3 again. The total rises by one, so the return shows no
    // tip and the reload did not use up the one of panel 3.
    menu->GoBackOneMenuScreen();
    menu->GoToMenuScreen(3);
    EXPECT_EQ(skinned.shown().size(), before + 1) << "the author entering the Frame Editor sees it";
}

TEST_F(MainMenuPanelsTest, TheReloadLastProjectButtonNamesTheProjectOrIsDisabled)
{
    QTemporaryDir projects;
    const QString shortFolder = projects.path() + "/Castle/";
    const QString longFolder = projects.path() + "/The Very Long Name Of A Haunted Castle Adventure/";
    QDir().mkpath(shortFolder);
    QDir().mkpath(longFolder);
    kit::cpvButton* button = menu->button("btnLastProject");
    const QFontMetrics metrics(menu->font());
    // The room for a project name is a text width in the menu's font, not a number of letters.
    const int room = metrics.horizontalAdvance("______________");

    struct Case {
        QString stored;
        QString caption;
        bool enabled;
    };
    // A stored folder has to exist to be offered. An empty entry and a folder that is gone give
    // the same plain caption and a disabled button.
    for (const Case& c : {Case{"", "Reload Last Project", false}, Case{projects.path() + "/Gone/", "Reload Last Project", false},
                          Case{shortFolder, "  Reload \"Castle\"", true}}) {
        SCOPED_TRACE(c.stored.toStdString());
        platform::SettingsStore().SaveSetting("Settings", "LastProject", "Version 4.7.1", c.stored);
        // Showing panel 9 reads the setting again, so the menu needs no reload between the cases.
        menu->ShowMenuScreen(9);
        EXPECT_EQ(button->text(), c.caption);
        EXPECT_EQ(button->isEnabled(), c.enabled);
    }

    platform::SettingsStore().SaveSetting("Settings", "LastProject", "Version 4.7.1", longFolder);
    menu->ShowMenuScreen(9);
    const QString caption = button->text();
    ASSERT_TRUE(caption.startsWith("  Reload \"")) << caption.toStdString();
    ASSERT_TRUE(caption.endsWith("...\"")) << caption.toStdString();
    // The opening part, up to and including the first quote, has 10 characters and the closing
    // quote is one more. For "Castle" the caption has 17 characters, and 17 - 11 leaves the 6 of
    // the name.
    const QString name = caption.mid(10, caption.size() - 11);
    EXPECT_TRUE(QString("The Very Long Name Of A Haunted Castle Adventure").startsWith(name.chopped(3)));
    EXPECT_LE(metrics.horizontalAdvance(name), room);
    // With one more letter, here a T, the name would be too wide, so it was not cut shorter than
    // needed.
    EXPECT_GT(metrics.horizontalAdvance(name.chopped(3) + "T..."), room);
}

TEST_F(MainMenuPanelsTest, ThePleaseWaitCoverCoversTheTopPanel)
{
    shell::frmMenu& window = *menu;
    window.GoToMenuScreen(0);
    window.ShowPleaseWait();
    EXPECT_TRUE(window.fmePleaseWait->isVisible());
    // The cover starts at the top panel's upper edge and reaches the window's end; the title bar
    // and the header bars above it stay free.
    EXPECT_EQ(window.fmePleaseWait->geometry(),
              QRect(0, window.Menu[0].Menu->y(), window.width(), window.height() - window.Menu[0].Menu->y()));
    const auto* caption = window.fmePleaseWait->findChild<QLabel*>("lblPleaseWait");
    ASSERT_TRUE(caption && caption->isVisible());
    EXPECT_EQ(caption->text(), "Please wait...");
    EXPECT_GE(caption->width(), caption->sizeHint().width());
    // Halving an odd width rounds, so the centres may differ by one pixel.
    EXPECT_LE(std::abs(caption->geometry().center().x() - window.fmePleaseWait->width() / 2), 1);
    window.HidePleaseWait();
    EXPECT_FALSE(window.fmePleaseWait->isVisible());

    // Opening a project covers the panel through the same cover.
    ASSERT_TRUE(storage::OpeningSteps().showPleaseWait && storage::OpeningSteps().hidePleaseWait);
    storage::OpeningSteps().showPleaseWait();
    EXPECT_TRUE(window.fmePleaseWait->isVisible());
    storage::OpeningSteps().hidePleaseWait();
    EXPECT_FALSE(window.fmePleaseWait->isVisible());
    // Destroying the window must take its hooks away; a later project opening would otherwise call
    // into a window that no longer exists.
    menu.reset();
    EXPECT_FALSE(storage::OpeningSteps().showPleaseWait);
}

TEST_F(MainMenuPanelsTest, ButtonsAndLinksReachTheInstalledCommands)
{
    QStringList ran;
    menu->SetLinkAction(25, [&ran] { ran << "remove water"; });
    menu->SetLinkAction(44, [&ran] { ran << "create exe"; });
    menu->SetButtonAction("cpvButton6", [&ran] { ran << "run project"; });
    menu->SetExternalProgramActions([&ran](int n) { ran << QString("external %1").arg(n); },
                                    [&ran](int n) { ran << QString("clear %1").arg(n); });
    menu->GoToMenuScreen(0);
    menu->GoToMenuScreen(3);

    // The first click falls on a disabled link and must do nothing, so "remove water" appears once
    // in the result although the link is clicked twice.
    menu->SetLinkEnabled(25, false);
    QTest::mouseClick(menu->lblLink[25], Qt::LeftButton);
    menu->SetLinkEnabled(25, true);
    QTest::mouseClick(menu->lblLink[25], Qt::LeftButton);
    menu->SetLinkEnabled(44, false);
    // Disabling a link stops the mouse, not a direct call: "create exe" is expected to run even
    // though link 44 is greyed.
    menu->lblLink_Click(44);
    menu->lblLink_Click(50); // no link, no action
    QTest::mouseClick(menu->button("cpvButton6"), Qt::LeftButton);
    QTest::mouseClick(menu->ExternalProgram[2], Qt::LeftButton);
    // The signal is sent directly in place of a right click. It reaches the second of the two
    // external program actions, with the button's own index.
    emit menu->ExternalProgram[3]->customContextMenuRequested(QPoint(1, 1));
    EXPECT_EQ(ran, (QStringList{"remove water", "create exe", "run project", "external 2", "clear 3"}));

    // The navigation links come filled.
    menu->GoBackToMenuScreen(9);
    // No action was installed for link 0 in this test; the menu itself fills it with the way to
    // panel 4.
    QTest::mouseClick(menu->lblLink[0], Qt::LeftButton);
    EXPECT_EQ(menu->OpenPanels(), (QList<int>{9, 4}));
    EXPECT_EQ(menu->VHTitleBarControl1->Title(), "Preferences");
}

// F1 and the "Help..." link of every panel open the help index of the application folder.
TEST_F(MainMenuPanelsTest, F1AndEveryPanelsHelpLinkOpenTheHelpIndex)
{
    // The variable has the same name as the namespace shell. In front of :: the compiler looks for
    // namespaces and types only, so shell::PanelDesign below still works.
    storage::RecordingShellOpener shell;
    ASSERT_TRUE(QDir().mkpath(temp.filePath("App") + "/Help"));
    QFile page(temp.filePath("App") + "/Help/index.htm");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.close();
    QTest::keyClick(menu.get(), Qt::Key_F1);
    int helpLinks = 0;
    for (const shell::PanelDesign& panel : shell::MainMenuPanelDesigns())
        for (const shell::PanelLink& link : panel.links)
            if (link.caption == "Help...") {
                // The click goes through the link's index, so a help link can be tried without
                // opening its panel.
                menu->lblLink_Click(link.index);
                ++helpLinks;
            }
    // Guards the loop: if the links lost their caption, the checks below would pass with F1 alone.
    EXPECT_GE(helpLinks, 10);
    ASSERT_EQ(shell.opened.size(), helpLinks + 1);
    const QUrl index = QUrl::fromLocalFile(temp.filePath("App") + "/Help/index.htm");
    for (const QUrl& opened : shell.opened)
        EXPECT_EQ(opened, index);
}

// Only the Main Menu panel is built at the start; a panel built later takes what happened before:
// the load's header and background steps, greyed links and the full-screen button's caption.
TEST_F(MainMenuPanelsTest, APanelBuiltWhenFirstReachedTakesWhatHappenedBefore)
{
    shell::frmMenu& window = *menu;
    // Counts the window's direct children named Menu(n), which looks at what exists without
    // reaching for a panel through window.Menu.
    const auto builtPanels = [&window] {
        return window.findChildren<QWidget*>(QRegularExpression("^Menu\\(\\d+\\)$"), Qt::FindDirectChildrenOnly).size();
    };
    EXPECT_EQ(builtPanels(), 1);
    // A step meant for the panels must not build them; what it does has to be applied when a panel
    // is built later.
    window.ClearAllBoxes();
    EXPECT_EQ(builtPanels(), 1);
    // The link is known from the panel's design before its label exists, while a number without a
    // design is refused.
    EXPECT_TRUE(window.lblLink.contains(shell::FindPanelDesign(3)->links.first().index));
    EXPECT_FALSE(window.lblLink.contains(999));

    const int link = shell::FindPanelDesign(3)->links.first().index;
    window.SetLinkEnabled(link, false);
    EXPECT_EQ(builtPanels(), 1);
    window.GoToMenuScreen(0);
    window.GoToMenuScreen(3);
    // Panels 9, 0 and 3: going to a panel builds that one and no others.
    EXPECT_EQ(builtPanels(), 3);
    // The link was disabled before its label existed, so the grey has to be put on while panel 3
    // is built.
    EXPECT_EQ(window.lblLink[link]->palette().color(QPalette::WindowText), QColor(0xa0, 0xa0, 0xa0));
    EXPECT_FALSE(window.IsLinkEnabled(link));
    const shell::frmMenu::Panel& panel = window.Menu[3];
    EXPECT_EQ(panel.BackToMenu->text(), "Go back to " + shell::FindPanelDesign(3)->header.toLower());
    EXPECT_TRUE(panel.BackToMenu->font().bold());
    EXPECT_EQ(panel.BackgroundImage->size(), panel.BackgroundImage->pixmap().size());
    // Two empty captions would also be equal, so the comparison below means something only if
    // there is a text.
    ASSERT_FALSE(kit::UIBackground().FullScreenButtonCaption.isEmpty());
    EXPECT_EQ(window.button("cpvQuitFullScreen")->text(), kit::UIBackground().FullScreenButtonCaption);

    window.BuildAllPanels();
    EXPECT_EQ(builtPanels(), shell::MainMenuPanelDesigns().size());
}

TEST_F(MainMenuPanelsTest, NoCaptionOfAnyPanelIsClippedOrOverlapping)
{
    shell::frmMenu& window = *menu;
    // What shows: the top panel whole, and the header bars of the panels below it.
    const auto problemsShown = [&window] {
        QStringList problems;
        const QList<int> open = window.OpenPanels();
        // The loop stops one short of the top panel. Of the panels below it just the header bar is
        // checked, since the rest lies covered.
        for (qsizetype i = 0; i + 1 < open.size(); ++i)
            problems << kit_test::TextFitProblems(window.Menu[open[i]].BackButton);
        problems << kit_test::TextFitProblems(window.Menu[open.last()].Menu);
        // Rows count from 0: in a window 300 high the last visible row is 299.
        if (window.Menu[open.last()].Menu->geometry().bottom() > window.height() - 1)
            problems << "the top panel runs out of the window";
        return problems;
    };
    window.GoToMenuScreen(0);
    window.GoToMenuScreen(3);
    kit_test::SaveScreenshot(&window, "main-menu-stacked");
    EXPECT_TRUE(problemsShown().isEmpty()) << problemsShown().join("\n").toStdString();
    for (const shell::PanelDesign& design : shell::MainMenuPanelDesigns()) {
        SCOPED_TRACE(design.n);
        // Every header bar fits, whichever panel it ends up under.
        const kit::ClickableLabel* header = window.Menu[design.n].BackToMenu;
        EXPECT_LE(header->sizeHint().width(), header->width()) << header->text().toStdString();
        // Going back to the main menu first puts each panel directly above panel 9, so one
        // design's check does not depend on the one before.
        window.GoBackToMenuScreen(9);
        if (design.n != 9)
            window.GoToMenuScreen(design.n);
        const QStringList problems = problemsShown();
        EXPECT_TRUE(problems.isEmpty()) << problems.join("\n").toStdString();
        // The background picture reaches every corner of the panel.
        const shell::frmMenu::Panel& panel = window.Menu[design.n];
        EXPECT_TRUE(panel.BackgroundImage->geometry().contains(panel.Menu->rect()));
        kit_test::SaveScreenshot(&window, QString("main-menu-panel-%1").arg(design.n));
        // The large buttons wrap their lines: all of them must fit the face.
        for (const shell::PanelButton& b : design.buttons) {
            kit::cpvButton* button = window.button(b.name);
            // Leaves a margin of 4 pixels at the sides and 2 above and below: a button of 100 by
            // 40 has a face of 92 by 36 for its text.
            const QRect face = button->rect().adjusted(4, 2, -4, -2);
            // The rectangle sets the width for wrapping but does not clip the result, so text that
            // is too long or too tall comes back larger than the face and fails the check below.
            const QRect needed = QFontMetrics(button->font()).boundingRect(
                face, Qt::AlignCenter | Qt::TextWordWrap, kit::cpvButton::FaceLines(button->text()).join('\n'));
            EXPECT_TRUE(face.contains(needed)) << b.name.toStdString();
        }
    }
}

} // namespace

// Stands outside the unnamed namespace but can still use the fixture class, whose name stays
// visible in this file. The two pictures are taken in order: the main menu alone, then with the
// project menu above it.
TEST_F(MainMenuPanelsTest, TheFirstPanelsLookAsRecorded)
{
    window_pictures::ExpectRecordedPicture(menu.get(), "main-menu-start");
    menu->GoToMenuScreen(0);
    window_pictures::ExpectRecordedPicture(menu.get(), "main-menu-project");
}
