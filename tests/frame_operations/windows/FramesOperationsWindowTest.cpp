#include "frame_operations/CdLocations.h"
#include "frame_operations/FramePairs.h"
#include "frame_operations/windows/frmFramesOperations.h"
#include "kit/ClickableLabel.h"
#include "kit/DialogHelpers.h"
#include "kit/UIModule.h"
#include "storage/FrameMerging.h"
#include "storage/ProjectOpening.h"
#include "storage/SavedGames.h"
#include "storage/DialogueWizardDesign.h"
#include "storage/windows/OpenFileDialog.h"
#include "tests/frame_operations/OperationsFixture.h"
#include "tests/frame_operations/windows/WindowChecks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QHeaderView>
#include <QTest>
#include <QTreeWidget>
#include <QScopeGuard>
#include <deque>
#include <functional>

using namespace frame_operations;

namespace {

// Answers the input box from a queue; nothing (Cancel) when it is empty.
class ScriptedInput : public storage::OpenFileDialogService {
public:
    // Registration is global and the destructor resets it to null rather than to an earlier
    // service, so two of these must not overlap.
    ScriptedInput() { storage::SetOpenFileDialogService(this); }
    ~ScriptedInput() override { storage::SetOpenFileDialogService(nullptr); }
    QStringList chooseFiles(const storage::OpenFileRequest&) override { return {}; }
    QString chooseSaveFile(const storage::OpenFileRequest&) override { return {}; }
    std::optional<QColor> chooseColour(const QColor&) override { return std::nullopt; }
    std::optional<QString> askText(const QString&, const QString&, const QString&) override
    {
        // Counted before the queue is looked at, so a cancelled request counts too.
        ++asked;
        if (answers.empty())
            return std::nullopt;
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
    QString chooseFolder(QWidget*, const QString&) override { return {}; }
    std::deque<QString> answers;
    int asked = 0;
};

// Reads the top-level rows from top to bottom, so the result also shows the current sort order.
QStringList ColumnTexts(const QTreeWidget* view, int column)
{
    QStringList texts;
    for (int i = 0; i < view->topLevelItemCount(); ++i)
        texts.append(view->topLevelItem(i)->text(column));
    return texts;
}

// Replaces the selection instead of adding to it. Each row must exist, since topLevelItem gives
// null for an index out of range and the result is used unchecked.
void SelectRows(QTreeWidget* view, const QList<int>& rows)
{
    view->clearSelection();
    for (const int row : rows)
        view->topLevelItem(row)->setSelected(true);
}

} // namespace

// The frames are created out of order on purpose: the dialog lists them without regard to case as
// attic, Cellar, Hall. Row 2 is therefore Hall in the tests below, although Hall is created first.
class FramesOperationsWindowTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        frames({"Hall", "attic", "Cellar"});
    }
    QStringList configFiles() const { return QDir(project.file("Config")).entryList(QDir::Files); }
};

TEST_F(FramesOperationsWindowTest, EachModeHasItsCaptionPanelAndColumns)
{
    struct Mode {
        // A pointer to the member function that switches the mode, so one loop can run the same
        // checks on all five.
        void (frmFramesOperations::*set)();
        QString caption;
        const char* panel;
        QStringList headers;
    };
    const Mode modes[] = {
        {&frmFramesOperations::SetFramesMode, "Organize Frames", "fmeMove", {"Frame Name", "Folder"}},
        {&frmFramesOperations::SetMultiCDMode, "File Location", "fmeCDs",
         {"File Name", "Location", "File Size", "File Type", "Folder", "File Size KB"}},
        {&frmFramesOperations::SetResumeMode, "Resume Locations", "fmeResume", {"Frame Name", "Folder", "Resume Location"}},
        {&frmFramesOperations::SetMergeFramesMode, "Runtime Frames Merging", "fmeMergeFrames",
         {"Frame Name", "Folder", "Merge with:"}},
        {&frmFramesOperations::SetDialogueWizardMode, "Dialogue Wizard v1.1", "fmeDialogueWizard",
         {"Question", "Visible At Start", "Answer", "ID (Internal)"}},
    };
    for (const Mode& mode : modes) {
        // A new dialog for each round, so no panel or column is left over from the previous mode.
        frmFramesOperations dialog;
        (dialog.*mode.set)();
        EXPECT_EQ(dialog.lblFormCaption->text(), mode.caption);
        int visible = 0;
        for (QWidget* panel : {dialog.fmeMove, dialog.fmeCDs, dialog.fmeResume, dialog.fmeMergeFrames,
                               dialog.fmeDialogueWizard}) {
            // The dialog is not shown here, so isVisible would be false for every panel;
            // isVisibleTo tells whether the panel would appear once the dialog does.
            if (panel->isVisibleTo(&dialog)) {
                ++visible;
                EXPECT_EQ(panel->objectName(), mode.panel);
            }
        }
        // The name check above passes if no panel is visible at all; the count rules that out, as
        // well as a second panel left showing.
        EXPECT_EQ(visible, 1) << mode.caption.toStdString();
        QStringList headers;
        for (int i = 0; i < dialog.LView->columnCount(); ++i)
            headers.append(dialog.LView->headerItem()->text(i));
        EXPECT_EQ(headers, mode.headers);
    }
}

