// The project properties dialog over a project in a temporary folder: loading Config/General,
// the checks of OK, saving, platforms, texts and presets, schemes.
#include "project_settings/windows/frmProjectProperties.h"

#include "../kit/TextFit.h"
#include "ProjectFixture.h"
#include "tests/scripting/PluginFileFixture.h"
#include "TempFolder.h"

#include "authoring_tools/windows/frmVBScript.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "project_settings/windows/PresetTextEditor.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "scripting/plugins/PluginFile.h"
#include "shell/EditorPaths.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinnedTabs.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/InterfaceTexts.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/SchemeFile.h"
#include "storage/ShellOpen.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QTest>
#include <gtest/gtest.h>

using project_settings::frmProjectProperties;

namespace {

// Answers the dialogs' requests from test data, so no file, colour or text window opens. The file
// and folder choosers return an empty value, the colour chooser returns whatever the test has put
// into `colour`, and text questions are answered from `answers` in order.
class ScriptedDialogs : public storage::OpenFileDialogService {
public:
    QStringList chooseFiles(const storage::OpenFileRequest&) override { return {}; }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return colour; }
    // The question is recorded before an answer is looked up, so `asked` also holds questions that
    // end as cancelled. With `answers` holding only "Dusk", the first call returns "Dusk" and a
    // second returns no value.
    std::optional<QString> askText(const QString& prompt, const QString&, const QString& defaultText) override
    {
        asked.append(prompt + "|" + defaultText);
        // takeFirst() needs a non-empty list, so running out of answers becomes a cancelled
        // question.
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }

    QStringList answers;
    // One entry per question, as prompt, bar and proposed text. A test can check the proposal by
    // the end of the entry, such as "|Few".
    QStringList asked;
    // Empty stands for a cancelled colour dialog. The value stays set after use, so a test that
    // wants a cancel later has to reset it.
    std::optional<QColor> colour;
};

