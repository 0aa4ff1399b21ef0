#include "ResourceProjectFixture.h"
#include "authoring_tools/ResourceCategories.h"
#include "authoring_tools/ResourceFiles.h"
#include "authoring_tools/windows/ResourceNameBox.h"
#include "platform/AtomicFile.h"
#include "storage/ShellOpen.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace authoring;
using platform::AnswerCancel;
using platform::AnswerNo;
using platform::AnswerOk;
using platform::AnswerYes;

namespace {

// The questions go to the recording box, as the window's AskWithBox would show them.
const platform::AskQuestion ask = platform::AskWithBox();

} // namespace

TEST(ResourceImport, FilterNamesTheCategoryThenEverySupportedTypeThenAll)
{
    EXPECT_EQ(ImportFilterFor(3), "Icons and Cursors (*.ico,*.cur)|*.ico;*.cur|" + AllSupportedFilter + "|All Files (*.*)|*.*");
}

TEST(ResourceImport, NewFileIsCopiedAndChosenOrListed)
{
    ResourceProjectFixture project;
    const QString source = project.outside("door.wav", "sound");
    platform::MessageRequests problems;
    EXPECT_EQ(ImportIntoCategory(source, 5, true, ask, problems).outcome, ImportOutcome::Chosen);
    EXPECT_EQ(project.temp.read("Project/Areas/door.wav"), "sound");
    const QString other = project.outside("bell.wav");
    const ImportResult listed = ImportIntoCategory(other, 5, false, ask, problems);
    EXPECT_EQ(listed.outcome, ImportOutcome::Listed);
    EXPECT_EQ(listed.name, "bell.wav");
    EXPECT_TRUE(project.projectHas("Areas/bell.wav"));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(project.boxes.shown().isEmpty());
}

TEST(ResourceImport, FileAlreadyInTheFolderIsChosenByThePickerAndIgnoredByTheManager)
{
    ResourceProjectFixture project;
    const QString inside = project.project("Areas/Door.wav", "old");
    QString otherCase = inside;
    otherCase.replace("Areas/Door.wav", "AREAS/door.WAV");
    platform::MessageRequests problems;
    for (const QString& path : {inside, otherCase}) {
        const ImportResult picked = ImportIntoCategory(path, 5, true, ask, problems);
        EXPECT_EQ(picked.outcome, ImportOutcome::Chosen);
        EXPECT_EQ(picked.name, "Door.wav");
        EXPECT_EQ(ImportIntoCategory(path, 5, false, ask, problems).outcome, ImportOutcome::Nothing);
    }
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(project.boxes.shown().isEmpty());
    EXPECT_EQ(project.temp.read("Project/Areas/Door.wav"), "old");
}

TEST(ResourceImport, FileAlreadyListedAnswers)
{
    struct Case {
        bool picker;
        platform::MessageAnswer answer;
        ImportOutcome outcome;
        QByteArray content;
    };
    const QList<Case> cases{
        {true, AnswerYes, ImportOutcome::Chosen, "new"},
        {true, AnswerNo, ImportOutcome::Chosen, "old"},
        {true, AnswerCancel, ImportOutcome::Nothing, "old"},
        {false, AnswerYes, ImportOutcome::Listed, "new"},
        {false, AnswerNo, ImportOutcome::Nothing, "old"},
    };
    for (const Case& test : cases) {
        ResourceProjectFixture project;
        project.project("Areas/key.bmp", "old");
        const QString source = project.outside("Key.bmp", "new");
        project.boxes.queueAnswer(test.answer);
        platform::MessageRequests problems;
        const ImportResult result = ImportIntoCategory(source, 1, test.picker, ask, problems);
        EXPECT_TRUE(problems.isEmpty());
        EXPECT_EQ(result.outcome, test.outcome);
        if (result.outcome != ImportOutcome::Nothing)
            EXPECT_EQ(result.name, "key.bmp") << "the file keeps its spelling in the folder";
        EXPECT_EQ(project.temp.read("Project/Areas/key.bmp"), test.content);
        EXPECT_EQ(QDir(project.folder("Project/Areas")).entryList(QDir::Files).size(), 1);
        ASSERT_EQ(project.boxes.shown().size(), 1);
        const platform::MessageRequest& box = project.boxes.shown()[0];
        EXPECT_EQ(box.title, "File Already Listed");
        EXPECT_EQ(box.text, "The project folder already contains a file titled 'Key.bmp'. Do you want to replace it with the one that you have specified?");
        EXPECT_EQ(box.buttons, test.picker ? platform::MessageButtons::YesNoCancel : platform::MessageButtons::YesNo);
    }
}

