/*
 * Carries out the commands of the Frames window on whatever is selected in the frame list and the
 * folder tree. A frame command reads names from the selected rows, changes the frame's files
 * first, and only then brings the row and the folder assignment into line. Duplicating and
 * removing catch errors for each frame separately, so one failure does not end a run over several
 * frames. Calls into storage that can report problems fill a MessageRequests list, which is shown
 * once the call has returned. The list depends on the selected tree node, so a rebuilt tree gets
 * its node selected before RefreshFramesWindow runs.
 */
#include "frame_editor/windows/frmFrames.h"

#include "frame_editor/FrameListFiles.h"
#include "frame_editor/FramesWindowLayout.h"
#include "frame_editor/FramesWindowRules.h"
#include "frame_editor/windows/NewFrames.h"
#include "frame_editor/windows/FrameNameBox.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/Clock.h"
#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/MainMenuState.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"
#include "shell/windows/MainMenuCommands.h"
#include "shell/windows/MainMenuSeams.h"
#include "shell/windows/TestRunBridge.h"
#include "shell/windows/frmMenu.h"
#include "storage/HelpAndWebLinks.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "storage/FileHelpers.h"
#include "storage/RunningMode.h"
#include "storage/TextHelpers.h"
#include "storage/Validation.h"
#include "storage/windows/FrameFolderBoxes.h"
#include "storage/windows/LinkLabels.h"
#include "storage/windows/OpenFileDialog.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QDrag>
#include <QEventLoop>
#include <QHeaderView>
#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QScreen>
#include <QSet>
#include <QSizeGrip>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QTreeWidget>
#include <QUrl>

// The Frames window's commands on frames (open, test, rename, duplicate, remove) and on folders.

namespace frame_editor {
namespace {

using platform::MessageIcon;
using storage::AllFramesFolderName;
using storage::DefaultFolderName;

// One role serves both widgets: a list row keeps its FrameRowKey under it, a tree node its folder
// key.
constexpr int KeyRole = kit::ListViewKeyRole;

// Puts a blank line between the window's own sentence and the text of the exception.
QString WithDescription(const QString& text, const std::exception& error)
{
    return text + QStringLiteral("\n\n") + platform::ErrorText(error);
}

QString ApplicationTitle()
{
    return QStringLiteral("Varnholt");
}

} // namespace

QString frmFrames::SelectedFrame() const
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    return item ? item->text(0) : QString();
}

// Goes through the rows from top to bottom, so the names come in list order, whatever order they
// were selected in. The result holds plain names, not row pointers, and stays valid while rows are
// added or deleted.
QStringList frmFrames::SelectedFrames() const
{
    QStringList names;
    for (int i = 0; i < LView->topLevelItemCount(); ++i)
        if (LView->topLevelItem(i)->isSelected())
            names << LView->topLevelItem(i)->text(0);
    return names;
}

// The guard for commands that work on exactly one frame. Several selected rows are refused first,
// because SelectedFrame would quietly give just one of them. When it returns false the user has
// already been told why, so the caller simply returns.
bool frmFrames::SingleFrameCheck()
{
    if (kit::ListViewHasMultipleSelection(LView)) {
        kit::ShowTooManyFramesSelected();
        return false;
    }
    if (!SelectedFrame().isEmpty())
        return true;
    kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
    return false;
}

// Does nothing, without a message, when no row is selected.
void frmFrames::OpenSelectedFrame()
{
    const QString frame = SelectedFrame();
    if (!frame.isEmpty())
        shell::LaterWindows().OpenFrameInEditor(frame);
}

// The timer is stopped before the selection is read, so a start still pending when this runs does
// not show the properties a second time.
void frmFrames::ShowFrameProperties()
{
    TimerShowFrameProperties->stop();
    const QString frame = SelectedFrame();
    if (!frame.isEmpty())
        shell::LaterWindows().ShowFrameProperties(frame);
}

// The editor gives way only after the test run has really started; if testRunProject returns
// false, all windows stay as they are. With the full-screen editor this window is not hidden here.
void frmFrames::mnuFrameTest_Click()
{
    if (!SingleFrameCheck())
        return;
    storage::RunningMode().TestStartedFromMenu = false;
    if (!FramesLinks().testRunProject(SelectedFrame()))
        return;
    shell::MinimizeTutorial();
    shell::HideEditorForTestRun();
    if (!storage::RunningMode().FullScreenEditor)
        kit::HideForm(this);
}