// Points the program-wide paths, settings root and dialog service at temporary folders and
// recorders, and restores them afterwards. Google Test builds a new fixture for each test, so
// members start fresh, but the globals would carry over to the next test without TearDown.
class ProjectProperties : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Set before the project is created, so settings stored under the default root from here
        // on land in the temporary folder.
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        project.createAsEditor();
        project.makeCurrent();
        // The trailing slash matters: tests build file names by plain concatenation, such as
        // PresetsPath + "Few.pre".
        shell::EditorPaths().PresetsPath = shared.mkdir("Presets") + '/';
        storage::ApplicationPaths().SchemesPath = shared.mkdir("Schemes") + '/';
        // The service is registered by address and belongs to the fixture, so the registration
        // must end before the fixture is destroyed.
        storage::SetOpenFileDialogService(&dialogs);
    }
    void TearDown() override
    {
        storage::SetOpenFileDialogService(nullptr);
        storage::ClearProjectSettings();
        storage::ResetProjectPaths();
        storage::ResetLoadFailures();
        storage::ApplicationPaths() = {};
        shell::ResetEditorPaths();
        // This flag is global as well. A test that stops halfway after setting it would otherwise
        // leave it true for the next one.
        project_settings::NewProjectInProgress() = false;
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    // Config/General cut after `items` items, with item n replaced where given.
    void writeGeneral(int items, const QMap<int, QString>& replaced = {})
    {
        // Replacements are put in as raw file text, so a text item needs its own quotation marks,
        // as in "\"DeFault\"". Items count from 1 and the list from 0: key 57 changes lines[56]. A
        // key beyond the full file would index outside the list.
        QStringList lines = GeneralFileLines(project.settings(), project.file("Config/General"));
        for (auto it = replaced.begin(); it != replaced.end(); ++it)
            lines[it.key() - 1] = it.value();
        // Cutting comes after replacing, so a replacement for an item past the cut has no effect.
        // With 56 items and key 56, the replaced item is the last one in the file.
        project.writeLines("Config/General", lines.mid(0, items));
    }
    // Goes through the opening steps by hand, in this order, and doesn't run a modal loop. The
    // test can therefore set controls directly and read result() after ClickOK. Each call loads
    // the project again, so a file has to be written before open().
    std::unique_ptr<frmProjectProperties> open()
    {
        auto dialog = std::make_unique<frmProjectProperties>();
        dialog->LoadProject();
        dialog->SetTab();
        dialog->Form_Activate();
        return dialog;
    }
    // Reads the file again at each call, so the checks compare what reached the disk and not what
    // the dialog holds in memory.
    storage::ProjectSettingsState saved()
    {
        storage::ProjectSettingsState state;
        platform::SequentialReader reader = platform::SequentialReader::fromFile(project.file("Config/General"));
        storage::ReadProjectSettings(reader, state, storage::SettingsReader::Editor);
        return state;
    }
    int itemCount() const
    {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(project.file("Config/General"));
        int count = 0;
        // Counts by reading items to the end of the file, which also proves that the reader can
        // get through the whole of it.
        while (!reader.atEnd()) {
            reader.readItem();
            ++count;
        }
        return count;
    }
    // Looks for a fragment in all plain message boxes recorded since the last clear. A test clears
    // `boxes` first where an earlier message could satisfy a later check. Skinned messages are
    // recorded separately and aren't searched here.
    bool shown(const QString& fragment) const
    {
        for (const platform::MessageRequest& box : boxes.shown())
            if (box.text.contains(fragment))
                return true;
        return false;
    }
    QString writtenGeneral() const { return QString::fromLatin1(project.readFile("Config/General")); }

    TempFolder parent;
    TempFolder settings;
    TempFolder shared;
    // Members are initialised in the order of their declaration, so `parent` has to stay above
    // this line, which uses its path.
    ProjectFixture project{parent.path(), "Quest"};
    ScriptedDialogs dialogs;
    // Plain and skinned message boxes have separate recorders and separate answer queues. An
    // answer has to be queued in the right one before the call that raises the box.
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

TEST_F(ProjectProperties, OlderAndOddSettingsFilesLoadAsTheDialogReadsThem)
{
    // Ends after item 11: the resolution option keeps its set-up tick and the load reports.
    project.settings().ShowChangeResolutionOption = 0;
    // The stored option is 0, so a tick after loading can't have come from the file: it shows that
    // the control kept its starting state.
    writeGeneral(11);
    {
        // The inner block ends this dialog's life before the next settings file is written.
        auto dialog = open();
        EXPECT_TRUE(dialog->chkChangeResolution->isChecked());
        EXPECT_TRUE(shown("Error loading project data."));
    }
    // Without clearing, the messages of the cut file would still be there for the later checks.
    boxes.clear();
    // Item 57 of 7 warns and chooses Windows.
    writeGeneral(64, {{57, "7"}});
    {
        auto dialog = open();
        EXPECT_TRUE(dialog->optTargetPlatform[0]->isChecked());
        EXPECT_TRUE(shown("TargetPlatformToOptionButtonNumber"));
    }
    // The retired handheld flag in a file without item 57 chooses the PSP.
    writeGeneral(56, {{56, "#TRUE#"}});
    // The dialog lives until the end of this expression, long enough to read the button.
    EXPECT_TRUE(open()->optTargetPlatform[1]->isChecked());

    // "default" in any case shows the placeholder and is saved empty; an empty cursor is DEFAULT.
    writeGeneral(64, {{33, "\"DeFault\""}, {38, "\"\""}});
    {
        auto dialog = open();
        EXPECT_EQ(dialog->ARInventorySelect[0]->text(), "Click here to select a file...");
        EXPECT_EQ(dialog->lblMousePointer->text(), "DEFAULT");
        dialog->ClickOK();
        // The picture was stored as "DeFault" and shown as the placeholder. An empty result proves
        // that neither text was written back.
        EXPECT_EQ(saved().InventoryButtonPicture, "");
    }
    // Menus and the menu script both stored ticked: the menus end cleared, with the notice.
    project.settings().NeverDisplayMenus = true;
    // Both settings have to be stored together, and with a script text, to bring about the
    // conflict that loading must settle.
    project.settings().ExecuteScriptOnMenu = true;
    project.settings().ScriptOnMenu = "GoTo";
    project.writeGeneral();
    auto dialog = open();
    EXPECT_FALSE(dialog->ChkDisableDropDownMenu->isChecked());
    EXPECT_TRUE(dialog->chkVBScript[2]->isChecked());
    // Guards the next line, since last() needs a non-empty list.
    ASSERT_FALSE(skinned.shown().isEmpty());
    EXPECT_TRUE(skinned.shown().last().text.contains("'Never display any menus'"));
}

// Each row sets a frame size choice and the two size boxes, presses OK and compares either the
// refusal or the saved size.
TEST_F(ProjectProperties, OkWritesAllItemsWithTheFrameSizeRule)
{
    struct Case {
        int index;
        QString width, height;
        bool accepted;
        int savedWidth, savedHeight;
    };
    // Index 3 is the custom size and the only choice here that uses the boxes. 10 and 2049 pass
    // while 9 and 2050 fail, so both limits are included. "640px" counts as 640, but "abc" gives
    // no usable number. Index 5 ignores 12 x 34 and saves 1024 x 768; without a selection (-1),
    // choice 2 with 640 x 480 is saved.
    const Case cases[] = {{3, "10", "10", true, 10, 10},       {3, "2049", "2049", true, 2049, 2049}, {3, "9", "600", false, 0, 0},
                          {3, "800", "2050", false, 0, 0},     {3, "abc", "600", false, 0, 0},       {3, "640px", "480", true, 640, 480},
                          {5, "12", "34", true, 1024, 768},     {-1, "12", "34", true, 640, 480}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width.toStdString() + " x " + c.height.toStdString());
        // Rows that pass overwrite Config/General, so the file is put back before each row.
        project.writeGeneral();
        boxes.clear();
        auto dialog = open();
        // Selected by code before the boxes are filled, so the typed sizes are the last word.
        dialog->ComboFrameSize->setCurrentIndex(c.index);
        dialog->txtWidth->setText(c.width);
        dialog->txtHeight->setText(c.height);
        dialog->ClickOK();
        EXPECT_EQ(dialog->result() == QDialog::Accepted, c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(shown("Please select a valid Frames Size."));
            // A refusal also brings forward the Options tab, number 1.
            EXPECT_EQ(dialog->SSTab1->currentIndex(), 1);
            continue;
        }
        EXPECT_EQ(itemCount(), 64);
        const storage::ProjectSettingsState state = saved();
        // A missing selection isn't stored as -1: it is saved as choice 2.
        EXPECT_EQ(state.FrameSize, c.index < 0 ? 2 : c.index);
        EXPECT_EQ(state.ProjectWidth, c.savedWidth);
        EXPECT_EQ(state.ProjectHeight, c.savedHeight);
    }
}

