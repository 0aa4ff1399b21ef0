#pragma once
// What the main menu window's links and buttons do: the link dispatcher, the export and
// encrypted-plugin entry points, the project, run and frame commands, the items, events and
// plugins commands, and the distribution and publishing commands. The commands reach the main
// window through MainMenuView and every other subsystem's window through LaterWindows()
// (MainMenuSeams.h), so they run and are tested without the real window.
#include "shell/windows/MainMenuLink.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <QtCore/qnamespace.h>

class QAbstractButton;
class QListWidget;
class QWidget;

namespace shell {

class MenuSideWindows;

// What the commands need of the main menu window itself.
class MainMenuView {
public:
    virtual ~MainMenuView() = default;
    virtual QWidget* MenuWindow() = 0;
    // The link lblLink(index); false for an index the window does not have.
    virtual bool IsLinkEnabled(int index) = 0;
    virtual void GoToMenuScreen(int panel) = 0;
    virtual void GoBackToMenuScreen(int panel) = 0;
    virtual void QuitProgram() = 0;
    virtual void ResetProgramSettings() = 0;
    // The plugin files list (file names with ".pl1"), the Events List and the Item On Item list.
    virtual QListWidget* PluginsList() = 0;
    virtual QListWidget* EventsList() = 0;
    virtual QListWidget* ItemOnItemList() = 0;
    // ExternalProgram(0) to (3): the caption is the button's text, the link its "Tag" property.
    virtual QAbstractButton* ExternalProgram(int index) = 0;
    // The windows beside it: Frames, frame editing surface, items window, browser.
    virtual MenuSideWindows& SideWindows() = 0;
};

// The file names, in the application folder, of the programs that the menu starts. The icon
// editor ships there (apps/IconEditorMain.cpp); the tutorial and the author's tools do not, so
// their links find nothing (the tutorial) or report that they cannot run (the tools).
inline constexpr char16_t TutorialProgramName[] = u"Tutorial";
QString AuthorToolProgramName(int link); // links 30 to 34
inline constexpr char16_t IconEditorProgramName[] = u"Icon Editor";

// The tutorial program that the editor started (MainMenu().TutorialTaskId): no key strokes are
// sent to other programs, and only a process that still runs the tutorial program is touched.
// Close ends it; minimise and restore leave its window as the user left it.
void StartTutorial();
void CloseTutorial();
void MinimizeTutorial();
void RestoreTutorial();

// The lists behind the items window and the Events List panel: the file names of the folder and
// pattern without their last four characters, in listing order; names of four characters or
// fewer add nothing. The Item On Item list: the item pairs' ".drg" files of the Areas folder.
void ListInventoryItems(QListWidget* ObjectsList);
void ListFrameItemEvents(QListWidget* EventsList);
void ListItemOnItemEvents(QListWidget* ItemOnItemList);
// The items window at the main menu's right edge, top-aligned, shown beside it; clear of the
// frame editor window when one is given (shell/ItemsWindowPlace.h).
void ShowItemsWindow(QWidget* items, QWidget* menu, QWidget* frameEditor = nullptr);
// The ".pl1" files of the plugins folder into the list.
void RefreshPluginsFileList(QListWidget* PluginsList);

// Lets the plugin loader find installed plugins by internal name in the plugins folder.
void InstallPluginLookup();

// Enciphered copy of an installed plugin file (compiled false) or its compiled form: the copy
// has the compiled flag set to compiled and the encrypted flag to the opposite. Throws
// platform::FileError.
void CompilePlugin(const QString& source, const QString& destination, bool compiled);

class MainMenuCommands {
public:
    explicit MainMenuCommands(MainMenuView& view) : view_(view) {}

    void lblLink_Click(int index);

    void CreateExe();
    void ExportToHTML();
    void CreatePluginEncryptedCopy();
    void OpenProjectProperties();

    // Main Menu, Project Menu, Frame Editor, Preferences, External Programs and About panels.
    void btnNewProject_Click();
    void cpvLoadProject_Click();   // Load Project
    void btnLastProject_Click();
    void cpvRunProject_Click();   // Run Project
    void cpvProjectProperties_Click();   // Project Properties
    void cpvTestFrame_Click();
    void cpvFrameProperties_Click();  // Frame Properties
    void cpvManageInventoryItems_Click();
    void cpvChangeUIBackground_Click();  // Change UI Background
    void cpvQuitFullScreen_Click();
    void cpvMSPaint_Click();  // MS Paint
    void cpvIconEditor_Click();  // Icon Editor
    void ExternalProgram_Click(int index);
    void ExternalProgram_MouseDown(int index, Qt::MouseButton button);
    void LoadExternalProgramButtons();
    void SaveExternalProgramButtons();
    void cpvVisitWebsite_Click();  // Visit Website

    // Events List, Item On Item and Plugins panels.
    void cpvRemoveHotspotEvent_Click();  // Remove Selected Event (item on hotspot)
    void cpvCreateNewEvent_Click();  // Create New Event
    void cpvEditSelectedEvent_Click();  // Edit Selected Event
    void cpvRemoveItemOnItemEvent_Click();  // Remove Selected Event (item on item)
    void cpvCreateNewPlugin_Click();   // Create New Plugin
    void cpvEditPlugin_Click();

    // Distribution, Compile/Publish and the Project Menu's package button.
    void cpvStartExeCompilation_Click();  // Start EXE Compilation
    void cpvDistributionOptions_Click();  // Distribution Options
    void cpvCreatePackage_Click();
    void cpvGenerateHtmlFiles_Click();  // Generate HTML files
    void cpvPublishToWexla_Click();

    // The plugin name proposed by Create New Plugin: "plugin" and a number from 10000 to 29999
    // that no installed plugin uses as its internal name. draw gives the numbers (a random one in
    // that range when not given).
    static QString ProposeNewPluginName(const std::function<int()>& draw = {});

private:
    // The links of each group of panels; false for a link of another group.
    bool MainMenuLink_Click(MenuLink link);
    bool ProjectLink_Click(MenuLink link);
    bool FrameEditorLink_Click(MenuLink link);
    bool ItemsLink_Click(MenuLink link);
    bool PreferencesLink_Click(MenuLink link);
    bool PluginsLink_Click(MenuLink link);
    void RemoveSelectedPlugin();

    bool CountFrames();
    QString SelectedPluginFile();
    bool ConfirmNoScriptsOrPlugins();

    MainMenuView& view_;
};

} // namespace shell
