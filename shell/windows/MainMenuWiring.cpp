#include "shell/windows/MainMenuWiring.h"

#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MenuSideWindows.h"
#include "shell/windows/ShowHidePortable.h"
#include "shell/windows/TestRunBridge.h"
#include "shell/windows/frmMenu.h"

#include <QPushButton>
#include <QObject>

namespace shell {

namespace {

class MenuView : public MainMenuView {
public:
    MenuView(frmMenu& menu, MenuSideWindows& side) : menu_(menu), side_(side) {}
    QWidget* MenuWindow() override { return &menu_; }
    bool IsLinkEnabled(int index) override { return menu_.lblLink.contains(index) && menu_.IsLinkEnabled(index); }
    void GoToMenuScreen(int panel) override { menu_.GoToMenuScreen(panel); }
    void GoBackToMenuScreen(int panel) override { menu_.GoBackToMenuScreen(panel); }
    void QuitProgram() override { menu_.QuitProgram(); }
    void ResetProgramSettings() override { menu_.ResetProgramSettings(); }
    QListWidget* PluginsList() override { return menu_.PluginsList; }
    QListWidget* EventsList() override { return menu_.EventsList; }
    QListWidget* ItemOnItemList() override { return menu_.ItemOnItemList; }
    QAbstractButton* ExternalProgram(int index) override { return menu_.ExternalProgram.value(index); }
    MenuSideWindows& SideWindows() override { return side_; }

private:
    frmMenu& menu_;
    MenuSideWindows& side_;
};

// Owned by the window, so the commands go with it.
class MenuWiring : public QObject {
public:
    MenuWiring(frmMenu& menu, MenuSideWindows& side) : QObject(&menu), view(menu, side), commands(view) {}
    MenuView view;
    MainMenuCommands commands;
};

MenuSideWindows& DefaultSideWindows()
{
    static MenuSideWindows side;
    return side;
}

// The links the dispatcher acts on; the others do nothing.
QList<int> DispatchedLinks()
{
    QList<int> links = {0, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25,
                        28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 43, 44};
    for (int help = 90; help <= 101; ++help)
        links << help;
    return links;
}

} // namespace

MainMenuCommands& WireMainMenuCommands(frmMenu& menu, MenuSideWindows* sideWindows)
{
    MenuSideWindows& side = sideWindows ? *sideWindows : DefaultSideWindows();
    auto* wiring = new MenuWiring(menu, side);
    MainMenuCommands& commands = wiring->commands;

    for (int index : DispatchedLinks())
        menu.SetLinkAction(index, [&commands, index] { commands.lblLink_Click(index); });

    const QList<std::pair<const char*, void (MainMenuCommands::*)()>> buttons = {
        {"btnNewProject", &MainMenuCommands::btnNewProject_Click},
        {"cpvButton1", &MainMenuCommands::cpvLoadProject_Click},
        {"btnLastProject", &MainMenuCommands::btnLastProject_Click},
        {"cpvButton6", &MainMenuCommands::cpvRunProject_Click},
        {"cpvButton8", &MainMenuCommands::cpvProjectProperties_Click},
        {"cpvCreatePackage", &MainMenuCommands::cpvCreatePackage_Click},
        {"cpvButton25", &MainMenuCommands::cpvFrameProperties_Click},
        {"cpvTestFrame", &MainMenuCommands::cpvTestFrame_Click},
        {"cpvManageInventoryItems", &MainMenuCommands::cpvManageInventoryItems_Click},
        {"cpvButton31", &MainMenuCommands::cpvRemoveHotspotEvent_Click},
        {"cpvButton36", &MainMenuCommands::cpvCreateNewEvent_Click},
        {"cpvButton47", &MainMenuCommands::cpvEditSelectedEvent_Click},
        {"cpvButton35", &MainMenuCommands::cpvRemoveItemOnItemEvent_Click},
        {"cpvButton40", &MainMenuCommands::cpvStartExeCompilation_Click},
        {"cpvButton39", &MainMenuCommands::cpvDistributionOptions_Click},
        {"cpvButton33", &MainMenuCommands::cpvGenerateHtmlFiles_Click},
        {"cpvPublishToWexla", &MainMenuCommands::cpvPublishToWexla_Click},
        {"cpvButton18", &MainMenuCommands::cpvMSPaint_Click},
        {"cpvButton17", &MainMenuCommands::cpvIconEditor_Click},
        {"cpvButton4", &MainMenuCommands::cpvCreateNewPlugin_Click},
        {"cpvEditPlugin", &MainMenuCommands::cpvEditPlugin_Click},
        {"cpvButton20", &MainMenuCommands::cpvChangeUIBackground_Click},
        {"cpvQuitFullScreen", &MainMenuCommands::cpvQuitFullScreen_Click},
        {"cpvButton38", &MainMenuCommands::cpvVisitWebsite_Click},
    };
    for (const auto& [name, command] : buttons)
        menu.SetButtonAction(QString::fromLatin1(name), [&commands, command] { (commands.*command)(); });

    menu.SetExternalProgramActions([&commands](int n) { commands.ExternalProgram_Click(n); },
                                   [&commands](int n) { commands.ExternalProgram_MouseDown(n, Qt::RightButton); });
    menu.SetPluginsListDoubleClickAction([&commands] { commands.cpvEditPlugin_Click(); });

    MainMenuSeams& seams = menu.seams();
    seams.ShowHidePortable = [&menu](bool portable) { ShowHidePortable(&menu, portable); };
    seams.LoadExternalProgramButtons = [&commands] { commands.LoadExternalProgramButtons(); };
    seams.CloseTutorial = [] { CloseTutorial(); };
    seams.MinimizeTutorial = [] { MinimizeTutorial(); };
    seams.RestoreTutorial = [] { RestoreTutorial(); };

    EditorTestRuns::Instance().setSideWindows(&side);
    return commands;
}

} // namespace shell