// Each row spoils one control and names the tab and message expected for it. Several rows concern
// input that isn't in use or in view, because OK checks those too.
TEST_F(ProjectProperties, OkChecksStopOnTheirTabAndWriteNothing)
{
    struct Case {
        const char* what;
        std::function<void(frmProjectProperties&)> change;
        int tab;
        QString message;
    };
    const Case cases[] = {
        {"empty title", [](frmProjectProperties& d) { d.txtTavrinName->clear(); }, 0, "Please enter a valid title"},
        {"question mark", [](frmProjectProperties& d) { d.txtTavrinName->setText("Why?"); }, 0, "a filename cannot contain"},
        {"quote in the title", [](frmProjectProperties& d) { d.txtTavrinName->setText("A \"B\""); }, 0, "a filename cannot contain"},
        {"quote in the version", [](frmProjectProperties& d) { d.txtVersion->setText("1\""); }, 0, "quotation marks"},
        {"quote in the e-mail", [](frmProjectProperties& d) { d.txtEmail->setText("a\"b"); }, 0, "quotation marks"},
        {"quote in a hidden text box", [](frmProjectProperties& d) {
             // Choice 2 makes the own texts count; box 15 is then checked although it is out of
             // view.
             d.OptionTexts[2]->setChecked(true);
             d.CustomText[15]->setText("say \"hi\"");
         }, 2, "The problem is in the following text: say"},
        {"bar in an unticked script", [](frmProjectProperties& d) { d.txtVBScript[1]->setPlainText("a | b"); }, 5, "must not contain"},
        {"negative spacing", [](frmProjectProperties& d) { d.txtVBorder->setText("-1"); }, 3, "inventory spacing"},
    };
    // Taken once for all rows: none of them may write, so the same bytes must still be there after
    // each one.
    const QByteArray before = project.readFile("Config/General");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        boxes.clear();
        // A new dialog for each row keeps one row's bad value from stopping the next row at the
        // wrong check.
        auto dialog = open();
        c.change(*dialog);
        dialog->ClickOK();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(dialog->SSTab1->currentIndex(), c.tab);
        EXPECT_TRUE(shown(c.message));
        // Compares bytes and not settings, so even a rewrite with equal values but another layout
        // would show.
        EXPECT_EQ(project.readFile("Config/General"), before);
    }
    // A title of spaces passes; a ticked box with an empty script is saved unticked.
    auto dialog = open();
    dialog->txtTavrinName->setText("   ");
    // The box is ticked and no script text is entered, so the saved flag has to come back false.
    dialog->chkVBScript[0]->setChecked(true);
    dialog->ClickOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(saved().SoftwareTitle, "   ");
    // The tick alone isn't stored: an event without script text is saved as switched off.
    EXPECT_FALSE(saved().ExecuteScriptOnLoad);
}

// Presses OK twice on the same dialog. Cancel at the warning must leave it open without
// remembering that the question was asked.
TEST_F(ProjectProperties, TheMenusWarningAsksOnEveryOk)
{
    auto dialog = open();
    dialog->ChkDisableDropDownMenu->setChecked(true);
    // Queued first because the recorded box takes its answer during ClickOK.
    boxes.queueAnswer(platform::AnswerCancel);
    dialog->ClickOK();
    EXPECT_EQ(dialog->SSTab1->currentIndex(), 1);
    EXPECT_NE(dialog->result(), QDialog::Accepted);
    boxes.queueAnswer(platform::AnswerOk);
    dialog->ClickOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    int warnings = 0;
    for (const platform::MessageRequest& box : boxes.shown())
        warnings += box.title == "Warning";
    // One for the cancelled OK and one for the accepted OK. A total of 1 would mean that the
    // second press skipped the question.
    EXPECT_EQ(warnings, 2);
    EXPECT_TRUE(saved().NeverDisplayMenus);
}

TEST_F(ProjectProperties, EscapeAndClosingCancelWithoutWriting)
{
    const QByteArray before = project.readFile("Config/General");
    // Runs the same checks for both ways out, first the Escape key and then closing the window.
    for (bool escape : {true, false}) {
        auto dialog = open();
        // Shown first, so that the later check for a hidden dialog proves a change.
        dialog->show();
        dialog->txtAuthor->setText("Someone");
        // Set in each pass, because cancelling is expected to clear it.
        project_settings::NewProjectInProgress() = true;
        if (escape)
            QTest::keyClick(dialog->txtAuthor, Qt::Key_Escape);
        else
            dialog->close();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(project_settings::NewProjectInProgress());
    }
    EXPECT_EQ(project.readFile("Config/General"), before);
}

TEST_F(ProjectProperties, DamagedSettingsAreSetAsideOnlyAfterTheAuthorAgrees)
{
    // Item 25 holds a word that the load can't accept. The file has its full 64 items, so its
    // length isn't what makes the load fail.
    writeGeneral(64, {{25, "\"wide\""}});
    const QByteArray damaged = project.readFile("Config/General");
    auto dialog = open();
    EXPECT_TRUE(shown("Error loading project data."));
    // Refusing must leave the file exactly as it was, and the same dialog can then be used to
    // agree.
    boxes.queueAnswer(platform::AnswerCancel);
    dialog->ClickOK();
    EXPECT_EQ(project.readFile("Config/General"), damaged);
    boxes.queueAnswer(platform::AnswerOk);
    dialog->ClickOK();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    // The old bytes survive under the new name, so agreeing loses nothing of what the author had.
    EXPECT_EQ(project.readFile("Config/General.damaged"), damaged);
    // The new file is complete, although the load stopped at the damaged item.
    EXPECT_EQ(itemCount(), 64);
}

