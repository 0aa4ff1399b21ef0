#pragma once
// The editor's main window: a narrow column with the skinned title bar on top and, below it, the
// stack of menu panels (Main Menu at the bottom). Its load turns a started program into a working
// editor; closing it in any way ends in QuitProgram, which ends the program.
//
// The panels' buttons and links carry no commands of their own: the commands are installed into
// the window's command table (SetLinkAction, SetButtonAction, ...). The navigation links, "Exit"
// and "Restore default settings" come filled; an installed action replaces them.
#include "kit/UIBackgroundModule.h"
#include "shell/windows/MainMenuPanels.h"

#include <QMap>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class QLabel;
class QListWidget;
class QPushButton;
class QTimer;

namespace platform {
class InstanceLock;
} // namespace platform

namespace kit {
class ClickableLabel;
class VHTitleBarControl;
class cpvButton;
} // namespace kit

namespace shell {

class MenuSideWindows;

// What the main menu calls of the commands that other parts of the editor provide. A seam that is
// not set does nothing.
struct MainMenuSeams {
    std::function<void(bool portable)> ShowHidePortable;
    std::function<void()> LoadExternalProgramButtons;
    std::function<void()> CloseTutorial;
    std::function<void()> MinimizeTutorial;
    std::function<void()> RestoreTutorial;
};

class frmMenu : public QWidget, public kit::MainMenuHooks {
    Q_OBJECT
public:
    using Action = std::function<void()>;

    // side: the side windows (the caller keeps it; none: nothing beside the menu). endProgram
    // ends the program; by default the application's event loop is told to exit.
    explicit frmMenu(MenuSideWindows* side = nullptr, std::function<void()> endProgram = {});
    ~frmMenu() override;

    // The start sequence. False when the user chose not to start a second instance: the program
    // was told to end and no window was shown.
    bool Form_Load();

    // ---- the panel stack ----
    void GoToMenuScreen(int n);
    void AddMenuScreen(int n);
    void GoBackToMenuScreen(int n);
    void GoBackOneMenuScreen();
    void CloseMenuScreen(int n);
    void ShowMenuScreen(int n);
    int GetCurrentMenuScreen() const;
    // The open panels, bottom first.
    QList<int> OpenPanels() const;
    void ShowPleaseWait();
    void HidePleaseWait();
    void ClearAllBoxes();

    // ---- the window's own operations ----
    void InitializePosition() override;
    void SavePosition() override;
    void QuitProgram();
    void ResetProgramSettings();
    // Registers every "*.ocx" file of the plugins folder with the program's component registrar,
    // in name order; returns the files it offered. No library is loaded.
    QStringList RegisterOCXFiles();
    // One tick of the work-area watch.
    void DetectWorkAreaChange();

    // ---- commands ----
    // The link dispatcher: link 44 acts whatever its state, another greyed link does nothing.
    void lblLink_Click(int index);
    void SetLinkAction(int index, Action action);
    void SetButtonAction(const QString& controlName, Action action);
    void SetExternalProgramActions(std::function<void(int n)> click, std::function<void(int n)> rightClick);
    void SetPluginsListDoubleClickAction(Action action);
    MainMenuSeams& seams() { return seams_; }
    bool IsLinkEnabled(int index) const;
    // Greys a link (or gives it back its colour); a greyed link still receives its clicks.
    void SetLinkEnabled(int index, bool enabled);

    // The "Reload Last Project" caption for a project folder (with its trailing separator) at the
    // given font; "Reload Last Project" when the folder is empty or gone.
    static QString LastProjectCaption(const QString& folder, const QFont& font, bool* enabled = nullptr);

    // ---- geometry ----
    // Pixels: the title bar band above the panels (420 twips) and a panel header bar.
    static constexpr int TitleBand = 28;
    static constexpr int HeaderPixels = 24;
    static constexpr int PanelWidth = 236;
    // Top of panel n inside the window, in twips.
    int PanelTopTwips(int n) const;

    // ---- controls (by the names the commands use) ----
    // The panels are built when first reached: at the start only the Main Menu panel exists.
    // Asking one of the tables below for an entry builds the panel that holds it; contains()
    // answers from the panels' designs, built or not, and a loop visits the built entries only.
    template <typename Key, typename Value>
    class OnDemand {
    public:
        using PanelOf = int (*)(const Key&); // the panel that holds the entry, or -1 for none
        OnDemand(frmMenu* menu, PanelOf panelOf) : menu_(menu), panelOf_(panelOf) {}
        Value& operator[](const Key& key)
        {
            if (!contains(key)) {
                static Value none;
                none = Value();
                return none;
            }
            menu_->EnsurePanel(panelOf_(key));
            return built_[key];
        }
        Value value(const Key& key) const
        {
            if (contains(key))
                menu_->EnsurePanel(panelOf_(key));
            return built_.value(key);
        }
        bool contains(const Key& key) const { return panelOf_(key) >= 0; }
        // The entry if its panel is built, without building it.
        Value ifBuilt(const Key& key) const { return built_.value(key); }
        void insert(const Key& key, const Value& value) { built_.insert(key, value); }
        auto begin() { return built_.begin(); }
        auto end() { return built_.end(); }
        auto begin() const { return built_.begin(); }
        auto end() const { return built_.end(); }