TEST_F(FramesOperationsWindowTest, CancelCloseAndEscWriteNothingAndRejectWhileOkAccepts)
{
    const std::function<void(frmFramesOperations&)> ways[] = {
        [](frmFramesOperations& d) { d.ClickCancel(); },
        [](frmFramesOperations& d) { QTest::mouseClick(d.ButtonClose, Qt::LeftButton); },
        [](frmFramesOperations& d) { QTest::keyClick(&d, Qt::Key_Escape); },
        [](frmFramesOperations& d) { d.close(); },
    };
    for (const auto& way : ways) {
        frmFramesOperations dialog;
        dialog.SetResumeMode();
        // Starts from the opposite result, so that Rejected afterwards can only come from the way
        // of closing under test. The OK case below does the same with Rejected.
        dialog.setResult(QDialog::Accepted);
        dialog.show();
        // Makes a real assignment before closing, so that a way of closing that saved by mistake
        // would leave a Resume file behind.
        SelectRows(dialog.LView, {0});
        dialog.comboResumeLocations->setCurrentIndex(2);
        dialog.cmdAssignResumeLocation_Click();
        way(dialog);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(configFiles().filter("Resume").isEmpty());
    }
    frmFramesOperations dialog;
    dialog.SetResumeMode();
    dialog.setResult(QDialog::Rejected);
    EXPECT_TRUE(dialog.ClickOK());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(read("Config/Resume").count("\r\n"), 6); // the six header items only
}

TEST_F(FramesOperationsWindowTest, FileLocationsAskBeforeKeepingEverythingOnTheHardDisk)
{
    file("Frames/b.wav", QByteArray(5000, 'x'));
    file("Areas/a.gif", QByteArray(90000, 'x'));
    file("Frames/c.jpg", QByteArray(40000, 'x'));
    frmFramesOperations dialog;
    dialog.SetMultiCDMode();
    // Every file is still on the hard disk, so OK asks first. The No answer keeps ClickOK from
    // accepting and from writing Config/CDContents.
    messages.queueAnswer(platform::AnswerNo);
    EXPECT_FALSE(dialog.ClickOK());
    EXPECT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].buttons, platform::MessageButtons::YesNo);
    EXPECT_FALSE(exists("Config/CDContents"));

    // "File Size" sorts largest first, a second click flips it; the file name column sorts again.
    dialog.LView_ColumnClick(3);
    // The handler counts columns from 1, so 3 is "File Size", at index 2 of the headers. The order
    // follows the numbers 90000, 40000, 5000; compared as text, 5000 would come ahead of 40000.
    EXPECT_EQ(ColumnTexts(dialog.LView, 0), QStringList({"a.gif", "c.jpg", "b.wav"}));
    dialog.LView_ColumnClick(3);
    EXPECT_EQ(ColumnTexts(dialog.LView, 0), QStringList({"b.wav", "c.jpg", "a.gif"}));
    dialog.LView_ColumnClick(1);
    EXPECT_EQ(ColumnTexts(dialog.LView, 0), QStringList({"a.gif", "b.wav", "c.jpg"}));

    // Assign without choosing puts the files on the preselected disc 1.
    SelectRows(dialog.LView, {1});
    dialog.cmdAssignLocation_Click();
    EXPECT_EQ(ColumnTexts(dialog.LView, 1), QStringList({HardDisk, "CD/DVD #1", HardDisk}));
    // Forgets the earlier question, so that the empty list below proves the second OK asked
    // nothing: one file on a disc is enough.
    messages.clear();
    EXPECT_TRUE(dialog.ClickOK());
    EXPECT_TRUE(messages.shown().isEmpty());
    const storage::CdIndexFile index = storage::ReadCdIndexFile(project.file("Config/CDContents"));
    EXPECT_EQ(index.cdCount, 1);
    // Only b.wav is listed; files that stay on the hard disk get no entry in the index.
    EXPECT_EQ(index.entries, (QList<storage::CdIndexEntry>{{"b.wav", 1, 1}}));
}