TEST_F(ProjectProperties, PlatformsForceTheirSizeAndOptionsAndCancelMeansWindows)
{
    auto dialog = open();
    dialog->show();
    // The question comes up while the option button is being changed, so its answer must be
    // waiting already.
    skinned.queueAnswer("cancel");
    dialog->optTargetPlatform[2]->setChecked(true);
    EXPECT_TRUE(dialog->optTargetPlatform[0]->isChecked());
    EXPECT_EQ(skinned.shown().last().title, "Implications");

    const struct {
        int option;
        QString width, height;
    } platforms[] = {{1, "480", "272"}, {2, "480", "268"}, {3, "320", "416"}};
    for (const auto& p : platforms) {
        // Each step goes straight from one platform to the next without returning to Windows, and
        // each one needs its own agreement.
        skinned.queueAnswer("continue");
        dialog->optTargetPlatform[std::size_t(p.option)]->setChecked(true);
        EXPECT_EQ(dialog->ComboFrameSize->currentIndex(), 3);
        EXPECT_EQ(dialog->txtWidth->text(), p.width);
        EXPECT_EQ(dialog->txtHeight->text(), p.height);
        EXPECT_TRUE(dialog->CheckWindowed->isChecked());
        EXPECT_FALSE(dialog->chkChangeResolution->isChecked());
        // A handheld project edits only its General page.
        EXPECT_FALSE(kit::GetTabLabelByCaption(dialog.get(), "Text")->isEnabled());
        EXPECT_FALSE(kit::GetTabLabelByCaption(dialog.get(), "Plugins")->isEnabled());
        EXPECT_FALSE(dialog->CheckHideLoad->isEnabled());
        EXPECT_TRUE(dialog->fmeDefaultCursor->isHidden());
    }
    // Between handheld platforms, Cancel selects Windows, which asks nothing and keeps the rest.
    const int asked = int(skinned.shown().size());
    skinned.queueAnswer("cancel");
    dialog->optTargetPlatform[1]->setChecked(true);
    EXPECT_TRUE(dialog->optTargetPlatform[0]->isChecked());
    // Exactly one more: the refused platform asked, and the return to Windows didn't.
    EXPECT_EQ(int(skinned.shown().size()), asked + 1);
    // The last accepted platform set 320, and falling back to Windows doesn't restore an earlier
    // size.
    EXPECT_EQ(dialog->txtWidth->text(), "320");
    EXPECT_TRUE(dialog->chkBypassInitialScreen->isChecked());
    EXPECT_TRUE(dialog->CheckHideLoad->isEnabled());
    EXPECT_TRUE(kit::GetTabLabelByCaption(dialog.get(), "Menu")->isEnabled());

    // "Other (custom)" chosen by hand fills 800 x 600.
    dialog->ComboFrameSize->setCurrentIndex(2);
    // Going through index 2 first makes this a real change, as the list already stood at 3.
    // Changing the index by code doesn't emit activated(), so the boxes keep 320.
    dialog->ComboFrameSize->setCurrentIndex(3);
    EXPECT_EQ(dialog->txtWidth->text(), "320") << "set by code";
    // Qt emits this signal when a user picks an entry, even the one already selected. Emitting it
    // here takes the path of a choice by hand.
    emit dialog->ComboFrameSize->activated(3);
    EXPECT_EQ(dialog->txtWidth->text(), "800");
    EXPECT_EQ(dialog->txtHeight->text(), "600");
}