    private:
        frmMenu* menu_;
        PanelOf panelOf_;
        QMap<Key, Value> built_;
    };
    // One control of a panel, built with its panel when first used.
    template <typename Control>
    class OnDemandControl {
    public:
        OnDemandControl(frmMenu* menu, int panel) : menu_(menu), panel_(panel) {}
        Control* get() const
        {
            menu_->EnsurePanel(panel_);
            return control_;
        }
        Control* operator->() const { return get(); }
        operator Control*() const { return get(); }
        Control* ifBuilt() const { return control_; }
        OnDemandControl& operator=(Control* control)
        {
            control_ = control;
            return *this;
        }

    private:
        frmMenu* menu_;
        int panel_;
        Control* control_ = nullptr;
    };

    struct Panel {
        int n = 0;
        QWidget* Menu = nullptr;
        QWidget* BackButton = nullptr;
        QLabel* imgBackArrow = nullptr;
        kit::ClickableLabel* BackToMenu = nullptr;
        QLabel* lblMenuCaption = nullptr;
        QLabel* BackgroundImage = nullptr;
    };
    kit::VHTitleBarControl* VHTitleBarControl1 = nullptr;
    OnDemand<int, Panel> Menu;
    OnDemand<int, kit::ClickableLabel*> lblLink;
    OnDemand<QString, kit::cpvButton*> Buttons;
    OnDemand<int, QPushButton*> ExternalProgram;
    OnDemandControl<QListWidget> EventsList;
    OnDemandControl<QListWidget> ItemOnItemList;
    OnDemandControl<QListWidget> PluginsList;
    // The notes of the panels built so far.
    QMap<QString, QLabel*> Notes;
    QListWidget* MenuTree = nullptr;
    QWidget* HeaderSize = nullptr;
    QWidget* fmePleaseWait = nullptr;
    QTimer* TimerDetectWorkAreaChange = nullptr;
    // The version labels of panel 6, once it is built.
    QLabel* Version = nullptr;
    QLabel* Revision = nullptr;
    // The folder the main window's file dialogs open in (the tutorial graphics, set at load).
    QString CDialogInitDir;

    kit::cpvButton* button(const QString& name) const { return Buttons.value(name); }
    // Builds panel n (a panel of the designs) unless it exists.
    void EnsurePanel(int n);
    // Builds every panel that does not exist yet (for code that looks controls up by name).
    void BuildAllPanels();

signals:
    // A panel was shown on top.
    void menuScreenShown(int n);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Closing the backdrop (from the window manager or the taskbar) quits like closing this window.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

    // MainMenuHooks
    void SetFullScreenButtonCaption(const QString& caption) override;
    void SetWorkAreaWatch(bool on) override;
    void MinimizeTutorial() override;
    void RestoreTutorial() override;

private:
    // A panel from its design, part by part from the top; each part gives the height it reached.
    void BuildPanel(const PanelDesign& design);
    void BuildPanelHeader(Panel& panel, const PanelDesign& design);
    int AddPanelCaption(Panel& panel, const PanelDesign& design);
    int AddVersionLabels(const Panel& panel, int y);
    int AddPanelList(const Panel& panel, const PanelDesign& design, int y);
    int AddPanelButtons(const Panel& panel, const PanelDesign& design, int y);
    int AddExternalProgramButtons(const Panel& panel, const PanelDesign& design, int y);
    int AddPanelLinks(const Panel& panel, const PanelDesign& design, int y);
    int AddPanelNotes(const Panel& panel, const PanelDesign& design, int y);
    void FitPanelBackground(const Panel& panel);
    void PreparePanelHeader(const Panel& panel, const PanelDesign& design);
    void FillDefaultActions();
    void ShowTip(int n);
    void StartTutorial();
    void UpdateLastProjectButton();
    void PlacePanel(int n, int k);
    void FitHeightToPanel(int n);
    void EndProgram();

    MenuSideWindows* side_;
    std::unique_ptr<MenuSideWindows> noSide_;
    std::function<void()> endProgram_;
    MainMenuSeams seams_;
    QMap<int, Action> linkActions_;
    QMap<QString, Action> buttonActions_;
    std::function<void(int)> externalClick_;
    std::function<void(int)> externalRightClick_;
    Action pluginsDoubleClick_;
    QMap<int, bool> linkEnabled_;
    std::unique_ptr<platform::InstanceLock> instanceLock_;
    bool quitting_ = false;
    bool ended_ = false;
    // Steps of the load that a panel built afterwards takes at once.
    bool backgroundsFitted_ = false;
    bool headersPrepared_ = false;
};

} // namespace shell