TEST_F(FramesOperationsWindowTest, ChangingTheDiscCountAsksAgainAfterAnInvalidNumber)
{
    file("Frames/a.gif", "x");
    file("Frames/b.gif", "x");
    storage::WriteCdIndexFile(project.file("Config/CDContents"), {5, {{"a.gif", 5, 1}, {"b.gif", 3, 1}}});
    ScriptedInput input;
    // Zero, text and a fraction are each refused with a message and a new request; 3 ends the
    // loop. That makes four requests and three messages.
    input.answers = {"0", "x", "2.5", "3"};
    frmFramesOperations dialog;
    dialog.SetMultiCDMode();
    EXPECT_EQ(dialog.iNumberOfCDs, 5);
    dialog.cmdChangeNumberOfCDs_Click();
    EXPECT_EQ(input.asked, 4);
    EXPECT_EQ(shownTexts(), QStringList({"Invalid number", "Invalid number", "Invalid number"}));
    EXPECT_EQ(dialog.iNumberOfCDs, 3);
    // Going from five discs to three sends a.gif, on disc 5, back to the hard disk, while b.gif on
    // disc 3 is still in range and stays.
    EXPECT_EQ(ColumnTexts(dialog.LView, 1), QStringList({HardDisk, "CD/DVD #3"}));
    EXPECT_EQ(dialog.comboLocations->count(), 4);
    // Entering the current count again must not disturb the assignments.
    input.answers = {"3"};
    dialog.cmdChangeNumberOfCDs_Click();
    EXPECT_EQ(dialog.iNumberOfCDs, 3);
    EXPECT_EQ(ColumnTexts(dialog.LView, 1), QStringList({HardDisk, "CD/DVD #3"}));
}

TEST_F(FramesOperationsWindowTest, OrganizeMovesSelectedFramesOnlyWithAFolderAndASelection)
{
    storage::WriteFrameAssignments({{"Hall", "Rooms"}});
    frmFramesOperations dialog;
    dialog.SetFramesMode();
    EXPECT_EQ(ColumnTexts(dialog.LView, 0), QStringList({"attic", "Cellar", "Hall"}));
    EXPECT_EQ(dialog.comboFolders->count(), 1);
    // No folder is chosen yet, so this stops at the folder check. With a folder chosen and the
    // selection cleared, the next call gets past it and stops at the selection check.
    dialog.cmdMove_Click();
    EXPECT_EQ(messages.shown().value(0).title, "Folder Not Selected");
    dialog.comboFolders->setCurrentIndex(0);
    dialog.LView->clearSelection();
    dialog.cmdMove_Click();
    EXPECT_EQ(messages.shown().value(1).title, "No Frame Selected");
    EXPECT_EQ(ColumnTexts(dialog.LView, 1), QStringList({"Default Folder", "Default Folder", "Rooms"}));
    // Moves Hall out of "Rooms" into the only folder offered. The saved assignments end up empty
    // because a frame in the default folder is not written to the file.
    SelectRows(dialog.LView, {2});
    dialog.cmdMove_Click();
    EXPECT_TRUE(dialog.ClickOK());
    EXPECT_TRUE(storage::LoadFrameAssignments().isEmpty());
}

