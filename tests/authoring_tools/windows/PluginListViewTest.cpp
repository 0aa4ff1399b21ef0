// The project dialog's plugin list on a host window: rows from the plugins folder, ticks read from
// and written to the project's list of enabled plugins.
#include "authoring_tools/windows/PluginListView.h"
#include "tests/authoring_tools/PluginFolderFixture.h"

#include <gtest/gtest.h>

namespace {

class PluginListViewTest : public ::testing::Test, public PluginFolderFixture {};

TEST_F(PluginListViewTest, TicksComeFromAndGoToTheProjectsList)
{
    install(Plain("Fog", "Fog machine", "fog"));
    install(Plain("Rain", "Rain", "rain"));
    enable({"rain"});
    authoring::PluginListView view;
    view.ListInstalledPlugins();
    view.LoadEnabledPluginsList();
    ASSERT_EQ(view.topLevelItemCount(), 2);
    EXPECT_EQ(view.headerItem()->text(8), "Associated OCX files");
    EXPECT_EQ(view.topLevelItem(0)->text(1), "Fog.pl1");
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(view.topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_TRUE(view.selectedItems().isEmpty());

    view.topLevelItem(0)->setCheckState(0, Qt::Checked);
    view.topLevelItem(1)->setCheckState(0, Qt::Unchecked);
    view.SaveEnabledPluginsList();
    EXPECT_EQ(enabled(), QStringList{"fog"});

    view.topLevelItem(1)->setSelected(true);
    EXPECT_EQ(view.SelectedPluginFileName(), "Rain");
}

TEST_F(PluginListViewTest, ADamagedPluginFileKeepsTheRowsAndTheBoxesBeforeIt)
{
    install(Plain("Fog", "Fog machine", "fog"));
    install(Plain("Mist", "Mist", "FOG"));
    installBytes("Zzz.pl1", "5\r\n");
    authoring::PluginListView view;
    EXPECT_THROW(view.ListInstalledPlugins(), std::exception);
    EXPECT_EQ(view.topLevelItemCount(), 2);
    // The list's warning about the two files was met before the damaged file: the view shows it.
    EXPECT_EQ(titles(), QStringList{"WARNING!"});
}

TEST_F(PluginListViewTest, TheViewShowsTheListsBoxes)
{
    install(Plain("Fog", "Fog machine", "fog"));
    enable({"gone", "fog"});
    authoring::PluginListView view;
    view.ListInstalledPlugins();
    EXPECT_TRUE(boxes.shown().isEmpty());
    view.LoadEnabledPluginsList();
    EXPECT_EQ(titles(), QStringList{"Plugin Not Installed"});
    EXPECT_EQ(view.topLevelItem(0)->checkState(0), Qt::Checked);
}

} // namespace
