#pragma once
// The project properties dialog: the open project's information, target platform, first frame,
// play options, default cursor, inventory, interface texts and presets, title-screen scheme,
// scripts run on game events and enabled plugins, over seven skinned tabs with the status-bar
// links "OK   " and "Cancel". OK checks the settings in a fixed order and writes Config/General,
// Config/Plugins and Config/Texts; Cancel writes nothing. Text presets and title-screen schemes
// live in the editor's shared folders and change at once.
//
// Entries: ShowWindow (the main menu: LoadProject, SetTab, modal), and the New Project dialog,
// which loads the dialog hidden, sets NewProjectInProgress, calls Form_Activate, chooses the
// platform and calls ClickOK.
#include "project_settings/ProjectPropertiesValues.h"

#include <QDialog>
#include <QPixmap>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QTabWidget;
class QVariant;
class QVBoxLayout;

namespace kit {
class ClickableLabel;
class TabStrip;
class VHTitleBarControl;
}

namespace project_settings {

class ProjectPluginsList;
struct ControlBinding;

// True while the New Project dialog creates a project through the hidden project dialog.
bool& NewProjectInProgress();

class frmProjectProperties : public QDialog {
    Q_OBJECT
public:
    static constexpr int CustomTextCount = project_settings::CustomTextCount;
    static constexpr int CustomFrameSize = project_settings::CustomFrameSize;

    explicit frmProjectProperties(QWidget* parent = nullptr);
    ~frmProjectProperties() override;

    // Opens the dialog as the main menu does: LoadProject, SetTab, modal.
    static void ShowWindow(QWidget* parent = nullptr);

    // Settings files and checks.
    void LoadProject();
    void SetTab();
    // False (after its message) when Config/Plugins or Config/General could not be written.
    bool SaveProjectInfo();
    void ClickOK();
    void ClickCancel();
    // The scheme file list's OK and Cancel.
    void CommandOK_Click();
    void CommandCancel_Click();

    // The window's own rules.
    void Form_Activate();
    Q_INVOKABLE void RefreshEnabled();
    void RefreshComboBoxes();

    // Interface texts and presets.
    void LoadPreset(const QString& name);
    bool SaveCustomTexts();
    static bool IsPresetReserved(const QString& name);
    bool VerifyCustomTexts();
    void UpdateButtonsCaption();
    void Command8_Click();  // "Save As..."
    void Command7_Click();  // "Delete"
    void Command20_Click(); // "Edit with Notepad..."
    int TextsChoice() const;

    // Title-screen schemes.
    void RefreshSchemesList();
    void LoadScheme(const QString& name);
    void SaveScheme(const QString& name);
    void CreateNewScheme();
    int RemoveScheme(const QString& name);
    void DeleteSelectedScheme(); // "Delete" beside the scheme list
    void RefreshFilesList();
    void UpdatePreview();
    void ResetDefault();
    void UpdateVHLogo();
    void CmdBrowse_Click(int slot);
    void Color_Click(int index);
    void BrowseSchemeFile();    // "Browse..."
    void RemoveSchemeFile();    // "Remove"
    void ExploreSchemeFolder(); // "Explore..."

    // Options, inventory, scripts.
    void ChooseDefaultCursor();
    void ChooseInventoryPicture(int picker);
    void ResetInventoryOptions(); // "Reset All"
    void EnlargeScript(int script);

    // Plugins: the selected plugin's description (also a double click on the list), its
    // configuration utility started with the project folder, and the plugins web page.
    void lblViewDescription_Click();
    void Label15_Click();
    void lblDownloadPlugins_Click();

    // Whether the window counts as shown for the handlers that ask only then (the hidden
    // creation of a new project does not).
    bool isShownToAuthor() const { return isVisible(); }

    // Controls, by their names.
    kit::VHTitleBarControl* imgTitleBar = nullptr;
    kit::TabStrip* picTabs = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};
    QLabel* lblClickOK = nullptr;
    QString txtFileName;

    // General
    QLineEdit* txtName = nullptr;
    QLineEdit* txtTavrinName = nullptr;
    QLineEdit* txtVersion = nullptr;
    QLineEdit* txtAuthor = nullptr;
    QLineEdit* txtEmail = nullptr;
    QLineEdit* txtHomepage = nullptr;
    std::array<QRadioButton*, 4> optTargetPlatform{};
    QComboBox* cboInitialFrame = nullptr;

    // Options
    QScrollArea* ScrollingViewPort1 = nullptr;
    QWidget* fmeFrameSizeContainer = nullptr;
    QComboBox* ComboFrameSize = nullptr;
    QWidget* FrameResolution = nullptr;
    QLineEdit* txtWidth = nullptr;
    QLineEdit* txtHeight = nullptr;
    QCheckBox* CheckWindowed = nullptr;
    QCheckBox* chkRightClickOpensInventory = nullptr;
    QCheckBox* chkBypassInitialScreen = nullptr;
    QCheckBox* chkHideDisableTransitions = nullptr;
    QCheckBox* chkHideDisableEffects = nullptr;
    QCheckBox* CheckHideLoad = nullptr;
    QCheckBox* CheckHideSave = nullptr;
    QCheckBox* ChkDisableDropDownMenu = nullptr;
    QCheckBox* chkShowOptionToToggleFullScreen = nullptr;
    QCheckBox* chkHideCursorDuringVideoPlayback = nullptr;
    QCheckBox* chkDontSkipVideosOnClick = nullptr;
    QCheckBox* chkChangeResolution = nullptr;
    QWidget* fmeChangeResolution = nullptr;
    QLabel* lblDisplayResolution = nullptr;
    QComboBox* ComboDisplayResolution = nullptr;
    QWidget* fmeDefaultCursor = nullptr;
    QLabel* lblMousePointer = nullptr;
    QLabel* ImgMousePointer = nullptr;
    QPushButton* ARButton1 = nullptr;
    QPushButton* ARButton2 = nullptr;

