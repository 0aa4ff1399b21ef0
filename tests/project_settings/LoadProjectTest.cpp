// The Load Project dialog over project folders in a temporary folder.
#include "project_settings/windows/frmLoadProject.h"

#include "../kit/TextFit.h"
#include "ProjectFixture.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"

#include <QComboBox>
#include <QListWidget>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using project_settings::frmLoadProject;

namespace {

// Runs the Load Project dialog over a temporary tree of folders, through its subfolder list, its
// keys and its OK button. SetUp points the process-wide settings root and user data path into that
// tree, and a test then stores a last project before it constructs the dialog, because the dialog
// picks its starting folder from that setting. Opening a project shows in three places that the
// tests compare: the dialog's own flag, its visibility and result, and the global project path.
class LoadProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        platform::SettingsStore::SetDefaultRootFolder(temp.filePath("settings"));
        storage::ApplicationPaths().UserDataPath = temp.filePath("User") + '/';
        QDir(temp.path()).mkpath("User/Projects/Sample");
        QDir(temp.path()).mkpath("Games/Quest");
        // Notes never gets project files, while Quest is an empty folder too until a test fills it
        // with ProjectFixture.
        QDir(temp.path()).mkpath("Games/Notes");
        storage::ResetProjectPaths();
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the globals no longer point
        // into the temporary folder when it is deleted.
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }
    // Call this before constructing the dialog. The value is stored under the editor's version
    // text.
    void rememberLastProject(const QString& folder)
    {
        platform::SettingsStore().SaveSetting("Settings", "LastProject", storage::EditorVersionText(), folder);
    }
    // absolutePath() drops a trailing slash, so one is added to match the dialog's paths exactly.
    QString games() const { return QDir(temp.filePath("Games")).absolutePath() + '/'; }
    QString projects() const { return QDir(temp.filePath("User/Projects")).absolutePath() + '/'; }

    QTemporaryDir temp;
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

} // namespace

TEST_F(LoadProjectTest, StartsInTheFolderHoldingTheLastProjectElseInTheProjectsFolder)
{
    // The dialog starts in the parent of the remembered folder: ".../Games/Quest/" gives
    // ".../Games/", with nothing highlighted (index -1).
    rememberLastProject(games() + "Quest/");
    {
        frmLoadProject dialog;
        EXPECT_EQ(dialog.Dir1Path(), games());
        EXPECT_EQ(dialog.Subfolders(), (QStringList{"Notes", "Quest"}));
        EXPECT_EQ(dialog.Dir1ListIndex(), -1);
        EXPECT_FALSE(dialog.projectOpened());
    }
    // The setting still names Quest, but its parent folder is now gone, which forces the fallback
    // to the projects folder.
    QDir(games()).removeRecursively();
    frmLoadProject dialog;
    EXPECT_EQ(dialog.Dir1Path(), projects());
    EXPECT_EQ(dialog.Subfolders(), QStringList{"Sample"});
    EXPECT_TRUE(storage::ProjectPaths().ProjectPath.isEmpty()) << "browsing sets no project path";
}

TEST_F(LoadProjectTest, EnteringAProjectFolderOpensItAtOnce)
{
    ProjectFixture quest(games(), "Quest");
    quest.createAsEditor();
    // Clears the project path, so the path compared at the end can only come from the dialog.
    storage::ResetProjectPaths();
    rememberLastProject(games() + "Quest/");
    frmLoadProject dialog;
    dialog.show();
    EXPECT_FALSE(dialog.projectOpened()) << "the last project is listed, not opened";
    // Down from the folder shown to the first subfolder, then Return enters it.
    ASSERT_EQ(dialog.Subfolders().indexOf("Quest"), 1);
    // The list is Notes (0), Quest (1), so one Down from row 0 lands on Quest.
    dialog.HighlightSubfolder(0);
    QTest::keyClick(dialog.lstFolders, Qt::Key_Down);
    QTest::keyClick(dialog.lstFolders, Qt::Key_Return);
    EXPECT_TRUE(dialog.projectOpened());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(QDir(storage::ProjectPaths().ProjectPath).absolutePath(), QDir(quest.path()).absolutePath());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(LoadProjectTest, OkRefusesWithoutAProjectAndStaysOpen)
{
    rememberLastProject(games() + "Quest/");
    frmLoadProject dialog;
    dialog.show();
    dialog.ClickOK();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].text, QStringLiteral("Select the project you want to load."));
    EXPECT_TRUE(dialog.isVisible());

    // Forgets the first refusal, so the count of one below belongs to the second click. With
    // nothing highlighted OK asks for a selection; with Notes highlighted it reports an invalid
    // project.
    boxes.clear();
    dialog.HighlightSubfolder(int(dialog.Subfolders().indexOf("Notes")));
    dialog.ClickOK();
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("The folder you have chosen does not contain a valid project."));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.projectOpened());
    EXPECT_TRUE(storage::ProjectPaths().ProjectPath.isEmpty());
}

TEST_F(LoadProjectTest, OkOpensTheHighlightedProject)
{
    ProjectFixture quest(games(), "Quest");
    quest.createAsEditor();
    storage::ResetProjectPaths();
    rememberLastProject(games() + "Notes/");
    frmLoadProject dialog;
    dialog.show();
    // The project is only highlighted here, not entered, so it is OK that opens it.
    dialog.HighlightSubfolder(int(dialog.Subfolders().indexOf("Quest")));
    dialog.ClickOK();
    EXPECT_TRUE(dialog.projectOpened());
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(LoadProjectTest, EscapeCancels)
{
    frmLoadProject dialog;
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.projectOpened());
}

TEST_F(LoadProjectTest, DrivesAreMountPoints)
{
    EXPECT_EQ(project_settings::DriveOfPath("/"), QStringLiteral("/"));
    frmLoadProject dialog;
    // findText() gives -1 for a missing entry, so any index from 0 up means the root is listed.
    EXPECT_GE(dialog.cboDrive->findText("/"), 0);
    EXPECT_EQ(dialog.cboDrive->currentText(), project_settings::DriveOfPath(projects()));
}

TEST_F(LoadProjectTest, NoTextIsClipped)
{
    frmLoadProject dialog;
    dialog.show();
    EXPECT_EQ(kit_test::TextFitProblems(&dialog), QStringList());
    kit_test::SaveScreenshot(&dialog, "frmLoadProject");
}
