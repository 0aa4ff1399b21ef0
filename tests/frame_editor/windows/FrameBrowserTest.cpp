// The frame browser on projects whose frames have thumbnails: the grid and its pages and tabs,
// the hit test with its gaps, clicks, the settings and stopping a fill.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmBrowser.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// Gives each test its own settings root and a current project named Hall of 640 x 480 pixels. The
// folders are declared before the project, so they are destroyed after it and outlive whatever it
// still holds in them.
class FrameBrowser : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes first, so that what the browser saves lands in the temporary folder and not in the
        // settings of whoever runs the tests. TearDown takes the root back.
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        storage::ProjectSettings().ProjectName = "Hall";
        storage::ProjectSettings().ProjectWidth = 640;
        storage::ProjectSettings().ProjectHeight = 480;
        QDir().mkpath(project->file("Thumbnails"));
        shell::ResetMainMenuState();
    }
    void TearDown() override { platform::SettingsStore::SetDefaultRootFolder(QString()); }

    // Frames of solid colours with their thumbnails.
    void MakeFrames(const QStringList& names)
    {
        // The colour grows before it is used: the first frame gets 60, the second 80, and nine
        // frames end at 220, so no two frames of a test look alike.
        int colour = 40;
        for (const QString& name : names)
            WriteNewFrame(*project, name, 0, QString::number(colour += 20));
        // Runs after the frames are written, since the browser's cells show the thumbnail pictures
        // and not the frame files.
        RefreshThumbnails();
    }
    QStringList Tabs(const frmBrowser& browser) const
    {
        QStringList tabs;
        // Starts at 1 because label 0 is no page tab. Label k belongs to page k - 1.
        for (int k = 1; k < browser.lblStatusBarLink.size(); ++k)
            tabs << browser.lblStatusBarLink[k]->text();
        return tabs;
    }
    // Sets the page to hold columns x rows large cells (90 x 60 and a pixel between).
    void SizeFor(frmBrowser& browser, int columns, int rows)
    {
        // The large size is chosen before the area is measured. The difference between window and
        // working area is kept and only the area changes: 2 x 2 cells need 2 * 91 + 1 = 183 by 2 *
        // 61 + 1 = 123 pixels.
        browser.optSize[2]->setChecked(true);
        const QRect area = browser.WorkingArea();
        browser.resize(browser.width() - area.width() + columns * 91 + 1, browser.height() - area.height() + rows * 61 + 1);
        // Called by hand because Qt holds back the resize event of a window that is not shown yet.
        browser.ResizeAll();
    }

    TempFolder settings;
    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

} // namespace

// A tab runs from the last letter of the page before to the last letter of its own page, with A
// and Z at the two ends. Nine frames at four a page split into 4 + 4 + 1: Hall ends the first page
// and Study the second, hence "A to H", "H to S" and "S to Z".
TEST_F(FrameBrowser, PagesAreNamedByTheirLettersAndNeverLeftEmpty)
{
    {
        // The scope ends this browser before the next one is made. Without frames there is still
        // one page, and the fill counts as done.
        frmBrowser empty;
        empty.RefreshAll();
        EXPECT_EQ(Tabs(empty), QStringList({"A to Z"}));
        EXPECT_FALSE(empty.lblStatusBarLink[1]->isEnabled());
        EXPECT_TRUE(shell::MainMenu().BrowserFilled);
    }
    MakeFrames({"Attic", "Bath", "Cellar", "Hall", "Kitchen", "Lobby", "Pantry", "Study", "Tower"});
    frmBrowser browser;
    SizeFor(browser, 2, 2); // four cells a page
    browser.RefreshAll();
    EXPECT_EQ(browser.iCellWidth, 90);
    EXPECT_EQ(Tabs(browser), QStringList({"A to H", "H to S", "S to Z"}));
    EXPECT_EQ(browser.pages.size(), 3);

    // Exactly two pages' worth of frames makes two pages.
    QFile::remove(project->file("Frames/Tower.fme"));
    // Eight frames fill two pages of four. The last tab still ends at Z although its last frame is
    // Study.
    browser.RefreshAll();
    EXPECT_EQ(Tabs(browser), QStringList({"A to H", "H to Z"}));
    EXPECT_EQ(browser.pages.size(), 2);

    // The cells show the cards of the thumbnails, one pixel apart from (1, 1).
    const QImage page = browser.pages[0]->grab().toImage();
    // Cell and thumbnail are compared at different points, which works because the frame is one
    // solid colour. The first cell covers x from 1 to 90, so x = 91 is gap and the second cell
    // starts at 92.
    const QImage attic(ThumbnailPath("Attic"));
    EXPECT_EQ(page.pixel(1, 1), attic.pixel(10, 10));
    EXPECT_EQ(page.pixel(0, 0), 0xFFFFFFFF);
    EXPECT_EQ(page.pixel(91, 30), 0xFFFFFFFF); // the gap between cells
}