TEST_F(FramesOperationsWindowTest, MergingOkWritesTheListAndThePacks)
{
    file("FramesData/Hall.fm1", "h\r\n");
    file("FramesData/Cellar.fm1", "c\r\n");
    frmFramesOperations dialog;
    dialog.SetMergeFramesMode();
    SelectRows(dialog.LView, {2});
    // Looks the partner up by name, so the test doesn't depend on the order of the drop-down.
    dialog.comboMergeFrames->setCurrentIndex(dialog.comboMergeFrames->findText("Cellar"));
    dialog.cmdAssignMergeFrame_Click();
    EXPECT_TRUE(dialog.ClickOK());
    // The pack is the selected frame's own file followed by its partner's, so the order of the two
    // matters.
    EXPECT_EQ(read("FramesData/Hall.mr1"), "h\r\nc\r\n");
    EXPECT_EQ(storage::ReadMergeList(project.file("Config/Merge")).pairs.size(), 1);
}

TEST_F(FramesOperationsWindowTest, MergingOkCoversTheMenuWhileMergingAndKeepsThePacksOfUnreadPairs)
{
    // The main menu installs its please-wait panel in the opening steps (shell's frmMenu tests).
    QStringList panel;
    // Evaluated inside each callback, so the recorded text tells whether the pack existed at the
    // moment the panel was shown or hidden.
    const auto merged = [&] { return QString(exists("FramesData/Hall.mr1") ? "merged" : "not merged"); };
    storage::OpeningSteps().showPleaseWait = [&] { panel << "show " + merged(); };
    storage::OpeningSteps().hidePleaseWait = [&] { panel << "hide " + merged(); };
    // The steps are global and their lambdas refer to locals of this test. The guard is declared
    // after those locals, so it clears the steps before they are destroyed, even when an ASSERT
    // returns early.
    const auto forgetPanel = qScopeGuard([] {
        storage::OpeningSteps().showPleaseWait = nullptr;
        storage::OpeningSteps().hidePleaseWait = nullptr;
    });

    file("FramesData/Hall.fm1", "h\r\n");
    file("FramesData/Cellar.fm1", "c\r\n");
    // A pack from an earlier merge. Its pair becomes unreadable below, and OK must not take that
    // for a pair the user removed.
    file("FramesData/attic.mr1", "attic merged\r\n");
    storage::SaveMergeList(project.file("Config/Merge"), {{"Hall", "Cellar"}, {"attic", "Hall"}});
    QByteArray damaged = read("Config/Merge");
    // Cuts the last 11 bytes: three for the 1 and its line end, eight for the quoted name and its
    // line end.
    damaged.chop(QByteArray("1\r\n\"Hall\"\r\n").size()); // attic's pair is cut
    file("Config/Merge", damaged);

    frmFramesOperations dialog;
    dialog.SetMergeFramesMode();
    // Hall's pair comes before the cut and is still read, while attic falls back to no partner.
    EXPECT_EQ(ColumnTexts(dialog.LView, 2), QStringList({"-- No Frame --", "-- No Frame --", "Cellar"}));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error loading frames merging information."));
    EXPECT_TRUE(dialog.ClickOK());

    EXPECT_EQ(panel, QStringList({"show not merged", "hide merged"}));
    EXPECT_EQ(read("FramesData/Hall.mr1"), "h\r\nc\r\n");
    EXPECT_EQ(read("FramesData/attic.mr1"), "attic merged\r\n");
    // The damaged list is kept byte for byte under another name, so the pair that could not be
    // read is not lost.
    EXPECT_EQ(read("Config/Merge.damaged"), damaged);
}