TEST(ResourceImport, RefusedAndFailedImportsAnswerNothing)
{
    ResourceProjectFixture project;
    platform::MessageRequests problems;
    // Wrong type for the category.
    EXPECT_EQ(ImportIntoCategory(project.outside("photo.jpeg"), 1, true, ask, problems).outcome, ImportOutcome::Nothing);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Invalid File Type");
    // A folder, a missing file and a name that is no single entry are no files to import.
    for (const QString& hostile : {project.folder("Outside/"), project.folder("Outside/gone.wav"), project.folder("Outside/..")}) {
        problems.clear();
        EXPECT_EQ(ImportIntoCategory(hostile, 7, true, ask, problems).outcome, ImportOutcome::Nothing) << hostile.toStdString();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_TRUE(problems[0].text.startsWith("Error importing file.\n\n"));
        EXPECT_EQ(problems[0].title, "Error");
        EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    }
    // A link planted under the name in the folder is not written through.
    const QString target = project.outside("victim.txt", "keep");
    ASSERT_TRUE(QFile::link(target, project.folder("Project/External/notes.txt")));
    problems.clear();
    project.boxes.queueAnswer(AnswerYes);
    EXPECT_EQ(ImportIntoCategory(project.temp.write("Elsewhere/notes.txt", "evil"), 7, true, ask, problems).outcome,
              ImportOutcome::Nothing);
    EXPECT_EQ(project.temp.read("Outside/victim.txt"), "keep");
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    // A failed copy is reported and answers nothing.
    problems.clear();
    project.boxes.clear();
    platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString&) {
        return step == platform::AtomicWriteStep::Write ? QStringLiteral("No space left on device") : QString();
    });
    EXPECT_EQ(ImportIntoCategory(project.outside("big.wav"), 5, true, ask, problems).outcome, ImportOutcome::Nothing);
    EXPECT_FALSE(project.projectHas("Areas/big.wav"));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.contains("No space left on device"));
    EXPECT_TRUE(project.boxes.shown().isEmpty()) << "the library shows no box";
}

TEST(ResourceChoice, FileOfAnotherFolderIsCopiedAfterTheQuestion)
{
    ResourceProjectFixture project;
    project.project("Frames/hall.bmp", "hall");
    const QString frames = storage::ProjectPaths().FramesPath;
    platform::MessageRequests problems;
    project.boxes.queueAnswer(AnswerCancel);
    EXPECT_FALSE(ChooseListedFile(frames, "hall.bmp", 1, ask, problems).has_value());
    EXPECT_FALSE(project.projectHas("Areas/hall.bmp"));
    project.boxes.queueAnswer(AnswerOk);
    EXPECT_EQ(ChooseListedFile(frames, "hall.bmp", 1, ask, problems), "hall.bmp");
    EXPECT_EQ(project.temp.read("Project/Areas/hall.bmp"), "hall");
    ASSERT_EQ(project.boxes.shown().size(), 2);
    EXPECT_EQ(project.boxes.shown()[0].text, "The selected file will be copied to the following folder: \n"
                                                 + storage::ProjectPaths().AreasPath + "\n\nClick 'OK' to continue.");
    EXPECT_EQ(project.boxes.shown()[0].buttons, platform::MessageButtons::OkCancel);
    // The same bytes are chosen silently; other bytes ask before replacing.
    project.boxes.clear();
    EXPECT_EQ(ChooseListedFile(frames, "hall.bmp", 1, ask, problems), "hall.bmp");
    EXPECT_TRUE(project.boxes.shown().isEmpty());
    project.project("Frames/hall.bmp", "other hall");
    project.boxes.queueAnswer(AnswerNo);
    EXPECT_EQ(ChooseListedFile(frames, "hall.bmp", 1, ask, problems), "hall.bmp");
    EXPECT_EQ(project.temp.read("Project/Areas/hall.bmp"), "hall");
    EXPECT_EQ(project.boxes.shown().last().title, "File Already Listed");
    // A file of the category's own folder is chosen as it is; a wrong type is refused.
    EXPECT_EQ(ChooseListedFile(storage::ProjectPaths().AreasPath, "hall.bmp", 1, ask, problems), "hall.bmp");
    project.project("Areas/clip.mp3");
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_FALSE(ChooseListedFile(storage::ProjectPaths().AreasPath, "clip.mp3", 4, ask, problems).has_value());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Invalid File Type");
}

