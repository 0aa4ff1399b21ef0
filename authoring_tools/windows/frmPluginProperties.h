#pragma once
// The plugin properties dialog: every field of one plugin file (".pl1" in the plugins folder) on
// six tabs (General, Startup, Procedures, Variables, Interface, OCXs), checked and written back
// through the plugin file's writer. The main menu opens it for a new plugin with the internal
// name preset (SetInternalName) or for a plain plugin after LoadPlugin, shows it modally and
// refreshes its plugin list afterwards. OK writes the file (and removes the old one after a
// rename) and closes the dialog; a refused check or a failed save keeps it open.
#include "kit/ToolWindow.h"
#include "scripting/plugins/PluginInfo.h"

#include <QString>

#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

namespace authoring_tools {

class frmPluginProperties : public kit::ToolWindow {
    Q_OBJECT
public:
    explicit frmPluginProperties(QWidget* parent = nullptr);

    // Fills the dialog from the plugins folder's file (name with ".pl1"); a damaged file shows
    // "Error loading plugin information." and leaves what was read.
    void LoadPlugin(const QString& sFileName);
    void SetInternalName(const QString& name);
    // Writes the plugin to the plugins folder as <file name>.pl1; false after "Error saving
    // plugin information.".
    bool SavePlugin();
    // True when every field is acceptable; false after showing the first fault on its tab.
    bool CheckValidity();
    // Asks for a new parameter of the type (0 check box, 1 text box, 2 file box, 3 label) with
    // the given defaults and appends it; the new row's number from 1, or 0 when cancelled.
    int AddParameter(int type, const QString& sDefaultCaption, const QString& sDefaultCheckStatus,
                     const QString& sDefaultValue, const QString& sDefaultCategory);
    // Exchanges two rows (from 1); false when either lies outside the list.
    bool SwapParameters(int iIndex1, int iIndex2);
    bool ClickOK();
    void ClickCancel() override;
    void ClickHelp();
    void LinkClicked(const QString& tag) override;

    // The plugin that the dialog's fields make, as SavePlugin writes it.
    scripting::PluginInfo PluginFromFields() const;
    int CurrentTab() const;

    // The script editor that the "Enlarge..." links open on their box: mode 2 for the description,
    // else mode 1, whole procedures or a code body. Replaceable for tests.
    std::function<void(QWidget* box, int mode, bool containsProcedures)> enlarge;
    // The component picker (the plugins folder's control files); the resource picker unless set.
    std::function<QString()> chooseComponent;

    // Controls, as named in the dialog's design.
    QTabWidget* SSTab1 = nullptr;
    QLineEdit* txtPluginFileName = nullptr;
    QLineEdit* txtPluginName = nullptr;
    QLineEdit* txtPluginInternalName = nullptr;
    QLineEdit* txtConfigurationUtility = nullptr;
    QPlainTextEdit* txtPluginDescription = nullptr;
    QPlainTextEdit* txtOnLoad = nullptr;
    QPlainTextEdit* txtOnFrameBefore = nullptr;
    QPlainTextEdit* txtOnFrameAfter = nullptr;
    QPlainTextEdit* txtGlobalProcedures = nullptr;
    QListWidget* ListInteger = nullptr;
    QListWidget* ListVariant = nullptr;
    QCheckBox* chkHotspot = nullptr;
    QCheckBox* chkFrame = nullptr;
    QList<QLineEdit*> txtHotspot;
    QList<QLineEdit*> txtFrame;
    QList<QLabel*> lblHotspot;
    QList<QLabel*> lblFrame;
    QGroupBox* fmeParameters = nullptr;
    QTreeWidget* ListParameters = nullptr;
    QListWidget* ListComponents = nullptr;
    QCheckBox* chkDirectX7 = nullptr;
    QList<kit::ClickableLabel*> lblEnlarge;   // description, start-up, frame before, frame after, procedures

    void cmdAddInteger_Click();
    void cmdAddVariant_Click();
    void cmdRemoveInteger_Click();
    void cmdRemoveVariant_Click();
    void cmdAddParameter_Click(int type);
    void cmdEdit_Click();
    void cmdAddComponent_Click();
    void cmdRemoveComponent_Click();
    void cmdMoveParameterUp_Click();
    void cmdMoveParameterDown_Click();
    void cmdRemoveParameter_Click();

protected:
    void ResizeAll() override;
    void showEvent(QShowEvent* event) override;

private:
    QWidget* BuildGeneralTab();
    QWidget* BuildCodeTab(const QString& frameCaption, const QList<std::pair<QString, QPlainTextEdit**>>& boxes,
                          int firstLink, const QString& note);
    QWidget* BuildVariablesTab();
    QWidget* BuildInterfaceTab();
    QWidget* BuildComponentsTab();
    void CommandBoxesClicked();
    void AddVariable(QListWidget* list, const QString& prompt);
    void Enlarge(int link);
    bool Refuse(int tab, const QString& title, const QString& text);
    int SelectedParameterRow() const;

    QString sLoadedFileName;
};

} // namespace authoring_tools
