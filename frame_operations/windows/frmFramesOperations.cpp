/*
 * One dialog that serves five jobs on a project: moving frames to folders, placing files on discs,
 * setting resume frames, merging frames and ordering dialogue questions. ShowFramesOperations
 * builds the window, calls the setter that fits the mode, and runs it; the setter stores iMode,
 * shows one side panel and fills the shared list LView. In the file and frame modes the list's
 * cells are the working data: assigning changes only cell texts, and saveMode reads the rows back
 * on OK. The dialogue mode instead works on the storage module's dialogue state and refills the
 * list after each change.
 */
#include "frame_operations/windows/frmFramesOperations.h"

#include "frame_operations/CdLocations.h"
#include "frame_operations/FramePairs.h"
#include "platform/MessageBox.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "storage/DialogueWizard.h"
#include "storage/DialogueWizardDesign.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/windows/FormHelpers.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace frame_operations {
namespace {

const QString WindowName = QStringLiteral("frmFramesOperations");
// The default inner size, 8535 x 6855 twips.
constexpr int DefaultWidth = 569;
// Twips are turned into pixels at 15 to one: 8535 / 15 = 569 and 6855 / 15 = 457.
constexpr int DefaultHeight = 457;
// One width for three uses that must agree: the space reserved at the right, the panel's place in
// the layout and the height its wrapped notes need.
constexpr int PanelWidth = 200;
const QString FrameName = QStringLiteral("Frame Name");
const QString Folder = QStringLiteral("Folder");
const QString SelectFramesFirst = QStringLiteral("You must select one or more frames from the list on the left.");

using kit::PanelButton;
using kit::PanelNote;

QComboBox* DropDown(const QString& name, QWidget* parent)
{
    auto* combo = new QComboBox(parent);
    combo->setObjectName(name);
    return combo;
}

// Stacks the widgets from the top in the order given and keeps them there with a stretch below.
// The panel starts hidden, as MakeFrameVisible shows the one that the mode needs.
QWidget* Panel(const QString& name, QWidget* parent, const QList<QWidget*>& widgets)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(8, 8, 8, 4);
    layout->setSpacing(6);
    for (QWidget* widget : widgets) {
        // The widgets were made as children of the window; they now belong to the panel, so hiding
        // it hides them too.
        widget->setParent(panel);
        layout->addWidget(widget);
    }
    layout->addStretch(1);
    panel->hide();
    return panel;
}

void Inform(const QString& text, const QString& title = QString())
{
    platform::ShowMessage(text, platform::MessageIcon::Information, title);
}

} // namespace

