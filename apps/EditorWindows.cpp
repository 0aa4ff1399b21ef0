/*
 * Joins the shell and the subsystems below it to the editor's real windows. InstallEditorWindows
 * fills the hooks with function objects and registers one EditorWindows, which the shell reaches
 * through LaterWindows(); it returns one EditorSideWindows for the start-up. Calls then pass
 * through these thin methods to the subsystem that owns the window. The shared state is the main
 * menu pointer, the browser and storage's current frame name, which several dialogs read instead
 * of taking a frame argument. The hooks are installed before the main menu exists, so
 * SetMainMenuWindow must follow once it is made; until then the link updates do nothing.
 */
#include "apps/EditorWindows.h"

#include "authoring_tools/PluginCompilation.h"
#include "authoring_tools/PluginPropertyQuery.h"
#include "authoring_tools/windows/ScriptEditorEntries.h"
#include "authoring_tools/windows/PluginPage.h"
#include "project_settings/windows/ProjectPluginsPage.h"
#include "authoring_tools/windows/frmFileSelect.h"
#include "authoring_tools/windows/frmPluginProperties.h"
#include "authoring_tools/windows/frmVBScriptVariables.h"
#include "distribution/InstallerScript.h"
#include "distribution/windows/InstallerWindowSeams.h"
#include "distribution/windows/frmCompile.h"
#include "distribution/windows/frmCompileProperties.h"
#include "frame_editor/FrameCompanions.h"
#include "frame_editor/windows/FrameCompanionCommands.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmBrowser.h"
#include "frame_editor/windows/frmCoordinates.h"
#include "frame_editor/windows/frmMain.h"
#include "frame_editor/windows/frmObjects.h"
#include "frame_editor/windows/frmFrames.h"
#include "frame_operations/windows/frmFramesOperations.h"
#include "frame_operations/windows/frmItemOnItem.h"
#include "frame_editor/windows/frmRipplingWater.h"
#include "project_settings/windows/frmLoadProject.h"
#include "project_settings/windows/frmNewProject.h"
#include "project_settings/windows/frmProjectProperties.h"
#include "properties/windows/AreaPropertiesSeams.h"
#include "properties/windows/FrameEditorConnection.h"
#include "properties/windows/frmAreaProperties.h"
#include "frame_editor/FrameEditorState.h"
#include "properties/windows/frmFrameProperties.h"
#include "publishing/windows/ExportBoxes.h"
#include "publishing/windows/frmPublishingOptions.h"
#include "kit/UIModule.h"
#include "shell/windows/MainMenuCommandHelpers.h"
#include "scripting/plugins/PluginsModule.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/UIBackgroundModule.h"
#include "kit/cpvButton.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/TestRunBridge.h"
#include "shell/windows/frmMenu.h"
#include "storage/FileHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectOpening.h"
#include "storage/windows/LinkLabels.h"

#include <QApplication>
#include <memory>