    // Text
    std::array<QRadioButton*, 3> OptionTexts{};
    QWidget* FramePresets = nullptr;
    QComboBox* cboTextPreset = nullptr;
    QPushButton* cmdSavePresetAs = nullptr;
    QPushButton* cmdDeletePreset = nullptr;
    QPushButton* cmdEditPresetWithNotepad = nullptr;
    std::array<QLineEdit*, CustomTextCount> CustomText{};
    QWidget* FrameWaiting = nullptr;

    // Inventory
    QLineEdit* txtHBorder = nullptr;
    QLineEdit* txtVBorder = nullptr;
    kit::ClickableLabel* lblResetInventory = nullptr;
    QCheckBox* CheckAdvancedInventory = nullptr;
    QWidget* FrameAdvancedInventory = nullptr;
    QCheckBox* CheckScrollAppear = nullptr;
    QCheckBox* CheckScrollDisappear = nullptr;
    QCheckBox* CheckInvisibleWhenEmpty = nullptr;
    QCheckBox* CheckAutoPopUp = nullptr;
    std::array<QRadioButton*, 2> optInventoryGraphics{};
    QWidget* FrameInventoryGraphics = nullptr;
    std::array<QPushButton*, 3> ARInventorySelect{}; // ARInventorySelect1 to 3
    QPushButton* ARButton3 = nullptr;

    // Menu
    QComboBox* cboScheme = nullptr;
    QPushButton* cmdNewScheme = nullptr;
    QPushButton* cmdDeleteScheme = nullptr;
    QWidget* FrameScheme = nullptr;
    std::array<QPushButton*, 4> CmdBrowse{};
    std::array<QPushButton*, 4> Color{};
    std::array<qint32, 4> ColorValue{}; // the back colours of Color(0..3), stored form
    QCheckBox* CheckHideTitle = nullptr;
    QCheckBox* CheckLogoFloat = nullptr;
    std::array<QRadioButton*, 2> optLogoBackColor{};
    QWidget* Background = nullptr;
    QLabel* txtSoftwareTitle = nullptr;
    std::array<QLabel*, 3> lblButton{};
    std::array<QLabel*, 4> ImgPreview{};
    std::array<QPixmap, 4> DefaultPicture;
    QLabel* ImgLogo = nullptr;
    QWidget* FrameFiles = nullptr;
    QListWidget* FilesList = nullptr;
    QPushButton* cmdBrowseSchemeFile = nullptr;
    QPushButton* cmdRemoveSchemeFile = nullptr;
    QPushButton* cmdExploreSchemeFolder = nullptr;
    QPushButton* cmdRefreshSchemeFiles = nullptr;
    QPushButton* cmdPositionAndSize = nullptr;
    QPushButton* CommandOK = nullptr;
    QPushButton* CommandCancel = nullptr;
    QWidget* FrameCoordinates = nullptr;
    QPushButton* cmdCoordinatesOK = nullptr;
    int CurrentGraphicSlot = 0;
    // The tiled-background picture that the preview paints (null for none).
    QPixmap backgroundTile;

    // Advanced
    std::array<QCheckBox*, 3> chkVBScript{};      // chkVBScriptOnLoad, OnFrame, OnMenu
    std::array<QWidget*, 3> fmeVBScript{};
    std::array<QPlainTextEdit*, 3> txtVBScript{};
    std::array<kit::ClickableLabel*, 3> lblEnlarge{};
    QCheckBox* chkHideLogo = nullptr;

    // Plugins
    QWidget* fmePlugins = nullptr;
    ProjectPluginsList* PluginsList = nullptr;
    kit::ClickableLabel* lblViewDescription = nullptr;
    kit::ClickableLabel* lblConfigurePlugin = nullptr;
    kit::ClickableLabel* lblDownloadPlugins = nullptr;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildGeneralPage();
    void buildOptionsPage();
    void buildTextPage();
    void buildInventoryPage();
    void buildMenuPage();
    void buildAdvancedPage();
    void buildPluginsPage();
    void buildSchemePanels();
    void layOut();
    void Form_Load();
    // The controls and the values, through the binding list (ProjectPropertiesBinding.cpp): shown
    // in the list's order; read back over base (each value but the project name), with the texts.
    void ShowValues(const ProjectPropertiesValues& values);
    void ReadSetUpValues(ProjectPropertiesValues& values) const;
    void ReadControls(ProjectPropertiesValues& values) const;
    ProjectPropertiesValues ShownValues(const storage::ProjectSettingsState& base) const;
    void ShowValue(const ControlBinding& binding, const QVariant& value);
    QVariant ShownValue(const ControlBinding& binding) const;
    QList<QRadioButton*> OptionGroup(const QString& name) const;

    void TargetPlatformChosen(int option);
    void FrameSizeClicked();
    void DisableMenusClicked();
    void MenuScriptClicked();
    void SetMousePointer(const QString& caption);
    void SetInventoryPicker(int picker, const QString& value);
    void SchemeChosen();
    void SchemeOptionChanged(bool saveWhenSelected);
    void ShowPanel(QWidget* panel);
    QString SchemeFolder() const;
    bool ConfirmReplacingDamagedFiles();
    void PaintBackground(QWidget* box);

    std::unique_ptr<ProjectPluginsList> plugins_;
    QString lastPresetName_;
    bool activated_ = false;
    // While LoadScheme fills the scheme's controls, their changes save nothing.
    bool loadingScheme_ = false;
};

} // namespace project_settings
