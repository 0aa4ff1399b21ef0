#pragma once
// The variables window: the project's integer and variant variables of Config/Variables, created
// and removed here and written back on OK; Cancel forgets every change. In selection mode OK first
// adds the selected integer variables to one of the hotspot dialog's five variable lists.
#include "kit/ToolWindow.h"

class QFrame;
class QListWidget;
class QTreeWidget;

namespace kit {
class cpvButton;
}

namespace authoring_tools {

// The hotspot properties dialog's variable lists as the variables window fills them.
class VariableSmallLists {
public:
    virtual ~VariableSmallLists() = default;
    // The list box 0 to 4.
    virtual QListWidget* SmallList(int index) = 0;
    // Which list the window fills (the pressed "Add..." button's index).
    virtual int SmallListNumber() const = 0;
};

class frmVBScriptVariables : public kit::ToolWindow {
    Q_OBJECT
public:
    // Loads the list of the open project (Load event); a handheld project can't get variants.
    explicit frmVBScriptVariables(QWidget* parent = nullptr);

    void LoadVariablesList();
    // False (and the message shown) when the list could not be written.
    bool SaveVariablesList();
    // Asks for a name until one is accepted or the author gives none; sType "Integer" or "Variant".
    void NewVariable(const QString& sType);
    void RemoveSelected();
    void EnableVariablesSelection(VariableSmallLists* lists);
    void DisableVariablesSelection();
    bool AddVariablesToSmallLists();
    // Disables "New Variant Variable..." and hides the second note for a handheld target.
    void ShowHidePortable(bool handheld);
    bool ClickOK();
    void ClickCancel() override;
    void LinkClicked(const QString& tag) override;
    // A click on a column header: reverses the order when the list is sorted by it, else sorts
    // ascending by it.
    void SortByColumn(int column);

    QTreeWidget* LView = nullptr;
    QFrame* fmeVariablesSelection = nullptr;
    QFrame* fmeActions = nullptr;
    kit::cpvButton* cpvNewIntegerVariable = nullptr;
    kit::cpvButton* cpvNewVariantVariable = nullptr;
    kit::cpvButton* cpvRemoveSelected = nullptr;
    QLabel* lblVariablesNote1 = nullptr;
    QLabel* lblVariablesNote2 = nullptr;

protected:
    void ResizeAll() override;
    int FrameRightReserve() const override;
    void Unloading() override;

private:
    void AddRow(const QString& name, const QString& type);
    void KeepPanelsWhole();
    QString VariablesPath() const;

    bool bSelectingVariables = false;
    VariableSmallLists* smallLists_ = nullptr;
    int sortColumn_ = -1;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

} // namespace authoring_tools