namespace editor_app {

namespace {

// The editor's windows open above whichever of its windows is active (the main menu).
QWidget* Owner()
{
    // Null when none of the program's windows is active; the dialog is then opened without an
    // owner. It is asked anew for each dialog, so a dialog opened from another dialog gets that
    // one as its owner.
    return QApplication::activeWindow();
}

// Not owned here. Null until SetMainMenuWindow is called, so code that dereferences it must check
// it first, as UpdateLink does.
shell::frmMenu* mainMenu = nullptr;

// Made by the first ShowBrowser and kept while hidden, so hiding and showing again reuses the same
// window. UnloadBrowser empties it, and the next ShowBrowser then builds a new one.
std::unique_ptr<frame_editor::frmBrowser> browser;

// Enables the menu's link exactly when the open frame has the companion; a disabled link is
// greyed like the menu's other disabled links.
void UpdateLink(int index, bool has)
{
    // The index is checked before value() is used, because value() on an absent index gives a
    // default value and not a label.
    if (!mainMenu || !mainMenu->lblLink.contains(index))
        return;
    // The label's look and the menu's own record of the link are two separate things; both are set
    // from the same flag so that they agree.
    if (has)
        storage::EnableLinkLabel(mainMenu->lblLink.value(index));
    else
        storage::DisableLinkLabel(mainMenu->lblLink.value(index));
    mainMenu->SetLinkEnabled(index, has);
}

// The one file picker behind the plugin page, the installer windows, the publishing wizard, the
// frame properties and the hotspot dialog. The owner is looked up when the picker opens, not when
// the hook is installed.
QString PickResource(int category, const QString& proposed)
{
    return authoring::frmFileSelect::ShowDialog(category, proposed, Owner());
}

// The plugin page of the property dialogs on the frame properties' Plugins tab.
class FramePluginPageAdapter : public properties::FramePluginPage {
public:
    // The page is made without a parent, and the adapter has no destructor that deletes it:
    // whoever takes widget() must place it in a dialog, which then deletes it. The adapter's
    // methods must not be used after that dialog is gone.
    FramePluginPageAdapter() : page_(new authoring::PluginPage)
    {
        page_->chooseFile = [](int category, const QString& current) { return PickResource(category, current); };
        page_->Prepare(authoring::PluginPageKind::Frame);
    }
    QWidget* widget() override { return page_; }
    QString GetPluginsData() override { return page_->GetPluginsData(); }
    void SetPluginsData(const QString& data) override { page_->SetPluginsData(data); }

private:
    authoring::PluginPage* page_; // owned by the dialog once placed on its tab
};



// The hotspot properties dialog, as the frame editor opens it.
// Opens the frames operations dialog in a mode on a frame (made the current frame first).
bool ShowFrameOperationsOn(shell::FramesOperationsMode mode, const QString& frame)
{
    // An empty name means "keep the current frame"; organizing frames relies on this by passing an
    // empty QString. A given name has to be stored before the dialog opens, since
    // ShowFramesOperations receives only the mode and the owner.
    if (!frame.isEmpty())
        storage::CurrentFrame().CurrentFrameName = frame;
    return frame_operations::ShowFramesOperations(mode, Owner());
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
    // The window lives on the stack and exec() blocks until it is closed, so it is gone when the
    // method returns. Selection is switched off beforehand because the manager is opened here on
    // its own and no chosen variable is read back.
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

void EditorWindows::ShowProjectProperties()
{
    project_settings::frmProjectProperties::ShowWindow(Owner());
}

void EditorWindows::ShowNewProject()
{
    // projectCreated() is asked only after exec() has returned, when the dialog is closed but
    // still alive. The menu is looked up through kit, and qobject_cast gives null if the main
    // window is missing or of another type, in which case no panel is opened.
    project_settings::frmNewProject dialog;
    dialog.exec();
    // The main menu opens its Project panel on the new project.
    if (dialog.projectCreated())
        if (auto* menu = qobject_cast<shell::frmMenu*>(kit::MainMenuWindow()))
            menu->GoToMenuScreen(0);
}

void EditorWindows::ShowFrameProperties(const QString& frame)
{
    properties::frmFrameProperties::ShowWindow(frame, Owner());
}

void EditorWindows::ShowRipplingWaterWizard(const QString& frame)
{
    // With an empty name the stored current frame stays as it was, but the wizard is still given
    // the empty name.
    if (!frame.isEmpty())
        storage::CurrentFrame().CurrentFrameName = frame;
    frame_editor::frmRipplingWater wizard(mainMenu);
    wizard.ShowWizard(frame);
}

void EditorWindows::CreateNewFrame(int style, const QString& background, const QString& fileTitle, bool tiled,
                                   bool leaveFramesWindowAlone, int& resizeAnswer)
{
    // The answer goes both in and out: the caller's value seeds the call and the new value is
    // copied back. The local exists because the interface uses int& while the callee is handed a
    // qint32. The style is narrowed to 16 bits, so it must lie between -32768 and 32767 to arrive
    // unchanged.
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

bool EditorWindows::RemoveItemDrop(const QString& entry)
{
    return frame_editor::RemoveItemDrop(entry);
}

bool EditorWindows::ShowLoadProject()
{
    // LoadAll runs before the dialog is shown. The result tells the caller whether a project was
    // opened, not merely that the dialog was closed.
    project_settings::frmLoadProject dialog;
    dialog.LoadAll();
    dialog.exec();
    return dialog.projectOpened();
}

void EditorWindows::ShowNewPlugin(const QString& internalName)
{
    // The name is set before the window shows. The window is a local and is destroyed as soon as
    // ShowForm returns, so nothing may keep a pointer to it. ShowEditPlugin follows the same
    // pattern with LoadPlugin.
    authoring_tools::frmPluginProperties window(Owner());
    window.SetInternalName(internalName);
    kit::ShowForm(&window, true);
}

void EditorWindows::ShowEditPlugin(const QString& pluginFileName)
{
    authoring_tools::frmPluginProperties window(Owner());
    window.LoadPlugin(pluginFileName);
    kit::ShowForm(&window, true);
}

void EditorWindows::CompileHTML(const QString& folder)
{
    publishing::CompileHTMLWithBoxes(folder, false);
}

void EditorWindows::CompilePortable(const QString& folder)
{
    publishing::CompilePortableWithBoxes(folder);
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
    // Instance() is reached only after Exists() has said yes, so a mere question or a clean-up
    // step does not ask for a surface that is not there. ShowFrameSurface is the method that calls
    // Instance() without asking.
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
    // Without a surface there is nothing to unload or hide. Otherwise the objects are unloaded
    // first and the emptied surface is hidden afterwards; the window itself is kept.
    if (!frame_editor::frmMain::Exists())
        return;
    frame_editor::frmMain& surface = frame_editor::frmMain::Instance();
    surface.UnloadAllObjects();
    kit::HideForm(&surface);
}

void EditorSideWindows::CancelAreaResize()
{
    if (frame_editor::frmMain::Exists())
        frame_editor::frmMain::Instance().CancelAreaResize();
}

void EditorSideWindows::PackAndMergeFrame(const QString& frame)
{
    frame_editor::PackAndMergeEditedFrame(frame);
}

void EditorSideWindows::ListInventoryItems()
{
    frame_editor::ItemsWindow().ListInventoryItems();
}

void EditorSideWindows::ShowItemsWindow()
{
    // The shell's helper gets null in place of the frame editor when no surface exists, instead of
    // one being requested just to show the items.
    QWidget* frameEditor = frame_editor::frmMain::Exists() ? &frame_editor::frmMain::Instance() : nullptr;
    shell::ShowItemsWindow(&frame_editor::ItemsWindow(), mainMenu, frameEditor);
}

bool EditorSideWindows::ItemsWindowVisible() const
{
    // ItemsWindowIfLoaded() may give null, which counts as not visible. Use it for questions and
    // for hiding, and ItemsWindow() where the window is really needed.
    const frame_editor::frmObjects* items = frame_editor::ItemsWindowIfLoaded();
    return items && items->isVisible();
}

void EditorSideWindows::HideItemsWindow()
{
    if (frame_editor::frmObjects* items = frame_editor::ItemsWindowIfLoaded())
        kit::HideForm(items);
}

void EditorSideWindows::UnloadItemsWindow()
{
    frame_editor::UnloadItemsWindow();
}

void EditorSideWindows::LoadFramesWindowSettings()
{
    frame_editor::FramesWindow().LoadFramesWindowSettings();
}

void EditorSideWindows::ListFramesOfSelectedFolder()
{
    frame_editor::FramesWindow().RefreshFramesWindow();
}

void EditorSideWindows::ShowFramesWindow()
{
    // Following a hotspot's link passes through the Project Menu without the Frames window.
    if (frame_editor::FollowingHotspotLink())
        return;
    kit::ShowForm(&frame_editor::FramesWindow());
}

void EditorSideWindows::HideFramesWindow()
{
    if (frame_editor::frmFrames* frames = frame_editor::FramesWindowIfLoaded())
        kit::HideForm(frames);
}

void EditorSideWindows::SaveFramesWindowSettings()
{
    // Settings are saved only from a loaded Frames window; without one nothing is written.
    if (frame_editor::frmFrames* frames = frame_editor::FramesWindowIfLoaded())
        frames->Config_Save();
}

void EditorSideWindows::UnloadFramesWindow()
{
    frame_editor::UnloadFramesWindow();
}

void EditorSideWindows::UpdateOneThumbnail(const QString& frame)
{
    // Without the Frames window the stale thumbnail is only deleted; the next display makes it.
    if (frame_editor::frmFrames* frames = frame_editor::FramesWindowIfLoaded())
        frames->UpdateOneThumbnail(frame);
    else
        storage::DeleteFileIfExists(frame_editor::ThumbnailPath(frame));
}

bool EditorWindows::ShowFramesOperations(shell::FramesOperationsMode mode)
{
    // The dialogue of the frame open in the frame editor.
    if (mode == shell::DialogueWizardMode)
        return ShowFrameOperationsOn(mode, shell::MainMenu().CurrentFrameName);
    // The other modes open with storage's current frame untouched; only the dialogue wizard first
    // copies the menu's frame name into it, and only if that name is not empty.
    return frame_operations::ShowFramesOperations(mode, Owner());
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
    // 25 is the link's index in the menu's lblLink, as 28 is for the dialogue link below. Call
    // this again whenever the open frame or its effect changes, since the link does not follow by
    // itself.
    UpdateLink(25, frame_editor::HasRipplingWaterEffect(shell::MainMenu().CurrentFrameName));
}

void EditorSideWindows::UpdateDialogueLink()
{
    UpdateLink(28, frame_editor::HasDialogue(shell::MainMenu().CurrentFrameName));
}

void EditorSideWindows::ShowBrowser()
{
    // The callback goes through shell::LaterWindows(), so a frame chosen in the browser takes the
    // same way into the frame editor as one opened from the shell.
    if (!browser) {
        browser = std::make_unique<frame_editor::frmBrowser>(mainMenu);
        browser->openFrameInEditor = [](const QString& frame) { shell::LaterWindows().OpenFrameInEditor(frame); };
    }
    // show() reveals a hidden browser; raise() brings forward one that was already open behind
    // other windows.
    browser->show();
    browser->raise();
}

void EditorSideWindows::HideBrowser()
{
    if (browser)
        browser->HideWindow();
}

void EditorSideWindows::UnloadBrowser()
{
    browser.reset();
}

// Keeps the pointer without owning it. The start-up's menu installer calls this before wiring the
// commands. The browser and the rippling water wizard also take this menu as a constructor
// argument, so it should be set before either is opened.
void SetMainMenuWindow(shell::frmMenu* menu)
{
    mainMenu = menu;
}

// Must run before the start-up opens the menu, as the editor's main does. The objects are function
// statics: they are made on the first call and last until the program ends, so the hooks may go on
// pointing to them. A later call would set the hooks again and return the same side windows.
shell::MenuSideWindows* InstallEditorWindows()
{
    static EditorWindows windows;
    static EditorSideWindows side;
    // The game's debug commands in a test run type and edit code in the script editor.
    static authoring_tools::TestRunScriptEditor scriptEditor;
    // The test runs keep only an address, which is why the script editor is static too.
    shell::EditorTestRuns::Instance().setScriptEditor(&scriptEditor);
    // Dialogs below the shell pick their files in the resource window.
    distribution::InstallerWindows().showFileSelect = [](qint16 category, const QString& proposed) {
        return PickResource(category, proposed);
    };
    distribution::InstallerWindows().showFramesOperationsMultiCd = [] {
        return frame_operations::ShowFramesOperations(frame_operations::MultiCdMode, Owner());
    };
    frame_operations::InstallQuestionEditor();
    publishing::frmPublishingOptions::SetPicturePicker(PickResource);
    // A reference to the hooks in use, so each assignment below takes effect at once, without a
    // final step to hand them over.
    properties::FramePropertiesHooks& frameProperties = properties::FramePropertiesHooksInUse();
    frameProperties.pickResource = PickResource;
    frameProperties.framesWindowVisible = [] {
        // The form is searched for by name at each question, and a missing one counts as not
        // visible.
        const QWidget* frames = shell::menu_commands::FindFormByName(QStringLiteral("frmFrames"));
        return frames && frames->isVisible();
    };
    // `side` is static and so needs no capture. Its method copes with an unloaded Frames window by
    // deleting the stale thumbnail.
    frameProperties.updateOneThumbnail = [](const QString& frame) { side.UpdateOneThumbnail(frame); };
    project_settings::SetProjectPluginsListFactory(project_settings::MakeInstalledPluginsList);
    // The hotspot dialog's frame-editor seams (surface, hotspot rectangle, frame picker) are
    // filled by ConnectToFrameEditor below.
    properties::AreaPropertiesSeams& hotspotProperties = properties::AreaPropertiesHooks();
    hotspotProperties.pickFile = PickResource;
    hotspotProperties.listInventoryItems = [] { side.ListInventoryItems(); };
    // "New..." beside the item pickers of the hotspot dialog and the item-on-item editor.
    hotspotProperties.createNewItem = [] { return frame_editor::CreateNewItem(); };
    frame_operations::frmItemOnItem::SetItemCreator([](QWidget*) { return frame_editor::CreateNewItem(); });
    // Every call makes a new adapter with a new page, because the page ends up owned by the dialog
    // it is placed in and cannot be shared between dialogs.
    frameProperties.pluginPage = [](properties::frmFrameProperties&) -> std::unique_ptr<properties::FramePluginPage> {
        return std::make_unique<FramePluginPageAdapter>();
    };
    // A test run loads the enabled plugins from the installed files that the query names; the
    // query's boxes are shown as it meets them, before the loading goes on.
    scripting::PluginSeams().installedPluginFileName = [](const QString& internalName) {
        platform::MessageRequests problems;
        const QString fileName = authoring::GetPluginProperty(
            authoring::plugin_query::ByInternalName, authoring::plugin_query::FileName, internalName, false, problems);
        platform::ShowMessages(problems);
        return fileName;
    };
    // The installer build compiles the enabled plugins and installs their control files.
    distribution::InstallerPlugins().compilePlugins = authoring::CompilePlugins;
    distribution::InstallerPlugins().pluginComponentsText = authoring::GetISSTextForPluginsComponents;
    storage::OpeningSteps().removeOrphanEffectFiles = frame_editor::RemoveOrphanEffectFiles;
    frame_editor::FramesLinks().showBrowser = [] { side.ShowBrowser(); };
    frame_editor::FramesLinks().organizeFrames = [] {
        // The empty name leaves the current frame as it is, since organizing concerns no
        // particular frame.
        return ShowFrameOperationsOn(frame_operations::OrganizeFramesMode, QString());
    };
    frame_editor::FramesLinks().editDialogue = [](const QString& frame) {
        ShowFrameOperationsOn(frame_operations::DialogueWizardMode, frame);
    };
    frame_editor::FramesLinks().setRipplingWater = [](const QString& frame) {
        storage::CurrentFrame().CurrentFrameName = frame;
        frame_editor::frmRipplingWater wizard(mainMenu);
        wizard.ShowWizard(frame);
    };
    properties::ConnectToFrameEditor();
    // From here on shell::LaterWindows() reaches the EditorWindows object, which the browser's
    // callback depends on.
    shell::SetLaterWindows(&windows);
    // The frame editor leaves and opens its panel, and tests its frame, through the main menu.
    const auto menu = [] { return qobject_cast<shell::frmMenu*>(kit::MainMenuWindow()); };
    // The functions look the menu up each time they run, because it does not exist yet at
    // installation. They capture the small `menu` lambda by value, since the local one ends with
    // this function. Without a menu the commands do nothing. All members are filled before SetMenu
    // receives the struct.
    frame_editor::FrameEditorMenu frameEditorMenu;
    frameEditorMenu.GoBackToMenuScreen = [menu](int panel) {
        if (shell::frmMenu* window = menu())
            window->GoBackToMenuScreen(panel);
    };
    frameEditorMenu.GoToMenuScreen = [menu](int panel) {
        if (shell::frmMenu* window = menu())
            window->GoToMenuScreen(panel);
    };
    // Testing clicks the menu's own button, so the frame editor starts a test by the same route as
    // the user does.
    frameEditorMenu.TestFrame = [menu] {
        if (shell::frmMenu* window = menu())
            if (kit::cpvButton* button = window->button(QStringLiteral("cpvTestFrame")))
                button->click();
    };
    frameEditorMenu.MenuVisible = [menu] { return menu() && menu()->isVisible(); };
    // The side windows list the events first, then the menu's visible list is filled; without a
    // menu only the first step happens.
    frameEditorMenu.ListFrameItemEvents = [menu] {
        side.ListFrameItemEvents();
        if (shell::frmMenu* window = menu())
            side.FillEventsList(window->EventsList);
    };
    frame_editor::frmMain::SetMenu(frameEditorMenu);
    return &side;
}

} // namespace editor_app
