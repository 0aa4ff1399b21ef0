/*
 * Exercises the Frames window as a user would: listing, keys and popup items, renaming,
 * duplicating, removing, picking a frame, folders and layout. Most tests prepare files and
 * assignments, open the window, send a key, click or command, and compare the rows, nodes,
 * recorded calls and files on disk. Commands that ask something take answers queued beforehand.
 * OpenSelectFrame does not return until the picking ends, so tests of the picker put their steps
 * into a timer before calling it.
 */
#include "../../kit/BoxFit.h"
#include "FramesWindowFixture.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/cpvButton.h"
#include "storage/windows/LinkLabels.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QTest>
#include <QTimer>

using frame_editor::frmFrames;

namespace {

// Takes the key as an int so that the loops over lists of keys can pass their values straight on.
void press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(target, Qt::Key(key), modifiers);
}

// The point is in the coordinates of the view's viewport, so mouse events that use it must be sent
// to the viewport and not to the view.
QPoint rowCentre(QTreeWidget* view, QTreeWidgetItem* item)
{
    return view->visualItemRect(item).center();
}

} // namespace

// ---- listing ----------------------------------------------------------------------------------

TEST_F(FramesWindowTest, ANewProjectListsTheSameFramesUnderTheRootAndTheDefaultFolder)
{
    makeFrames({"Hall", "Attic", "12"});
    open();
    EXPECT_EQ(nodes(), (QStringList{"Project Frames (All)*", "Default Folder"}));
    // Rows come sorted by name, and a fresh listing selects the first one. Several tests below
    // rely on that and act without selecting a frame themselves.
    EXPECT_EQ(rows(), (QStringList{"12|Default Folder*", "Attic|Default Folder", "Hall|Default Folder"}));
    // Row keys are the names in lower case. A name made of digits gets "numeric" added, so "12"
    // becomes "12numeric".
    EXPECT_EQ(row("12")->data(0, kit::ListViewKeyRole).toString(), "12numeric");
    EXPECT_EQ(row("Hall")->data(0, kit::ListViewKeyRole).toString(), "hall");
    clickNode("Default Folder");
    EXPECT_EQ(rows(), (QStringList{"12|Default Folder*", "Attic|Default Folder", "Hall|Default Folder"}));
}

TEST_F(FramesWindowTest, AnAssignmentToAVanishedFolderShowsOnlyUnderTheRoot)
{
    makeFrames({"Hall", "Attic"});
    storage::SaveFrameFolders({"Upstairs"});
    // "Gone" is not among the saved folders, so no node can list Attic.
    storage::WriteFrameAssignments({{"Attic", "Gone"}});
    open();
    EXPECT_EQ(nodes(), (QStringList{"Project Frames (All)*", "Default Folder", "Upstairs"}));
    // The row still names the vanished folder. "Default Folder" takes the frames without an
    // assignment, and Attic has one, so the root is the one place where it can be found.
    EXPECT_EQ(rows(), (QStringList{"Attic|Gone*", "Hall|Default Folder"}));
    clickNode("Default Folder");
    EXPECT_EQ(rows(), (QStringList{"Hall|Default Folder*"}));
    clickNode("Upstairs");
    EXPECT_TRUE(rows().isEmpty());
}

TEST_F(FramesWindowTest, TheRememberedFolderIsSelectedAtTheFirstShowingOnly)
{
    makeFrames({"Hall", "Attic"});
    storage::SaveFrameFolders({"Upstairs"});
    storage::WriteFrameAssignments({{"Attic", "Upstairs"}});
    // The stored name on the left, the node expected to be selected on the right. Case is ignored,
    // and a folder that no longer exists falls back to the root.
    const std::pair<const char*, const char*> cases[] = {
        {"Default Folder", "Default Folder*"}, {"UPSTAIRS", "Upstairs*"}, {"Vanished", "Project Frames (All)*"}};
    for (const auto& [stored, selected] : cases) {
        // Makes the next open() count as a first showing; otherwise the stored folder would be
        // ignored from the second case on.
        shell::MainMenu().FramesListLoaded = false;
        storage::WriteProjectSetting(storage::ProjectSectionKey::SelectedFolder, stored);
        open();
        EXPECT_TRUE(nodes().contains(selected)) << stored;
    }
    // open() has set FramesListLoaded again, so this load of the tree is a later one and must
    // leave the root selected in spite of the stored folder.
    storage::WriteProjectSetting(storage::ProjectSectionKey::SelectedFolder, "Upstairs");
    window->LoadFoldersTree();
    EXPECT_EQ(nodes().first(), "Project Frames (All)*");
}