TEST_F(FrameBrowser, TheHitTestCountsTheGapBeforeACellAndTabsSwitchPages)
{
    MakeFrames({"Attic", "Bath", "Cellar", "Hall", "Kitchen"});
    frmBrowser browser;
    SizeFor(browser, 4, 1); // one row of four cells a page
    browser.RefreshAll();
    struct Case {
        double x, y;
        int page;
        const char* frame;
    };
    // A column takes 91 pixels with the gap on its left: x = 90 is still column 0, 91 is column 1,
    // 190 is column 2 and 300 is column 3. A row takes 61, so y = 60 hits and 61 is below the only
    // row. Page 1 holds just Kitchen, so its second cell is empty. Plain integer division would
    // turn x = -1 into column 0, which is why it has a case.
    const Case cases[] = {
        {0, 0, 0, "Attic.fme"},   {90, 59, 0, "Attic.fme"}, {91, 0, 0, "Bath.fme"}, {190, 5, 0, "Cellar.fme"},
        {300, 60, 0, "Hall.fme"}, {5, 5, 1, "Kitchen.fme"}, {95, 5, 1, ""},          {5, 61, 0, ""},
        {-1, 5, 0, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(browser.GetFrameName(c.x, c.y, c.page), QString(c.frame)) << c.x << "," << c.y << " p" << c.page;

    browser.Page_MouseMove(0, QPointF(95, 5));
    EXPECT_EQ(browser.lblFormCaption->text(), "(Bath)");
    // An empty cell has to clear the caption, or Bath would stay named there.
    browser.Page_MouseMove(1, QPointF(95, 5));
    EXPECT_TRUE(browser.lblFormCaption->text().isEmpty());

    // Tab numbers start at 1 and page numbers at 0, so tab 2 leads to page 1. The tab of the shown
    // page is the disabled one.
    browser.TabClicked(2);
    EXPECT_EQ(browser.iCurrentPage, 1);
    EXPECT_FALSE(browser.lblStatusBarLink[2]->isEnabled());
    EXPECT_TRUE(browser.lblStatusBarLink[1]->isEnabled());
    browser.TabClicked(2); // the current page's tab does nothing
    EXPECT_EQ(browser.iCurrentPage, 1);
}

TEST_F(FrameBrowser, ClicksOpenFramesAndAVanishedFrameOffersARefresh)
{
    MakeFrames({"Attic", "Bath"});
    frmBrowser browser;
    QStringList opened;
    // Takes the place of opening the editor and records the name, which arrives without the .fme
    // that the grid keeps.
    browser.openFrameInEditor = [&](const QString& frame) { opened << frame; };
    browser.show();
    browser.RefreshAll();
    browser.Page_MouseDown(0, QPointF(5, 5), Qt::RightButton);
    EXPECT_TRUE(opened.isEmpty());
    // The right button did nothing; any opening hides the browser and notes that it is to come
    // back.
    browser.Page_MouseDown(0, QPointF(5, 5), Qt::MiddleButton);
    EXPECT_EQ(opened, QStringList({"Attic"}));
    EXPECT_FALSE(browser.isVisible());
    EXPECT_TRUE(shell::MainMenu().ReopenBrowser);

    QFile::remove(project->file("Frames/Attic.fme"));
    // Queued before the click, because the question is asked and answered inside Page_MouseDown.
    // The handler is called directly, so it does not matter that the browser is hidden by now.
    messages.queueAnswer(platform::AnswerYes);
    browser.Page_MouseDown(0, QPointF(5, 5), Qt::LeftButton);
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].title, "Frame Not Found");
    // Still one: the vanished frame was not opened, and Yes read the list again without it.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(browser.frameFiles, QStringList({"Bath.fme"}));
}

TEST_F(FrameBrowser, SettingsAndCellSizesAreKeptPerProject)
{
    MakeFrames({"Attic"});
    frmBrowser browser;
    browser.Load_Config();
    EXPECT_TRUE(browser.optSize[1]->isChecked());
    browser.optSize[0]->setChecked(true);
    // Called by hand, since setChecked on a radio button does not emit clicked.
    browser.optSize_Click();
    EXPECT_EQ(storage::ReadProjectSetting(storage::ProjectSectionKey::BrowserView), "0");
    EXPECT_EQ(browser.iCellWidth, 22);
    EXPECT_EQ(browser.iCellHeight, 15);
    browser.optSize[1]->setChecked(true);
    // Here the cell size follows from the refill alone, without the click handler.
    browser.RefreshAll();
    EXPECT_EQ(browser.iCellWidth, 45);

    // Without a project name the settings live in "_none".
    storage::ProjectSettings().ProjectName.clear();
    browser.optSize[2]->setChecked(true);
    browser.Save_Config();
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "_none", "BrowserView"), "2");
    // A second browser proves that the choice comes from the store and not from the first window.
    frmBrowser again;
    again.Load_Config();
    EXPECT_TRUE(again.optSize[2]->isChecked());
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(FrameBrowser, HidingStopsAFillAndTheNextActivationFillsAnew)
{
    MakeFrames({"Attic", "Bath", "Cellar", "Hall"});
    frmBrowser browser;
    browser.show();
    // Hidden after the first cell.
    QTimer::singleShot(0, &browser, [&] { browser.HideWindow(); });
    browser.RefreshAll();
    EXPECT_FALSE(shell::MainMenu().BrowserFilled);
    browser.show();
    // The stopped fill left BrowserFilled false, so activation starts over and finds all four
    // frames.
    browser.Activate();
    EXPECT_TRUE(shell::MainMenu().BrowserFilled);
    EXPECT_EQ(browser.frameFiles.size(), 4);
}
