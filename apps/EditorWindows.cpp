#include "apps/EditorWindows.h"

#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "frame_operations/windows/frmFramesOperations.h"
#include "frame_operations/windows/frmItemOnItem.h"
#include "project_settings/windows/frmLoadProject.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "shell/windows/MainMenuCommands.h"

#include <QApplication>

namespace editor_app {

namespace {

// The editor's windows open above whichever of its windows is active (the main menu).
QWidget* Owner()
{
    return QApplication::activeWindow();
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
    shell::SetLaterWindows(&windows);
    return &side;
}

} // namespace editor_app