// ---- commands and keys ------------------------------------------------------------------------

TEST_F(FramesWindowTest, EnterThePopupItemAndTheToolbarButtonOpenTheSelectedFrame)
{
    makeFrames({"Hall", "Attic"});
    frmFrames& frames = open();
    select({"Hall"});
    press(frames.LView, Qt::Key_Return);
    // The popup's action is found by its object name and triggered directly, so the menu itself
    // does not have to be shown.
    frames.mnuFrameModify->findChild<QAction*>("mnuFrameEdit")->trigger();
    frames.btnEditSelectedFrame->click();
    EXPECT_EQ(later.calls, (QStringList{"OpenFrameInEditor|Hall", "OpenFrameInEditor|Hall", "OpenFrameInEditor|Hall"}));

    // The toolbar button without a selection names the missing frame.
    frames.LView->clearSelection();
    frames.btnEditSelectedFrame->click();
    EXPECT_EQ(boxTitles(), QStringList{"No Frame Selected"});
}

TEST_F(FramesWindowTest, ADoubleClickOpensOnlyOnAFrameNotOnEmptySpace)
{
    makeFrames({"Hall"});
    frmFrames& frames = open();
    // Leaves room below the single row for the double click on empty space.
    frames.resize(700, 500);
    QWidget* viewport = frames.LView->viewport();
    const QPoint onRow = rowCentre(frames.LView, row("Hall"));
    // Selects the row first. A handler that looked at the selection and not at the place of the
    // double click would then wrongly open Hall.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(onRow.x(), viewport->height() - 5));
    EXPECT_TRUE(later.calls.isEmpty());
    select({"Hall"});
    QTest::mouseClick(viewport, Qt::LeftButton, {}, onRow);
    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onRow);
    EXPECT_EQ(later.calls, QStringList{"OpenFrameInEditor|Hall"});
}

TEST_F(FramesWindowTest, WithThreeSelectedSingleFrameKeysRefuseDelAsksAndF7DuplicatesAll)
{
    makeFrames({"Room9", "Hall", "Attic", "Cellar"});
    frmFrames& frames = open();
    select({"Room9", "Hall", "Attic"});
    for (int key : {Qt::Key_F2, Qt::Key_F4, Qt::Key_F6, Qt::Key_Return})
        press(frames.LView, key);
    // One refusal for each of the four keys: rename, test run, properties and open all need
    // exactly one frame.
    EXPECT_EQ(boxTitles(), QStringList(4, "Multiple Selection Not Allowed"));
    EXPECT_TRUE(later.calls.isEmpty());
    EXPECT_TRUE(calls.isEmpty());

    confirmations.queueAnswer("cancel");
    press(frames.LView, Qt::Key_Delete);
    ASSERT_EQ(confirmations.shown().size(), 1);
    EXPECT_EQ(confirmations.shown()[0].title, "Confirm frames removal?");
    EXPECT_TRUE(confirmations.shown()[0].text.startsWith("This will delete all the selected frames"));
    EXPECT_EQ(rows().size(), 4);

    press(frames.LView, Qt::Key_F7);
    EXPECT_TRUE(proposals.isEmpty());
    // The copies take the next number: Attic becomes Attic01, while Room9 already ends in a number
    // and becomes Room10. The copies alone are selected afterwards. Sorting goes by characters, so
    // Room10 stands before Room9.
    EXPECT_EQ(rows(), (QStringList{"Attic|Default Folder", "Attic01|Default Folder*", "Cellar|Default Folder",
                                   "Hall|Default Folder", "Hall01|Default Folder*", "Room10|Default Folder*",
                                   "Room9|Default Folder"}));
    EXPECT_TRUE(exists("Frames/Room10.fme"));
    EXPECT_FALSE(exists("Frames/Room11.fme"));
}

