// The commands in the real main menu window: its links, buttons and seams reach them.
#include "MenuFixture.h"

#include "kit/ClickableLabel.h"
#include "kit/cpvButton.h"
#include "shell/windows/MainMenuWiring.h"
#include "shell/windows/frmMenu.h"

#include <QTest>

using namespace menu_test;

namespace {

class WiredMenuTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        window = std::make_unique<shell::frmMenu>(&side, [] {});
        shell::WireMainMenuCommands(*window, &side);
    }
    void TearDown() override
    {
        window.reset();
        MenuFixture::TearDown();
    }
    std::unique_ptr<shell::frmMenu> window;
};

} // namespace

TEST_F(WiredMenuTest, AGreyedCreateExecutableLinkDoesNothing)
{
    addFrame();
    window->GoToMenuScreen(0);
    window->SetLinkEnabled(44, false);
    QTest::mouseClick(window->lblLink.value(44), Qt::LeftButton);
    EXPECT_EQ(window->GetCurrentMenuScreen(), 0);
    window->SetLinkEnabled(44, true);
    QTest::mouseClick(window->lblLink.value(44), Qt::LeftButton);
    EXPECT_EQ(window->GetCurrentMenuScreen(), 7);
}

TEST_F(WiredMenuTest, RunProjectButtonReachesTheCommand)
{
    window->GoToMenuScreen(0);
    window->show();
    QTest::mouseClick(window->button("cpvButton6"), Qt::LeftButton);
    // (after the Project Menu's tip)
    EXPECT_EQ(skinnedTitles().last(), QStringLiteral("The project contains no frames."));
}

TEST_F(WiredMenuTest, HandheldHidingGreysTheWindowsLinksAndGivesThemBack)
{
    storage::ProjectSettings().TargetPlatform = 2;
    window->seams().ShowHidePortable(true);
    for (int link : {4, 9, 10, 13, 14, 16, 17, 24, 25, 28, 29, 36, 43, 44})
        EXPECT_FALSE(window->IsLinkEnabled(link)) << link;
    EXPECT_FALSE(window->button("cpvManageInventoryItems")->isEnabled());
    EXPECT_TRUE(window->button("cpvCreatePackage")->text().startsWith("  COMPILE               for "));

    window->seams().ShowHidePortable(false);
    for (int link : {4, 9, 10, 13, 14, 16, 17, 24, 25, 28, 29, 36, 43, 44})
        EXPECT_TRUE(window->IsLinkEnabled(link)) << link;
    EXPECT_EQ(window->button("cpvCreatePackage")->text(), QStringLiteral(" Create package   for distribution...  (no VBS/plugins)"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(WiredMenuTest, ExternalProgramButtonsLoadAndClearThroughTheWindow)
{
    platform::SettingsStore().SaveSetting("Settings", "A", "ExternalProgram2_Caption", "Editor");
    platform::SettingsStore().SaveSetting("Settings", "A", "ExternalProgram2_Link", "/usr/bin/true");
    window->GoToMenuScreen(8);
    EXPECT_EQ(window->ExternalProgram[2]->text(), QStringLiteral("Editor"));
    emit window->ExternalProgram[2]->customContextMenuRequested(QPoint(2, 2)); // a right click
    EXPECT_EQ(window->ExternalProgram[2]->text(), QStringLiteral("[Customize...]"));
    EXPECT_EQ(platform::SettingsStore().GetSetting("Settings", "A", "ExternalProgram2_Caption"),
              QStringLiteral("[Customize...]"));
}
