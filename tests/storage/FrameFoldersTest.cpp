/*
 * Checks how frames are sorted into named folders, using two list files in the project's Config
 * folder: one holds the folder names, the other pairs frames with folders. Tests create frames and
 * lists, run an operation, then read the lists back or list a folder's frames. Scripted answers
 * stand in for the input box, refused names show up in the recorded boxes, and failures of the
 * operations gather in a problem list. A frame without a stored pair belongs to the default
 * folder, a rule many of the expectations rest on.
 */
#include "FrameFixture.h"
#include "platform/FileError.h"
#include "storage/FrameFolders.h"
#include "storage/Validation.h"
#include "storage/windows/FrameFolderBoxes.h"

using namespace storage;

namespace {

// An input box that answers from a list and records what it proposed.
struct ScriptedAsk {
    explicit ScriptedAsk(QStringList scripted) : answers(std::move(scripted)) {}
    QStringList answers;
    QStringList proposals;
    // The returned function holds a pointer to this object, so the object must outlive it. Answers
    // are used up in order across calls.
    AskForText ask()
    {
        return [this](const QString&, const QString&, const QString& proposed) -> std::optional<QString> {
            proposals.append(proposed);
            // Running out of answers acts like cancelling, which also keeps a loop that asks again
            // from running forever.
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
    }
};

} // namespace

class FrameFoldersTest : public FrameProjectTest {
protected:
    // Joins each row as "frame|folder" in the order returned, so one comparison covers frame,
    // folder and sorting.
    QStringList framesIn(const QString& folder)
    {
        QStringList frames;
        for (const FrameAssignment& row : ListFramesOfFolder(folder))
            frames.append(row.frame + "|" + row.folder);
        return frames;
    }
    QStringList problemTexts() const
    {
        QStringList texts;
        for (const platform::MessageRequest& box : problems)
            texts.append(box.text);
        return texts;
    }
    // Gathers over the whole test, so an empty list at the end speaks for each call before it.
    platform::MessageRequests problems;
};

TEST_F(FrameFoldersTest, ANewProjectListsEveryFrameInTheDefaultFolder)
{
    makeFrame("Hall");
    makeFrame("Attic");
    EXPECT_TRUE(ReadFrameFolders().isEmpty());
    // Neither frame was assigned, so both show the default folder. Attic comes first although Hall
    // was made first, so the list is sorted.
    EXPECT_EQ(framesIn("Project Frames (All)"), (QStringList{"Attic|Default Folder", "Hall|Default Folder"}));
    EXPECT_EQ(framesIn("Default Folder"), framesIn("project frames (all)"));
}

TEST_F(FrameFoldersTest, CreatingRefusesFixedNamesNumbersQuotesAndDuplicates)
{
    ScriptedAsk input({"default FOLDER", "12", "Say \"hi\"", "Folder 12"});
    EXPECT_EQ(CreateFrameFolder(input.ask(), ShowFolderNameProblem, problems), "Folder 12");
    // Each refused answer is proposed again at the next question, so the user can correct it. Four
    // questions with three refusals give three boxes; "Folder 12" passes because it is not just a
    // number.
    EXPECT_EQ(input.proposals, (QStringList{"New Folder", "default FOLDER", "12", "Say \"hi\""}));
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.shown()[0].title, "Already Exists");
    EXPECT_EQ(boxes.shown()[1].text, "You cannot enter a number.");
    EXPECT_EQ(boxes.shown()[1].title, "Invalid Name");
    // Text is quoted and the count is not, lines end in CR LF, and the count comes before the
    // names it covers.
    EXPECT_EQ(readBytes(paths().ConfigPath + "Folders"),
              "\"LIST OF FOLDERS\"\r\n\"---------------\"\r\n\"Version 4.7.1\"\r\n1\r\n\"Folder 12\"\r\n");

    boxes.clear();
    // The first two answers are taken names in another case and bring a box each. The empty one
    // ends the asking without a box, which makes two.
    ScriptedAsk again({"folder 12", "PROJECT FRAMES (ALL)", ""});
    EXPECT_TRUE(CreateFrameFolder(again.ask(), ShowFolderNameProblem, problems).isEmpty());
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(ReadFrameFolders(), QStringList{"Folder 12"});
    // Hidden files are included, so a leftover from saving the list would make the count exceed
    // one.
    EXPECT_TRUE(QDir(paths().ConfigPath).entryList(QDir::Files | QDir::Hidden).filter("Folders").size() == 1);
}