TEST_F(ProjectProperties, PresetsKeepReservedNamesAndReportOverlongFiles)
{
    const QString presets = shell::EditorPaths().PresetsPath;
    QStringList few;
    for (int i = 1; i <= 3; ++i)
        few << QStringLiteral("Short %1").arg(i);
    storage::WriteTextPreset(presets + "Few.pre", "Few", few);
    // Holds the "Short" texts under a reserved name in other letter case. If the file were used,
    // the first box would show "Short 1" and not the built-in wording.
    storage::WriteTextPreset(presets + "english (FOR games).pre", "x", few);
    QStringList many;
    // 61 texts are one more than the limit of 60.
    for (int i = 1; i <= 61; ++i)
        many << QStringLiteral("Long %1").arg(i);
    storage::WriteTextPreset(presets + "Many.pre", "Many", many);

    auto dialog = open();
    dialog->OptionTexts[2]->setChecked(true);
    EXPECT_EQ(dialog->cboTextPreset->itemText(0), "English (for applications)");
    EXPECT_EQ(dialog->cboTextPreset->itemText(1), "English (for games)");
    // A file with a reserved name loads the built-in games wording.
    dialog->cboTextPreset->setCurrentText("english (FOR games)");
    // Text numbers start at 1 and boxes at 0, so box 0 shows text 1.
    EXPECT_EQ(dialog->CustomText[0]->text(), storage::DefaultInterfaceText(1, true));
    dialog->Command7_Click();
    EXPECT_TRUE(shown("The selected Preset cannot be removed."));

    // Fewer than 52 texts leave the other boxes; more than 60 report and keep the boxes.
    dialog->cboTextPreset->setCurrentText("Few");
    EXPECT_EQ(dialog->CustomText[0]->text(), "Short 1");
    // Box 10 is text 11, beyond the three texts of the preset, so it still has the games wording
    // loaded before.
    EXPECT_EQ(dialog->CustomText[10]->text(), storage::DefaultInterfaceText(11, true));
    dialog->cboTextPreset->setCurrentText("Many");
    EXPECT_TRUE(shown("Unable to load the following preset: Many"));
    // The failed load must not replace what the last good preset put into the box.
    EXPECT_EQ(dialog->CustomText[0]->text(), "Short 1");

    // "Save As..." proposes the selected preset, refuses reserved names and asks before replacing.
    dialog->cboTextPreset->setCurrentText("Few");
    // The first name is reserved and gets refused, which leads to a second question. "few" then
    // meets the existing "Few" in other letter case and has to ask before replacing it.
    dialogs.answers = {"English (for APPLICATIONS)", "few"};
    // The order follows the boxes: OK for the refusal, then Yes for the replacement.
    boxes.queueAnswer(platform::AnswerOk);
    boxes.queueAnswer(platform::AnswerYes);
    dialog->Command8_Click();
    ASSERT_EQ(dialogs.asked.size(), 2);
    EXPECT_TRUE(dialogs.asked[0].endsWith("|Few"));
    EXPECT_TRUE(shown("already exists and cannot be replaced"));
    EXPECT_TRUE(shown("Do you want to replace it?"));

    // The preview's captions follow the choice.
    dialog->CustomText[0]->setText("Go");
    EXPECT_EQ(dialog->lblButton[0]->text(), "Go");
    // Choice 1 shows the standard caption. The own text isn't lost by this: going back to choice 2
    // brings "Go" again.
    dialog->OptionTexts[1]->setChecked(true);
    EXPECT_EQ(dialog->lblButton[0]->text(), "Start New Game");
    dialog->OptionTexts[2]->setChecked(true);
    EXPECT_EQ(dialog->lblButton[0]->text(), "Go");
    // Puts the first text back to a known value for the check of the saved file.
    dialog->CustomText[0]->setText("Short 1");

    // OK writes all 52 boxes and the choice.
    dialog->ClickOK();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    storage::InterfaceTextState table;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(project.file("Config/Texts"));
    // The reader only moves forward, so the choice has to be read first, then five items skipped,
    // before the counted texts can be read.
    EXPECT_EQ(storage::ReadTextsChoice(reader), 2);
    reader.skipItems(5);
    storage::ReadCountedTexts(reader, table);
    EXPECT_EQ(table.Texts[1], "Short 1");
    // The overlong preset's texts that were read before its failure stay in the table.
    EXPECT_EQ(table.Texts[52], "Long 52");
}

// Runs the edit command twice, once refused and once agreed, with a recording function in place of
// the real editor.
TEST_F(ProjectProperties, EditingAPresetAsksWithoutNamingAnOutsideProgramThenOpensTheTextEditor)
{
    const QString presets = shell::EditorPaths().PresetsPath;
    storage::WriteTextPreset(presets + "Few.pre", "Few", {"Short 1"});
    QStringList edited;
    // Captures a local list by reference, so it must be unregistered before the test ends.
    project_settings::SetPresetTextEditor([&edited](const QString& path, QWidget*) {
        edited << path;
        return true;
    });
    auto dialog = open();
    dialog->OptionTexts[2]->setChecked(true);
    dialog->cboTextPreset->setCurrentText("Few");

    boxes.queueAnswer(platform::AnswerCancel);
    dialog->Command20_Click();
    // The editor may start only after the author has agreed.
    EXPECT_TRUE(edited.isEmpty());
    ASSERT_EQ(boxes.shown().size(), 1);
    const QString question = boxes.shown()[0].text;
    EXPECT_FALSE(question.contains("Notepad", Qt::CaseInsensitive)) << question.toStdString();
    EXPECT_TRUE(question.startsWith("This will open the selected preset in a text editor for easier editing."));
    EXPECT_TRUE(question.endsWith("\n\nClick 'OK' to continue..."));

    // Leaves out the first question, so only boxes of the second run are searched.
    boxes.clear();
    boxes.queueAnswer(platform::AnswerOk);
    boxes.queueAnswer(platform::AnswerNo); // reload later
    dialog->Command20_Click();
    // Comparing the whole list proves a single call, with the full path of the selected preset.
    EXPECT_EQ(edited, QStringList{presets + "Few.pre"});
    EXPECT_TRUE(shown("Do you want to reload it now?"));
    EXPECT_FALSE(dialog->FrameWaiting->isVisible());
    project_settings::SetPresetTextEditor(nullptr);
}