void frmFrames::StartRename()
{
    QTreeWidgetItem* item = kit::GetSelectedListItem(LView);
    if (!item)
        return;
    // NoUpdate makes the row current without touching the selection, which LView_AfterLabelEdit
    // reads to find the row being renamed.
    LView->setCurrentItem(item, 0, QItemSelectionModel::NoUpdate);
    // The icon view shares the rows of LView, so the index to edit is taken from LView's model
    // even though LIcons opens the editor.
    if (ListView() == LIcons)
        LIcons->edit(LView->model()->index(LView->indexOfTopLevelItem(item), 0));
    else
        LView->editItem(item, 0);
}

// Decides whether an edited label stands. The selected row still holds the old name at this point,
// and returning false leaves it there. The checks run from cheap to costly, and no file is touched
// until all of them have passed.
bool frmFrames::LView_AfterLabelEdit(const QString& newText)
{
    bEditingLabel = false;
    QTreeWidgetItem* selected = kit::GetSelectedListItem(LView);
    if (!selected)
        return true;
    const QString oldName = selected->text(0);
    // The comparison ignores case, so changing "Hall" to "hall" counts as no change and is dropped
    // without a message.
    if (newText.isEmpty() || newText.compare(oldName, Qt::CaseInsensitive) == 0)
        return false;
    if (RefuseFrameName(newText))
        return false;
    if (FrameExists(newText)) {
        platform::ShowMessage(QStringLiteral("Cannot rename '") + oldName
                                  + QStringLiteral("': A frame with the name you specified already exists. Specify a "
                                                   "different name."),
                              MessageIcon::Critical, QStringLiteral("Error Renaming Frame"));
        return false;
    }
    try {
        // The files are renamed first: if that throws, the row key and the folder assignment still
        // belong to the old name.
        RenameFrameFiles(oldName, newText);
        selected->setData(0, KeyRole, FrameRowKey(newText));
        platform::MessageRequests problems;
        storage::RenameFrameAssignment(oldName, newText, problems);
        platform::ShowMessages(problems);
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("An error has occurred while renaming the frame."), error),
                              MessageIcon::Critical);
        return false;
    }
    TimerFixDisplayBug->start();
    return true;
}

// The root node stands for all frames and is not a folder of its own, so with it selected, or with
// nothing selected, new frames go to the default folder.
QString frmFrames::FolderForNewFrames() const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    if (nodes.isEmpty() || nodes.first()->data(0, KeyRole).toString() == RootFolderKey)
        return DefaultFolderName();
    return nodes.first()->text(0);
}

// With silent set, the proposed name is used without asking and the list selection is kept;
// otherwise the user may change the name, and an empty answer ends the command before anything is
// copied.
void frmFrames::DuplicateFrame(const QString& frame, bool silent)
{
    // Declared outside the try block so that the error message can name the intended copy.
    QString clone;
    try {
        clone = ProposeCloneName(frame, FrameExists);
        if (!silent) {
            clone = AskFreeFrameName(FramesLinks().askForText, QStringLiteral("Give a name to the clone:"),
                                     QStringLiteral("Duplicate '") + frame + u'\'', clone, false);
            if (clone.isEmpty())
                return;
        }
        DuplicateFrameFiles(frame, clone);
        const QString folder = FolderForNewFrames();
        // An assignment is stored only when a tree node is selected. With the root selected that
        // is the default folder, as FolderForNewFrames returns it.
        if (!TView->selectedItems().isEmpty()) {
            platform::MessageRequests problems;
            storage::AssignFrameToFolder(clone, folder, problems);
            platform::ShowMessages(problems);
        }
        if (!silent)
            kit::DeselectAllListItems(LView);
        // If the list already has a row of that name, it is listed afresh instead of getting a
        // second row for the same frame.
        if (FindFrameRow(clone)) {
            RefreshFramesWindow();
        } else {
            AddFrameRow(clone, folder, true);
        }
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Unable to copy '") + frame + QStringLiteral("' to '") + clone
                                                  + QStringLiteral("'. Verify that the specified frame does not "
                                                                   "already exist and that the project folder is not "
                                                                   "Read-Only."),
                                              error),
                              MessageIcon::Critical, QStringLiteral("Error Copying Frame"));
        RefreshFramesWindow();
    }
}

// A single frame is duplicated with a name prompt, several without one.
void frmFrames::mnuFrameDuplicate_Click()
{
    const QStringList frames = SelectedFrames();
    if (frames.isEmpty()) {
        kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
        return;
    }
    if (frames.size() == 1) {
        DuplicateFrame(frames.first(), false);
        return;
    }
    // The selection is taken once: clones join the sorted list while the frames are copied.
    for (auto it = frames.crbegin(); it != frames.crend(); ++it) {
        // Copies run from the bottom row up: with A, B and C selected, C is copied first.
        DuplicateFrame(*it, true);
        // The row is looked up again by name because DuplicateFrame may have rebuilt the list.
        // Deselecting each original leaves the added clones as the selection.
        if (QTreeWidgetItem* row = FindFrameRow(*it))
            row->setSelected(false);
    }
}