TEST(ResourceDelete, AsksUnlessPartOfASeveralFileDeletionAndReleasesFirst)
{
    ResourceProjectFixture project;
    const QString door = project.project("Areas/door.wav");
    int released = 0;
    const auto release = [&] { ++released; };
    platform::MessageRequests problems;
    project.boxes.queueAnswer(AnswerNo);
    EXPECT_FALSE(DeleteResourceFile(door, false, release, ask, problems));
    EXPECT_TRUE(project.projectHas("Areas/door.wav"));
    EXPECT_EQ(project.boxes.shown()[0].text, "Do you really want to remove '" + door + "' ?");
    project.boxes.queueAnswer(AnswerYes);
    EXPECT_TRUE(DeleteResourceFile(door, false, [&] {
        ++released;
        EXPECT_TRUE(QFile::exists(door)) << "the preview lets go before the file goes";
    }, ask, problems));
    EXPECT_FALSE(project.projectHas("Areas/door.wav"));
    EXPECT_EQ(released, 1);
    project.boxes.clear();
    const QString bell = project.project("Areas/bell.wav");
    EXPECT_TRUE(DeleteResourceFile(bell, true, release, ask, problems));
    EXPECT_TRUE(project.boxes.shown().isEmpty());
    EXPECT_TRUE(problems.isEmpty());
    // Gone behind the window's back.
    EXPECT_FALSE(DeleteResourceFile(door, false, release, ask, problems));
    EXPECT_TRUE(project.boxes.shown().isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].text, "File Not Found:\n\n" + door + "\n\nPress F5 to refresh the window.");
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
}