// Installs four plugins in a temporary folder and drives the links with real mouse events.
// Programs, web pages and message boxes are recorded, so nothing outside the test is started.
TEST_F(ProjectProperties, PluginLinksShowTheDescriptionStartTheUtilityAndOpenThePluginsPage)
{
    // mkdir's result is cleaned and given exactly one trailing slash, because later checks compare
    // whole paths as text.
    const QString plugins = QDir::cleanPath(shared.mkdir("Plugins")) + '/';
    storage::ApplicationPaths().PluginsPath = plugins;
    // Writes a plugin file that differs from the others only in its names, description and
    // utility. Components are emptied and the plugin is marked as not compiled, since just its
    // details matter here.
    const auto install = [&](const QString& file, const QString& description, const QString& utility) {
        scripting::PluginInfo plugin = plugin_fixture::PluginOf(plugin_fixture::PluginContent{});
        plugin.Compiled = false;
        plugin.Components.clear();
        plugin.FileName = file;
        plugin.Name = file;
        plugin.InternalName = file.toLower();
        plugin.Description = description;
        plugin.ConfigurationUtility = utility;
        scripting::WritePluginFile(plugins + file + ".pl1", plugin, QDate(2026, 3, 14));
    };
    // One plugin for each outcome: Fog has both a description and a utility, Hail's utility path
    // leads out of the folder, Rain has neither, and Snow names a utility that doesn't exist.
    install("Fog", "Thick \"grey\" fog.", "Tools\\FogSetup");
    install("Hail", "", "../../outside");
    install("Rain", "", "");
    install("Snow", "Flakes", "SnowSetup");
    // On disk the path is TOOLS/fogsetup while the plugin stores Tools\FogSetup, so both the
    // separator and the letter case have to be resolved.
    QDir(plugins).mkpath("TOOLS");
    QFile setup(plugins + "TOOLS/fogsetup");
    ASSERT_TRUE(setup.open(QIODevice::WriteOnly));
    setup.close();
    QStringList started;
    // Records the program and its arguments joined by bars and reports success without running it.
    kit::SetProgramStarter([&started](const QString& program, const QStringList& arguments, QString*) {
        started << program + '|' + arguments.join('|');
        return true;
    });
    storage::RecordingShellOpener browser;
    // Registered before the dialog is opened, so the Plugins page gets its list from the installed
    // files.
    project_settings::SetProjectPluginsListFactory(project_settings::MakeInstalledPluginsList);

    auto dialog = open();
    dialog->show();
    // Tab 6 is Plugins. It has to be in front, because the click helper insists on a visible link.
    kit::SelectTabByNumber(dialog.get(), 6);
    auto* list = dialog->findChild<QTreeWidget*>("PluginsList");
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->topLevelItemCount(), 4);
    // Compares the file name in column 1. The same pass deselects the rows that don't match,
    // leaving one selected plugin.
    const auto select = [&](const QString& file) {
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            list->topLevelItem(i)->setSelected(list->topLevelItem(i)->text(1) == file + ".pl1");
    };
    // Clicks near the left end, where the caption starts, at half height. The ASSERT leaves only
    // this lambda when it fails, and the test itself goes on.
    const auto click = [](QWidget* link) {
        ASSERT_TRUE(link->isVisible());
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(4, link->height() / 2));
    };
    // Joins title and text of the newest box, or gives an empty string when there is none, so one
    // comparison covers both.
    const auto lastBox = [&]() { return boxes.shown().isEmpty() ? QString() : boxes.shown().last().title + ": " + boxes.shown().last().text; };

    // Without a selection every plugin link asks for one.
    click(dialog->lblViewDescription);
    EXPECT_EQ(lastBox(), "No Plugin Selected: To view the description you must select a plugin.");
    click(dialog->lblConfigurePlugin);
    EXPECT_TRUE(lastBox().startsWith("No Plugin Selected: "));

    // The description opens read-only in the text viewer, by the link and by a double click.
    select("Fog");
    QStringList viewed;
    // Runs from a timer while the viewer is open as a modal window. It notes the text and whether
    // it is locked, then closes the viewer, so that the call that opened it can return.
    const auto readViewer = [&viewed] {
        auto* viewer = qobject_cast<authoring_tools::frmVBScript*>(QApplication::activeModalWidget());
        ASSERT_NE(viewer, nullptr);
        viewed << viewer->RTF1->toPlainText() + '|' + (viewer->RTF1->isReadOnly() ? "locked" : "open");
        viewer->ClickCancel();
    };
    // Scheduled before the click: the click doesn't return until the viewer closes, so a later
    // call would come too late.
    QTimer::singleShot(0, readViewer);
    click(dialog->lblViewDescription);
    QTimer::singleShot(0, readViewer);
    const QList<QTreeWidgetItem*> fogRows = list->findItems("Fog.pl1", Qt::MatchExactly, 1);
    // Guards the access to the first found row.
    ASSERT_EQ(fogRows.size(), 1);
    const QRect row = list->visualItemRect(fogRows[0]);
    // On the row's name, past its check box, inside the shown part of the wide row (the click
    // before gives the double click the press that a user's double click starts with).
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, row.center().y()));
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, QPoint(60, row.center().y()));
    EXPECT_EQ(viewed.join('\n').toStdString(), "Thick \"grey\" fog.|locked\nThick \"grey\" fog.|locked");
    select("Rain");
    click(dialog->lblViewDescription);
    EXPECT_EQ(lastBox(), "Plugin Description: No description available.");

    // The utility starts with the project folder as its one argument; names are found in any case.
    select("Fog");
    click(dialog->lblConfigurePlugin);
    // The path carries the spelling found on disk and not the one in the plugin. A second argument
    // would show up as another bar.
    EXPECT_EQ(started.join('\n').toStdString(), (plugins + "TOOLS/fogsetup|" + storage::ProjectPaths().ProjectPath).toStdString());
    EXPECT_TRUE(storage::ProjectPaths().ProjectPath.endsWith('/'));
    select("Rain");
    click(dialog->lblConfigurePlugin);
    EXPECT_EQ(lastBox(), "Configuration Utility: The selected plugin has no external configuration utility.");
    select("Snow");
    click(dialog->lblConfigurePlugin);
    EXPECT_EQ(lastBox().toStdString(), ("File Not Found: The configuration utility of the selected plugin was not found.\n\n"
                                        "The missing file is:\n" + plugins + "SnowSetup").toStdString());
    select("Hail");
    click(dialog->lblConfigurePlugin);
    EXPECT_TRUE(lastBox().startsWith("Error: Unable to run '")) << lastBox().toStdString();
    // The one start is Fog's. Rain, Snow and Hail each ended in a message.
    EXPECT_EQ(started.size(), 1) << "nothing outside the plugins folder runs";

    // "Download more plugins..." asks first, then opens the plugins page.
    boxes.queueAnswer(platform::AnswerCancel);
    click(dialog->lblDownloadPlugins);
    // The refusal is checked before the second click, since a page opened too early would
    // otherwise be hidden in the later count.
    EXPECT_TRUE(browser.opened.isEmpty());
    boxes.queueAnswer(platform::AnswerOk);
    click(dialog->lblDownloadPlugins);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened[0].toString(), QString::fromUtf16(storage::ProductWebSite) + "plugins.htm");

    // Each activation flips the list's header style.
    const bool clickable = list->header()->sectionsClickable();
    dialog->Form_Activate();
    EXPECT_NE(list->header()->sectionsClickable(), clickable);
    dialog->Form_Activate();
    EXPECT_EQ(list->header()->sectionsClickable(), clickable);

    dialog->ClickCancel();
    // The starter refers to the local list `started`, so it must be gone before the test returns.
    // The list factory is global and is reset for the same reason as the paths.
    kit::SetProgramStarter(nullptr);
    project_settings::SetProjectPluginsListFactory(nullptr);
}

