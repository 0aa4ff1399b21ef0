#pragma once
// The frames operations dialog: a sortable list at the left and, at the right, the panel of one of
// five modes: organize frames into folders, file locations on CDs/DVDs, resume locations,
// runtime frame merging and the dialogue wizard of the current frame. The list is the working
// copy; OK writes the mode's files, Cancel, the close image and Esc write nothing.
//
// Entry: ShowFramesOperations (below), or construct, call one Set*Mode and exec().
#include "kit/ToolWindow.h"
#include "frame_operations/FramePairs.h"
#include "frame_operations/FramesOperations.h"

class QComboBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace kit {
class cpvButton;
}

namespace frame_operations {

class frmFramesOperations : public kit::ToolWindow {
    Q_OBJECT
public:
    explicit frmFramesOperations(QWidget* parent = nullptr);

    void SetFramesMode();
    void SetMultiCDMode();
    void SetResumeMode();
    void SetMergeFramesMode();
    // The dialogue of the current frame (storage::CurrentFrame()).
    void SetDialogueWizardMode();

    // False when the window stayed open (the hard-disk question answered No, or a save failed).
    bool ClickOK();
    void ClickCancel() override;
    void LinkClicked(const QString& tag) override;

    // A click on column `column` (from 1) of the list's header.
    void LView_ColumnClick(int column);
    void LView_DblClick();

    // Panel buttons, public so that tests press them as the author does.
    void cmdMove_Click();
    void cmdAssignLocation_Click();
    void cmdChangeNumberOfCDs_Click();
    void cmdEstimateUsedSpace_Click();
    void cmdAssignResumeLocation_Click();
    void cmdAssignMergeFrame_Click();
    void cmdCreateQuestion_Click();
    void EditSelectedQuestion();
    void cmdRemoveQuestion_Click();
    void cmdMoveQuestionUP_Click();
    void cmdMoveQuestionDOWN_Click();

    FramesOperationsMode iMode = OrganizeFramesMode;
    qint16 iNumberOfCDs = 1;
    ListSort sort() const { return sort_; }

    QTreeWidget* LView = nullptr;
    QWidget* fmeMove = nullptr;
    QWidget* fmeCDs = nullptr;
    QWidget* fmeResume = nullptr;
    QWidget* fmeMergeFrames = nullptr;
    QWidget* fmeDialogueWizard = nullptr;
    QComboBox* comboFolders = nullptr;
    QComboBox* comboLocations = nullptr;
    QComboBox* comboResumeLocations = nullptr;
    QComboBox* comboMergeFrames = nullptr;
    kit::cpvButton* cmdMove = nullptr;
    kit::cpvButton* cmdAssignLocation = nullptr;
    kit::cpvButton* cmdChangeNumberOfCDs = nullptr;
    kit::cpvButton* cmdEstimateUsedSpace = nullptr;
    kit::cpvButton* cmdAssignResumeLocation = nullptr;
    kit::cpvButton* cmdAssignMergeFrame = nullptr;
    kit::cpvButton* cmdCreateQuestion = nullptr;
    kit::cpvButton* cmdEditQuestion = nullptr;
    kit::cpvButton* cmdRemoveQuestion = nullptr;
    kit::cpvButton* cmdMoveQuestionUP = nullptr;
    kit::cpvButton* cmdMoveQuestionDOWN = nullptr;

protected:
    void ResizeAll() override;
    int FrameRightReserve() const override;

private:
    void MakeFrameVisible(QWidget* panel);
    void prepareList(const QStringList& headers, bool sorted, bool multiSelect);
    void applySort();
    void fillFrameRows(const QString& marker);
    // Organize, resume and merging: the mode, its caption and panel, the frame rows with the marker.
    void prepareFrameList(FramesOperationsMode mode, const QString& caption, QWidget* panel, const QString& targetHeader,
                          const QString& marker);
    // Resume and merging: the stored targets into the rows, the first row selected, the drop-down.
    PairListLoad showTargets(PairListLoad (*load)(QList<FrameRow>&, platform::MessageRequests&), QComboBox* combo,
                             const QString& marker);
    void selectFirstRow();
    void fillQuestions(int selectRow);
    int selectedRow() const;
    // Assign/Move: the combo's text into `column` of every selected row, with the two messages.
    void assignToSelected(QComboBox* combo, int column, const QString& noChoice, const QString& noChoiceTitle,
                          const QString& noRows, const QString& noRowsTitle);
    bool save();
    bool saveMode(platform::MessageRequests& problems);
    void keepPanelWhole();
    void setCaption(const QString& caption);

    bool sorted_ = true;
    ListSort sort_;
    // What loading Config/Merge found: OK keeps the merged packs of frames whose pairs weren't read.
    PairListLoad mergeListLoad_;
};

// Opens the dialog in a mode, modally; true when it was cancelled (Cancel, the close button or Esc),
// false after OK. The Frames window's "Organize Frames..." (OrganizeFramesMode) and "Create/Edit..."
// (DialogueWizardMode, after making its frame the current frame) and the main menu's links call it.
bool ShowFramesOperations(FramesOperationsMode mode, QWidget* parent = nullptr);

} // namespace frame_operations