void frmFrames::RemoveFrame(const QString& frame)
{
    try {
        RemoveFrameFiles(frame);
        // Deleting a tree widget item also takes it out of the list, and a null result from
        // FindFrameRow is harmless here. If removing the files throws, this line is not reached
        // and the row stays until the refresh below.
        delete FindFrameRow(frame);
        platform::MessageRequests problems;
        storage::RemoveFrameAssignment(frame, problems);
        platform::ShowMessages(problems);
    } catch (const std::exception& error) {
        platform::ShowMessage(WithDescription(QStringLiteral("Unable to completely remove '")
                                                  + storage::ProjectPaths().FramesPath + frame + QStringLiteral("'."),
                                              error),
                              MessageIcon::Critical, QStringLiteral("Error Removing Frame"));
        RefreshFramesWindow();
    }
}

// Asks once for the whole selection, then removes the frames one by one. The wording differs for
// one frame, which is named, and for several, which are not.
void frmFrames::RemoveSelectedFrames()
{
    const QStringList frames = SelectedFrames();
    if (frames.isEmpty()) {
        kit::DisplayNoFramesMessage(storage::ProjectPaths().FramesPath, ApplicationTitle());
        return;
    }
    const QString note = QStringLiteral("NOTE: The frame background and all the other graphic files will NOT be "
                                        "deleted automatically. To remove them, click \"Manage Resources\" from the "
                                        "Project Menu on the left.");
    platform::SkinnedMessageRequest request;
    request.buttons = {QStringLiteral("Delete"), QStringLiteral(" Cancel")};
    request.placement = platform::SkinnedPlacement::ScreenCentre;
    if (frames.size() > 1) {
        request.title = QStringLiteral("Confirm frames removal?");
        request.icon = platform::SkinnedIcon::Question;
        request.text = QStringLiteral("This will delete all the selected frames, and all their hotspots.\n\n") + note
                       + QStringLiteral("\n\nClick 'Delete' to confirm.");
    } else {
        request.title = QStringLiteral("Confirm frame removal?");
        request.icon = platform::SkinnedIcon::Warning;
        request.text = QStringLiteral("This will delete the frame '") + frames.first()
                       + QStringLiteral(".fme', and all its hotspots.\n\n") + note
                       + QStringLiteral("\n\nClick 'Delete' to confirm.");
    }
    // The box answers with a button caption, compared here in lower case. Anything other than
    // "delete" leaves the frames alone, so changing that caption above means changing this test
    // too.
    if (platform::ShowMessageBox(request).toLower() != QStringLiteral("delete"))
        return;
    for (auto it = frames.crbegin(); it != frames.crend(); ++it)
        RemoveFrame(*it);
}

// ---- folders ----------------------------------------------------------------------------------

void frmFrames::CreateFolderAndList()
{
    // The name is put in lower case because the node key is built from it below. An empty name
    // means there is no new folder to show.
    platform::MessageRequests problems;
    const QString name =
        storage::CreateFrameFolder(FramesLinks().askForText, storage::ShowFolderNameProblem, problems).toLower();
    platform::ShowMessages(problems);
    if (name.isEmpty())
        return;
    try {
        // The order matters: the node must exist before it can be selected, and must be selected
        // before the refresh, which lists the selected folder.
        LoadFoldersTree();
        SelectFolderNode(FolderNodeKey(name));
        RefreshFramesWindow();
    } catch (const std::exception&) {
        // The folder is saved; a failure to show it is passed over.
    }
}

void frmFrames::mnuFolderAdd_Click()
{
    CreateFolderAndList();
}

// The verb is used in both messages and must end in "e": the second one adds just a "d", so
// "remove" becomes "removed" and "rename" becomes "renamed".
QTreeWidgetItem* frmFrames::FolderToChange(const QString& verb) const
{
    const QList<QTreeWidgetItem*> nodes = TView->selectedItems();
    if (nodes.isEmpty()) {
        platform::ShowMessage(QStringLiteral("You must select the folder you wish to %1.").arg(verb),
                              MessageIcon::Information, QStringLiteral("Folder Not Selected"));
        return nullptr;
    }
    const QString key = nodes.first()->data(0, KeyRole).toString();
    if (IsFixedFolderKey(key)) {
        platform::ShowMessage(
            QStringLiteral("The folder you have selected cannot be %1d. Please select another folder.").arg(verb),
            MessageIcon::Information, QStringLiteral("Invalid Folder"));
        return nullptr;
    }
    return nodes.first();
}