TEST_F(ProjectProperties, SchemesAreWrittenAtOnceAndReadStrictly)
{
    const QString schemes = storage::ApplicationPaths().SchemesPath;
    auto dialog = open();
    // The name of the new scheme is asked through the text question, so it has to be waiting
    // before the call.
    dialogs.answers = {"Dusk"};
    boxes.queueAnswer(platform::AnswerOk);
    dialog->CreateNewScheme();
    EXPECT_EQ(dialog->cboScheme->currentText(), "Dusk");
    storage::SchemeFile written = storage::ReadSchemeFile(schemes + "Dusk/Scheme.txt");
    // A new scheme is already on disk at this point, with the default in all four graphic slots.
    EXPECT_EQ(written.pictures, QStringList(4, "[DEFAULT]"));
    EXPECT_EQ(written.colours, (QList<qint32>{0, 0xFFFFFF, 0x808080, 0xC0C0C0}));

    // A colour is saved at once; a cancelled colour dialog changes nothing.
    dialogs.colour = QColor(0, 0, 255);
    dialog->Color_Click(0);
    // Scheme colours keep blue in the high byte and red in the low one, so QColor(0, 0, 255)
    // becomes 0xFF0000.
    EXPECT_EQ(storage::ReadSchemeFile(schemes + "Dusk/Scheme.txt").colours[0], 0xFF0000);
    dialogs.colour.reset();
    dialog->Color_Click(0);
    // The scheme keeps the blue of the first choice when no colour comes back.
    EXPECT_EQ(dialog->ColorValue[0], 0xFF0000);

    // A scheme older than the hide-title and logo items loads and keeps those values.
    dialog->CheckHideTitle->setChecked(true);
    // `written` was read before the colour change, so this file has the original colours again.
    // Only its first 13 lines are kept below.
    QList<QByteArray> lines = storage::SchemeFileBytes(written, QDate(2026, 1, 2)).split('\n');
    QFile old(schemes + "Dusk/Scheme.txt");
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    // join() puts breaks only between the lines, so the last one needs its own.
    old.write(lines.mid(0, 13).join('\n') + '\n');
    old.close();
    boxes.clear();
    dialog->LoadScheme("Dusk");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The tick was set by hand before loading. The shortened file has no value for it, so it must
    // survive.
    EXPECT_TRUE(dialog->CheckHideTitle->isChecked());
    EXPECT_EQ(dialog->ColorValue[1], 0xFFFFFF);

    // A scheme folder without its file resets the controls.
    QDir(schemes).mkpath("Bare");
    // Gives the slot a value that a reset has to change; otherwise the check would prove nothing.
    dialog->CmdBrowse[1]->setText("x.bmp");
    dialog->LoadScheme("Bare");
    EXPECT_EQ(dialog->CmdBrowse[1]->text(), "[DEFAULT]");
    EXPECT_FALSE(dialog->CheckHideTitle->isChecked());

    // Three graphics fill three slots; five report the damaged scheme.
    written.pictures = {"a.bmp", "b.bmp", "c.bmp"};
    storage::WriteSchemeFile(schemes + "Dusk/Scheme.txt", written, QDate(2026, 1, 2));
    // Slot 3 gets a marker because the file holds graphics for slots 0 to 2 only.
    dialog->CmdBrowse[3]->setText("keep.jpg");
    boxes.clear();
    dialog->LoadScheme("Dusk");
    EXPECT_EQ(dialog->CmdBrowse[2]->text(), "c.bmp");
    EXPECT_EQ(dialog->CmdBrowse[3]->text(), "keep.jpg");
    EXPECT_FALSE(shown("Unable to load the following scheme file"));
    // Five graphics are one more than the four slots.
    written.pictures = {"a", "b", "c", "d", "e"};
    storage::WriteSchemeFile(schemes + "Dusk/Scheme.txt", written, QDate(2026, 1, 2));
    dialog->LoadScheme("Dusk");
    EXPECT_TRUE(shown("Unable to load the following scheme file"));

    // A missing graphic reports on every redraw; hiding Load moves Exit to 1560 twips.
    dialog->CmdBrowse[0]->setText("gone.bmp");
    boxes.clear();
    // Called twice on purpose: remembering the first failure would give one report and not two.
    dialog->UpdatePreview();
    dialog->UpdatePreview();
    int reports = 0;
    for (const platform::MessageRequest& box : boxes.shown())
        reports += box.text.startsWith("Unable to load the following scheme: Dusk");
    EXPECT_EQ(reports, 2);
    dialog->CheckHideLoad->setChecked(true);
    // At 15 twips to a pixel, 1560 twips are 104 pixels.
    EXPECT_EQ(dialog->lblButton[2]->y(), 104);

    // "[DEFAULT]" can't be removed; a folder holding a subfolder stays.
    dialog->CmdBrowse_Click(0);
    dialog->FilesList->setCurrentRow(0);
    dialog->RemoveSchemeFile();
    EXPECT_TRUE(shown("The selected file cannot be removed."));
    // The subfolder is what keeps the scheme folder from being removed after the author says yes.
    QDir(schemes).mkpath("Dusk/inner");
    boxes.queueAnswer(platform::AnswerYes);
    dialog->DeleteSelectedScheme();
    EXPECT_TRUE(shown("Unable to remove " + schemes + "Dusk."));
    EXPECT_TRUE(QFileInfo(schemes + "Dusk").isDir());
}

} // namespace

