// The New Project dialog creating projects in a temporary "Projects" folder.
#include "project_settings/windows/frmNewProject.h"

#include "../kit/BoxFit.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "project_settings/windows/FolderBrowser.h"
#include "kit/VHSkinControl.h"
#include "tests/fixtures_support/windows/WindowPictures.h"
#include "project_settings/windows/frmProjectProperties.h"
#include "shell/EditorPaths.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <gtest/gtest.h>

using project_settings::frmNewProject;

namespace {

// Creates projects through the New Project dialog in temporary folders and checks the result on
// disk. OK first validates the name, reporting a refusal in a plain message box, and then asks two
// skinned questions in turn: the target platform and the new folder. Tests queue the answers to
// those questions before they click OK, since the recording boxes reply without a user. After a
// successful run the tests read the written settings file back, and look at the remembered last
// project as well.
class NewProject : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        storage::ApplicationPaths().UserDataPath = user.path();
        shell::EditorPaths().PresetsPath = user.mkdir("Presets") + '/';
        storage::ApplicationPaths().SchemesPath = user.mkdir("Schemes") + '/';
        // The Projects folder has to exist before a dialog is constructed, as the dialog opens on
        // it.
        user.mkdir("Projects");
    }
    void TearDown() override
    {
        // Project settings, paths, load failures and the settings root are process-wide, so each
        // is put back before the next test and before the temporary folders are deleted.
        storage::ClearProjectSettings();
        storage::ResetProjectPaths();
        storage::ResetLoadFailures();
        storage::ApplicationPaths() = {};
        shell::ResetEditorPaths();
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }
    QString projects() const { return QDir(user.file("Projects")).absolutePath() + '/'; }
    // Parses Config/General from disk into a fresh state, so the checks see what was saved and not
    // what the dialog or the global settings hold in memory.
    storage::ProjectSettingsState created(const QString& name) const
    {
        storage::ProjectSettingsState state;
        platform::SequentialReader reader = platform::SequentialReader::fromFile(projects() + name + "/Config/General");
        storage::ReadProjectSettings(reader, state, storage::SettingsReader::Editor);
        return state;
    }
    // An empty result means that no project was remembered.
    QString lastProject() const
    {
        return platform::SettingsStore().GetSetting("Settings", "LastProject", storage::EditorVersionText());
    }

    TempFolder settings;
    TempFolder user;
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

TEST_F(NewProject, RefusesEmptyForbiddenAndTakenNamesAndCancelledQuestionsCreateNothing)
{
    QDir(projects()).mkpath("Notes");
    ProjectFixture(projects(), "Quest").createAsEditor();
    storage::ResetProjectPaths();
    frmNewProject dialog;
    ASSERT_EQ(dialog.folderBrowser->path(), projects());
    // Messages are matched with contains(), so a fragment is enough for the forbidden character
    // case. Notes is a bare folder and Quest a real project, yet both names are refused alike.
    const struct {
        QString name;
        QString message;
    } refused[] = {{"", "You must give a name to the new project."},
                   {"a:b", "a filename cannot contain"},
                   {"Notes", "A folder with the name you specified already exists."},
                   {"Quest", "A folder with the name you specified already exists."}};
    // One dialog serves all four names, which also shows that a refusal leaves it usable. Clearing
    // the boxes keeps an earlier message from satisfying a later check.
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name.toStdString());
        boxes.clear();
        dialog.txtName->setText(r.name);
        dialog.ClickOK();
        ASSERT_FALSE(boxes.shown().isEmpty());
        EXPECT_TRUE(boxes.shown().last().text.contains(r.message));
    }
    EXPECT_TRUE(skinned.shown().isEmpty()) << "refused names ask nothing";

    dialog.txtName->setText("Fresh");
    // The first OK is cancelled at the platform question, the second at the folder question after
    // a platform was chosen. That makes 1 + 2 = 3 skinned boxes, and neither attempt may leave a
    // folder or a remembered project behind.
    skinned.queueAnswer("Cancel");
    dialog.ClickOK();
    skinned.queueAnswer("OK", 0);
    skinned.queueAnswer("Cancel");
    dialog.ClickOK();
    EXPECT_EQ(skinned.shown().size(), 3);
    EXPECT_FALSE(QFileInfo::exists(projects() + "Fresh"));
    EXPECT_FALSE(dialog.projectCreated());
    EXPECT_TRUE(lastProject().isEmpty());
    EXPECT_EQ(dialog.txtName->text(), "Fresh");
}

