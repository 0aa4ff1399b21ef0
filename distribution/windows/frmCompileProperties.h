#pragma once
// The Distribution Options window: how the open project's installer is delivered and what its
// wizard shows, over five skinned tabs, with the status-bar links "OK   " and "Cancel". It holds
// the options in its controls only; OK writes Config/Distribution through the options file's
// writer, Cancel and Esc leave it as it was. The Root and Components folders it manages change at
// once, whichever way the window is left.
//
// Entry: ShowWindow (the distribution panel's options button and the installer command of a
// project without options).
#include "distribution/DistributionOptionsFile.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kit {
class ClickableLabel;
class TabStrip;
class VHTitleBarControl;
}

namespace distribution {

class frmCompileProperties : public QDialog {
    Q_OBJECT
public:
    explicit frmCompileProperties(QWidget* parent = nullptr);

    // Opens the window as the main menu does: SetTab, LoadCompileProperties, modal, shadows.
    static void ShowWindow(QWidget* parent = nullptr);

    void SetTab();
    void LoadCompileProperties();
    // False (after the box) when the file could not be written.
    bool SaveCompileProperties();
    void RefreshComboBoxes();
    void RefreshEnabled();
    bool IsItValid();
    void ClickOK();
    void ClickCancel();

    // The options as the controls hold them (what OK writes).
    DistributionOptions OptionsFromControls() const;

    // Button handlers, public so that tests click them as the user does.
    void PickTextFile(QPushButton* picker);
    void PickProgramIcon();
    void BrowseLanguage();
    void BrowseFolderFile(bool components);
    void RemoveFolderFile(bool components);
    void ExploreFolder(bool components);
    void AddFileToRun();
    void RemoveFileToRun();
    void SelectCdLocations();

    // Controls, by their names.
    kit::VHTitleBarControl* imgTitleBar = nullptr;
    kit::TabStrip* picTabs = nullptr;
    QTabWidget* SSTab1 = nullptr;
    std::array<QRadioButton*, 4> chkDistributionMode{};
    QWidget* fmeSplit = nullptr;
    QLineEdit* txtSplit = nullptr;
    QWidget* fmeCDDistribution = nullptr;
    kit::ClickableLabel* lblSelectCdLocations = nullptr;
    QComboBox* Color = nullptr;
    QComboBox* cboWizardLanguage = nullptr;
    QPushButton* ARButton2 = nullptr;
    QPushButton* ARButton1 = nullptr;
    QPushButton* ARButton4 = nullptr;
    QLabel* Img1 = nullptr;
    QLabel* lblProgramIcon = nullptr;
    QListWidget* FilesList = nullptr;
    QPushButton* cmdBrowseFile = nullptr;
    QPushButton* cmdRemoveFile = nullptr;
    QPushButton* cmdExploreFolder = nullptr;
    QListWidget* ListFilesToRun = nullptr;
    QPushButton* cmdAddFileToRun = nullptr;
    QPushButton* cmdRemoveFileToRun = nullptr;
    QPushButton* ARReadmeSelect = nullptr;
    QPushButton* ARButton3 = nullptr;
    QCheckBox* CheckCreateReadMeIcon = nullptr;
    QPushButton* ARLicenseSelect = nullptr;
    QPushButton* ARTextSelect1 = nullptr;
    QPushButton* ARTextSelect2 = nullptr;
    QPushButton* ARButton5 = nullptr;
    QCheckBox* CheckNoDlls1 = nullptr;
    QCheckBox* CheckNoDlls2 = nullptr;
    QListWidget* OCXList = nullptr;
    QPushButton* cmdBrowseComponent = nullptr;
    QPushButton* cmdRemoveComponent = nullptr;
    QPushButton* cmdExploreComponents = nullptr;
    QCheckBox* chkAlsoChangeAudioVideoExtensions = nullptr;
    std::array<kit::ClickableLabel*, 2> lblStatusBarLink{};

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buildGeneralPage();
    void buildRootFilesPage();
    void buildTextFilesPage();
    void buildSystemFilesPage();
    void buildOtherPage();
    void layOut();
    void setPicker(QPushButton* picker, const QString& value);
    void setProgramIcon(const QString& name);
    int chosenMode() const;
};

} // namespace distribution
