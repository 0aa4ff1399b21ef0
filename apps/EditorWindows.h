#pragma once
// The windows of the subsystems above the shell that the main menu reaches, installed by the
// editor's main: the script editor, the variables and resource windows, the project dialogs,
// the frame properties, the installer windows, the HTML and handheld exports and the publishing
// wizard. Windows that do not exist yet keep the shell's defaults.
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/MenuSideWindows.h"

namespace shell {
class frmMenu;
}

namespace editor_app {

class EditorWindows : public shell::MainMenuWindows {
public:
    void ShowProjectProcedures() override;
    void ShowPlainText(const QString& title, const QString& text) override;
    void ShowVariablesManager() override;
    void ShowFileManager() override;
    void ShowProjectProperties() override;
    void ShowNewProject() override;
    bool ShowLoadProject() override;
    void ShowDistributionOptions() override;
    void ShowInstallerBuilder() override;
    void CompileHTML(const QString& folder) override;
    void CompilePortable(const QString& folder) override;
    void ShowPublishingOptions() override;
    void ShowFrameProperties(const QString& frame) override;
    void ShowNewPlugin(const QString& internalName) override;
    void ShowEditPlugin(const QString& pluginFileName) override;
    void ShowRipplingWaterWizard(const QString& frame) override;
    void CreateNewFrame(int style, const QString& background, const QString& fileTitle, bool tiled,
                        bool leaveFramesWindowAlone, int& resizeAnswer) override;
    void RemoveRipplingWaterEffect(const QString& frame) override;
    void RemoveDialogue(const QString& frame) override;
    bool RemoveItemDrop(const QString& entry) override;
    void OpenFrameInEditor(const QString& frame) override;
    void ReloadCurrentFrame() override;
    bool ShowFramesOperations(shell::FramesOperationsMode mode) override;
    void ShowItemOnItem(const QString& eventFile) override;
};

// The lists of the menu's Events List, Item On Item and Plugins panels, until the frame editor's
// side windows take over.
class EditorSideWindows : public shell::MenuSideWindows {
public:
    // The Frames window.
    void LoadFramesWindowSettings() override;
    void ListFramesOfSelectedFolder() override;
    void ShowFramesWindow() override;
    void HideFramesWindow() override;
    void SaveFramesWindowSettings() override;
    void UnloadFramesWindow() override;
    void UpdateOneThumbnail(const QString& frame) override;

    void FillEventsList(QListWidget* list) override;
    void FillItemOnItemList(QListWidget* list) override;
    void RefreshPluginsFileList(QListWidget* list) override;
    void UpdateRipplingWaterLink() override;
    void UpdateDialogueLink() override;
    void ShowBrowser() override;
    void HideBrowser() override;
    void UnloadBrowser() override;
    // The frame editor's surface and coordinates window.
    bool FrameSurfaceVisible() const override;
    void ShowFrameSurface() override;
    void ReduceCoordinatesWindow() override;
    void UnloadAllObjectsAndHideFrameSurface() override;
    void CancelAreaResize() override;
    void PackAndMergeFrame(const QString& frame) override;
    // The items window.
    void ListInventoryItems() override;
    void ShowItemsWindow() override;
    bool ItemsWindowVisible() const override;
    void HideItemsWindow() override;
    void UnloadItemsWindow() override;
};

// Installs the editor's windows for the program's lifetime; the side windows to give the start-up.
shell::MenuSideWindows* InstallEditorWindows();
// The main menu window, once the start-up has made it (its links follow the open frame).
void SetMainMenuWindow(shell::frmMenu* menu);

} // namespace editor_app
