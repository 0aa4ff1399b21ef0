// The Distribution Options window on a temporary project: defaults without a file, what OK writes
// (read back by the installer builder's own reader), the part-size check, the files-to-run rules,
// the pickers and the Root and Components folders.
#include "../DistributionTestSupport.h"

#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompileProperties.h"
#include "platform/MessageBox.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinnedTabs.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCheckBox>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace distribution;
using distribution_test::ReadFile;
using distribution_test::WriteFile;

namespace {

// Stands in for the file dialogs as long as it lives: the constructor registers it and the
// destructor takes it out again. Declare it before the window under test, so that the window is
// destroyed first.
class ScriptedFileDialogs : public storage::OpenFileDialogService {
public:
    ScriptedFileDialogs() { storage::SetOpenFileDialogService(this); }
    ~ScriptedFileDialogs() override { storage::SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const storage::OpenFileRequest& request) override
    {
        requests << request;
        // An empty answer acts as a cancelled dialog; otherwise exactly one file is chosen.
        return answer.isEmpty() ? QStringList() : QStringList{answer};
    }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return {}; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override { return {}; }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    QString answer;
    QList<storage::OpenFileRequest> requests;
};

// Builds a small project and shared folder on disk and points the global paths and window hooks at
// them. All of that is process-wide state, so whatever SetUp sets TearDown must reset, or it would
// leak into the next test.
struct OptionsFixture : ::testing::Test {
    // The order of these three members matters: root is made from dir and project from root while
    // the fixture is constructed. Both strings end in a slash because the tests append relative
    // names directly.
    QTemporaryDir dir;
    QString root = dir.path() + '/';
    QString project = root + "Castle/";
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    QList<std::pair<qint16, QString>> pickerCalls;
    QString pickerAnswer; // empty: closed without a choice
    int framesOperations = 0;