// Builds all five panels at once, whatever the mode; a setter such as SetResumeMode must run
// afterwards, since until then no panel is shown and the list is empty.
frmFramesOperations::frmFramesOperations(QWidget* parent) : kit::ToolWindow(WindowName, parent)
{
    LView = new QTreeWidget(this);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setRootIsDecorated(false);
    LView->setFrameShape(QFrame::NoFrame);
    LView->header()->setSectionsClickable(true);
    LView->header()->setSortIndicatorShown(false);
    // Qt counts header sections from 0, the click handler from 1, so the first column arrives as
    // 1.
    connect(LView->header(), &QHeaderView::sectionClicked, this, [this](int section) { LView_ColumnClick(section + 1); });
    connect(LView, &QTreeWidget::itemDoubleClicked, this, [this] { LView_DblClick(); });

    comboFolders = DropDown(QStringLiteral("Combo1"), this);
    cmdMove = PanelButton(QStringLiteral("cmdMove"), QStringLiteral("Move"), this);
    fmeMove = Panel(QStringLiteral("fmeMove"), this,
                    {PanelNote(QStringLiteral("Select one or more frames in the list, choose the folder that they go to "
                                         "and click \"Move\"."), this),
                     comboFolders, cmdMove,
                     PanelNote(QStringLiteral("Folders are created, renamed and removed in the Frames window."), this)});

    comboLocations = DropDown(QStringLiteral("Combo2"), this);
    cmdAssignLocation = PanelButton(QStringLiteral("Command1"), QStringLiteral("Assign"), this);
    cmdChangeNumberOfCDs = PanelButton(QStringLiteral("Command2"), QStringLiteral("Change number of CDs/DVDs..."), this);
    cmdEstimateUsedSpace = PanelButton(QStringLiteral("Command3"), QStringLiteral("Estimate used space..."), this);
    fmeCDs = Panel(QStringLiteral("fmeCDs"), this,
                   {PanelNote(QStringLiteral("Select one or more files in the list, choose where they are stored and "
                                        "click \"Assign\"."), this),
                    comboLocations, cmdAssignLocation, cmdChangeNumberOfCDs, cmdEstimateUsedSpace,
                    PanelNote(QStringLiteral("Files on the \"Hard Disk\" are installed on the player's computer; the "
                                        "others are read from their CD or DVD."), this)});

    comboResumeLocations = DropDown(QStringLiteral("Combo3"), this);
    cmdAssignResumeLocation = PanelButton(QStringLiteral("Command4"), QStringLiteral("Assign"), this);
    fmeResume = Panel(QStringLiteral("fmeResume"), this,
                      {PanelNote(QStringLiteral("A game saved in one of the selected frames resumes at this frame when "
                                           "it is loaded:"), this),
                       comboResumeLocations, cmdAssignResumeLocation});

    comboMergeFrames = DropDown(QStringLiteral("Combo4"), this);
    cmdAssignMergeFrame = PanelButton(QStringLiteral("Command5"), QStringLiteral("Assign"), this);
    fmeMergeFrames = Panel(QStringLiteral("fmeMergeFrames"), this,
                           {PanelNote(QStringLiteral("While the game runs, the selected frames show the hotspots, texts "
                                                "and actions of this frame as well:"), this),
                            comboMergeFrames, cmdAssignMergeFrame});

    cmdCreateQuestion = PanelButton(QStringLiteral("cmdCreateQuestion"), QStringLiteral("Create New Question..."), this);
    cmdEditQuestion = PanelButton(QStringLiteral("cmdEditQuestion"), QStringLiteral("Edit Selected Question..."), this);
    cmdRemoveQuestion = PanelButton(QStringLiteral("cmdRemoveQuestion"), QStringLiteral("Remove Selected Question"), this);
    cmdMoveQuestionUP = PanelButton(QStringLiteral("cmdMoveQuestionUP"), QStringLiteral("Move Selected Question UP"), this);
    cmdMoveQuestionDOWN =
        PanelButton(QStringLiteral("cmdMoveQuestionDOWN"), QStringLiteral("Move Selected Question DOWN"), this);
    fmeDialogueWizard = Panel(QStringLiteral("fmeDialogueWizard"), this,
                              {PanelNote(QStringLiteral("The questions that the player can ask in this frame, in the "
                                                   "order they are offered:"), this),
                               cmdCreateQuestion, cmdEditQuestion, cmdRemoveQuestion, cmdMoveQuestionUP,
                               cmdMoveQuestionDOWN});

    connect(cmdMove, &QAbstractButton::clicked, this, &frmFramesOperations::cmdMove_Click);
    connect(cmdAssignLocation, &QAbstractButton::clicked, this, &frmFramesOperations::cmdAssignLocation_Click);
    connect(cmdChangeNumberOfCDs, &QAbstractButton::clicked, this, &frmFramesOperations::cmdChangeNumberOfCDs_Click);
    connect(cmdEstimateUsedSpace, &QAbstractButton::clicked, this, &frmFramesOperations::cmdEstimateUsedSpace_Click);
    connect(cmdAssignResumeLocation, &QAbstractButton::clicked, this, &frmFramesOperations::cmdAssignResumeLocation_Click);
    connect(cmdAssignMergeFrame, &QAbstractButton::clicked, this, &frmFramesOperations::cmdAssignMergeFrame_Click);
    connect(cmdCreateQuestion, &QAbstractButton::clicked, this, &frmFramesOperations::cmdCreateQuestion_Click);
    connect(cmdEditQuestion, &QAbstractButton::clicked, this, &frmFramesOperations::EditSelectedQuestion);
    connect(cmdRemoveQuestion, &QAbstractButton::clicked, this, &frmFramesOperations::cmdRemoveQuestion_Click);
    connect(cmdMoveQuestionUP, &QAbstractButton::clicked, this, &frmFramesOperations::cmdMoveQuestionUP_Click);
    connect(cmdMoveQuestionDOWN, &QAbstractButton::clicked, this, &frmFramesOperations::cmdMoveQuestionDOWN_Click);

    // The second argument is the tag that LinkClicked compares to tell the two links apart.
    AddStatusBarLink(QStringLiteral("OK "), QStringLiteral("ok"));
    AddStatusBarLink(QStringLiteral("Cancel "), QStringLiteral("cancel"));

    // Placement: the left edge at the middle of the main menu window, the default inner size.
    resize(DefaultWidth, DefaultHeight);
    if (QWidget* menu = kit::MainMenuWindow())
        move(menu->x() + menu->width() / 2, menu->y());
}

