// The project properties dialog over a copy of the sample project: OK without a change and OK after
// changing each group of values write Config/General and Config/Texts byte for byte as recorded in
// tests/fixtures/project_settings/properties/<case>/, and show the same boxes (boxes.txt). The
// project folder's path, which item 2 of Config/General holds, is written as "%PROJECT%/".
//
// To record the fixtures again, run with VH_RECORD_FIXTURES=1 (then check the difference).
#include "project_settings/windows/frmProjectProperties.h"

#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/EditorPaths.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/windows/OpenFileDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <gtest/gtest.h>

using project_settings::frmProjectProperties;

namespace {

// Runs the project properties dialog once per entry of a table of edits and compares what OK
// writes with recorded bytes. For each case the fixture copies the sample project to a temporary
// folder, loads it into the global settings, and lets the case change the open dialog and queue
// answers to its questions. After OK, Config/General, Config/Texts and a text listing of the boxes
// shown are compared with the case's folder. The temporary path is replaced by a fixed marker
// first, so the bytes do not depend on where the copy lies.
const QString SampleFolder = QStringLiteral(VH_FIXTURES_DIR "/../../samples/VarnholtKey/");
const QString FixtureFolder = QStringLiteral(VH_FIXTURES_DIR "/project_settings/properties/");

// Answers the storage dialogs without opening any. File, folder and colour requests come back
// empty, and only text questions can be given an answer, through the answers list.
class SchemeNames : public storage::OpenFileDialogService {
public:
    QStringList chooseFiles(const storage::OpenFileRequest&) override { return {}; }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        // takeFirst() needs a non-empty list, so once the answers run out a question returns no
        // text.
        if (answers.isEmpty())
            return std::nullopt;
        return answers.takeFirst();
    }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }

    QStringList answers;
};

