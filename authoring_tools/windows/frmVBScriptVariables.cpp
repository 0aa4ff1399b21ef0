/*
 * Edits the project's variable list in a two-column tree, whose rows are the working copy until a
 * save. The constructor builds the tree and the right-hand panels, fills the rows from the file
 * and then fits the window around them. Adding, removing and sorting touch the rows alone; OK
 * reads them back and writes them out. When a caller has switched on selection through
 * EnableVariablesSelection, OK first copies the selected integer names into the caller's list, and
 * a failure in either step keeps the window open. Showing or hiding a panel has to be followed by
 * KeepPanelsWhole and then ResizeAll, since the layout depends on which panels are visible.
 */
#include "authoring_tools/windows/frmVBScriptVariables.h"

#include "authoring_tools/VariableNameRules.h"
#include "authoring_tools/windows/WindowPlacement.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "kit/DialogHelpers.h"
#include "kit/cpvButton.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariablesFile.h"
#include "storage/Validation.h"
#include "storage/windows/OpenFileDialog.h"
#include "storage/windows/ValidationBoxes.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace authoring_tools {
namespace {

const QString WindowName = QStringLiteral("frmVBScriptVariables");
// A twip is 1/1440 inch, so at 96 dpi the default size comes to 6330 / 15 = 422 by 6375 / 15 = 425
// pixels.
constexpr int DefaultWidthTwips = 6330;
constexpr int DefaultHeightTwips = 6375;
constexpr int PanelWidth = 200;
// These two words are both the text of the Type column and the value that saving and selecting
// compare against, so a row's type exists only as this text.
const QString IntegerType = QStringLiteral("Integer");
const QString VariantType = QStringLiteral("Variant");

} // namespace

frmVBScriptVariables::frmVBScriptVariables(QWidget* parent) : kit::ToolWindow(WindowName, parent)
{
    lblFormCaption->setText(QStringLiteral("VBScript Variables"));
    lblFormCaption->adjustSize();
    setWindowTitle(lblFormCaption->text());

    LView = new QTreeWidget(this);
    LView->setObjectName(QStringLiteral("LView"));
    LView->setHeaderLabels({QStringLiteral("Name"), QStringLiteral("Type")});
    LView->setRootIsDecorated(false);
    LView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    LView->setFrameShape(QFrame::NoFrame);
    // The header emits sectionClicked only while its sections are clickable, so SortByColumn
    // depends on this.
    LView->header()->setSectionsClickable(true);
    LView->header()->setStretchLastSection(false);
    LView->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    LView->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(LView->header(), &QHeaderView::sectionClicked, this, &frmVBScriptVariables::SortByColumn);
    // In selection mode a double click on a row acts as OK; otherwise it does nothing here.
    connect(LView, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (bSelectingVariables)
            ClickOK();
    });

    fmeVariablesSelection = new QFrame(this);
    fmeVariablesSelection->setObjectName(QStringLiteral("fmeVariablesSelection"));
    auto* selectionLayout = new QVBoxLayout(fmeVariablesSelection);
    selectionLayout->setContentsMargins(8, 6, 8, 0);
    selectionLayout->addWidget(kit::PanelNote(
        QStringLiteral("Select the INTEGER variable(s) that you wish to add to the selected list, and then click OK."),
        fmeVariablesSelection));
    selectionLayout->addWidget(
        kit::PanelNote(QStringLiteral("To create or delete a variable, use the following buttons:"), fmeVariablesSelection));
    // Hidden until EnableVariablesSelection shows it, so the height worked out at the end of the
    // constructor leaves it out.
    fmeVariablesSelection->hide();

    fmeActions = new QFrame(this);
    fmeActions->setObjectName(QStringLiteral("fmeActions"));
    auto* actions = new QVBoxLayout(fmeActions);
    actions->setContentsMargins(8, 8, 8, 4);
    actions->setSpacing(6);
    cpvNewIntegerVariable = kit::PanelButton(QStringLiteral("cpvNewIntegerVariable"), QStringLiteral("New Integer Variable..."), fmeActions);
    cpvNewVariantVariable = kit::PanelButton(QStringLiteral("cpvNewVariantVariable"), QStringLiteral("New Variant Variable..."), fmeActions);
    cpvRemoveSelected = kit::PanelButton(QStringLiteral("cpvRemoveSelected"), QStringLiteral("Remove Selected Variable(s)"), fmeActions);
    lblVariablesNote1 = kit::PanelNote(QStringLiteral("To select more than one variable, use the Ctrl or Shift keys."), fmeActions);
    lblVariablesNote1->setObjectName(QStringLiteral("lblVariablesNote1"));
    lblVariablesNote2 = kit::PanelNote(
        QStringLiteral("Notes: All the variables declared here are global. Variant variables are variables that can "
                       "hold any type of data (string, long, single, etc.). Variant variables can only be used with "
                       "VBScript.   When a savegame is restored, the variables are restored as well."),
        fmeActions);
    lblVariablesNote2->setObjectName(QStringLiteral("lblVariablesNote2"));
    // The casts give the braced list a single element type; buttons and labels mixed would not
    // compile in this loop.
    for (QWidget* widget : {static_cast<QWidget*>(cpvNewIntegerVariable), static_cast<QWidget*>(cpvNewVariantVariable),
                            static_cast<QWidget*>(cpvRemoveSelected), static_cast<QWidget*>(lblVariablesNote1),
                            static_cast<QWidget*>(lblVariablesNote2)})
        actions->addWidget(widget);
    // The stretch takes up spare height, which keeps the buttons and notes together at the top of
    // the panel.
    actions->addStretch(1);
    connect(cpvNewIntegerVariable, &QAbstractButton::clicked, this, [this] { NewVariable(IntegerType); });
    connect(cpvNewVariantVariable, &QAbstractButton::clicked, this, [this] { NewVariable(VariantType); });
    connect(cpvRemoveSelected, &QAbstractButton::clicked, this, &frmVBScriptVariables::RemoveSelected);

    AddStatusBarLink(QStringLiteral("OK "), QStringLiteral("ok"));
    AddStatusBarLink(QStringLiteral("Cancel "), QStringLiteral("cancel"));

    // Load: size, the list, the handheld hiding.
    RestoreWindowPlacement(this, WindowName, DefaultWidthTwips, DefaultHeightTwips, false);
    LoadVariablesList();
    if (storage::IsPortableTarget())
        ShowHidePortable(true);
    // Runs after the placement is restored, so a restored height too small for the notes is raised
    // before ResizeAll lays out the panels.
    KeepPanelsWhole();
    ResizeAll();
    PlaceLinks();
}