    void SetUp() override
    {
        for (const char* file : {"Config/General", "Root/manual.pdf", "Root/readme.txt", "Components/grid.ocx", "Root/.exe"})
            WriteFile(project + file, "x");
        // These files get the owner's execute permission, which readme.txt lacks. SETUP.EXE and
        // setup.exe must exist side by side, so the temporary folder has to be on a case-sensitive
        // file system.
        for (const char* program : {"Root/SETUP.EXE", "Root/x.com", "Root/setup.exe", "Root/codec"}) {
            WriteFile(project + program, "#!/bin/sh\n");
            QFile::setPermissions(project + program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        // Executable too, but its name starts with a dot, so it can show that hidden files stay
        // out of the list.
        QFile::setPermissions(project + "Root/.exe", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        WriteFile(root + "Shared/Messages/Read.txt", "readme");
        WriteFile(root + "Shared/Messages/French.isl", "[Messages]");
        QDir().mkpath(root + "Shared/SoftwareIcons");
        storage::SetProjectPaths(project);
        storage::ApplicationPaths().MessagesPath = root + "Shared/Messages/";
        storage::ApplicationPaths().SoftwareIconsPath = root + "Shared/SoftwareIcons/";
        // Replaces the file picker. With no answer set it returns what the window proposed,
        // without placeholder text, as if the picker had been closed. A proposal of "Read.txt"
        // therefore comes back as "Read.txt", while an empty proposal comes back empty.
        InstallerWindows().showFileSelect = [this](qint16 category, const QString& proposed) {
            pickerCalls.append({category, proposed});
            return pickerAnswer.isEmpty() ? kit::StripPlaceholderText(proposed) : pickerAnswer;
        };
        InstallerWindows().showFramesOperationsMultiCd = [this] {
            ++framesOperations;
            return false;
        };
    }
    void TearDown() override
    {
        // The hooks capture the fixture by pointer, so they must be gone before it is destroyed.
        InstallerWindows() = {};
        storage::ResetProjectPaths();
        storage::ApplicationPaths() = {};
    }

    QString optionsPath() const { return project + "Config/Distribution"; }

    // Opened as the main menu opens it, and shown (so that "still open" can be seen).
    std::unique_ptr<frmCompileProperties> open()
    {
        // The test owns the window and can still ask for its state after OK or Cancel has hidden
        // it. Loading may already show a message box, so clear the recorded boxes before opening,
        // not after, when loading messages matter.
        auto window = std::make_unique<frmCompileProperties>();
        window->SetTab();
        window->LoadCompileProperties();
        window->show();
        return window;
    }

    QStringList texts() const
    {
        QStringList all;
        for (const platform::MessageRequest& box : boxes.shown())
            all << box.text;
        return all;
    }
};

// Matches case because SETUP.EXE and setup.exe are separate entries. A failed ASSERT leaves this
// helper but not the calling test, which then goes on with the old selection.
void Select(QListWidget* list, const QString& name)
{
    const QList<QListWidgetItem*> found = list->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    list->setCurrentItem(found.first());
}

QStringList Items(const QListWidget* list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items << list->item(i)->text();
    return items;
}

} // namespace

TEST_F(OptionsFixture, WithoutTheFileTheDefaultsShowAndOnlyOkWritesIt)
{
    {
        // The inner block destroys this cancelled window before a second one opens, so the file
        // checked at the end can come only from OK.
        auto window = open();
        EXPECT_TRUE(boxes.shown().isEmpty());
        EXPECT_TRUE(window->chkDistributionMode[0]->isChecked());
        EXPECT_EQ(window->txtSplit->text(), "10");
        EXPECT_EQ(window->Color->currentText(), "Blue");
        EXPECT_EQ(window->Color->count(), 16);
        EXPECT_EQ(window->cboWizardLanguage->currentText(), "DEFAULT (English)");
        // The default entry and French.isl; Read.txt lies in the same folder but is not offered as
        // a language.
        EXPECT_EQ(window->cboWizardLanguage->count(), 2);
        EXPECT_EQ(window->lblProgramIcon->text(), "DEFAULT");
        EXPECT_EQ(window->ARLicenseSelect->text(), "Click here to select a file...");
        EXPECT_TRUE(window->CheckCreateReadMeIcon->isChecked());
        EXPECT_EQ(Items(window->OCXList), QStringList{"grid.ocx"});
        EXPECT_FALSE(Items(window->FilesList).contains(".exe")); // hidden
        EXPECT_EQ(window->lblStatusBarLink[0]->text(), "OK   ");
        EXPECT_EQ(window->lblStatusBarLink[1]->text(), "Cancel");
        window->ClickCancel();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(QFileInfo::exists(optionsPath()));
    }
    auto window = open();
    window->ClickOK();
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Saving an untouched window must read back as default-constructed options, which ties the
    // values the window shows to the defaults of the reader.
    EXPECT_EQ(LoadCompProperties(project + "Config/", problems), DistributionOptions{});
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(OptionsFixture, OkWritesWhatTheBuilderReadsAndAConfirmedReopenChangesOnlyTheDate)
{
    auto window = open();
    window->chkDistributionMode[1]->setChecked(true);
    // The unit is typed along with the number; the saved size is the number alone, 12.
    window->txtSplit->setText("12MB");
    window->Color->setCurrentText("Navy");
    window->cboWizardLanguage->setCurrentText("French.isl");
    pickerAnswer = "Read.txt";
    window->PickTextFile(window->ARReadmeSelect);
    window->PickTextFile(window->ARTextSelect2);
    // The window passes the field's text to the picker as it stands, placeholder included;
    // removing the placeholder is left to the picker.
    EXPECT_EQ(pickerCalls.first(), std::make_pair(qint16(11), QString("Click here to select a file...")));
    pickerAnswer = "game.ico";
    window->PickProgramIcon();
    EXPECT_EQ(pickerCalls.last(), std::make_pair(qint16(13), QString("DEFAULT")));
    window->CheckCreateReadMeIcon->setChecked(false);
    window->CheckNoDlls2->setChecked(true);
    window->chkAlsoChangeAudioVideoExtensions->setChecked(true);
    // The order of adding matters: x.com and then codec must be read back in that order.
    Select(window->FilesList, "x.com");
    window->AddFileToRun();
    Select(window->FilesList, "codec");
    window->AddFileToRun();
    window->ClickOK();
    ASSERT_TRUE(boxes.shown().isEmpty()) << texts().join("|").toStdString();

    DistributionOptions expected;
    expected.DistributionMode = 1;
    expected.SplitSizeMB = 12;
    expected.WizardBackColor = "Navy";
    expected.WizardLanguage = "French.isl";
    expected.ReadmeFile = "Read.txt";
    expected.InfoAfterFile = "Read.txt";
    expected.ProgramIcon = "game.ico";
    expected.CreateReadmeIcon = false;
    expected.NoSystemFiles = true;
    expected.ChangeAudioVideoExtensions = true;
    expected.FilesToRun = {"x.com", "codec"};
    EXPECT_EQ(LoadCompProperties(project + "Config/", problems), expected);

    // The icon is missing from the shared folder: no preview, and it is kept as it is.
    const QByteArray first = ReadFile(optionsPath());
    // Puts an old date in place of the saved one and leaves every other byte alone. The quoted
    // version is 15 characters and its line break 2, so adding 17 starts the search on the date's
    // line, and the break found is the one that ends it.
    WriteFile(optionsPath(), first.left(first.indexOf("\"Version 4.7.1\"")) + "\"Version 4.7.1\"\r\n\"01/01/2000\""
                                 + first.mid(first.indexOf("\r\n", first.indexOf("\"Version 4.7.1\"") + 17)));
    auto again = open();
    EXPECT_TRUE(again->chkDistributionMode[1]->isChecked());
    EXPECT_EQ(again->txtSplit->text(), "12");
    EXPECT_EQ(again->lblProgramIcon->text(), "game.ico");
    EXPECT_TRUE(again->Img1->pixmap().isNull());
    again->ClickOK();
    // Byte equality proves two things: the date was written anew, and no other value changed on
    // its way through the window.
    EXPECT_EQ(ReadFile(optionsPath()), first);
}

TEST_F(OptionsFixture, ModesShowTheirFieldsAndOnlyModeOneChecksThePartSize)
{
    auto window = open();
    window->chkDistributionMode[3]->setChecked(true);
    EXPECT_TRUE(window->fmeCDDistribution->isVisible());
    EXPECT_FALSE(window->fmeSplit->isVisible());
    EXPECT_EQ(window->lblSelectCdLocations->text(), "Click here to select files location...");
    // The replaced hook counts the call and returns false, so no further window opens here.
    window->SelectCdLocations();
    EXPECT_EQ(framesOperations, 1);
    window->chkDistributionMode[1]->setChecked(true);
    EXPECT_FALSE(window->fmeCDDistribution->isVisible());
    EXPECT_TRUE(window->fmeSplit->isVisible());

    struct Case {
        int mode;
        const char* size;
        int saved; // -1: refused with "Invalid Size"
    };
    // In mode 1 the size must be a whole number above zero: "2.0" passes as 2 and "2.5" is
    // refused, while 650 is accepted and 40000 is too large. In the other modes the typed text is
    // ignored and the default of 10 is saved, even for "abc" or "0".
    const QList<Case> cases = {{1, "0", -1},    {1, "abc", -1},   {1, "2.5", -1}, {1, "-5", -1},  {1, "40000", -1},
                               {1, "650", 650}, {1, "12MB", 12},  {1, "2.0", 2},  {0, "abc", 10}, {2, "0", 10},
                               {3, "2.5", 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + c.size);
        // Without this, a size saved by an earlier case would be loaded into the next window, and
        // the expected default of 10 would no longer hold.
        QFile::remove(optionsPath());
        boxes.clear();
        auto w = open();
        w->chkDistributionMode[static_cast<std::size_t>(c.mode)]->setChecked(true);
        w->txtSplit->setText(c.size);
        // Leaves the first tab, so that the check for index 0 below shows that the refusal itself
        // brought the user back to the size field's page.
        kit::SelectTabByNumber(w.get(), 2);
        w->ClickOK();
        if (c.saved < 0) {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().title, "Invalid Size");
            EXPECT_EQ(boxes.shown().first().text, "The size of the parts is not valid. Enter a valid size or change the distribution mode.");
            EXPECT_EQ(w->SSTab1->currentIndex(), 0);
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(QFileInfo::exists(optionsPath()));
        } else {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(LoadCompProperties(project + "Config/", problems).SplitSizeMB, c.saved);
        }
    }
}

TEST_F(OptionsFixture, FilesToRunAreCheckedInOrderAndFollowTheRootFolder)
{
    auto window = open();
    struct Case {
        const char* select; // "" selects nothing
        const char* title;  // "" for the program title; nullptr when it is added
        const char* text;
    };
    // The cases share one window and build on each other: setup.exe is refused because SETUP.EXE
    // was added just before, the comparison ignoring case. codec has no extension and is still
    // accepted, while readme.txt is not executable.
    const QList<Case> cases = {
        {"", "No File Selected", "No File Selected.\r\n\r\nSelect a file from the list of 'Files to copy to the root of the installation folder' and then click 'Add'."},
        {"SETUP.EXE", nullptr, nullptr},
        {"setup.exe", "", "The selected file is already on the list."},
        {"x.com", nullptr, nullptr},
        {"codec", nullptr, nullptr},
        {"readme.txt", "Invalid File", "Only executable files can be run at the end of the installation process.\r\n\r\nPlease select an executable file (.exe or .com)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.select);
        boxes.clear();
        // Both calls are needed: clearing the selection leaves the current row set, and a current
        // row could still name a file.
        window->FilesList->clearSelection();
        window->FilesList->setCurrentRow(-1);
        if (*c.select)
            Select(window->FilesList, c.select);
        window->AddFileToRun();
        // A null title means the file was added; an empty one means a box with the program title.
        // Test the pointer, not the text.
        if (!c.title) {
            EXPECT_TRUE(boxes.shown().isEmpty());
            EXPECT_EQ(Items(window->ListFilesToRun).last(), c.select);
        } else {
            ASSERT_EQ(boxes.shown().size(), 1);
            EXPECT_EQ(boxes.shown().first().title, c.title);
            EXPECT_EQ(boxes.shown().first().text, c.text);
        }
    }
    EXPECT_EQ(Items(window->ListFilesToRun), (QStringList{"SETUP.EXE", "x.com", "codec"}));

    // A four-character name is refused before its kind is looked at.
    WriteFile(project + "Root/abcd", "x");
    // The new file was written behind the window's back, so the lists must be refreshed before it
    // can be selected.
    window->RefreshComboBoxes();
    boxes.clear();
    Select(window->FilesList, "abcd");
    window->AddFileToRun();
    EXPECT_EQ(texts(), QStringList{"The selected file is not valid. Please select another file."});

    // Removing a Root file that is also a file to run removes it from both lists.
    boxes.clear();
    // The answer has to be queued before the call, since the confirmation is asked and answered
    // inside RemoveFolderFile.
    boxes.queueAnswer(platform::AnswerYes);
    Select(window->FilesList, "x.com");
    // The argument picks the folder: false is Root and true is Components, as in BrowseFolderFile
    // and ExploreFolder.
    window->RemoveFolderFile(false);
    EXPECT_EQ(texts(), QStringList{"Do you really want to remove '" + project + "Root/x.com' ?"});
    EXPECT_FALSE(QFileInfo::exists(project + "Root/x.com"));
    EXPECT_EQ(Items(window->ListFilesToRun), (QStringList{"SETUP.EXE", "codec"}));
    window->ClickOK();

    // A file to run deleted outside the window is gone once the options are loaded.
    QFile::remove(project + "Root/codec");
    // The saved options still name codec, so it is the loading that must drop it. The OK that
    // follows then writes the shortened list back to the file.
    auto again = open();
    EXPECT_EQ(Items(again->ListFilesToRun), QStringList{"SETUP.EXE"});
    again->ClickOK();
    EXPECT_EQ(LoadCompProperties(project + "Config/", problems).FilesToRun, QStringList{"SETUP.EXE"});

    boxes.clear();
    again->ListFilesToRun->clearSelection();
    again->RemoveFileToRun();
    EXPECT_EQ(texts(), QStringList{"Select the file you want to remove from this list."});
}

TEST_F(OptionsFixture, PickersClosedWithoutAChoiceKeepTheirValuesButTheLanguageFallsBack)
{
    auto window = open();
    pickerAnswer = "Read.txt";
    window->PickTextFile(window->ARLicenseSelect);
    window->cboWizardLanguage->setCurrentText("French.isl");
    pickerAnswer.clear();
    // The answer is now empty, so the hook hands back the proposed "Read.txt" and the field keeps
    // it.
    window->PickTextFile(window->ARLicenseSelect);
    EXPECT_EQ(window->ARLicenseSelect->text(), "Read.txt");
    window->PickProgramIcon();
    EXPECT_EQ(window->lblProgramIcon->text(), "DEFAULT");
    window->BrowseLanguage();
    // The language picker is given an empty proposal instead of the current choice. Closing it
    // therefore returns nothing, and French.isl gives way to the default.
    EXPECT_EQ(pickerCalls.last(), std::make_pair(qint16(14), QString()));
    EXPECT_EQ(window->cboWizardLanguage->currentText(), "DEFAULT (English)");

    // An imported language joins the list and is chosen.
    WriteFile(root + "Shared/Messages/German.isl", "[Messages]");
    // The answer differs in case from the file on disk. The list must match it without regard to
    // case and show the name as the file has it.
    pickerAnswer = "german.ISL";
    window->BrowseLanguage();
    EXPECT_EQ(window->cboWizardLanguage->currentText(), "German.isl");
    // This button clears the licence field. The placeholder it brings back is for display and must
    // be saved as an empty name, as the last check shows.
    window->ARButton5->click();
    EXPECT_EQ(window->ARLicenseSelect->text(), "Click here to select a file...");
    window->ClickOK();
    EXPECT_EQ(LoadCompProperties(project + "Config/", problems).LicenseFile, "");
}

TEST_F(OptionsFixture, FolderFilesAreCopiedRemovedAndExploredAndFailuresChangeNothing)
{
    ScriptedFileDialogs dialogs;
    storage::RecordingShellOpener shell;
    auto window = open();
    WriteFile(root + "elsewhere/player.ocx", "ocx");
    dialogs.answer = root + "elsewhere/player.ocx";
    window->BrowseFolderFile(true);
    EXPECT_EQ(ReadFile(project + "Components/player.ocx"), "ocx");
    EXPECT_EQ(Items(window->OCXList), (QStringList{"grid.ocx", "player.ocx"}));

    // Choosing a file of the folder itself leaves it as it is.
    dialogs.answer = project + "Root/manual.pdf";
    // Source and target are the same file here. A copy that first removed its target would lose
    // the content, so the check looks for the original "x".
    window->BrowseFolderFile(false);
    EXPECT_EQ(ReadFile(project + "Root/manual.pdf"), "x");

    // A copy that cannot replace the file of that name (here a folder) changes nothing and says so.
    QDir().mkpath(project + "Root/notes.txt/inside");
    // The folder called notes.txt holds a subfolder, so it cannot be removed as an empty directory
    // to make way for the copy.
    WriteFile(root + "elsewhere/notes.txt", "notes");
    const QStringList before = Items(window->FilesList);
    // Hidden files are listed as well, so that a leftover from the failed copy would show up even
    // under a name starting with a dot.
    const QStringList filesBefore = QDir(project + "Root").entryList(QDir::Files | QDir::Hidden);
    dialogs.answer = root + "elsewhere/notes.txt";
    window->BrowseFolderFile(false);
    EXPECT_EQ(Items(window->FilesList), before);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Error");
    EXPECT_EQ(boxes.shown()[0].icon, platform::MessageIcon::Critical);
    // Compares the beginning only, because the reason after the blank line depends on the system.
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("Unable to copy '" + root + "elsewhere/notes.txt' to '" + project + "Root/'.\n\n"))
        << boxes.shown()[0].text.toStdString();
    EXPECT_TRUE(QFileInfo(project + "Root/notes.txt").isDir());
    EXPECT_EQ(QDir(project + "Root").entryList(QDir::Files | QDir::Hidden), filesBefore);
    boxes.clear();

    boxes.queueAnswer(platform::AnswerYes);
    window->ExploreFolder(true);
    EXPECT_EQ(boxes.shown().last().title, "Explore Folder");
    EXPECT_EQ(boxes.shown().last().text, "Do you want to open with Explorer the 'Components' sub-folder that is inside the project folder?");
    EXPECT_EQ(shell.opened, QList<QUrl>{QUrl::fromLocalFile(project + "Components/")});

    // Removing without a selection does nothing; Cancel (No) keeps the file.
    boxes.clear();
    window->OCXList->clearSelection();
    window->RemoveFolderFile(true);
    EXPECT_TRUE(boxes.shown().isEmpty());
    Select(window->OCXList, "grid.ocx");
    // The No is given to the confirmation; unlike the call without a selection, this one does
    // reach the question.
    boxes.queueAnswer(platform::AnswerNo);
    window->RemoveFolderFile(true);
    EXPECT_TRUE(QFileInfo::exists(project + "Components/grid.ocx"));
}

TEST_F(OptionsFixture, BadFilesAndFailedSavesAreReportedAndKeepTheWindowOpen)
{
    // A file cut inside its list of files to run: the box, and what was read before stays.
    WriteFile(optionsPath(), "\"\"\r\n\"\"\r\n\"\"\r\n\"Version 4.7.1\"\r\n\"01/01/2026\"\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n\"Navy\"\r\n\"DEFAULT\"\r\n"
                             "\"\"\r\n#TRUE#\r\n\"\"\r\n\"\"\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n\"\"\r\n\"French.isl\"\r\n\"\"\r\n3\r\n\"x.com\"\r\n");
    // The file announces 3 files to run but ends after x.com, so loading fails in the middle of
    // the list. The colour stands earlier in the file and has already been taken over by then.
    auto window = open();
    EXPECT_EQ(texts(), QStringList{"Error loading distribution options."});
    EXPECT_EQ(window->Color->currentText(), "Navy");

    // The Config folder replaced by a file: the save fails and the window stays.
    boxes.clear();
    // With a plain file where the folder was, the options file cannot be created under that path,
    // whatever permissions the test runs with.
    QDir(project + "Config").removeRecursively();
    WriteFile(project + "Config", "not a folder");
    window->ClickOK();
    EXPECT_EQ(texts(), QStringList{"Unable to save distribution options."});
    EXPECT_TRUE(window->isVisible());

    // sendEvent delivers at once and does not take ownership, so the event may live on the stack.
    // Escape must still close the window after a failed save, or the user could not leave it.
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &escape);
    EXPECT_FALSE(window->isVisible());
}