// Both folders need a trailing slash: the target is formed by joining strings, so "Config/General"
// below the source becomes to + "Config/General". Only files are walked, so an empty subfolder is
// not carried over.
void CopyFolder(const QString& from, const QString& to)
{
    QDirIterator files(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString source = files.next();
        const QString target = to + QDir(from).relativeFilePath(source);
        // QFile::copy() does not create folders, so the target's parent has to exist first.
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// A missing file and an empty one both give an empty array; callers that care must check for
// existence themselves.
QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct Case {
    const char* name;
    // Runs after the dialog has loaded the project and before OK. It receives the two box
    // recorders and the text answers so that it can queue replies.
    std::function<void(frmProjectProperties&, platform::RecordingMessageBox&, platform::RecordingSkinnedMessageBox&, SchemeNames&)> change;
};

// GoogleTest finds this overload by argument lookup and prints the case's name in its output
// instead of the raw bytes of the struct.
void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.name;
}

// Flips the box instead of setting a fixed state, so the value changes whatever the sample project
// holds.
void Toggle(QCheckBox* box)
{
    box->setChecked(!box->isChecked());
}

// A name is both the fixture subfolder and, without its hyphens, the test's name. Renaming a case
// therefore means moving its recorded files, and two names may not differ by hyphens alone.
const Case Cases[] = {
    {"unchanged", [](auto&, auto&, auto&, auto&) {}},
    {"general",
     [](frmProjectProperties& d, auto&, auto&, auto&) {
         d.txtTavrinName->setText("Key of Varnholt");
         d.txtVersion->setText("2.0 beta");
         d.txtAuthor->setText("Ada Lind");
         d.txtEmail->setText("ada@example.org");
         d.txtHomepage->setText("http://example.org/varnholt");
         d.cboInitialFrame->setCurrentIndex(d.cboInitialFrame->findText("Tower"));
     }},
    {"options",
     [](frmProjectProperties& d, platform::RecordingMessageBox& boxes, auto&, auto&) {
         d.ComboFrameSize->setCurrentIndex(frmProjectProperties::CustomFrameSize);
         // Fractional sizes, so the recorded file also pins down how 1000.5 and 700.5 are stored.
         d.txtWidth->setText("1000.5");
         d.txtHeight->setText("700.5");
         for (QCheckBox* box : {d.CheckWindowed, d.chkRightClickOpensInventory, d.chkBypassInitialScreen, d.chkHideDisableTransitions,
                                d.chkHideDisableEffects, d.CheckHideLoad, d.CheckHideSave, d.chkShowOptionToToggleFullScreen,
                                d.chkHideCursorDuringVideoPlayback, d.chkDontSkipVideosOnClick, d.chkChangeResolution})
             Toggle(box);
         d.ComboDisplayResolution->setCurrentIndex(2);
         d.lblMousePointer->setText("hand.cur");
         // The reply is queued after this box is ticked, so it can only serve a warning raised
         // later, when OK is clicked.
         d.ChkDisableDropDownMenu->setChecked(true);
         boxes.queueAnswer(platform::AnswerOk); // the menus warning
     }},
    {"frame-size",
     [](frmProjectProperties& d, auto&, auto&, auto&) {
         d.ComboFrameSize->setCurrentIndex(5);
         d.txtWidth->setText("12");
         d.chkChangeResolution->setChecked(true);
         d.ComboDisplayResolution->setCurrentIndex(1);
     }},
    {"texts-games", [](frmProjectProperties& d, auto&, auto&, auto&) { d.OptionTexts[1]->setChecked(true); }},
    {"texts-own",
     [](frmProjectProperties& d, auto&, auto&, auto&) {
         d.OptionTexts[2]->setChecked(true);
         d.CustomText[0]->setText("Begin");
         d.CustomText[15]->setText("A hidden text");
         d.CustomText[51]->setText("Last one");
     }},
    {"inventory",
     [](frmProjectProperties& d, auto&, auto&, auto&) {
         d.txtHBorder->setText("12");
         d.txtVBorder->setText("14");
         for (QCheckBox* box : {d.CheckAdvancedInventory, d.CheckScrollAppear, d.CheckScrollDisappear, d.CheckInvisibleWhenEmpty, d.CheckAutoPopUp})
             Toggle(box);
         d.optInventoryGraphics[1]->setChecked(true);
         d.ARInventorySelect[0]->setText("bag.bmp");
         d.ARInventorySelect[1]->setText("back.jpg");
         d.ARInventorySelect[2]->setText("menu.ico");
     }},
    {"menu",
     [](frmProjectProperties& d, platform::RecordingMessageBox& boxes, auto&, SchemeNames& names) {
         // The scheme's name and the box reply must both be waiting before CreateNewScheme() runs,
         // because it asks during the call.
         names.answers = {"Dusk"};
         boxes.queueAnswer(platform::AnswerOk);
         d.CreateNewScheme();
         d.CheckLogoFloat->setChecked(true);
         d.optLogoBackColor[1]->setChecked(true);
     }},
    {"advanced",
     [](frmProjectProperties& d, auto&, auto&, auto&) {
         d.chkVBScript[0]->setChecked(true);
         // Scripts with line breaks, indentation and quotes, so the recording covers how
         // multi-line text is laid out in the file.
         d.txtVBScript[0]->setPlainText("Score = 0\nLives = 3");
         d.chkVBScript[1]->setChecked(true);
         d.txtVBScript[1]->setPlainText("If Score = 5 Then\n  Action.GoToFrame \"Ending\", 0, 0\nEnd If");
         d.chkVBScript[2]->setChecked(true);
         d.txtVBScript[2]->setPlainText("Action.GoToFrame \"Menu\", 0, 0");
         d.chkHideLogo->setChecked(true);
     }},
    {"platform",
     [](frmProjectProperties& d, auto&, platform::RecordingSkinnedMessageBox& skinned, auto&) {
         // Queued before the option changes, because selecting a platform raises its question at
         // once.
         skinned.queueAnswer("continue");
         d.optTargetPlatform[3]->setChecked(true);
     }},
};

// Gives every case its own copy of the sample project, so an edit in one case cannot reach another
// or the sample itself.
class ProjectPropertiesFiles : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(settings.path());
        projectPath = parent.path() + "VarnholtKey/";
        CopyFolder(SampleFolder, projectPath);
        shell::EditorPaths().PresetsPath = shared.mkdir("Presets") + '/';
        // The sample's title-screen scheme sits in the editor's shared schemes folder.
        storage::ApplicationPaths().SchemesPath = shared.mkdir("Schemes") + '/';
        CopyFolder(SampleFolder + "Schemes/", storage::ApplicationPaths().SchemesPath);
        // The service is registered by address and lives in this fixture, so TearDown has to
        // unregister it before the member is destroyed.
        storage::SetOpenFileDialogService(&names);
        // The load takes its folder from the global project paths, so they are set first.
        storage::SetProjectPaths(projectPath);
        platform::MessageRequests problems;
        storage::LoadProjectInformation(problems, storage::LoadErrorWords::Editor);
        EXPECT_TRUE(problems.isEmpty());
    }
    void TearDown() override
    {
        storage::SetOpenFileDialogService(nullptr);
        storage::ClearProjectSettings();
        storage::ResetProjectPaths();
        storage::ResetLoadFailures();
        storage::ApplicationPaths() = {};
        shell::ResetEditorPaths();
        platform::SettingsStore::SetDefaultRootFolder(QString());
    }

    // A written file with the project's path put as "%PROJECT%/".
    QByteArray written(const QString& name) const
    {
        // The path is searched for as Latin-1 bytes here and as UTF-8 in shownBoxes(), which
        // builds its text in UTF-8. A line holding "<copy>/Pictures" becomes "%PROJECT%/Pictures".
        QByteArray bytes = ReadBytes(projectPath + "Config/" + name);
        return bytes.replace(projectPath.toLatin1(), "%PROJECT%/");
    }
    // Lists all plain boxes and then all skinned ones, so the order between the two kinds is not
    // recorded. A line break in a plain box's text is written as a backslash and an n, which keeps
    // that box on one line.
    QByteArray shownBoxes() const
    {
        QByteArray lines;
        for (const platform::MessageRequest& box : boxes.shown())
            lines += "box " + box.title.toUtf8() + " | " + box.text.toUtf8().replace('\n', "\\n") + "\r\n";
        for (const platform::SkinnedMessageRequest& box : skinned.shown())
            lines += "skinned " + box.title.toUtf8() + " | " + box.text.toUtf8() + "\r\n";
        return lines.replace(projectPath.toUtf8(), "%PROJECT%/");
    }

    TempFolder parent;
    TempFolder settings;
    TempFolder shared;
    QString projectPath;
    SchemeNames names;
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
};