TEST_F(FramesOperationsWindowTest, ReopenedAndConfirmedUnchangedModesLeaveTheirFilesByteForByte)
{
    // As the modes write them: in the list's order.
    storage::WriteFrameAssignments({{"attic", "Lofts"}, {"Hall", "Rooms"}});
    // The pairs follow the list's order, Cellar before Hall; in another order the rewritten file
    // could differ although nothing was changed. A frame may also resume at itself.
    storage::WriteResumeList(project.file("Config/Resume"), {{"Cellar", "Cellar"}, {"Hall", "attic"}});
    storage::SaveMergeList(project.file("Config/Merge"), {{"attic", "Hall"}});
    // Read before any dialog opens, so a change made by opening a mode is caught as well as one
    // made by OK.
    const QByteArray before[] = {read("Config/Frames"), read("Config/Resume"), read("Config/Merge")};
    for (void (frmFramesOperations::*set)() :
         {&frmFramesOperations::SetFramesMode, &frmFramesOperations::SetResumeMode,
          &frmFramesOperations::SetMergeFramesMode}) {
        frmFramesOperations dialog;
        (dialog.*set)();
        EXPECT_TRUE(dialog.ClickOK());
    }
    EXPECT_EQ(read("Config/Frames"), before[0]);
    EXPECT_EQ(read("Config/Resume"), before[1]);
    EXPECT_EQ(read("Config/Merge"), before[2]);
}