QString frmVBScriptVariables::VariablesPath() const
{
    return platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("Variables"));
}

void frmVBScriptVariables::AddRow(const QString& name, const QString& type)
{
    // Constructing the item with the tree as parent appends it as the last row and gives the tree
    // ownership. NewVariable counts on that position.
    auto* item = new QTreeWidgetItem(LView, {name, type});
    item->setData(0, kit::ListViewKeyRole, name);
}

void frmVBScriptVariables::LoadVariablesList()
{
    const QString path = VariablesPath();
    try {
        // With no project open there is no folder to read from; throwing here sends this case
        // through the same handling as a failed read.
        if (storage::ProjectPaths().ConfigPath.isEmpty())
            throw platform::FileError(QStringLiteral("Config/Variables"), QStringLiteral("Reading"),
                                      QStringLiteral("no project is open"));
        storage::ReadVariablesList(path, [this](const QString& name, bool variant) {
            AddRow(name, variant ? VariantType : IntegerType);
        });
        // Reached only when the whole read returned without throwing; otherwise the handler below
        // records the failure for the same path.
        storage::MarkLoaded(path);
    } catch (const platform::FileError& error) {
        storage::MarkLoadFailed(path, error);
        platform::ShowMessage(QStringLiteral("Error while loading project variables.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error Loading Variables"));
    }
}

// Splits the rows into two name lists by their type text; whatever is not "Variant" goes with the
// integers. Each list keeps the current row order, so a sort also changes the order handed to the
// writer: rows b Integer, x Variant, a Integer give integers {b, a} and variants {x}.
bool frmVBScriptVariables::SaveVariablesList()
{
    QStringList integers;
    QStringList variants;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LView->topLevelItem(i);
        (item->text(1) == VariantType ? variants : integers).append(item->text(0));
    }
    try {
        if (storage::ProjectPaths().ConfigPath.isEmpty())
            throw platform::FileError(QStringLiteral("Config/Variables"), QStringLiteral("Saving"),
                                      QStringLiteral("no project is open"));
        storage::WriteVariablesList(VariablesPath(), integers, variants);
        return true;
    } catch (const platform::FileError& error) {
        platform::ShowMessage(QStringLiteral("Unable to save variables.\n\n") + error.message(),
                              platform::MessageIcon::Critical, QStringLiteral("Error Saving Variables"));
        return false;
    }
}