TEST_P(ProjectPropertiesFiles, OkWritesTheRecordedFiles)
{
    const Case& c = GetParam();
    {
        // The inner block destroys the dialog before the files are read. The project is loaded and
        // the form activated before the case makes its edits, so loading cannot overwrite them.
        frmProjectProperties dialog;
        dialog.LoadProject();
        dialog.SetTab();
        dialog.Form_Activate();
        c.change(dialog, boxes, skinned, names);
        dialog.ClickOK();
        // A refusal leaves the dialog without the Accepted result; the listed boxes then tell why.
        ASSERT_EQ(dialog.result(), QDialog::Accepted) << shownBoxes().toStdString();
    }
    const QString folder = FixtureFolder + QString::fromLatin1(c.name) + '/';
    const QList<QPair<QString, QByteArray>> files = {
        {"General", written("General")}, {"Texts", written("Texts")}, {"boxes.txt", shownBoxes()}};
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name.toStdString());
        // When recording, the bytes are written and the comparison is skipped, so a passing run in
        // this mode proves nothing about the output.
        if (qEnvironmentVariableIsSet("VH_RECORD_FIXTURES")) {
            QDir().mkpath(folder);
            QFile out(folder + name);
            ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
            out.write(bytes);
            continue;
        }
        const QByteArray recorded = ReadBytes(folder + name);
        // Without this check a missing recording would read as empty and match an empty boxes
        // listing.
        ASSERT_TRUE(QFile::exists(folder + name)) << (folder + name).toStdString();
        EXPECT_EQ(bytes.toStdString(), recorded.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, ProjectPropertiesFiles, ::testing::ValuesIn(Cases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so "frame-size" becomes "framesize".
                             QString name = QString::fromLatin1(info.param.name);
                             return name.remove('-').toStdString();
                         });

} // namespace