// Shows the given panel and hides the other four. Visibility is set first because keepPanelWhole
// picks the panel to measure by it; ResizeAll comes last, so it lays out after the new minimum
// size is set.
void frmFramesOperations::MakeFrameVisible(QWidget* panel)
{
    for (QWidget* other : {fmeMove, fmeCDs, fmeResume, fmeMergeFrames, fmeDialogueWizard})
        other->setVisible(other == panel);
    panel->lower();
    keepPanelWhole();
    ResizeAll();
}

void frmFramesOperations::keepPanelWhole()
{
    // The notes wrap in the fixed-width panel; the window never gets so low that they are cut.
    for (QWidget* panel : {fmeMove, fmeCDs, fmeResume, fmeMergeFrames, fmeDialogueWizard}) {
        // isVisibleTo asks whether the panel would show along with the window. Plain isVisible
        // would be false here while the mode is being set, as that happens before the window is
        // opened.
        if (panel->isVisibleTo(this)) {
            // A panel whose contents need 300 pixels at width 200 gives a minimum height of 21 +
            // 300 + 28 = 349.
            const int needed = 21 + panel->layout()->totalHeightForWidth(PanelWidth) + 28;
            setMinimumSize(PanelWidth + 120, needed);
        }
    }
}

void frmFramesOperations::setCaption(const QString& caption)
{
    lblFormCaption->setText(caption);
    lblFormCaption->adjustSize();
    setWindowTitle(caption);
}