void frmVBScriptVariables::NewVariable(const QString& sType)
{
    // Declared outside the loop so that a rejected name is passed to the next input box instead of
    // being lost.
    QString answer;
    for (;;) {
        const std::optional<QString> typed =
            storage::InputBox(QStringLiteral("Enter new variable name:"), QStringLiteral("NEW VARIABLE"), answer);
        // A dismissed box becomes an empty name, so cancelling and entering nothing both leave
        // through the Empty case.
        answer = typed.value_or(QString());
        // Names are gathered from the rows of both types, including ones added since the last
        // save, so the check sees the list as it stands now.
        QStringList existing;
        for (int i = 0; i < LView->topLevelItemCount(); ++i)
            existing.append(LView->topLevelItem(i)->text(0));
        const VariableNameCheck check = CheckNewVariableName(answer, existing);
        if (check == VariableNameCheck::Empty)
            return;
        if (check == VariableNameCheck::HasQuote) {
            storage::ShowNoQuotesAllowed();
            continue;
        }
        if (check != VariableNameCheck::Accepted) {
            platform::ShowMessage(VariableNameMessage(check), platform::MessageIcon::Information);
            continue;
        }
        LView->clearSelection();
        AddRow(answer, sType);
        // The tree does not sort on insertion, so the new row is the last one even after a column
        // sort.
        LView->topLevelItem(LView->topLevelItemCount() - 1)->setSelected(true);
        return;
    }
}

void frmVBScriptVariables::RemoveSelected()
{
    // Goes from the last row to the first because taking a row moves the later ones up: with rows
    // 1 and 2 selected, a forward loop would take 1 and then step over the old row 2.
    // takeTopLevelItem hands over ownership, hence the delete.
    for (int i = LView->topLevelItemCount() - 1; i >= 0; --i)
        if (LView->topLevelItem(i)->isSelected())
            delete LView->takeTopLevelItem(i);
}

void frmVBScriptVariables::SortByColumn(int column)
{
    // sortColumn_ starts at -1, so the first click on either column sorts ascending. Clicks on
    // columns 0, 0, 1 give ascending, descending, ascending.
    if (column == sortColumn_)
        sortOrder_ = sortOrder_ == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    else
        sortOrder_ = Qt::AscendingOrder;
    sortColumn_ = column;
    LView->sortItems(column, sortOrder_);
    LView->header()->setSortIndicatorShown(true);
    LView->header()->setSortIndicator(column, sortOrder_);
}

void frmVBScriptVariables::EnableVariablesSelection(VariableSmallLists* lists)
{
    bSelectingVariables = true;
    // The pointer is kept but not owned; the lists must stay alive until selection mode is
    // switched off or the window is done with.
    smallLists_ = lists;
    fmeVariablesSelection->show();
    KeepPanelsWhole();
    ResizeAll();
    update();
}

void frmVBScriptVariables::DisableVariablesSelection()
{
    bSelectingVariables = false;
    smallLists_ = nullptr;
    fmeVariablesSelection->hide();
    KeepPanelsWhole();
    ResizeAll();
    update();
}