TEST_F(FramesWindowTest, CtrlASelectsAllButCtrlShiftADoesNot)
{
    makeFrames({"Hall", "Attic", "Cellar"});
    frmFrames& frames = open();
    // Has to come before the plain Ctrl+A. The first row is selected by the listing, so one
    // selected frame shows that the combination did nothing; with all selected already it would
    // prove nothing.
    press(frames.LView, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(frames.SelectedFrames(), QStringList{"Attic"});
    press(frames.LView, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(frames.SelectedFrames().size(), 3);
}

TEST_F(FramesWindowTest, F4TestRunsTheFrameAndHidesTheWindowF6AndThePopupOpenProperties)
{
    makeFrames({"Hall"});
    frmFrames& frames = open();
    // Set to true on purpose: the 0 in the recorded call shows that F4 clears it before the test
    // run starts.
    storage::RunningMode().TestStartedFromMenu = true;
    press(frames.LView, Qt::Key_F4);
    EXPECT_EQ(calls, QStringList{"test|Hall|0"});
    EXPECT_FALSE(frames.isVisible());

    // The test run has hidden the window, so it is shown again before the next key.
    frames.show();
    press(frames.LView, Qt::Key_F6);
    EXPECT_EQ(later.calls, QStringList{"ShowFrameProperties|Hall"});
    frames.mnuFrameModify->findChild<QAction*>("mnuFrameProperties")->trigger();
    EXPECT_EQ(later.calls.size(), 1); // not before the timer
    EXPECT_TRUE(frames.TimerShowFrameProperties->isActive());
    // Runs the event loop until the timer has fired. F6 opens the properties at once, the popup
    // item by way of this timer.
    QTRY_COMPARE(later.calls.size(), 2);
    EXPECT_EQ(later.calls.last(), "ShowFrameProperties|Hall");
}

TEST_F(FramesWindowTest, TheRipplingWaterItemsActOnTheSelectedFrame)
{
    makeFrames({"Cellar", "Hall"});
    frmFrames& frames = open();
    select({"Cellar"});
    frames.mnuFrameModify->findChild<QAction*>("mnuRWESet")->trigger();
    frames.mnuFrameModify->findChild<QAction*>("mnuRWERemove")->trigger();
    EXPECT_EQ(later.calls, (QStringList{"ShowRipplingWaterWizard|Cellar", "RemoveRipplingWaterEffect|Cellar"}));
}

TEST_F(FramesWindowTest, BackspaceLeavesForTheProjectMenuExceptWhileRenaming)
{
    makeFrames({"Hall"});
    frmFrames& frames = open();
    frames.activateWindow();
    press(frames.LView, Qt::Key_F2);
    ASSERT_TRUE(frames.bEditingLabel);
    // The name is edited in a line edit that the view creates as its child, so it can be found
    // while the editing lasts.
    auto* editor = frames.LView->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    // Backspace belongs to the editor here. If the window took it as well, correcting a name would
    // throw the user out to the Project Menu.
    press(editor, Qt::Key_Backspace);
    EXPECT_TRUE(calls.isEmpty());
    press(editor, Qt::Key_Escape);
    EXPECT_FALSE(frames.bEditingLabel);
    press(frames.LView, Qt::Key_Backspace);
    EXPECT_EQ(calls, QStringList{"panel|0"});
}

// ---- renaming ---------------------------------------------------------------------------------

TEST_F(FramesWindowTest, RenamingRefusesSameNameExistingNameAndForbiddenCharacters)
{
    makeFrames({"Hall", "hall2"});
    frmFrames& frames = open();
    select({"Hall"});
    // The same name in another case and an empty name are refused without a message, as if the
    // edit had been given up.
    EXPECT_FALSE(frames.LView_AfterLabelEdit("hall"));
    EXPECT_FALSE(frames.LView_AfterLabelEdit(""));
    EXPECT_TRUE(boxes.shown().isEmpty());
    // Collides with "hall2", since names are compared without regard to case.
    EXPECT_FALSE(frames.LView_AfterLabelEdit("Hall2"));
    EXPECT_FALSE(frames.LView_AfterLabelEdit("Hall,2"));
    EXPECT_FALSE(frames.LView_AfterLabelEdit(".Hall")); // a hidden file would hide the frame
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[2].title, "Invalid Name");
    EXPECT_EQ(boxes.shown()[0].title, "Error Renaming Frame");
    EXPECT_EQ(boxes.shown()[0].text, "Cannot rename 'Hall': A frame with the name you specified already exists. "
                                     "Specify a different name.");
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("Sorry, a filename cannot contain"));
    EXPECT_TRUE(exists("Frames/Hall.fme"));
}