// Empties the list and sets it up for a mode. Resetting sort_ drops an order chosen earlier, whose
// column may mean something else under the new headers.
void frmFramesOperations::prepareList(const QStringList& headers, bool sorted, bool multiSelect)
{
    LView->clear();
    LView->setColumnCount(headers.size());
    LView->setHeaderLabels(headers);
    sorted_ = sorted;
    sort_ = {};
    LView->setSelectionMode(multiSelect ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

// sortItems orders the rows once. Automatic sorting is not switched on, so later setText calls
// leave the rows where they are, which the loops that write back by position rely on.
void frmFramesOperations::applySort()
{
    if (sorted_)
        LView->sortItems(sort_.key, sort_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

// Problems met while listing are shown at once, but the rows that were found are still added and
// sorted.
void frmFramesOperations::fillFrameRows(const QString& marker)
{
    platform::MessageRequests problems;
    const QList<FrameRow> rows = ListProjectFrames(marker, problems);
    platform::ShowMessages(problems);
    for (const FrameRow& row : rows) {
        auto* item = new kit::CaselessTreeItem(LView, {row.frame, row.folder, row.target});
        item->setData(0, kit::ListViewKeyRole, row.frame.toLower());
    }
    applySort();
}

namespace {

// Reads the rows in the order shown now, so the result matches the list position for position
// until the next sort.
QList<FrameRow> FrameRowsOf(const QTreeWidget* view)
{
    QList<FrameRow> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2)});
    }
    return rows;
}

// Writes back only the target column. The rows must come from FrameRowsOf with no sort in between,
// or targets would land on other frames.
void ShowFrameRows(QTreeWidget* view, const QList<FrameRow>& rows)
{
    for (int i = 0; i < view->topLevelItemCount() && i < rows.size(); ++i)
        view->topLevelItem(i)->setText(2, rows[i].target);
}

// Covers all six columns in the order SetMultiCDMode fills them, hidden size column included, as
// the saving and the space estimate start from these rows.
QList<CdFileRow> CdRowsOf(const QTreeWidget* view)
{
    QList<CdFileRow> rows;
    for (int i = 0; i < view->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = view->topLevelItem(i);
        rows.append({item->text(0), item->text(1), item->text(2), item->text(3), item->text(4), item->text(5)});
    }
    return rows;
}

void ShowCdLocations(QTreeWidget* view, const QList<CdFileRow>& rows)
{
    for (int i = 0; i < view->topLevelItemCount() && i < rows.size(); ++i)
        view->topLevelItem(i)->setText(1, rows[i].location);
}

// A column at least `minimum` wide, and wide enough for its longest entry, so that no name is cut
// short.
void SizeColumnToTexts(QTreeWidget* view, int column, int minimum)
{
    // The cell's margins and the tree's indentation come on top of the text.
    const int margins = view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) * 2 + 12;
    // Only ever grows from the minimum: with minimum 130 and margins 18, a text 150 wide gives
    // 168, one 100 wide leaves 130.
    int width = minimum;
    for (int row = 0; row < view->topLevelItemCount(); ++row)
        width = std::max(width, view->fontMetrics().horizontalAdvance(view->topLevelItem(row)->text(column)) + margins);
    view->header()->resizeSection(column, width);
}

// The frame and folder columns of the resume and merging lists: at least their usual widths.
void SizeFrameColumns(QTreeWidget* view)
{
    // A default section of 110 gives at least 143 for the frame and 100 for the folder.
    const int usual = int(view->header()->defaultSectionSize() * 1.3);
    SizeColumnToTexts(view, 0, usual);
    SizeColumnToTexts(view, 1, int(usual * 0.7));
}

void FillCombo(QComboBox* combo, const QStringList& entries, int selected)
{
    combo->clear();
    combo->addItems(entries);
    // Set after addItems, since a combo box selects its first entry when items go into an empty
    // one. With -1 nothing is selected and currentText is empty, which assignToSelected takes as
    // no choice made.
    combo->setCurrentIndex(selected);
}

} // namespace

// Common start of the three frame modes. The columns must exist before the callers size them, and
// an empty targetHeader gives a list of two columns.
void frmFramesOperations::prepareFrameList(FramesOperationsMode mode, const QString& caption, QWidget* panel,
                                           const QString& targetHeader, const QString& marker)
{
    iMode = mode;
    setCaption(caption);
    MakeFrameVisible(panel);
    QStringList headers{FrameName, Folder};
    if (!targetHeader.isEmpty())
        headers.append(targetHeader);
    prepareList(headers, true, true);
    fillFrameRows(marker);
}

// Loads the stored pairs into the list: a copy of the rows goes through load and its targets are
// written back to the cells. The rows must already be in the list, so prepareFrameList comes
// first.
PairListLoad frmFramesOperations::showTargets(PairListLoad (*load)(QList<FrameRow>&, platform::MessageRequests&),
                                              QComboBox* combo, const QString& marker)
{
    QList<FrameRow> rows = FrameRowsOf(LView);
    platform::MessageRequests problems;
    PairListLoad loaded = load(rows, problems);
    platform::ShowMessages(problems);
    ShowFrameRows(LView, rows);
    selectFirstRow();
    // Nothing is preselected, so Assign asks for a choice instead of using one the author did not
    // make.
    FillCombo(combo, TargetChoices(marker), -1);
    return loaded;
}