namespace {

// Brings the dialog into a state where as many controls as possible are in use, then checks and
// photographs each page.
TEST_F(ProjectProperties, NoTextOfAnyPageIsClipped)
{
    auto dialog = open();
    dialog->OptionTexts[2]->setChecked(true);
    dialog->optInventoryGraphics[1]->setChecked(true);
    for (QCheckBox* box : dialog->chkVBScript)
        box->setChecked(true);
    // Cleared because the menu script ticked above and the hidden menus exclude each other.
    dialog->ChkDisableDropDownMenu->setChecked(false);
    dialogs.answers = {"Dusk"};
    boxes.queueAnswer(platform::AnswerOk);
    dialog->CreateNewScheme();
    dialog->show();
    const QStringList pages = {"General", "Options", "Text", "Inventory", "Menu", "Advanced", "Plugins"};
    for (int page = 0; page < pages.size(); ++page) {
        SCOPED_TRACE(pages[page].toStdString());
        kit::SelectTabByNumber(dialog.get(), page);
        // A scrolling view is checked over its whole column, which it clips on purpose.
        QWidget* shownPage = dialog->SSTab1->currentWidget();
        const QList<QScrollArea*> views = shownPage->findChildren<QScrollArea*>();
        // The page is measured as a whole only if it has no scrolling view. Otherwise the inner
        // widgets are measured, at their full height.
        if (views.isEmpty()) {
            // The problems are joined into one text and compared with an empty one, so a failure
            // prints the list of clipped texts.
            EXPECT_EQ(kit_test::TextFitProblems(shownPage).join('\n').toStdString(), "");
        }
        for (QScrollArea* view : views)
            EXPECT_EQ(kit_test::TextFitProblems(view->widget()).join('\n').toStdString(), "");
        kit_test::SaveScreenshot(dialog.get(), "frmProjectProperties-" + pages[page]);
    }
    // The list of scheme files appears only after a browse button is pressed, so it is checked
    // apart from the pages.
    dialog->CmdBrowse_Click(0);
    EXPECT_EQ(kit_test::TextFitProblems(dialog->FrameFiles).join('\n').toStdString(), "");
    kit_test::SaveScreenshot(dialog.get(), "frmProjectProperties-SchemeFiles");
}

} // namespace

// The text editor works with bare line feeds, while the settings file keeps CR LF. Loading and
// saving must convert in both directions without touching anything else.
TEST_F(ProjectProperties, OkWithoutAChangeKeepsTheMultiLineScriptsWithTheirCrLfByteForByte)
{
    storage::ProjectSettingsState& s = project.settings();
    s.ExecuteScriptOnLoad = s.ExecuteScriptOnFrame = s.ExecuteScriptOnMenu = true;
    s.ScriptOnLoad = "Score = 0\r\nLives = 3";
    s.ScriptOnFrame = "If Score = 5 Then\r\n  Action.GoToFrame \"Start\", 0, 0\r\nEnd If";
    // Ends in a line break, which could easily be lost or doubled on the way through the editor.
    s.ScriptOnMenu = "Paused = 1\r\n";
    s.InitialFrame.clear(); // a frame the project lacks would be cleared by OK
    project.writeGeneral();
    const QByteArray before = project.readFile("Config/General");
    auto dialog = open();
    // Shows that the CR is really gone inside the editor, so the equal bytes below depend on its
    // return when saving.
    EXPECT_EQ(dialog->txtVBScript[0]->toPlainText(), "Score = 0\nLives = 3");
    dialog->ClickOK();
    ASSERT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(project.readFile("Config/General"), before);

    dialog = open();
    // Entered with a bare line feed, as the editor holds it, and expected with CR LF in the file.
    dialog->txtVBScript[2]->setPlainText("Paused = 1\nShown = 0");
    dialog->ClickOK();
    EXPECT_EQ(saved().ScriptOnMenu, "Paused = 1\r\nShown = 0");
    // A change to one script must not alter the line breaks of another.
    EXPECT_EQ(saved().ScriptOnLoad, "Score = 0\r\nLives = 3");
}