TEST_F(FramesWindowTest, F2RenamesTheFrameItsFilesAndItsAssignment)
{
    makeFrames({"Hall", "Attic"});
    // A frame is more than its .fme file: these companions in two folders have to follow the new
    // name too.
    project.writeFile("Frames/Hall.chn", "channels");
    project.writeFile("FramesData/Hall.fm1", "pack");
    storage::SaveFrameFolders({"Upstairs"});
    storage::WriteFrameAssignments({{"Hall", "Upstairs"}});
    frmFrames& frames = open();
    select({"Hall"});
    press(frames.LView, Qt::Key_F2);
    auto* editor = frames.LView->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText("Lobby");
    press(editor, Qt::Key_Return);
    QTRY_VERIFY(!frames.bEditingLabel); // the view commits after the key

    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(later.calls.isEmpty()); // the Return that ends the edit opens nothing
    // The content is still the old name that makeFrames wrote, so the file was moved and not
    // created anew.
    EXPECT_EQ(project.readFile("Frames/Lobby.fme"), "Hall");
    EXPECT_EQ(project.readFile("Frames/Lobby.chn"), "channels");
    EXPECT_EQ(project.readFile("FramesData/Lobby.fm1"), "pack");
    EXPECT_FALSE(exists("Frames/Hall.fme"));
    EXPECT_EQ(storage::LoadFrameAssignments(), (QList<storage::FrameAssignment>{{"Lobby", "Upstairs"}}));
    ASSERT_NE(row("Lobby"), nullptr) << rows().join(",").toStdString();
    // The key has to follow the new name, or the row would still be known by the old one.
    EXPECT_EQ(row("Lobby")->data(0, kit::ListViewKeyRole).toString(), "lobby");
}

// ---- duplicating and removing -----------------------------------------------------------------

TEST_F(FramesWindowTest, ARefusedCloneNameAsksAgainWithTheProposalAndTheCloneGoesToTheSelectedFolder)
{
    makeFrames({"Room05", "Room06", "Kitchen"});
    storage::SaveFrameFolders({"Upstairs"});
    frmFrames& frames = open();
    select({"Room05"});
    clickNode("Upstairs");
    frames.LView->clearSelection();
    clickNode("Project Frames (All)");
    select({"Room05"});
    // Selects the folder without listing it. clickNode would list the empty "Upstairs", and the
    // selected row of Room05 would be gone before it could be duplicated.
    window->TView->clearSelection();
    node("Upstairs")->setSelected(true);

    // A forbidden character, a name that exists in another case, and a good name: two refusals and
    // then the copy.
    answers = QStringList{"Bad|Name", "kitchen", "Cellar"};
    frames.mnuFrameDuplicate_Click();
    // Room06 is taken, so the proposal for Room05 is Room07. It stays the same in all three rounds
    // and is not replaced by the refused entry.
    EXPECT_EQ(proposals, QStringList(3, "Duplicate 'Room05'|Room07"));
    ASSERT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[1].title, "Frame Already Exists");
    EXPECT_EQ(project.readFile("Frames/Cellar.fme"), "Room05");
    // The refused "kitchen" must not have overwritten the existing frame.
    EXPECT_EQ(project.readFile("Frames/Kitchen.fme"), "Kitchen");
    EXPECT_EQ(storage::LoadFrameAssignments(), (QList<storage::FrameAssignment>{{"Cellar", "Upstairs"}}));
    EXPECT_EQ(frames.SelectedFrames(), QStringList{"Cellar"});

    // Cancel copies nothing.
    frames.mnuFrameDuplicate_Click();
    // The answers are used up, so the question is cancelled. Cellar01 is the name the copy of
    // Cellar would have been offered.
    EXPECT_FALSE(exists("Frames/Cellar01.fme"));
}