void frmFramesOperations::selectFirstRow()
{
    if (LView->topLevelItemCount() > 0)
        LView->topLevelItem(0)->setSelected(true);
}

void frmFramesOperations::SetFramesMode()
{
    prepareFrameList(OrganizeFramesMode, QStringLiteral("Organize Frames"), fmeMove, QString(), QString());
    LView->header()->resizeSection(0, LView->header()->defaultSectionSize() * 3 / 2);
    selectFirstRow();
    platform::MessageRequests problems;
    const QStringList folders = FolderChoices(problems);
    platform::ShowMessages(problems);
    FillCombo(comboFolders, folders, -1);
}

void frmFramesOperations::SetMultiCDMode()
{
    iMode = MultiCdMode;
    setCaption(QStringLiteral("File Location"));
    MakeFrameVisible(fmeCDs);
    // A fresh count is set before LoadCDs gets it, and LocationChoices reads it only after that
    // call.
    iNumberOfCDs = 1;
    prepareList({QStringLiteral("File Name"), QStringLiteral("Location"), QStringLiteral("File Size"),
                 QStringLiteral("File Type"), Folder, QStringLiteral("File Size KB")},
                true, true);
    // The column is hidden, yet its text stays in each row, so CdRowsOf can still read it.
    LView->setColumnHidden(SizeKeyColumn, true);
    const int narrow = int(LView->header()->defaultSectionSize() / 1.3);
    for (int column = 1; column <= 4; ++column)
        LView->header()->resizeSection(column, narrow);
    QList<CdFileRow> rows = ListMediaFiles(storage::ProjectPaths().FramesPath, storage::ProjectPaths().AreasPath);
    platform::MessageRequests problems;
    LoadCDs(rows, iNumberOfCDs, problems);
    platform::ShowMessages(problems);
    for (const CdFileRow& row : rows) {
        auto* item =
            new kit::CaselessTreeItem(LView, {row.name, row.location, row.sizeText, row.type, row.folder, row.sizeKB});
        for (int column = 1; column <= 4; ++column)
            item->setTextAlignment(column, Qt::AlignRight | Qt::AlignVCenter);
    }
    applySort();
    // The name column's present width serves as the minimum, so it can widen but not shrink.
    SizeColumnToTexts(LView, 0, LView->header()->sectionSize(0));
    FillCombo(comboLocations, LocationChoices(iNumberOfCDs), 0);
}

// SameFrame is passed both to the row filling and to the choices, so that a row and the drop-down
// use the same word for it.
void frmFramesOperations::SetResumeMode()
{
    prepareFrameList(ResumeMode, QStringLiteral("Resume Locations"), fmeResume, QStringLiteral("Resume Location"),
                     SameFrame);
    SizeFrameColumns(LView);
    showTargets(LoadResumeLocations, comboResumeLocations, SameFrame);
}

void frmFramesOperations::SetMergeFramesMode()
{
    prepareFrameList(MergeFramesMode, QStringLiteral("Runtime Frames Merging"), fmeMergeFrames,
                     QStringLiteral("Merge with:"), NoFrame);
    SizeFrameColumns(LView);
    // Kept until OK, when saveMode passes it to ApplyMergeFrames along with the rows.
    mergeListLoad_ = showTargets(LoadMergeFrames, comboMergeFrames, NoFrame);
}

void frmFramesOperations::SetDialogueWizardMode()
{
    iMode = DialogueWizardMode;
    setCaption(QStringLiteral("Dialogue Wizard v") + QString::number(1) + u'.' + QString::number(1));
    MakeFrameVisible(fmeDialogueWizard);
    // Neither sorted nor multi-select: a row's position is the question's number in the dialogue,
    // and the buttons act on one question.
    prepareList({QStringLiteral("Question"), QStringLiteral("Visible At Start"), QStringLiteral("Answer"),
                 QStringLiteral("ID (Internal)")},
                false, false);
    const int width = LView->header()->defaultSectionSize();
    LView->header()->resizeSection(0, int(width * 1.8));
    LView->header()->resizeSection(2, width * 3);
    // The question list's two display options: grid-like alternating rows and full-row selection.
    LView->setAlternatingRowColors(true);
    LView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The dialogue state is shared, so for a frame with no dialogue it is cleared; otherwise the
    // list would show whatever it held before.
    if (storage::HasDialogue(storage::CurrentFrame().CurrentFrameName)) {
        platform::MessageRequests problems;
        storage::LoadDialogue(problems);
        platform::ShowMessages(problems);
    } else {
        storage::ClearDialogue();
    }
    fillQuestions(0);
}

