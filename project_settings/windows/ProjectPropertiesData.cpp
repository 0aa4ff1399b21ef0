// The project properties dialog's data side over the widget-free library: Config/General into the
// controls and back, the boxes of OK's checks, Cancel, and the scheme file list's OK and Cancel.
#include "project_settings/windows/frmProjectProperties.h"

#include "platform/Error.h"
#include "platform/MessageBox.h"
#include "project_settings/ProjectPropertiesChecks.h"
#include "project_settings/ProjectPropertiesFile.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "kit/SkinnedTabs.h"
#include "kit/UIBackgroundModule.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSignature.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>

namespace project_settings {
namespace {

QString ConfigFile(const char* name)
{
    // The name is appended without a separator, so ConfigPath has to end with one.
    return storage::ProjectPaths().ConfigPath + QLatin1String(name);
}

} // namespace

void frmProjectProperties::ShowWindow(QWidget* parent)
{
    // The controls are filled and the first tab is chosen before exec, which returns only when the
    // dialog closes. The dialog lives on the stack and is gone when this method returns.
    frmProjectProperties dialog(parent);
    dialog.LoadProject();
    dialog.SetTab();
    dialog.exec();
    kit::RenderShadows();
}

void frmProjectProperties::SetTab()
{
    kit::CreateTabsFromSSTab(this);
    kit::SelectTabByNumber(this, GeneralTab);
}

void frmProjectProperties::LoadProject()
{
    // The lists have to be filled before ShowValues runs, because a text value selects its entry
    // by searching the list.
    RefreshComboBoxes();
    PluginsList->ListInstalledPlugins();
    bool failed = false;
    try {
        PluginsList->LoadEnabledPluginsList();
    } catch (const std::exception&) {
        // A failure is only noted here and below, so the rest of the project still loads and the
        // author sees one warning at the end.
        failed = true;
    }

    // The file is read over the set-up values, so groups that the file lacks keep them.
    const QString path = ConfigFile("General");
    ProjectPropertiesValues values;
    ReadSetUpValues(values);
    // Seeds the path before the load; txtFileName takes back whatever path the load leaves in the
    // settings.
    values.settings.SettingsFilePath = txtFileName;
    if (LoadProjectProperties(path, values).failed())
        failed = true;

    // The controls take the values in the file's order, so their handlers run as for the author.
    ShowValues(values);
    txtFileName = values.settings.SettingsFilePath;

    // The dialog into the project's settings in memory; a box that does not convert keeps its
    // field as it was.
    ProjectPropertiesValues shown = ShownValues(storage::ProjectSettings());
    if (!KeepShownInMemory(path, shown, values.settings))
        failed = true;
    // Replaces the settings in memory even after a failed load, so they match what the dialog
    // shows.
    storage::ProjectSettings() = shown.settings;

    // Called explicitly because a control that is set to the value it already has emits no signal,
    // and its handler then does not run.
    RefreshEnabled();
    UpdateVHLogo();
    if (failed)
        platform::ShowMessage(QStringLiteral("Error loading project data.\n\nGo to the Project Properties and then click 'OK' to resave "
                                             "project data and solve the problem."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
}

// Falls back to 0, both when the first option is ticked and when none is.
int frmProjectProperties::TextsChoice() const
{
    if (OptionTexts[2]->isChecked())
        return 2;
    return OptionTexts[1]->isChecked() ? 1 : 0;
}

bool frmProjectProperties::SaveProjectInfo()
{
    // The plugin list is written first; if that throws, the settings file is not touched. The
    // settings in memory are replaced only after SaveProjectProperties returns, so a failed write
    // leaves them as they were.
    try {
        PluginsList->SaveEnabledPluginsList();
        ProjectPropertiesValues values = ShownValues(storage::ProjectSettings());
        // When the size came from the list, the width and height boxes are brought into line with
        // the values about to be saved.
        if (ApplyListedFrameSize(values)) {
            txtWidth->setText(values.width);
            txtHeight->setText(values.height);
        }
        // OK writes the project's own settings file, whatever path the file recorded.
        storage::ProjectSettings() = SaveProjectProperties(ConfigFile("General"), values);
    } catch (const std::exception& error) {
        platform::ShowMessage(QStringLiteral("Unable to save project information. ") + platform::ErrorText(error),
                              platform::MessageIcon::Critical, QStringLiteral("Error"));
        return false;
    }
    platform::MessageRequests problems;
    // Problems with the signature are shown but do not make the save count as failed.
    storage::SaveProjectSignature(problems);
    platform::ShowMessages(problems);
    return true;
}

// True means that saving may go on: either nothing is damaged or the author agreed. Files are set
// aside only after that answer.
bool frmProjectProperties::ConfirmReplacingDamagedFiles()
{
    const QStringList damaged = DamagedProjectFiles(storage::ProjectPaths().ConfigPath);
    if (damaged.isEmpty())
        return true;
    if (platform::ShowMessage(ReplaceDamagedFilesQuestion(damaged), platform::MessageIcon::Warning, QStringLiteral("Resave Project Data"),
                              platform::MessageButtons::OkCancel) != platform::AnswerOk)
        return false;
    SetAsideDamagedFiles(damaged);
    return true;
}

void frmProjectProperties::ClickOK()
{
    ProjectPropertiesValues values = ShownValues(storage::ProjectSettings());
    // Runs the checks from the given step until one stops them. A question answered with OK
    // resumes at the step after it: one asked at step 4 continues at 5, so it is not asked twice.
    for (int step = 1;;) {
        const PropertiesCheck check = CheckProjectProperties(values, step);
        // A ticked script left empty is saved unticked.
        const std::array<bool, 3> ticks = {values.settings.ExecuteScriptOnLoad, values.settings.ExecuteScriptOnFrame,
                                           values.settings.ExecuteScriptOnMenu};
        // The check may have cleared a tick in values, so the boxes follow it. It works in one
        // direction only: an unticked box is never ticked here.
        for (std::size_t i = 0; i < 3; ++i)
            if (chkVBScript[i]->isChecked() && !ticks[i])
                chkVBScript[i]->setChecked(false);
        if (check.passed())
            break;
        // A check that stops with a question can be overruled. One without a question must carry
        // an error, which is dereferenced below, and it ends the OK.
        if (!check.question.isEmpty()) {
            if (platform::ShowMessage(check.question, check.icon, check.title, platform::MessageButtons::OkCancel) != platform::AnswerOk) {
                kit::SelectTabByNumber(this, check.tab);
                return;
            }
            step = check.step + 1;
            continue;
        }
        kit::SelectTabByNumber(this, check.tab);
        platform::ShowMessage(check.error->words(), check.icon, check.title);
        return;
    }

    // Asked before anything is written, so declining leaves the project's files as they were.
    if (!ConfirmReplacingDamagedFiles())
        return;
    platform::MessageRequests problems;
    // The folders of a new project are made before the saves below write into them.
    if (NewProjectInProgress())
        storage::CreateNewProjectFolders(problems);
    storage::SaveProjectSignature(problems);
    platform::ShowMessages(problems);
    // A save that fails keeps the dialog open with what the author typed.
    if (!SaveProjectInfo() || !SaveCustomTexts())
        return;
    platform::MessageRequests textProblems;
    // Reloads the interface texts once SaveCustomTexts has succeeded, so memory does not keep the
    // old ones.
    storage::LoadInterfaceTexts(textProblems);
    platform::ShowMessages(textProblems);
    accept();
}

void frmProjectProperties::ClickCancel()
{
    // Form_Activate tests this flag, so leaving it set would make the next opening look like a new
    // project.
    NewProjectInProgress() = false;
    reject();
}

void frmProjectProperties::CommandOK_Click()
{
    // A list can have a current item that is not selected, so both are tested.
    QListWidgetItem* item = FilesList->currentItem();
    if (!item || !item->isSelected()) {
        platform::ShowMessage(QStringLiteral("Select the graphic file you want to use."), platform::MessageIcon::Information);
        return;
    }
    // The slot was set by CmdBrowse_Click. The caption has to change first, because SaveScheme and
    // UpdatePreview both read the graphics from the button captions.
    CmdBrowse[std::size_t(CurrentGraphicSlot)]->setText(item->text());
    SaveScheme(cboScheme->currentText());
    UpdatePreview();
    ShowPanel(SSTab1);
}

void frmProjectProperties::CommandCancel_Click()
{
    // The slot keeps its caption, but files added or removed while the list was open stay that
    // way.
    ShowPanel(SSTab1);
}

} // namespace project_settings