TEST(FrameFolderNames, EachRefusedNameGivesItsProblemAndWords)
{
    const QStringList folders{"Upstairs", "Below"};
    const struct {
        QString name;
        // The folder being renamed, or empty for a new one. Its own name doesn't count as taken,
        // so "UPSTAIRS" is fine for "Upstairs" while "Below" is not. The fixed names are refused
        // either way.
        QString renamed;
        FolderNameProblem problem;
    } cases[] = {
        {"Attic", "", FolderNameProblem::None},
        {"Say \"hi\"", "", FolderNameProblem::QuotationMark},
        {"12", "", FolderNameProblem::Number},
        {"12\"", "", FolderNameProblem::QuotationMark},
        {"below", "", FolderNameProblem::AlreadyExists},
        {"DEFAULT folder", "", FolderNameProblem::AlreadyExists},
        {"Project Frames (All)", "Upstairs", FolderNameProblem::AlreadyExists},
        {"UPSTAIRS", "Upstairs", FolderNameProblem::None},
        {"Below", "Upstairs", FolderNameProblem::AlreadyExists},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFolderName(c.name, folders, c.renamed), c.problem) << c.name.toStdString();

    EXPECT_EQ(FolderNameProblemBox(FolderNameProblem::QuotationMark).text, NoQuotesAllowedBox().text);
    const platform::MessageRequest number = FolderNameProblemBox(FolderNameProblem::Number);
    EXPECT_EQ(number.title, "Invalid Name");
    EXPECT_EQ(number.text, "You cannot enter a number.");
    EXPECT_EQ(number.icon, platform::MessageIcon::Information);
    const platform::MessageRequest taken = FolderNameProblemBox(FolderNameProblem::AlreadyExists);
    EXPECT_EQ(taken.title, "Already Exists");
    EXPECT_EQ(taken.text, "A folder with the name you specified already exists. Please enter another name.");
    EXPECT_EQ(taken.icon, platform::MessageIcon::Information);
}

TEST_F(FrameFoldersTest, AssignedFramesListUnderTheirFolderOnly)
{
    makeFrame("Hall");
    makeFrame("Attic");
    makeFrame("Cellar");
    SaveFrameFolders({"Upstairs", "Below"});
    AssignFrameToFolder("Attic", "Upstairs", problems);
    AssignFrameToFolder("Cellar", "Gone Folder", problems);
    AssignFrameToFolder("Hall", "Default Folder", problems);
    AssignFrameToFolder("Removed Frame", "Upstairs", problems);
    // Four assignments leave three rows, because putting Hall in the default folder stores
    // nothing.
    EXPECT_EQ(LoadFrameAssignments().size(), 3);
    EXPECT_EQ(framesIn("upstairs"), QStringList{"Attic|Upstairs"});
    EXPECT_EQ(framesIn("Default Folder"), QStringList{"Hall|Default Folder"});
    // Cellar keeps the name of a folder that isn't in the list. It therefore appears here, but not
    // under the default folder.
    EXPECT_EQ(framesIn("Project Frames (All)"),
              (QStringList{"Attic|Upstairs", "Cellar|Gone Folder", "Hall|Default Folder"}));
    EXPECT_TRUE(framesIn("Below").isEmpty());
    // The assignment of a frame file that no longer exists stays until a list is saved.
    EXPECT_TRUE(LoadFrameAssignments().contains(FrameAssignment{"Removed Frame", "Upstairs"}));
    // Saving what was listed drops two kinds of row: Removed Frame, which has no file and so isn't
    // listed, and Hall, whose default folder is not stored.
    ASSERT_TRUE(SaveFramesListFolders(ListFramesOfFolder("Project Frames (All)"), problems));
    EXPECT_EQ(LoadFrameAssignments(),
              (QList<FrameAssignment>{{"Attic", "Upstairs"}, {"Cellar", "Gone Folder"}}));
}

TEST_F(FrameFoldersTest, AssignmentsTravelThroughAKeyedCollection)
{
    VariablesStrCollection collection;
    collection.Add("Stale", "Old");
    AssignFrameToFolder("Hall", "Upstairs", problems);
    AssignFrameToFolder("Hall", "Below", problems);
    LoadFrameAssignments(collection);
    // Loading adds to the collection without clearing it: Stale stays first and Hall follows as
    // item 2, counting from 1. Hall appears once, since its second assignment replaced the first.
    ASSERT_EQ(collection.Count(), 2);
    EXPECT_EQ(collection.Item(2).Name(), "Hall");
    EXPECT_EQ(collection.Item(2).Value(), "Below");
    collection.Remove(1);
    ASSERT_TRUE(SaveFrameAssignments(collection, problems));
    EXPECT_EQ(LoadFrameAssignments(), (QList<FrameAssignment>{{"Hall", "Below"}}));
}

