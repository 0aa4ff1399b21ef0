/*
 * Tests the settings that belong to one project but live in the settings store, under "Software"
 * and a section named after the project. The section is worked out from the project name in the
 * shared settings on each call, so changing the name there switches sections at once. The tests
 * write raw values and read them through the typed readers, or do the reverse, to pin down
 * defaults and accepted spellings. The store is sent to a temporary folder before each test and
 * put back afterwards.
 */
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

class ProjectSectionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(store.path());
        ProjectSettings().ProjectName = "Hall";
        // Loads the interface texts, because one test compares a message title with one of them.
        SetDefaultTexts(false);
    }
    void TearDown() override
    {
        platform::SettingsStore::SetDefaultRootFolder(QString());
        ClearProjectSettings();
        ResetInterfaceTexts();
    }
    // Writes straight to the store, past the project's own writers, so that a test can plant
    // spellings and numbers which those writers might not produce.
    void store_(const QString& key, const QString& value)
    {
        platform::SettingsStore().SaveSetting("Software", "Hall", key, value);
    }
    TempFolder store;
    platform::ScopedRecordingMessageBox boxes;
};

} // namespace

TEST_F(ProjectSectionTest, SectionIsTheProjectNameUnderSoftware)
{
    WriteProjectSetting(ProjectSectionKey::DriveLetter, "E");
    // The section is found although its name is written here in lower case.
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "hall", "DriveLetter"), "E");
    ProjectSettings().ProjectName = "Renamed";
    EXPECT_EQ(ReadProjectSetting(ProjectSectionKey::DriveLetter), ""); // a renamed project starts afresh
}

TEST_F(ProjectSectionTest, BooleanAndNumberRulesOfTheReaders)
{
    // Nothing is stored yet, so these three lines show the defaults: false, 1 and 1.
    EXPECT_FALSE(ReadDisableTransitions());
    EXPECT_EQ(ReadChangeResolution(), 1);
    EXPECT_EQ(ReadBrowserView(), 1);
    store_("DisableTransitions", "TRUE");
    store_("DisableEffects", "1");
    store_("ChangeResolution", "0");
    store_("BrowserView", "2");
    EXPECT_TRUE(ReadDisableTransitions());
    // Only the word counts as true, in any case; a stored "1" is read as false.
    EXPECT_FALSE(ReadDisableEffects());
    EXPECT_EQ(ReadChangeResolution(), 0);
    EXPECT_EQ(ReadBrowserView(), 2);
    // Out of range for this setting, so the reader falls back to 1 instead of passing 7 on.
    store_("BrowserView", "7");
    EXPECT_EQ(ReadBrowserView(), 1);
    EXPECT_EQ(ProjectSettingBoolean(true), "True");
    EXPECT_EQ(ProjectSettingNumber(0.8), "0.8");
}

TEST_F(ProjectSectionTest, ViewKeysCountWhenNotZeroAndThumbnailsIsTheFallback)
{
    store_("View2", "2");
    FramesViewSettings views = ReadFramesViewSettings();
    // The array counts from zero while the keys count from one, so View2 is index 1.
    EXPECT_TRUE(views.view[1]);
    EXPECT_FALSE(views.thumbnails);
    store_("View2", "0");
    store_("Thumbnails", "0");
    views = ReadFramesViewSettings();
    // With View2 at "0" no view is left on, so thumbnails are chosen even though their own key
    // also holds "0".
    EXPECT_TRUE(views.thumbnails);
    views.viewFolder = true;
    views.view[3] = true;
    WriteFramesViewSettings(views);
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "View4"), "1");
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "View1"), "0");
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "ViewFolder"), "1");
}

TEST_F(ProjectSectionTest, ScriptParametersLiveUnderAnUnderscore)
{
    platform::MessageRequests problems;
    SaveParameter("Path", "C:/somewhere", problems);
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "_Path"), "C:/somewhere");
    // The default comes back, which proves that nothing was stored under the bare name and that a
    // script parameter cannot overwrite one of the project's own settings.
    EXPECT_EQ(platform::SettingsStore().GetSetting("Software", "Hall", "Path", "untouched"), "untouched");
    EXPECT_EQ(LoadParameter("path", "default", problems), "C:/somewhere");
    EXPECT_EQ(LoadParameter("Score", "10", problems), "10");
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(ProjectSectionTest, AProjectNameThatIsNoPlainNameNamesNoSection)
{
    // An empty name, a parent reference and names with either separator give no section. Reading
    // then returns the caller's default, while writing throws.
    for (const char* name : {"", "..", "a/b", "a\\b"}) {
        ProjectSettings().ProjectName = name;
        EXPECT_EQ(ProjectSectionName(), "");
        EXPECT_EQ(ReadProjectSetting("DriveLetter", "D"), "D");
        EXPECT_ANY_THROW(WriteProjectSetting("DriveLetter", "E"));
    }
    platform::MessageRequests problems;
    SaveParameter("Score", "3", problems);
    // On failure the result is an empty text, not the default "0" that was passed, and the
    // exception becomes a message in the list.
    EXPECT_EQ(LoadParameter("Score", "0", problems), "");
    EXPECT_TRUE(boxes.shown().isEmpty());
    ASSERT_EQ(problems.size(), 2);
    EXPECT_TRUE(problems[0].text.contains(" Unable to save the parameter named \"Score\". "));
    EXPECT_TRUE(problems[1].text.contains(" Unable to load the parameter named \"Score\". "));
    for (const platform::MessageRequest& box : problems) {
        EXPECT_EQ(box.title, InterfaceText(29));
        EXPECT_EQ(box.icon, platform::MessageIcon::Critical);
    }
    // Confirms that the failed writes left nothing behind under a name containing a separator.
    EXPECT_TRUE(platform::SettingsStore().GetAllSettings("Software", "a/b").isEmpty());
}
