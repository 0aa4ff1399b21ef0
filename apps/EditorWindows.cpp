#include "apps/EditorWindows.h"

#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmMain.h"
#include "project_settings/windows/frmLoadProject.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/cpvButton.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/frmMenu.h"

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

void EditorWindows::OpenFrameInEditor(const QString& frame)
{
    frame_editor::OpenFrameInEditor(frame);
}

void EditorWindows::ReloadCurrentFrame()
{
    frame_editor::ReloadCurrentFrame();
}

bool EditorSideWindows::FrameSurfaceVisible() const
{
    return frame_editor::frmMain::Exists() && frame_editor::frmMain::Instance().isVisible();
}

void EditorSideWindows::ShowFrameSurface()
{
    kit::ShowForm(&frame_editor::frmMain::Instance());
}

void EditorSideWindows::ReduceCoordinatesWindow()
{
    if (frame_editor::frmCoordinates::Exists())
        frame_editor::frmCoordinates::Instance().ResizeSmall();
}

void EditorSideWindows::UnloadAllObjectsAndHideFrameSurface()
{
    if (!frame_editor::frmMain::Exists())
        return;
    frame_editor::frmMain& surface = frame_editor::frmMain::Instance();
    surface.UnloadAllObjects();
    kit::HideForm(&surface);
}

void EditorSideWindows::PackAndMergeFrame(const QString& frame)
{
    frame_editor::PackAndMergeEditedFrame(frame);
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
    publishing::frmPublishingOptions::SetPicturePicker(PickResource);
    shell::SetLaterWindows(&windows);
    // The frame editor leaves and opens its panel, and tests its frame, through the main menu.
    const auto menu = [] { return qobject_cast<shell::frmMenu*>(kit::MainMenuWindow()); };
    frame_editor::FrameEditorMenu frameEditorMenu;
    frameEditorMenu.GoBackToMenuScreen = [menu](int panel) {
        if (shell::frmMenu* window = menu())
            window->GoBackToMenuScreen(panel);
    };
    frameEditorMenu.GoToMenuScreen = [menu](int panel) {
        if (shell::frmMenu* window = menu())
            window->GoToMenuScreen(panel);
    };
    frameEditorMenu.TestFrame = [menu] {
        if (shell::frmMenu* window = menu())
            if (kit::cpvButton* button = window->button(QStringLiteral("cpvTestFrame")))
                button->click();
    };
    frameEditorMenu.MenuVisible = [menu] { return menu() && menu()->isVisible(); };
    frame_editor::frmMain::SetMenu(frameEditorMenu);
    return &side;
}

} // namespace editor_app