TEST_F(FramesWindowTest, RemovalAsksAndActsOnlyOnDelete)
{
    makeFrames({"Hall", "Attic"});
    // A file in the second folder, to show that the removal clears more than the Frames folder.
    project.writeFile("FramesData/Hall.fm0", "pack");
    frmFrames& frames = open();
    select({"Hall"});
    confirmations.queueAnswer("cancel");
    press(frames.LView, Qt::Key_Delete);
    ASSERT_EQ(confirmations.shown().size(), 1);
    EXPECT_EQ(confirmations.shown()[0].title, "Confirm frame removal?");
    EXPECT_TRUE(confirmations.shown()[0].text.startsWith("This will delete the frame 'Hall.fme', and all its hotspots."));
    EXPECT_TRUE(exists("Frames/Hall.fme"));

    confirmations.queueAnswer("delete");
    press(frames.LView, Qt::Key_Delete);
    EXPECT_FALSE(exists("Frames/Hall.fme"));
    EXPECT_FALSE(exists("FramesData/Hall.fm0"));
    // No star: the row was taken out of the list without listing again, so nothing is selected.
    // The test below shows the other outcome.
    EXPECT_EQ(rows(), QStringList{"Attic|Default Folder"});
}

TEST_F(FramesWindowTest, RemovingAFrameWithoutSettingsFileKeepsItsAssignmentAndRefreshes)
{
    makeFrames({"Hall", "Attic"});
    project.writeFile("Frames/Hall.lks", "3");
    storage::SaveFrameFolders({"Upstairs"});
    storage::WriteFrameAssignments({{"Hall", "Upstairs"}});
    frmFrames& frames = open();
    select({"Hall"});
    // The file vanishes after the listing, so the row is still there and selected when the removal
    // starts.
    QFile::remove(project.file("Frames/Hall.fme"));
    confirmations.queueAnswer("delete");
    frames.RemoveSelectedFrames();
    EXPECT_EQ(boxTitles(), QStringList{"Error Removing Frame"});
    EXPECT_FALSE(exists("Frames/Hall.lks"));
    // Without the .fme file the removal counts as failed, so the assignment stays although the
    // leftover .lks file is gone.
    EXPECT_EQ(storage::LoadFrameAssignments().size(), 1);
    // The star on the first row shows that the list was read again after the error, which also
    // drops the row of the vanished frame.
    EXPECT_EQ(rows(), QStringList{"Attic|Default Folder*"});
}

// ---- picker mode ------------------------------------------------------------------------------