void frmFrames::mnuFolderRemove_Click()
{
    QTreeWidgetItem* node = FolderToChange(QStringLiteral("remove"));
    if (!node)
        return;
    platform::MessageRequests problems;
    // The confirmation question is handed in as AskWithBox. When this returns false, the tree and
    // the list are left untouched.
    const bool removed = storage::RemoveFrameFolder(node->text(0), platform::AskWithBox(), problems);
    platform::ShowMessages(problems);
    if (!removed)
        return;
    LoadFoldersTree();
    // The removed folder can no longer be selected, so the selection goes to the root.
    SelectFolderNode(RootFolderKey);
    RefreshFramesWindow();
}

void frmFrames::mnuFolderRename_Click()
{
    QTreeWidgetItem* node = FolderToChange(QStringLiteral("rename"));
    if (!node)
        return;
    platform::MessageRequests problems;
    const QString name =
        storage::RenameFrameFolder(node->text(0), FramesLinks().askForText, storage::ShowFolderNameProblem, problems);
    platform::ShowMessages(problems);
    // A new name changes only the text of the existing node; the tree is not loaded again, so the
    // selection stays where it is.
    if (!name.isEmpty())
        node->setText(0, name);
}

void frmFrames::mnuFoldersRefresh_Click()
{
    LoadFoldersTree();
    RefreshFramesWindow();
}

void frmFrames::mnuFramesOrganize_Click()
{
    platform::LetEventsRun();
    // The link returns true on cancel, so the list is refreshed only when the dialog was not
    // cancelled.
    if (!FramesLinks().organizeFrames())
        RefreshFramesWindow();
}

void frmFrames::DropFramesOnFolder(QTreeWidgetItem* node)
{
    if (!node)
        return;
    try {
        // A drop on the root needs an OK first, since the frames will not stay under the node they
        // were dropped on. Any other answer returns at once, without moving or refreshing.
        if (node->text(0).compare(AllFramesFolderName(), Qt::CaseInsensitive) == 0
            && platform::ShowMessage(QStringLiteral("The selected frame(s) will be moved to the Default Folder.\n\n"
                                                    "Click OK to continue."),
                                     MessageIcon::Information, QStringLiteral("Move Frame(s)"),
                                     platform::MessageButtons::OkCancel)
                   != platform::AnswerOk)
            return;
        MoveSelectedFramesToFolder(node->text(0));
    } catch (const std::exception& error) {
        platform::ShowErrorBox(QStringLiteral("Error moving frame(s)."), error, MessageIcon::Critical);
    }
    // Also reached after a failed move, so the list is brought up to date in that case too.
    RefreshFramesWindow();
}

void frmFrames::SplitterDroppedOnTree(int x)
{
    // The drop position across the tree becomes its new width. The absolute value keeps the width
    // from going negative: a drop at -12 gives 12.
    treeWidth_ = std::abs(x);
    ResizeAll();
}

void frmFrames::SplitterDroppedOnList(int x)
{
    // The position is measured from the left edge of the list, so the list's own offset is added:
    // a list at 165 with a drop at 40 gives a tree width of 205.
    treeWidth_ = LView->x() + x;
    ResizeAll();
}

// Tags are matched exactly against lower-case words, so the caller has to pass them in lower case;
// an unknown tag does nothing.
void frmFrames::StatusBarLinkClicked(const QString& tag)
{
    if (tag == QStringLiteral("showfolders") || tag == QStringLiteral("hidefolders")) {
        const bool show = tag == QStringLiteral("showfolders");
        // The two links are a switch: clicking "showfolders" enables "hidefolders" and disables
        // itself, and the other way round. Both are set before the refresh, the save and the new
        // layout, which come after the change of state.
        storage::EnableStatusBarLink(show ? QStringLiteral("hidefolders") : QStringLiteral("showfolders"), this);
        storage::DisableStatusBarLink(tag, this);
        RefreshFramesWindow();
        Config_Save();
        ResizeAll();
    } else if (tag == QStringLiteral("createnewfolder")) {
        CreateFolderAndList();
    } else if (tag == QStringLiteral("compactthumbnails")) {
        FramesLinks().showBrowser();
    } else if (tag == QStringLiteral("changeviewstyle")) {
        for (QWidget* link : lblStatusBarLink)
            if (link->property("Tag").toString().toLower() == tag) {
                // The view style menu is the submenu of an action found by its object name inside
                // the frame menu, so that name has to stay the same. It opens at the top left
                // corner of the clicked link.
                QMenu* style = mnuFrameModify->findChild<QAction*>(QStringLiteral("mnuViewStyle"))->menu();
                style->exec(link->mapToGlobal(QPoint(0, 0)));
            }
    }
}

} // namespace frame_editor