TEST(ResourceRename, RefusedNamesAndTheRename)
{
    ResourceProjectFixture project;
    project.project("Areas/door.wav", "door");
    project.project("Areas/bell.wav");
    const QString areas = storage::ProjectPaths().AreasPath;
    int released = 0;
    const auto release = [&] { ++released; };
    platform::MessageRequests problems;
    // The window's way: the refusal's box, then the rename only when the name was accepted.
    const auto rename = [&](const QString& newName) {
        return !RefuseResourceName(areas, "door.wav", newName) && RenameResourceFile(areas, "door.wav", newName, release, problems);
    };
    struct Case {
        const char* newName;
        const char* title; // the box shown, empty for none
        ResourceNameProblem problem;
    };
    const QList<Case> refused{
        {"door.wav", "", ResourceNameProblem::Unchanged},
        {"Door.wav", "Error Renaming File", ResourceNameProblem::AlreadyExists},
        {"", "Error Renaming File", ResourceNameProblem::AlreadyExists},
        {"BELL.wav", "Error Renaming File", ResourceNameProblem::AlreadyExists},
        {"..", "Error Renaming File", ResourceNameProblem::AlreadyExists},
        {"../door.wav", "", ResourceNameProblem::InvalidCharacters},
        {"a:b.wav", "", ResourceNameProblem::InvalidCharacters},
    };
    for (const Case& test : refused) {
        project.boxes.clear();
        EXPECT_EQ(CheckResourceName(areas, "door.wav", test.newName), test.problem) << test.newName;
        EXPECT_FALSE(RenameResourceFile(areas, "door.wav", test.newName, release, problems)) << test.newName;
        EXPECT_TRUE(project.boxes.shown().isEmpty()) << "the library shows no box";
        EXPECT_FALSE(rename(test.newName)) << test.newName;
        if (QByteArray(test.title).isEmpty() && QByteArray(test.newName) == "door.wav")
            EXPECT_TRUE(project.boxes.shown().isEmpty());
        else if (!QByteArray(test.title).isEmpty())
            EXPECT_EQ(project.boxes.shown().value(0).title, test.title) << test.newName;
        else
            EXPECT_TRUE(project.boxes.shown().value(0).text.startsWith("Sorry, a filename cannot contain")) << test.newName;
    }
    EXPECT_EQ(released, 0);
    EXPECT_EQ(project.boxes.shown().size(), 1);
    const platform::MessageRequest taken = ResourceNameProblemBox(ResourceNameProblem::AlreadyExists, "door.wav");
    EXPECT_EQ(taken.text,
              "Cannot rename 'door.wav': A file with the name you specified already exists. Specify a different name.");
    EXPECT_EQ(taken.icon, platform::MessageIcon::Critical);
    project.boxes.clear();
    EXPECT_EQ(CheckResourceName(areas, "door.wav", "gate.wav"), ResourceNameProblem::None);
    EXPECT_TRUE(rename("gate.wav"));
    EXPECT_EQ(released, 1);
    EXPECT_EQ(project.temp.read("Project/Areas/gate.wav"), "door");
    EXPECT_FALSE(project.projectHas("Areas/door.wav"));
    EXPECT_TRUE(problems.isEmpty());
}

TEST(ResourceRename, HandheldIconTakesItsPictureAlong)
{
    ResourceProjectFixture project;
    project.project("Icons/key.ico");
    project.project("Icons/key.png", "picture");
    project.project("Icons/hand.ico");
    project.project("Icons/hand.png");
    const QString icons = storage::ProjectPaths().IconsPath;
    platform::MessageRequests problems;
    EXPECT_TRUE(RenameResourceFile(icons, "hand.ico", "palm.ico", {}, problems));
    EXPECT_TRUE(project.projectHas("Icons/hand.png")) << "a Windows project leaves the picture alone";
    storage::ProjectSettings().TargetPlatform = 2;
    EXPECT_TRUE(RenameResourceFile(icons, "key.ico", "gem.ico", {}, problems));
    EXPECT_TRUE(project.projectHas("Icons/gem.ico"));
    EXPECT_EQ(project.temp.read("Project/Icons/gem.png"), "picture");
    EXPECT_FALSE(project.projectHas("Icons/key.png"));
}

TEST(ResourceShell, OpensFilesThroughTheDesktopAndAsksForPrograms)
{
    ResourceProjectFixture project;
    storage::RecordingShellOpener opener;
    platform::MessageRequests problems;
    const QString text = project.project("External/readme.txt");
    OpenWithAssociatedProgram(text, ask, problems);
    ASSERT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(opener.opened[0].toLocalFile(), text);
    const QString program = project.project("External/setup.exe");
    project.boxes.queueAnswer(AnswerNo);
    OpenWithAssociatedProgram(program, ask, problems);
    EXPECT_EQ(opener.opened.size(), 1);
    EXPECT_EQ(project.boxes.shown().last().title, "Run Program?");
    OpenCategoryFolder(0, problems);
    OpenCategoryFolder(10, problems);
    OpenCategoryFolder(5, problems);
    ASSERT_EQ(opener.opened.size(), 4);
    EXPECT_EQ(opener.opened[1].toLocalFile(), storage::ProjectPaths().ProjectPath);
    EXPECT_EQ(opener.opened[2].toLocalFile(), shell::EditorPaths().SharedPath);
    EXPECT_EQ(opener.opened[3].toLocalFile(), storage::ProjectPaths().AreasPath);
    EXPECT_TRUE(problems.isEmpty());
}