TEST_F(FramesOperationsWindowTest, DialogueListWithoutAFileOpensEmptyAndSavesAnEmptyDialogue)
{
    // The dialogue mode works on the current frame, whose name gives the file FramesData/Hall.dlg.
    storage::CurrentFrame().CurrentFrameName = "Hall";
    frmFramesOperations dialog;
    dialog.SetDialogueWizardMode();
    EXPECT_EQ(dialog.LView->topLevelItemCount(), 0);
    // With no row to select, each handler must show its message and return without touching the
    // empty dialogue.
    for (void (frmFramesOperations::*button)() :
         {&frmFramesOperations::EditSelectedQuestion, &frmFramesOperations::cmdRemoveQuestion_Click,
          &frmFramesOperations::cmdMoveQuestionUP_Click, &frmFramesOperations::cmdMoveQuestionDOWN_Click})
        (dialog.*button)();
    EXPECT_EQ(shownTexts(), QStringList({"Please select the question that you want to edit.",
                                         "Please select the question that you want to remove.",
                                         "Please select the question that you want to move.",
                                         "Please select the question that you want to move."}));
    EXPECT_TRUE(dialog.ClickOK());
    platform::MessageRequests problems;
    // Loads into the shared dialogue again, so the count checked below comes from the file just
    // written.
    storage::LoadDialogue(problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(exists("FramesData/Hall.dlg"));
    EXPECT_EQ(storage::Dialogue().QuestionsCount, 0);
}

namespace {

// Records the calls of the designer into the question editor.
class RecordingEditor : public storage::QuestionEditor {
public:
    // Takes the place of the question editor, whose ShowModal does nothing here, so a test runs on
    // without waiting for a window to close.
    RecordingEditor() { storage::SetQuestionEditor(this); }
    ~RecordingEditor() override { storage::SetQuestionEditor(nullptr); }
    void SetMode(int) override {}
    void QuestionInitializeDefault() override {}
    // Notes which question the dialog had marked as edited when it asked for loading; that index
    // counts from 1.
    void QuestionLoad() override { loaded.append(storage::Dialogue().EditedQuestionIndex); }
    void ShowModal() override {}
    QList<int> loaded;
};

} // namespace

TEST_F(FramesOperationsWindowTest, DialogueButtonsActOnTheSelectedQuestion)
{
    storage::CurrentFrame().CurrentFrameName = "Hall";
    QList<storage::DialogueQuestion> questions(3);
    for (int i = 0; i < 3; ++i) {
        questions[i].Id = qint16(i + 1);
        questions[i].QuestionText = "Q" + QString::number(i + 1);
    }
    // References to question 2 in both directions, one to show it and one to hide it, so that
    // removing it has something to clean up in each list.
    questions[0].QuestionsToShow = {2, 3};
    questions[2].QuestionsToHide = {2};
    storage::WriteDialogueFile(project.file("FramesData/Hall.dlg"), questions);
    RecordingEditor editor;
    frmFramesOperations dialog;
    dialog.SetDialogueWizardMode();
    EXPECT_EQ(ColumnTexts(dialog.LView, 0), QStringList({" Q1", " Q2", " Q3"}));

    dialog.LView->clearSelection();
    // Without a selection nothing may be loaded; the single entry expected below comes from the
    // second double click, where row 2 is question 3.
    dialog.LView_DblClick();
    SelectRows(dialog.LView, {2});
    dialog.LView_DblClick();
    EXPECT_EQ(editor.loaded, QList<int>{3});

    SelectRows(dialog.LView, {1});
    dialog.cmdRemoveQuestion_Click();
    // The remaining questions keep their IDs and are not renumbered, so references to question 3
    // stay valid. Q1's list shrinks from {2, 3} to {3}, and Q3's from {2} to empty.
    EXPECT_EQ(ColumnTexts(dialog.LView, 3), QStringList({"1", "3"}));
    EXPECT_EQ(storage::Dialogue().Questions[1].QuestionsToShow, QList<qint16>{3});
    EXPECT_TRUE(storage::Dialogue().Questions[2].QuestionsToHide.isEmpty());

    SelectRows(dialog.LView, {1});
    dialog.cmdMoveQuestionUP_Click();
    EXPECT_EQ(ColumnTexts(dialog.LView, 3), QStringList({"3", "1"}));
    // The selection follows the moved question, which is why the calls below can move it again
    // without selecting it anew.
    EXPECT_EQ(kit::GetSelectedListItem(dialog.LView), dialog.LView->topLevelItem(0));
    dialog.cmdMoveQuestionDOWN_Click();
    dialog.cmdMoveQuestionDOWN_Click(); // the last row stays
    EXPECT_EQ(ColumnTexts(dialog.LView, 3), QStringList({"1", "3"}));
    EXPECT_TRUE(dialog.ClickOK());
    platform::MessageRequests problems;
    storage::LoadDialogue(problems);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(storage::Dialogue().QuestionsCount, 2);
    // Position and ID now differ: the second question still has ID 3 after saving and loading.
    EXPECT_EQ(storage::Dialogue().Questions[2].Id, 3);
}

TEST_F(FramesOperationsWindowTest, TheDoubleClickEditsOnlyInTheDialogueMode)
{
    RecordingEditor editor;
    frmFramesOperations dialog;
    dialog.SetResumeMode();
    // A row is selected, so the mode alone can be the reason that no question is loaded.
    SelectRows(dialog.LView, {0});
    dialog.LView_DblClick();
    EXPECT_TRUE(editor.loaded.isEmpty());
}

TEST_F(FramesOperationsWindowTest, ASmallWindowKeepsItsPanelWhole)
{
    frmFramesOperations dialog;
    dialog.SetDialogueWizardMode();
    dialog.show();
    dialog.resize(50, 50);
    // Lets the resize and layout events run before any size is read.
    QCoreApplication::processEvents();
    EXPECT_GE(dialog.LView->width(), 1);
    EXPECT_GE(dialog.LView->height(), 1);
    // Asking for 50 by 50 must not squeeze the panel below the height its layout needs, nor reduce
    // the list to nothing.
    EXPECT_GE(dialog.fmeDialogueWizard->height(), dialog.fmeDialogueWizard->layout()->minimumSize().height());
}

TEST_F(FramesOperationsWindowTest, NoModeCutsItsTextsAtTheDefaultSize)
{
    // Gives the file location mode rows to display, one with a long name; the frame name set below
    // serves the dialogue mode.
    file("Frames/theme.asf", "x");
    file("Areas/ChestClosedOnTheLanding.bmp", "x");
    storage::CurrentFrame().CurrentFrameName = "Hall";
    const std::pair<void (frmFramesOperations::*)(), const char*> modes[] = {
        {&frmFramesOperations::SetFramesMode, "organize"}, {&frmFramesOperations::SetMultiCDMode, "cd-locations"},
        {&frmFramesOperations::SetResumeMode, "resume"}, {&frmFramesOperations::SetMergeFramesMode, "merging"},
        {&frmFramesOperations::SetDialogueWizardMode, "dialogue"}};
    for (const auto& [set, name] : modes) {
        frmFramesOperations dialog;
        (dialog.*set)();
        dialog.show();
        // The texts are measured only after the window is shown and its pending events have run,
        // since the layout has not settled before that.
        QCoreApplication::processEvents();
        EXPECT_EQ(ClippedTexts(&dialog), QStringList()) << name;
        SaveScreenshot(&dialog, QString("frames-operations-") + name);
    }
}