TEST_F(NewProject, CreatesTheProjectForTheChosenPlatform)
{
    // The option is both the index answered in the platform question and the TargetPlatform
    // expected in the file. The windowed flag stands for several settings at once: for Pocket it
    // expects RunInWindow, BypassInitialScreen and HideDisableEffectsOption to be true and
    // ShowChangeResolutionOption to be 0, while Desk expects the reverse.
    const struct {
        QString name;
        int option;
        int frameSize, width, height;
        bool windowed;
    } cases[] = {{"Desk", 0, 2, 640, 480, false}, {"Pocket", 1, 3, 480, 272, true}, {"Wide", 2, 3, 480, 268, true}, {"Tall", 3, 3, 320, 416, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        frmNewProject dialog;
        dialog.txtName->setText(c.name);
        // Answers are used in the order the questions come: first the platform with its option,
        // then the folder confirmation.
        skinned.queueAnswer("OK", c.option);
        skinned.queueAnswer("Continue");
        dialog.ClickOK();
        ASSERT_TRUE(dialog.projectCreated());
        EXPECT_FALSE(project_settings::NewProjectInProgress());
        const storage::ProjectSettingsState state = created(c.name);
        EXPECT_EQ(state.ProjectName, c.name);
        EXPECT_EQ(state.SoftwareTitle, c.name);
        EXPECT_EQ(state.TargetPlatform, c.option);
        EXPECT_EQ(state.FrameSize, c.frameSize);
        EXPECT_EQ(state.ProjectWidth, c.width);
        EXPECT_EQ(state.ProjectHeight, c.height);
        EXPECT_EQ(state.RunInWindow, c.windowed);
        EXPECT_EQ(state.BypassInitialScreen, c.windowed);
        EXPECT_EQ(state.HideDisableEffectsOption, c.windowed);
        EXPECT_EQ(state.ShowChangeResolutionOption, c.windowed ? 0 : 1);
        EXPECT_EQ(state.TextsChoice, 0);
        EXPECT_TRUE(QFileInfo::exists(projects() + c.name + "/Config/Texts"));
        EXPECT_TRUE(QFileInfo::exists(projects() + c.name + "/Project.dat"));
        EXPECT_EQ(lastProject(), projects() + c.name + "/");
    }
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(NewProject, TheLocationListReadsTheHighlightedFolderAndTheProjectGoesThere)
{
    QDir(projects()).mkpath("Work/Games");
    frmNewProject dialog;
    dialog.show();
    // It opens on "Projects", highlighted in the tree: the list reads that folder, not the drive.
    EXPECT_EQ(dialog.folderBrowser->lstFolders->currentItem()->text().trimmed(), "Projects");
    EXPECT_EQ(dialog.folderBrowser->shownLocation(), projects());
    EXPECT_EQ(dialog.folderBrowser->cboDrive->currentText(), project_settings::DriveOfPath(projects()));
    // The combo's currentText is the drive even while the location shown is a deeper folder, so
    // the text cannot prove that the display follows the tree. A picture taken now is compared
    // with one taken after the highlight moves.
    const QImage atProjects = dialog.folderBrowser->cboDrive->grab().toImage();

    // A click on a subfolder highlights it: the list follows, and OK creates the project in it.
    const int work = int(dialog.folderBrowser->subfolders().indexOf("Work"));
    // indexOf() gives -1 when Work is missing, which must not reach highlight().
    ASSERT_GE(work, 0);
    dialog.folderBrowser->highlight(work);
    EXPECT_EQ(dialog.folderBrowser->shownLocation(), projects() + "Work/");
    EXPECT_NE(dialog.folderBrowser->cboDrive->grab().toImage(), atProjects);
    dialog.txtName->setText("Tale");
    skinned.queueAnswer("OK", 0);
    skinned.queueAnswer("Continue");
    dialog.ClickOK();
    ASSERT_TRUE(dialog.projectCreated());
    // The folder question is the last skinned box, and its text ends with the full path about to
    // be created.
    EXPECT_TRUE(skinned.shown().last().text.endsWith(projects() + "Work/Tale/")) << qPrintable(skinned.shown().last().text);
    EXPECT_TRUE(QFileInfo::exists(projects() + "Work/Tale/Project.dat"));
    EXPECT_FALSE(QFileInfo::exists(projects() + "Tale"));

    // Entering a folder highlights it, and the list reads it.
    frmNewProject again;
    // Work now holds Games and the newly created Tale, so index 0 after entering it is Games.
    again.folderBrowser->enterSubfolder(int(again.folderBrowser->subfolders().indexOf("Work")));
    again.folderBrowser->enterSubfolder(0);
    EXPECT_EQ(again.folderBrowser->shownLocation(), projects() + "Work/Games/");
}

TEST_F(NewProject, EnterIsOkAndEscapeIsCancel)
{
    frmNewProject dialog;
    dialog.show();
    dialog.txtName->setText("Keys");
    // Cancelling the platform question leaves the dialog open, so Escape can be tried on the same
    // one. The single recorded question proves that Return acted as OK.
    skinned.queueAnswer("Cancel");
    QTest::keyClick(dialog.txtName, Qt::Key_Return);
    ASSERT_EQ(skinned.shown().size(), 1);
    EXPECT_EQ(skinned.shown().first().title, "Please choose a target platform");
    QTest::keyClick(dialog.txtName, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
}

} // namespace

namespace {

TEST_F(NewProject, NoTextIsClipped)
{
    frmNewProject dialog;
    dialog.show();
    EXPECT_EQ(kit_test::WindowProblems(&dialog, "frmNewProject").join('\n').toStdString(), "");

    // The platform question and the new-folder question, as OK asks them.
    dialog.txtName->setText("A rather long project name for the folder question");
    skinned.queueAnswer("OK", 2);
    // The second question is cancelled because only its layout matters here; both requests stay
    // recorded for the checks below.
    skinned.queueAnswer("Cancel");
    dialog.ClickOK();
    ASSERT_EQ(skinned.shown().size(), 2);
    EXPECT_EQ(kit_test::SkinnedBoxProblems(skinned.shown()[0], "new-project-platform-question").join('\n').toStdString(), "");
    EXPECT_EQ(kit_test::SkinnedBoxProblems(skinned.shown()[1], "new-project-folder-question").join('\n').toStdString(), "");
}

} // namespace

TEST(FolderDialogFrame, TheFrameLooksAsRecorded)
{
    QDialog dialog;
    // MakeFolderDialogFrame fills this pointer in, so the resize must come after it. The two empty
    // callbacks do nothing, as the test only takes a picture of the frame.
    kit::VHSkinControl* skin = nullptr;
    project_settings::MakeFolderDialogFrame(&dialog, "frmFolders", "Folders", QSize(300, 200), &skin, [] {}, [] {});
    skin->ChangeSizeAccordingToWhiteFrame();
    window_pictures::ExpectRecordedPicture(&dialog, "folder-dialog-frame");
}
