#include "apps/EditorWindows.h"

#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_operations/windows/frmFramesOperations.h"
#include "frame_operations/windows/frmItemOnItem.h"
#include "imaging/windows/frmRipplingWater.h"
#include "project_settings/windows/frmLoadProject.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "shell/MainMenuState.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/frmMenu.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectOpening.h"
#include "shell/kit/ClickableLabel.h"
#include "storage/windows/LinkLabels.h"

#include <QApplication>

namespace editor_app {

namespace {

// The editor's windows open above whichever of its windows is active (the main menu).
QWidget* Owner()
{
    return QApplication::activeWindow();
}

shell::frmMenu* mainMenu = nullptr;

// Enables the menu's link exactly when the open frame has the companion.
void UpdateLink(int index, bool has)
{
    if (!mainMenu || !mainMenu->lblLink.contains(index))
        return;
    if (has)
        storage::EnableLinkLabel(mainMenu->lblLink.value(index));
    else
        storage::DisableLinkLabel(mainMenu->lblLink.value(index));
}

QString PickResource(int category, const QString& proposed)
{
    return authoring::frmFileSelect::ShowDialog(category, proposed, Owner());
}

} // namespace

void EditorWindows::ShowProjectProcedures()
{
    authoring_tools::EditProjectProcedures(Owner());
}

void EditorWindows::ShowPlainText(const QString& title, const QString& text)
{
    authoring_tools::ShowLockedText(Owner(), text, title);
}

void EditorWindows::ShowVariablesManager()
{
    authoring_tools::frmVBScriptVariables window(Owner());
    window.DisableVariablesSelection();
    window.exec();
}

void EditorWindows::ShowFileManager()
{
    authoring::frmFileSelect::ShowFileManager(Owner());
}

void EditorWindows::ShowDistributionOptions()
{
    distribution::frmCompileProperties::ShowWindow(Owner());
}

void EditorWindows::ShowInstallerBuilder()
{
    // The menu command has already checked the frames and the options file.
    distribution::frmCompile::ShowWindow(Owner());
}

void EditorWindows::ShowPublishingOptions()
{
    publishing::frmPublishingOptions::ShowWindow(Owner());
}

void EditorWindows::ShowRipplingWaterWizard()
{
    const QString frame = shell::MainMenu().CurrentFrameName;
    if (!frame.isEmpty())
        storage::CurrentFrame().CurrentFrameName = frame;
    imaging::frmRipplingWater wizard(mainMenu);
    wizard.ShowWizard();
}

void EditorWindows::CreateNewFrame(int style, const QString& background, const QString& fileTitle, bool tiled,
                                   bool leaveFramesWindowAlone, int& resizeAnswer)
{
    qint32 answer = resizeAnswer;
    frame_editor::CreateNewFrame(qint16(style), background, fileTitle, tiled, leaveFramesWindowAlone, answer);
    resizeAnswer = answer;
}

void EditorWindows::RemoveRipplingWaterEffect(const QString& frame)
{
    frame_editor::RemoveRipplingWaterEffect(frame);
}

void EditorWindows::RemoveDialogue(const QString& frame)
{
    frame_editor::RemoveDialogue(frame);
}

bool EditorWindows::ShowLoadProject()
{
    project_settings::frmLoadProject dialog;
    dialog.LoadAll();
    dialog.exec();
    return dialog.projectOpened();
}

void EditorWindows::CompileHTML(const QString& folder)
{
    publishing::CompileHTML(folder, false);
}

void EditorWindows::CompilePortable(const QString& folder)
{
    publishing::CompilePortable(folder);
}

bool EditorWindows::ShowFramesOperations(shell::FramesOperationsMode mode)
{
    switch (mode) {
    case shell::FramesOperationsMode::MergeFrames:
        return frame_operations::ShowFramesOperations(frame_operations::MergeFramesMode, Owner());
    case shell::FramesOperationsMode::ResumeLocations:
        return frame_operations::ShowFramesOperations(frame_operations::ResumeMode, Owner());
    case shell::FramesOperationsMode::DialogueWizard:
        break;
    }
    // The dialogue of the frame open in the frame editor.
    const QString frame = shell::MainMenu().CurrentFrameName;
    if (!frame.isEmpty())
        storage::CurrentFrame().CurrentFrameName = frame;
    return frame_operations::ShowFramesOperations(frame_operations::DialogueWizardMode, Owner());
}

void EditorWindows::ShowItemOnItem(const QString& eventFile)
{
    frame_operations::ShowItemOnItem(eventFile, Owner());
}

void EditorSideWindows::FillEventsList(QListWidget* list)
{
    shell::ListFrameItemEvents(list);
}

void EditorSideWindows::FillItemOnItemList(QListWidget* list)
{
    shell::ListItemOnItemEvents(list);
}

void EditorSideWindows::RefreshPluginsFileList(QListWidget* list)
{
    shell::RefreshPluginsFileList(list);
}

void EditorSideWindows::UpdateRipplingWaterLink()
{
    UpdateLink(25, frame_editor::HasRipplingWaterEffect(shell::MainMenu().CurrentFrameName));
}

void EditorSideWindows::UpdateDialogueLink()
{
    UpdateLink(28, frame_editor::HasDialogue(shell::MainMenu().CurrentFrameName));
}

void SetMainMenuWindow(shell::frmMenu* menu)
{
    mainMenu = menu;
}

shell::MenuSideWindows* InstallEditorWindows()
{
    static EditorWindows windows;
    static EditorSideWindows side;
    // Dialogs below the shell pick their files in the resource window.
    distribution::InstallerWindows().showFileSelect = [](qint16 category, const QString& proposed) {
        return PickResource(category, proposed);
    };
    distribution::InstallerWindows().showFramesOperationsMultiCd = [] {
        return frame_operations::ShowFramesOperations(frame_operations::MultiCdMode, Owner());
    };
    frame_operations::InstallQuestionEditor();
    publishing::frmPublishingOptions::SetPicturePicker(PickResource);
    storage::OpeningSteps().removeOrphanEffectFiles = frame_editor::RemoveOrphanEffectFiles;
    shell::SetLaterWindows(&windows);
    return &side;
}

} // namespace editor_app