// Rebuilds the list from the dialogue state. selectRow counts from 1; 0 or a number past the end
// leaves nothing selected.
void frmFramesOperations::fillQuestions(int selectRow)
{
    LView->clear();
    for (const storage::QuestionListRow& row : storage::QuestionListRows())
        new QTreeWidgetItem(LView, {row.text, row.visibleAtStart, row.answer, row.id});
    LView->clearSelection();
    if (selectRow >= 1 && selectRow <= LView->topLevelItemCount()) {
        LView->topLevelItem(selectRow - 1)->setSelected(true);
        LView->setCurrentItem(LView->topLevelItem(selectRow - 1));
    }
}

// Row numbers start at 1 to match the storage calls, which leaves 0 free to mean no selection.
int frmFramesOperations::selectedRow() const
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    return item ? LView->indexOfTopLevelItem(item) + 1 : 0;
}

void frmFramesOperations::LView_ColumnClick(int column)
{
    // The dialogue list has sorting off, so a click there leaves the questions in their order.
    sort_ = SortAfterColumnClick(iMode, sort_, column);
    applySort();
}

void frmFramesOperations::LView_DblClick()
{
    // The selection is tested first so that a double-click with nothing selected does nothing,
    // rather than bringing up the message of EditSelectedQuestion.
    if (iMode == DialogueWizardMode && kit::GetSelectedListItem(LView))
        EditSelectedQuestion();
}

// Serves the four assigning buttons: puts the chosen text into one column of every selected row.
// Nothing reaches a file until OK, so Cancel drops these changes.
void frmFramesOperations::assignToSelected(QComboBox* combo, int column, const QString& noChoice,
                                           const QString& noChoiceTitle, const QString& noRows,
                                           const QString& noRowsTitle)
{
    if (combo->currentText().isEmpty()) {
        Inform(noChoice, noChoiceTitle);
        return;
    }
    bool any = false;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        if (LView->topLevelItem(i)->isSelected()) {
            LView->topLevelItem(i)->setText(column, combo->currentText());
            any = true;
        }
    }
    if (!any)
        Inform(noRows, noRowsTitle);
}

void frmFramesOperations::cmdMove_Click()
{
    // Column 1 is the folder in this mode; the same number is the location in the disc list.
    assignToSelected(comboFolders, 1, QStringLiteral("You must select a folder from the drop-down list."),
                     QStringLiteral("Folder Not Selected"), SelectFramesFirst, QStringLiteral("No Frame Selected"));
}

void frmFramesOperations::cmdAssignLocation_Click()
{
    assignToSelected(comboLocations, 1, QStringLiteral("You must select a location from the drop-down list."),
                     QStringLiteral("No Location Selected"),
                     QStringLiteral("You must select one or more files from the list on the left."),
                     QStringLiteral("No File Selected"));
}

void frmFramesOperations::cmdChangeNumberOfCDs_Click()
{
    // Asks again until the answer is usable. A missing answer is checked as empty text, and a kind
    // other than Invalid or Changed leaves everything as it was.
    for (;;) {
        const std::optional<QString> answer =
            storage::InputBox(QStringLiteral("Enter the total number of CDs/DVDs you are planning to use:"),
                              QStringLiteral("Number of CDs/DVDs"), QString::number(iNumberOfCDs));
        const DiscCountAnswer checked = CheckDiscCount(answer.value_or(QString()), iNumberOfCDs);
        if (checked.kind == DiscCountAnswer::Invalid) {
            Inform(QStringLiteral("Invalid number"));
            continue;
        }
        if (checked.kind != DiscCountAnswer::Changed)
            return;
        iNumberOfCDs = checked.count;
        FillCombo(comboLocations, LocationChoices(iNumberOfCDs), 0);
        QList<CdFileRow> rows = CdRowsOf(LView);
        // With fewer discs, rows may still name one that is gone; they are corrected before being
        // shown.
        FallBackAboveDiscCount(rows, iNumberOfCDs);
        ShowCdLocations(LView, rows);
        return;
    }
}