// Copies the selected integer rows to the target list. False means that OK must not go on: either
// no lists were given or no integer row was selected. Selected variants are passed over silently
// as long as at least one integer is selected.
bool frmVBScriptVariables::AddVariablesToSmallLists()
{
    if (!smallLists_)
        return false;
    const int k = smallLists_->SmallListNumber();
    QListWidget* target = smallLists_->SmallList(k);
    int counted = 0;
    for (int i = 0; i < LView->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = LView->topLevelItem(i);
        if (!item->isSelected() || item->text(1) != IntegerType)
            continue;
        // Counted before the duplicate and conflict checks, so a selection whose names are all on
        // lists already still counts as valid.
        ++counted;
        const QString name = item->text(0);
        // Skipping names already on the target also makes a second OK after a failed save
        // harmless: the names added the first time are not added twice.
        if (kit::FindListBoxItem(target, name) >= 0)
            continue;
        bool onOtherList = false;
        for (int other : ConflictingSmallLists(k))
            if (kit::FindListBoxItem(smallLists_->SmallList(other), name) >= 0)
                onOtherList = true;
        if (onOtherList) {
            const platform::MessageAnswer answer = platform::ShowMessage(
                QStringLiteral("The variable called '") + name
                    + QStringLiteral("' is already on another list. To add it to the selected list, you must first "
                                     "remove it from the other list.\n\nDo you want to proceed with the remaining "
                                     "selected variables?"),
                platform::MessageIcon::Information, QString(), platform::MessageButtons::YesNo);
            // No ends the copying but still returns true: names added so far stay on the target,
            // and ClickOK carries on to the save. Yes leaves out just this name, and the question
            // comes again for the next conflict.
            if (answer == platform::AnswerNo)
                return true;
            continue;
        }
        target->addItem(name);
        target->setCurrentRow(target->count() - 1);
    }
    if (counted == 0) {
        platform::ShowMessage(QStringLiteral("You must select an integer variable."), platform::MessageIcon::Information,
                              QStringLiteral("No Integer Variable Selected"));
        return false;
    }
    return true;
}

void frmVBScriptVariables::ShowHidePortable(bool handheld)
{
    // Works in one direction only: false does not bring back the button or the note.
    if (!handheld)
        return;
    cpvNewVariantVariable->setEnabled(false);
    lblVariablesNote2->hide();
    KeepPanelsWhole();
}

bool frmVBScriptVariables::ClickOK()
{
    // Runs before the save, so a selection without integers leaves the file unwritten.
    if (bSelectingVariables && !AddVariablesToSmallLists())
        return false;
    // A list that could not be written keeps the window open, so the author's variables stay.
    if (!SaveVariablesList())
        return false;
    Unload(QDialog::Accepted);
    return true;
}

void frmVBScriptVariables::ClickCancel()
{
    // Nothing has to be undone, since changes to the rows reach the file only through
    // SaveVariablesList.
    Unload(QDialog::Rejected);
}

void frmVBScriptVariables::LinkClicked(const QString& tag)
{
    if (tag == QStringLiteral("ok"))
        ClickOK();
    else if (tag == QStringLiteral("cancel"))
        ClickCancel();
}

int frmVBScriptVariables::FrameRightReserve() const
{
    return PanelWidth;
}

void frmVBScriptVariables::KeepPanelsWhole()
{
    // The notes wrap in the fixed-width panels; the window never gets so low that they are cut.
    int needed = 21 + fmeActions->heightForWidth(PanelWidth) + 28;
    // isVisibleTo asks whether the panel would show along with the window, so the answer is right
    // even before the window itself is shown.
    if (fmeVariablesSelection->isVisibleTo(this))
        needed += fmeVariablesSelection->heightForWidth(PanelWidth);
    setMinimumHeight(needed);
    if (height() < needed)
        resize(width(), needed);
}

void frmVBScriptVariables::ResizeAll()
{
    // LView is null until the constructor has created it, so an earlier call has nothing to lay
    // out.
    if (!LView)
        return;
    LView->setGeometry(WorkingArea(PanelWidth));
    const int statusTop = height() - 28;
    int top = 21;
    if (fmeVariablesSelection->isVisibleTo(this)) {
        fmeVariablesSelection->setGeometry(width() - PanelWidth, 21, PanelWidth,
                                           fmeVariablesSelection->heightForWidth(PanelWidth));
        top += fmeVariablesSelection->height();
    }
    // The actions panel gets what remains below the selection panel: at height 500 with a
    // selection panel of 120, top is 141 and the panel is 472 - 141 = 331 high. The lower bound of
    // 1 keeps the height positive.
    fmeActions->setGeometry(width() - PanelWidth, top, PanelWidth, std::max(1, statusTop - top));
}

void frmVBScriptVariables::Unloading()
{
    // Uses the same window name as the restore in the constructor, which is how the next window
    // finds this placement.
    StoreWindowPlacement(this, WindowName, false);
}

} // namespace authoring_tools