TEST_F(FramesWindowTest, PickerModePicksWithALeftClickAndRestoresTheWindow)
{
    makeFrames({"Hall", "Attic", "Cellar"});
    frmFrames& frames = open();
    frames.setGeometry(100, 100, 700, 500);
    QString during;
    // Runs inside OpenSelectFrame once its event loop turns. The looks are collected as text here
    // and compared after the call, when the picker has ended.
    QTimer::singleShot(0, [&] {
        during = QString("%1|%2|%3|%4|%5")
                     .arg(frames.lblChooseFrame->text())
                     .arg(frames.picButtons->isVisible())
                     .arg(frames.LView->selectionMode() == QAbstractItemView::SingleSelection)
                     .arg(storage::IsStatusBarLinkEnabled("compactthumbnails", &frames))
                     .arg(frames.SelectedFrames().join(','));
        // In normal mode these keys open, rename, delete and leave. While picking they must do
        // nothing, which the empty recorders below confirm.
        for (int key : {Qt::Key_Return, Qt::Key_F2, Qt::Key_Delete, Qt::Key_Backspace})
            press(frames.LView, key);
        frames.LView->clearSelection();
        // The row is selected before the click, so the left click confirms a selection that
        // already stands on Cellar.
        row("Cellar")->setSelected(true);
        QTest::mouseClick(frames.LView->viewport(), Qt::LeftButton, {}, rowCentre(frames.LView, row("Cellar")));
    });
    EXPECT_EQ(frames.OpenSelectFrame(QPoint(50, 60), "Hall"), "Cellar");
    // In order: the picker's caption, the button bar hidden, single selection on, the thumbnails
    // link disabled, and the proposed frame selected.
    EXPECT_EQ(during, "Choose the destination frame:|0|1|0|Hall");
    EXPECT_TRUE(later.calls.isEmpty());
    EXPECT_TRUE(confirmations.shown().isEmpty());
    EXPECT_TRUE(calls.isEmpty());
    // The picker moved the window to its own place, so the old position and size have to come
    // back.
    EXPECT_EQ(frames.geometry(), QRect(100, 100, 700, 500));
    EXPECT_TRUE(frames.picButtons->isVisibleTo(&frames));
    EXPECT_EQ(frames.lblChooseFrame->text(), "Frames Management");
    EXPECT_EQ(frames.LView->selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(storage::IsStatusBarLinkEnabled("compactthumbnails", &frames));
}

TEST_F(FramesWindowTest, PickerModeEndsWithoutAPickOnEscRightClickCloseAndSystemClose)
{
    makeFrames({"Hall"});
    frmFrames& frames = open();
    // Four ways to give up. The right click lands on a frame and still picks nothing.
    const std::function<void()> enders[] = {
        [&] { press(frames.LView, Qt::Key_Escape); },
        [&] { QTest::mouseClick(frames.LView->viewport(), Qt::RightButton, {}, rowCentre(frames.LView, row("Hall"))); },
        [&] { emit frames.ButtonClose->clicked(); },
        [&] { frames.close(); },
    };
    for (const auto& end : enders) {
        // One timer for each round: without an ender OpenSelectFrame would wait for ever.
        QTimer::singleShot(0, end);
        EXPECT_EQ(frames.OpenSelectFrame(QPoint(0, 0), "Hall"), "");
    }
    // Closing during a pick ends the pick alone and must not lead to another panel, as the same
    // close does in normal mode.
    EXPECT_TRUE(calls.isEmpty());

    // Minimize only explains.
    QTimer::singleShot(0, [&] {
        emit frames.ButtonMinimize->clicked();
        // Minimize leaves the picker running, so Escape has to follow to let OpenSelectFrame
        // return.
        press(frames.LView, Qt::Key_Escape);
    });
    frames.OpenSelectFrame(QPoint(0, 0), "");
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_TRUE(boxes.shown()[0].text.startsWith("You cannot minimize the program while selecting"));
}

// ---- layout and settings ----------------------------------------------------------------------

TEST_F(FramesWindowTest, HidingTheFoldersHidesTheTreeAndSavesNoFolder)
{
    makeFrames({"Hall"});
    frmFrames& frames = open();
    frames.StatusBarLinkClicked("hidefolders");
    EXPECT_FALSE(frames.TView->isVisible());
    EXPECT_FALSE(frames.FrameResize->isVisible());
    EXPECT_FALSE(storage::IsStatusBarLinkEnabled("createnewfolder", &frames));
    // The list takes over the space of the tree and starts at the left edge.
    EXPECT_EQ(frames.LView->x(), 0);
    EXPECT_EQ(storage::ReadProjectSetting("ViewFolder"), "0");
    // The default "unset" tells a stored empty value from a missing one: hiding the folders must
    // write the empty value.
    EXPECT_EQ(storage::ReadProjectSetting("SelectedFolder", "unset"), "");

    frames.StatusBarLinkClicked("showfolders");
    EXPECT_TRUE(frames.TView->isVisible());
    EXPECT_EQ(storage::ReadProjectSetting("ViewFolder"), "1");
    EXPECT_EQ(storage::ReadProjectSetting("SelectedFolder"), "Project Frames (All)");
}

TEST_F(FramesWindowTest, SettingsComeBackAtTheNextShowing)
{
    makeFrames({"Hall"});
    storage::SaveFrameFolders({"Upstairs"});
    frmFrames& frames = open();
    frames.resize(640, 420);
    frames.SplitterDroppedOnTree(100); // 1500 twips
    EXPECT_EQ(frames.TView->width(), 100);
    frames.mnuView[4]->trigger();
    clickNode("Upstairs");
    // Writes the size, the splitter, the style and the folder, which the next window reads in
    // open().
    frames.Config_Save();

    shell::MainMenu().FramesListLoaded = false;
    // From here on the first window is destroyed, so its reference must not be used any more.
    frmFrames& again = open();
    EXPECT_EQ(again.size(), QSize(640, 420));
    EXPECT_EQ(again.TView->width(), 100);
    EXPECT_TRUE(again.mnuView[4]->isChecked());
    EXPECT_FALSE(again.mnuView[0]->isChecked());
    EXPECT_TRUE(nodes().contains("Upstairs*"));
}

TEST_F(FramesWindowTest, CloseReturnsToTheMainMenuAndTheSystemCloseToTheProjectMenu)
{
    frmFrames& frames = open();
    emit frames.ButtonClose->clicked();
    frames.close();
    // The window's own button leads to panel 9 and the system close to panel 0. Both go through
    // the same link and differ in the number alone.
    EXPECT_EQ(calls, (QStringList{"panel|9", "panel|0"}));

    // Unloading with the project (the main menu closing its Project Menu) is no close request.
    frame_editor::FramesWindow().show();
    // This acts on the window that FramesWindow() holds, not on the fixture's. The count of two
    // afterwards shows that unloading did not ask for a panel.
    frame_editor::UnloadFramesWindow();
    EXPECT_EQ(frame_editor::FramesWindowIfLoaded(), nullptr);
    EXPECT_EQ(calls.size(), 2);
}

// ---- folders ----------------------------------------------------------------------------------

TEST_F(FramesWindowTest, TheFixedFoldersCannotBeRemovedOrRenamed)
{
    frmFrames& frames = open();
    // With no node selected, both commands report that first; this gives the two "Folder Not
    // Selected" titles.
    frames.TView->clearSelection();
    frames.mnuFolderRemove_Click();
    frames.mnuFolderRename_Click();
    for (const char* fixed : {"Project Frames (All)", "Default Folder"}) {
        node(fixed)->setSelected(true);
        frames.mnuFolderRemove_Click();
        frames.mnuFolderRename_Click();
        // Leaves one node selected at a time. Two commands on two fixed folders give the four
        // "Invalid Folder" titles.
        frames.TView->clearSelection();
    }
    EXPECT_EQ(boxTitles(), (QStringList{"Folder Not Selected", "Folder Not Selected", "Invalid Folder", "Invalid Folder",
                                        "Invalid Folder", "Invalid Folder"}));
    // The refusal comes before the question for a new name.
    EXPECT_TRUE(proposals.isEmpty());
}

TEST_F(FramesWindowTest, CreatingRenamingAndRemovingFolders)
{
    makeFrames({"Hall", "Attic", "Cellar"});
    frmFrames& frames = open();
    answers = QStringList{"Upstairs"};
    frames.mnuFolderAdd_Click();
    // The new folder is selected and listed at once, and as it is empty no rows are left.
    EXPECT_EQ(nodes(), (QStringList{"Project Frames (All)", "Default Folder", "Upstairs*"}));
    EXPECT_TRUE(rows().isEmpty());

    frames.LView->clearSelection();
    clickNode("Project Frames (All)");
    // The root lists the frames of all folders, so this selects all three for the drop.
    frames.LView->selectAll();
    frames.DropFramesOnFolder(node("Upstairs"));
    EXPECT_EQ(storage::LoadFrameAssignments().size(), 3);

    clickNode("Upstairs");
    answers = QStringList{"Attic Rooms"};
    frames.mnuFolderRename_Click();
    // The key still comes from the name the folder was created with; renaming changes the text
    // alone. Code that looks up a node by key must not derive it from the text shown.
    EXPECT_EQ(node("Attic Rooms")->data(0, kit::ListViewKeyRole).toString(), "key_upstairs");
    EXPECT_EQ(rows().first(), "Attic|Upstairs*"); // the list is not reloaded

    frames.mnuFolderRemove_Click();
    EXPECT_EQ(nodes(), (QStringList{"Project Frames (All)*", "Default Folder"}));
    // The frames of a removed folder are not lost: they fall back to "Default Folder", and the
    // root is listed with its first row selected.
    EXPECT_EQ(rows(), (QStringList{"Attic|Default Folder*", "Cellar|Default Folder", "Hall|Default Folder"}));
}

TEST_F(FramesWindowTest, DropsOnFoldersMoveTheSelectedFrames)
{
    makeFrames({"Hall", "Attic"});
    storage::SaveFrameFolders({"Upstairs"});
    storage::WriteFrameAssignments({{"Hall", "Upstairs"}, {"Attic", "Upstairs"}});
    frmFrames& frames = open();
    frames.resize(700, 500);
    select({"Hall"});

    // Dropped on the root: asked first, Cancel moves nothing.
    boxes.queueAnswer(platform::AnswerCancel);
    frames.DropFramesOnFolder(node("Project Frames (All)"));
    EXPECT_EQ(boxTitles(), QStringList{"Move Frame(s)"});
    EXPECT_EQ(storage::LoadFrameAssignments().size(), 2);
    // A drop on no node is ignored and asks nothing, which the single box counted further down
    // confirms.
    frames.DropFramesOnFolder(nullptr);

    // A drag of frames dropped on "Default Folder" through the tree: moved without a question.
    select({"Hall"});
    QWidget* viewport = frames.TView->viewport();
    const QPoint target = frames.TView->visualItemRect(node("Default Folder")).center();
    QMimeData data;
    data.setData("application/x-varnholt-frame-names", "Hall");
    // Enter, move and drop are sent by hand in the order of a real drag. The move highlights the
    // node under the pointer, and the drop goes by that highlight, so it cannot be left out.
    QDragEnterEvent enter(target, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QDragMoveEvent move(target, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QDropEvent drop(target, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);
    EXPECT_EQ(boxes.shown().size(), 1);
    // Moving to "Default Folder" removes Hall's entry, since a frame without an assignment belongs
    // there.
    EXPECT_EQ(storage::LoadFrameAssignments(), (QList<storage::FrameAssignment>{{"Attic", "Upstairs"}}));

    // Below the last node nothing is highlighted, so nothing moves.
    select({"Attic"});
    // Three pixels above the lower edge, well below the few nodes of the tree at this window size.
    const QPoint below(10, viewport->height() - 3);
    QDragMoveEvent moveBelow(below, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &moveBelow);
    QDropEvent dropBelow(below, Qt::MoveAction, &data, Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &dropBelow);
    EXPECT_EQ(storage::LoadFrameAssignments().size(), 1);
}

// ---- drawing ----------------------------------------------------------------------------------

// No text of the window is cut or overlaps another, in normal and in picker mode. With
// VH_SCREENSHOT_DIR set the two looks are saved there as pictures.
TEST_F(FramesWindowTest, TextsFitAndDoNotOverlap)
{
    makeFrames({"Hall", "Attic", "Cellar"});
    storage::SaveFrameFolders({"Upstairs"});
    frmFrames& frames = open();
    frames.resize(720, 420);
    const QString shots = qEnvironmentVariable("VH_SCREENSHOT_DIR");
    // Used for both looks. A text fails if it is narrower than it needs, reaches outside the
    // window or touches a text checked before it.
    auto check = [&](const QString& look) {
        // Grows with each text, so each pair is compared once and no text is compared with itself.
        QList<QRect> taken;
        QList<QWidget*> texts{frames.ButtonClose, frames.ButtonMinimize};
        if (!frames.lblChooseFrame->text().isEmpty())
            texts << frames.lblChooseFrame;
        for (QWidget* link : frames.lblStatusBarLink)
            if (link->isVisible())
                texts << link;
        for (QWidget* text : texts) {
            // Brought into the coordinates of the window, so that texts inside different parents
            // can be compared.
            const QRect place(text->mapTo(&frames, QPoint(0, 0)), text->size());
            EXPECT_GE(text->width(), text->sizeHint().width()) << look.toStdString() << text->objectName().toStdString();
            EXPECT_TRUE(frames.rect().contains(place)) << look.toStdString() << text->objectName().toStdString();
            for (const QRect& other : taken)
                EXPECT_FALSE(place.intersects(other)) << look.toStdString() << text->objectName().toStdString();
            taken << place;
        }
        // A column wider than the viewport would cut the folder names at the edge of the tree.
        EXPECT_GE(frames.TView->viewport()->width(), frames.TView->header()->sectionSize(0));
        // Picker mode hides the button bar, so its buttons are checked in the normal look.
        if (frames.picButtons->isVisible()) {
            const QRect buttons = frames.picButtons->rect();
            EXPECT_TRUE(buttons.contains(frames.btnCreateNewFrames->geometry()));
            EXPECT_TRUE(buttons.contains(frames.btnEditSelectedFrame->geometry()));
            EXPECT_FALSE(frames.btnCreateNewFrames->geometry().intersects(frames.btnEditSelectedFrame->geometry()));
        }
        // Compared as one string, so a failure prints the problems themselves and not just their
        // number.
        EXPECT_EQ(kit_test::WindowProblems(&frames, "walk-frames-" + look).join('\n').toStdString(), "");
        if (!shots.isEmpty())
            frames.grab().save(shots + "/frames-" + look + ".png");
    };
    check("normal");
    // The picker's look exists while OpenSelectFrame runs, so the check is made from inside it,
    // and Escape then lets the call return.
    QTimer::singleShot(0, [&] {
        check("picker");
        press(frames.LView, Qt::Key_Escape);
    });
    frames.OpenSelectFrame(QPoint(40, 40), "Hall");
}