TEST_F(FrameFoldersTest, MovingRenamingAndRemovingAssignments)
{
    makeFrame("Hall");
    makeFrame("Attic");
    SaveFrameFolders({"Upstairs"});
    MoveFramesToFolder({"Hall", "Attic"}, "Upstairs", problems);
    EXPECT_EQ(framesIn("Upstairs").size(), 2);
    // Moving to the list of all frames takes the frame out of its folder, so it falls back to the
    // default one. "HALL" still finds Hall.
    MoveFramesToFolder({"HALL"}, "Project Frames (All)", problems);
    EXPECT_EQ(framesIn("Default Folder"), QStringList{"Hall|Default Folder"});
    // The lookup ignores case, but the new name is stored just as given. Only the assignment
    // changes, not the frame's file.
    RenameFrameAssignment("attic", "Loft", problems);
    EXPECT_EQ(LoadFrameAssignments(), (QList<FrameAssignment>{{"Loft", "Upstairs"}}));
    RemoveFrameAssignment("LOFT", problems);
    EXPECT_TRUE(LoadFrameAssignments().isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(FrameFoldersTest, RenamingAFolderToItsOwnNameInOtherCaseRenamesItsAssignments)
{
    makeFrame("Attic");
    SaveFrameFolders({"Upstairs", "Below"});
    // Assigned in another case on purpose: the rename must find this row and rewrite it with the
    // new spelling.
    AssignFrameToFolder("Attic", "upstairs", problems);
    // "below" and the default folder are taken, giving two boxes; "UpStairs" differs from the
    // current name only in case and is accepted.
    ScriptedAsk input({"below", "Default Folder", "UpStairs"});
    EXPECT_EQ(RenameFrameFolder("Upstairs", input.ask(), ShowFolderNameProblem, problems), "UpStairs");
    EXPECT_EQ(boxes.shown().size(), 2);
    EXPECT_EQ(input.proposals, (QStringList{"Upstairs", "below", "Default Folder"}));
    // The renamed folder keeps its place in the list.
    EXPECT_EQ(ReadFrameFolders(), (QStringList{"UpStairs", "Below"}));
    EXPECT_EQ(LoadFrameAssignments(), (QList<FrameAssignment>{{"Attic", "UpStairs"}}));

    // Entering the identical name changes nothing, and the empty result tells the caller so.
    ScriptedAsk same({"UpStairs"});
    EXPECT_TRUE(RenameFrameFolder("UpStairs", same.ask(), ShowFolderNameProblem, problems).isEmpty());
}

TEST_F(FrameFoldersTest, RemovingAFolderAfterConfirmationReturnsItsFramesToTheDefaultFolder)
{
    makeFrame("Attic");
    SaveFrameFolders({"Upstairs", "Below"});
    AssignFrameToFolder("Attic", "Upstairs", problems);
    boxes.queueAnswer(platform::AnswerCancel);
    // Cancelling must leave both folders in the list, so the question has to come before the list
    // is written.
    EXPECT_FALSE(RemoveFrameFolder("Upstairs", platform::AskWithBox(), problems));
    EXPECT_EQ(ReadFrameFolders().size(), 2);
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm?");
    EXPECT_EQ(boxes.shown()[0].text,
              "This will remove the folder named \"Upstairs\". The frames that it contains will be automatically "
              "moved to the \"Default Folder\" (they will NOT be removed).\n\nDo you want to continue?");
    EXPECT_EQ(boxes.shown()[0].buttons, platform::MessageButtons::OkCancel);

    EXPECT_TRUE(RemoveFrameFolder("Upstairs", platform::AskWithBox(), problems));
    EXPECT_EQ(ReadFrameFolders(), QStringList{"Below"});
    // The rows are deleted rather than pointed at the default folder, which comes to the same
    // thing when listing.
    EXPECT_TRUE(LoadFrameAssignments().isEmpty());
    EXPECT_EQ(framesIn("Default Folder"), QStringList{"Attic|Default Folder"});
}

TEST_F(FrameFoldersTest, DamagedListsAreReportedByTheOperations)
{
    // The count promises three names but only one follows, and the second file stops before its
    // count, so reading either list fails.
    writeBytes(paths().ConfigPath + "Folders", "\"LIST OF FOLDERS\"\r\n\"-\"\r\n\"v\"\r\n3\r\n\"Only\"\r\n");
    writeBytes(paths().ConfigPath + "Frames", "\"LIST OF CLASSIFIED FRAMES\"\r\n\"-\"\r\n");
    ScriptedAsk input({"New"});
    EXPECT_TRUE(CreateFrameFolder(input.ask(), ShowFolderNameProblem, problems).isEmpty());
    EXPECT_TRUE(RenameFrameFolder("Only", input.ask(), ShowFolderNameProblem, problems).isEmpty());
    EXPECT_FALSE(RemoveFrameFolder("Only", platform::AskWithBox(), problems));
    EXPECT_EQ(problemTexts(), (QStringList{"Error creating new folder.", "Error renaming selected folder.",
                                           "Error removing selected folder."}));
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    // The only box is the question before removal. The three failures went to the problem list
    // instead.
    ASSERT_EQ(boxes.shown().size(), 1);
    EXPECT_EQ(boxes.shown()[0].title, "Confirm?");
    // The functions below the folder operations don't turn damage into a message: they throw, even
    // when given a problem list, and the caller has to catch it.
    EXPECT_THROW(LoadFrameAssignments(), platform::FileError);
    EXPECT_THROW(AssignFrameToFolder("Hall", "Only", problems), platform::FileError);
    EXPECT_THROW(ListFramesOfFolder("Only"), platform::FileError);
}