void frmFramesOperations::cmdEstimateUsedSpace_Click()
{
    Inform(EstimateUsedSpace(CdRowsOf(LView), iNumberOfCDs), QStringLiteral("USED SPACE (APPROX)"));
}

void frmFramesOperations::cmdAssignResumeLocation_Click()
{
    assignToSelected(comboResumeLocations, 2, QStringLiteral("You must select a \"Resume Location\" from the drop-down list."),
                     QStringLiteral("No Frame Selected"), SelectFramesFirst, QStringLiteral("No Frames Selected"));
}

void frmFramesOperations::cmdAssignMergeFrame_Click()
{
    assignToSelected(comboMergeFrames, 2, QStringLiteral("You must select a frame from the drop-down list above."),
                     QStringLiteral("No Frame Selected"), SelectFramesFirst, QStringLiteral("No Frames Selected"));
}

void frmFramesOperations::cmdCreateQuestion_Click()
{
    storage::AddNewQuestion();
    // The count read after the call is also the last row's number, so the last question is
    // selected.
    fillQuestions(storage::Dialogue().QuestionsCount);
}

void frmFramesOperations::EditSelectedQuestion()
{
    const int row = selectedRow();
    if (row == 0) {
        Inform(QStringLiteral("Please select the question that you want to edit."), QStringLiteral("No Question Selected"));
        return;
    }
    storage::EditQuestion(row);
    fillQuestions(row);
}

void frmFramesOperations::cmdRemoveQuestion_Click()
{
    const int row = selectedRow();
    if (row == 0) {
        Inform(QStringLiteral("Please select the question that you want to remove."),
               QStringLiteral("No Question Selected"));
        return;
    }
    storage::DeleteQuestion(row);
    // Nothing stays selected, so a second click asks for a question instead of removing the next
    // one.
    fillQuestions(0);
}

void frmFramesOperations::cmdMoveQuestionUP_Click()
{
    const int row = selectedRow();
    if (row == 0) {
        Inform(QStringLiteral("Please select the question that you want to move."), QStringLiteral("No Question Selected"));
        return;
    }
    storage::MoveQuestionUp(row);
    // The selection follows the question, from row 3 to row 2. Row 1 has none above it, and
    // nothing stays selected.
    fillQuestions(row >= 2 ? row - 1 : 0);
}

void frmFramesOperations::cmdMoveQuestionDOWN_Click()
{
    const int row = selectedRow();
    if (row == 0) {
        Inform(QStringLiteral("Please select the question that you want to move."), QStringLiteral("No Question Selected"));
        return;
    }
    storage::MoveQuestionDown(row);
    // With 4 questions, a selection at 2 moves on to 3, while 4 stays at 4.
    fillQuestions(row < storage::Dialogue().QuestionsCount ? row + 1 : row);
}

// Problems are collected during the save and shown afterwards, whether or not it succeeded.
bool frmFramesOperations::save()
{
    platform::MessageRequests problems;
    const bool saved = saveMode(problems);
    platform::ShowMessages(problems);
    return saved;
}

// Writes what the current mode shows; false means the save failed and keeps the window open.
bool frmFramesOperations::saveMode(platform::MessageRequests& problems)
{
    switch (iMode) {
    case OrganizeFramesMode: {
        QList<FrameRow> rows = FrameRowsOf(LView);
        return SaveFolderAssignments(rows, problems);
    }
    case MultiCdMode:
        return SaveCDs(CdRowsOf(LView), iNumberOfCDs, problems);
    case ResumeMode:
        return SaveResumeLocations(FrameRowsOf(LView), problems);
    case MergeFramesMode: {
        const QList<FrameRow> rows = FrameRowsOf(LView);
        // The pairs must be stored before the same rows are applied; a failure stops here.
        if (!SaveMergeFrames(rows, problems))
            return false;
        // The main menu's please-wait panel covers the menu while the packs are written, as while
        // a project opens: the menu installs it in the opening steps.
        const auto busy = [this](bool busy) {
            const storage::ProjectOpeningSteps& steps = storage::OpeningSteps();
            // The two halves run in opposite order: the panel appears before the window is
            // disabled, and the window is enabled before the panel goes. Either panel step may be
            // unset, so each is tested.
            if (busy) {
                if (steps.showPleaseWait)
                    steps.showPleaseWait();
                storage::DisableFormBusy(this);
            } else {
                storage::EnableFormIdle(this);
                if (steps.hidePleaseWait)
                    steps.hidePleaseWait();
            }
        };
        return ApplyMergeFrames(rows, problems, busy, mergeListLoad_);
    }
    case DialogueWizardMode:
        return storage::SaveDialogue(problems);
    default:
        return true;
    }
}

bool frmFramesOperations::ClickOK()
{
    // The question comes before the save, so answering No leaves the files untouched and the
    // window open.
    if (iMode == MultiCdMode && AllOnHardDisk(CdRowsOf(LView))) {
        const platform::MessageAnswer answer =
            platform::ShowMessage(QStringLiteral("All the project files will be installed on the end-user hard "
                                                 "disk.\r\n\r\nIs this what you really want?"),
                                  platform::MessageIcon::Question, QString(), platform::MessageButtons::YesNo);
        if (answer == platform::AnswerNo)
            return false;
    }
    // A failed save keeps the dialog open: its box has been shown and the author's work stays.
    if (!save())
        return false;
    Unload(QDialog::Accepted);
    return true;
}

void frmFramesOperations::ClickCancel()
{
    Unload(QDialog::Rejected);
}

void frmFramesOperations::LinkClicked(const QString& tag)
{
    if (tag == QStringLiteral("ok"))
        ClickOK();
    else if (tag == QStringLiteral("cancel"))
        ClickCancel();
}

// Keeps the strip on the right free for the panel; ResizeAll passes the same width to the layout.
int frmFramesOperations::FrameRightReserve() const
{
    return PanelWidth;
}

void frmFramesOperations::ResizeAll()
{
    if (!LView)
        return;
    const kit::SkinPictures& skin = kit::Skin();
    const FramesOperationsLayout layout =
        LayOutFramesOperations(size(), PanelWidth,
                               {skin.imgWF_Left.width(), skin.imgWF_Top.height(), skin.imgWF_Right.width(),
                                skin.imgWF_Bottom.height()});
    // All five panels share one rectangle, whichever of them is visible.
    for (QWidget* panel : {fmeMove, fmeCDs, fmeResume, fmeMergeFrames, fmeDialogueWizard})
        panel->setGeometry(layout.panel);
    LView->setGeometry(layout.list);
}

// Opens the window for one mode and waits until it closes. The result is inverted: true means it
// was cancelled, false that OK saved and closed it.
bool ShowFramesOperations(FramesOperationsMode mode, QWidget* parent)
{
    frmFramesOperations dialog(parent ? parent : QApplication::activeWindow());
    // The mode is set before exec, so the window opens already filled.
    switch (mode) {
    case OrganizeFramesMode:
        dialog.SetFramesMode();
        break;
    case MultiCdMode:
        dialog.SetMultiCDMode();
        break;
    case ResumeMode:
        dialog.SetResumeMode();
        break;
    case MergeFramesMode:
        dialog.SetMergeFramesMode();
        break;
    default:
        dialog.SetDialogueWizardMode();
        break;
    }
    const bool accepted = dialog.exec() == QDialog::Accepted;
    kit::RenderShadows();
    return !accepted;
}

} // namespace frame_operations
