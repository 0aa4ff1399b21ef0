/*
 * Checks the opening of a project from the editor's side: which folders are accepted, which
 * questions are asked, and what is converted, repaired or left alone. Each test builds a project
 * on disk, queues the author's answers, calls the fixture's openProject and then compares the
 * result, the messages, the files and the shared path state. Questions go through the recording
 * box while opening runs, whereas other messages come back in a list, and the tests look at both.
 * Answers must be queued before the call, because opening asks for them as it goes.
 */
#include "ProjectFixture.h"
#include "TempFolder.h"

#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "platform/SettingsStore.h"
#include "storage/FrameSettingsFile.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectFolder.h"
#include "storage/ProjectOpening.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <memory>
#include <vector>
#include <gtest/gtest.h>

using platform::AnswerCancel;
using platform::AnswerOk;

namespace {

class OpenProjectTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Sends the settings store to a temporary folder, so that remembering the last project
        // never touches the real settings of the person running the tests.
        platform::SettingsStore::SetDefaultRootFolder(store.path());
        storage::ResetProjectPaths();
        storage::OpeningSteps() = {};
    }
    void TearDown() override
    {
        // The steps may hold lambdas that capture locals of the finished test by reference, so
        // they are dropped before anything else can call them.
        storage::OpeningSteps() = {};
        platform::SettingsStore::SetDefaultRootFolder(QString());
        storage::ResetProjectPaths();
        storage::ResetLoadFailures();
    }

    // A signed project made by the editor, with the given version text (none when empty).
    ProjectFixture& makeProject(const QString& version)
    {
        // The fixture uses the same parent folder each time it is called, so a test that loops
        // over cases replaces the project object but works under the same parent.
        project = std::make_unique<ProjectFixture>(parent.path());
        project->createAsEditor();
        // Removed first so that an empty version text really leaves the project without a version
        // file.
        QFile::remove(project->file("Config/Version"));
        if (!version.isEmpty())
            platform::SequentialWriter().writeString(version).save(project->file("Config/Version"));
        // Clears the paths and settings in memory, so that the following open has to take them
        // from disk and a refusal can be recognised by paths that are still empty.
        storage::ResetProjectPaths();
        storage::ClearProjectSettings();
        return *project;
    }

    QString lastProject() const
    {
        // The third argument is the key, not a default value: the last folder is stored under the
        // version text, in the LastProject section.
        return platform::SettingsStore().GetSetting("Settings", "LastProject", "Version 4.7.1");
    }

    // Opens as the editor's window does: the questions are asked through the recording box, the
    // boxes handed back are kept in problems.
    qint16 openProject(const QString& folder)
    {
        // Only the handed-back list is emptied here. The recording box keeps its history across
        // calls, so a test that opens several projects must call boxes.clear() itself before it
        // counts messages.
        problems.clear();
        return storage::OpenProject(folder, platform::AskWithBox(), problems);
    }
    // What the author sees: the questions asked while opening, then the boxes handed back.
    QList<platform::MessageRequest> seen() const { return boxes.shown() + problems; }

    TempFolder store;
    TempFolder parent;
    std::unique_ptr<ProjectFixture> project;
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
};

// One row of the version table: the version text written to the project, the answers queued in
// order, and the expected result, message count and start of the first message.
struct VersionCase {
    const char* version;
    QList<platform::MessageAnswer> answers;
    qint16 result;
    int boxes;
    const char* firstTextStart; // empty when no box
};

// Covers the outcomes by version. Some older versions open silently, 4.5.2 and 5.0.0 need one OK,
// and 1.9.9 is refused although the queued answer is OK. With 3.0.4 the first OK leads to a second
// question, and cancelling that one refuses the project, hence two boxes.
TEST_F(OpenProjectTest, FollowsTheVersionTable)
{
    const QList<VersionCase> cases = {
        {"", {}, storage::ProjectOpened, 0, ""},
        {"Version 3.5", {}, storage::ProjectOpened, 0, ""},
        {"Version 4.7.1", {}, storage::ProjectOpened, 0, ""},
        {"Version 4.6.3", {}, storage::ProjectOpened, 0, ""},
        {"Version 4.5.2", {AnswerOk}, storage::ProjectOpened, 1, "WARNING! The selected project was created with Varnholt Version 4.5.2, which is older"},
        {"Version 4.5.2", {AnswerCancel}, storage::ProjectRefused, 1, "WARNING! The selected project"},
        {"Version 3.2.1", {AnswerCancel}, storage::ProjectRefused, 1, "The selected project was created with Varnholt Version 3.2.1, which is older"},
        {"Version 3.0.4", {AnswerOk, AnswerCancel}, storage::ProjectRefused, 2, "The selected project was created with Varnholt Version 3.0.4"},
        {"Version 5.0.0", {AnswerOk}, storage::ProjectOpened, 1, "The selected project was created with Varnholt Version 5.0.0, which appears to be newer"},
        {"Version 1.9.9", {AnswerOk}, storage::ProjectRefused, 1, "The selected project was created with Varnholt Version 1.9.9, which is not compatible"},
    };
    for (const VersionCase& row : cases) {
        SCOPED_TRACE(row.version);
        // Writes the row's version afresh, since an earlier row that opened has changed the stored
        // version to the current one.
        makeProject(row.version);
        boxes.clear();
        for (platform::MessageAnswer answer : row.answers)
            boxes.queueAnswer(answer);

        EXPECT_EQ(openProject(project->path()), row.result);
        // Stops here on a wrong count, because the text check below reads the first message.
        ASSERT_EQ(seen().size(), row.boxes);
        if (row.boxes > 0) {
            EXPECT_TRUE(seen()[0].text.startsWith(QString::fromUtf8(row.firstTextStart)))
                << seen()[0].text.toStdString();
        }
        const QString stored = storage::ReadProjectVersion(project->path());
        // Opening stamps the project with the current version, even when the file was missing or
        // held the newer 5.0.0. A refusal leaves the stored text as it was, and the paths stay as
        // empty as makeProject left them.
        if (row.result == storage::ProjectOpened) {
            EXPECT_EQ(stored, "Version 4.7.1");
            EXPECT_EQ(storage::ProjectPaths().ProjectPath, project->path());
        } else {
            EXPECT_EQ(stored, QString::fromUtf8(row.version));
            EXPECT_TRUE(storage::ProjectPaths().ProjectPath.isEmpty());
        }
    }
}

// Version 2.0.1 needs three OKs: one for the version, one for the sound system and one for the
// MIDI files. After that theme.mid has moved from Frames to Areas.
TEST_F(OpenProjectTest, OldSoundSystemAsksThreeTimesAndMovesMidiFilesUnlessAreasHoldsThem)
{
    makeProject("Version 2.0.1");
    project->writeFile("Frames/theme.mid", "new").writeFile("Frames/both.mid", "frames copy");
    // Differs from Frames/both.mid only in case and still counts as the same file, so neither copy
    // is moved or overwritten.
    project->writeFile("Areas/BOTH.MID", "areas copy");
    boxes.queueAnswer(AnswerOk);
    boxes.queueAnswer(AnswerOk);
    boxes.queueAnswer(AnswerOk);

    EXPECT_EQ(openProject(project->path()), storage::ProjectOpened);
    ASSERT_EQ(seen().size(), 3);
    EXPECT_EQ(seen()[1].title, "Warning!");
    EXPECT_TRUE(seen()[1].text.startsWith("WARNING! The sound system used in the selected project"));
    EXPECT_EQ(seen()[2].title, "MIDI files");
    EXPECT_EQ(project->readFile("Areas/theme.mid"), "new");
    EXPECT_FALSE(QFile::exists(project->file("Frames/theme.mid")));
    EXPECT_EQ(project->readFile("Frames/both.mid"), "frames copy");
    EXPECT_EQ(project->readFile("Areas/BOTH.MID"), "areas copy");
}

// Opens one project and then attempts three that are refused for different reasons. After each
// refusal the shared paths must still be those of the first project, so that the editor can go on
// working with it.
TEST_F(OpenProjectTest, RefusalsKeepThePathsAndSettingsOfTheOpenProject)
{
    ProjectFixture open(parent.path(), "Open");
    open.settings().ProjectName = "Open";
    open.createAsEditor();
    ASSERT_EQ(openProject(open.path()), storage::ProjectOpened);
    // A copy, not a reference, so that it keeps the values from before the refused attempts.
    const storage::ProjectSettingsState settingsBefore = storage::ProjectSettings();

    // Not a project at all.
    TempFolder empty;
    EXPECT_EQ(openProject(empty.path()), storage::ProjectRefused);
    EXPECT_TRUE(boxes.shown().isEmpty()) << "a refusal is handed back, not shown";
    ASSERT_EQ(seen().size(), 1);
    EXPECT_EQ(seen()[0].text, "The folder you have chosen does not contain a valid project.\n\n"
                                     "Double-click the folder where your project is stored.");
    EXPECT_EQ(storage::ProjectPaths().ProjectPath, open.path());

    // Unsigned: the settings were read for the check, and are put back.
    ProjectFixture unsigned_(parent.path(), "Unsigned");
    unsigned_.settings().ProjectName = "Unsigned";
    // Requires a signature, but only writeGeneral is called below instead of createAsEditor, so
    // the project is refused as write-protected.
    unsigned_.settings().SignatureRequired = true;
    unsigned_.writeGeneral();
    boxes.clear();
    EXPECT_EQ(openProject(unsigned_.path()), storage::ProjectRefused);
    ASSERT_EQ(seen().size(), 1);
    EXPECT_TRUE(seen()[0].text.startsWith("The selected project appears to be write-protected"));
    EXPECT_EQ(storage::ProjectPaths().ProjectPath, open.path());
    // The check had to load the other project's settings, so the name shows whether the earlier
    // ones were restored.
    EXPECT_EQ(storage::ProjectSettings().ProjectName, settingsBefore.ProjectName);

    // Made to run from CD, and the author cancels: nothing converted or rewritten.
    makeProject("Version 4.6.0");
    project->writeFile("RunFromCD.dat", "");
    project->writeFile("Frames/theme.mid", "x");
    // makeProject has reset the shared paths, so the first project is opened again to give the
    // refusal something to preserve.
    openProject(open.path());
    boxes.clear();
    boxes.queueAnswer(AnswerCancel);
    EXPECT_EQ(openProject(project->path()), storage::ProjectRefused);
    EXPECT_EQ(boxes.shown().size(), 1) << "the question is asked while opening";
    // Cancelling a question adds no further message; the single box in the recorder is the
    // question itself.
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(storage::ReadProjectVersion(project->path()), "Version 4.6.0");
    EXPECT_TRUE(QFile::exists(project->file("Frames/theme.mid")));
    EXPECT_EQ(storage::ProjectPaths().ProjectPath, open.path());
}

// Removes two folders of the skeleton and adds an icon that opening deletes, then opens the
// project without a trailing separator. The paths gain the separator, while the remembered folder
// stays exactly as it was passed.
TEST_F(OpenProjectTest, RepairsTheSkeletonAndRemembersTheFolderAsPassed)
{
    makeProject("Version 4.7.1");
    QDir(project->file("External")).removeRecursively();
    QDir(project->file("Thumbnails")).removeRecursively();
    project->writeFile("Icons/default.ico", "x");
    QString folder = project->path();
    folder.chop(1); // no trailing separator

    int orphanCleanUps = 0;
    // Replaces the clean-up step with a counter, which shows that a successful opening runs it
    // exactly once.
    storage::OpeningSteps().removeOrphanEffectFiles = [&] { ++orphanCleanUps; };
    EXPECT_EQ(openProject(folder), storage::ProjectOpened);
    EXPECT_TRUE(seen().isEmpty());
    EXPECT_EQ(storage::ProjectPaths().ProjectPath, project->path());
    EXPECT_TRUE(QDir(project->file("External")).exists());
    EXPECT_TRUE(QDir(project->file("Thumbnails")).exists());
    EXPECT_FALSE(QFile::exists(project->file("Icons/default.ico")));
    EXPECT_EQ(orphanCleanUps, 1);
    EXPECT_EQ(lastProject(), folder);
}

// A frame whose Areas data still lies in a folder of its own, Areas/Hall, makes opening ask before
// it packs that folder. The same project is opened twice, which works because cancelling leaves it
// untouched.
TEST_F(OpenProjectTest, OlderAreasLayoutIsPackedAfterTheQuestion)
{
    makeProject("Version 4.7.1");
    storage::SaveNewFrameSettingsFile(project->file("Frames/Hall.fme"), 0, "0", false);
    project->writeFile("Areas/Hall/1a.dat", "x");
    QStringList calls;
    storage::OpeningSteps().showPleaseWait = [&] { calls << "show"; };
    storage::OpeningSteps().hidePleaseWait = [&] {
        // Looks at the disk at the moment the wait notice is hidden. The folder must be gone by
        // then, so a plain "hide" proves that the packing ended first, which the order of the
        // calls alone could not show.
        calls << (QDir(project->file("Areas/Hall")).exists() ? "hide before packing" : "hide");
    };

    boxes.queueAnswer(AnswerCancel);
    EXPECT_EQ(openProject(project->path()), storage::ProjectRefused);
    // The notice appears only after the author agrees, so a cancelled opening calls neither step.
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(QFile::exists(project->file("Areas/Hall/1a.dat")));

    boxes.queueAnswer(AnswerOk);
    EXPECT_EQ(openProject(project->path()), storage::ProjectOpened);
    EXPECT_EQ(calls, QStringList({"show", "hide"}));
    EXPECT_FALSE(QDir(project->file("Areas/Hall")).exists()); // packed, and the old folder removed
}

TEST(IsValidProjectFolder, AnswersYesOnlyForAFolderWithItsSettingsFile)
{
    TempFolder folder;
    EXPECT_EQ(storage::IsValidProjectFolder(folder.path()), platform::AnswerNo);
    EXPECT_EQ(storage::IsValidProjectFolder(folder.path() + "missing/"), platform::AnswerNo);
    // Upper and lower case do not matter in the folder or file name, and the content is not
    // examined: a single "x" is enough for a yes.
    folder.write("CONFIG/general", "x");
    EXPECT_EQ(storage::IsValidProjectFolder(folder.path()), platform::AnswerYes);
}

} // namespace

// Replaces each subfolder in turn with a link to a folder outside the project. Opening must
// refuse, name the subfolder in its one message, and leave the outside folder as it was. The decoy
// files have names or endings that opening might otherwise read, rewrite or delete.
TEST_F(OpenProjectTest, ASubfolderLinkedOutsideIsRefusedWithABoxNamingItAndNothingOutsideChanges)
{
    TempFolder outside;
    outside.write("Decoy.rwe", "decoy effect");
    outside.write("General", "decoy settings"); // a linked Config still looks like a project's
    outside.write("Version", "decoy version");
    outside.write("default.ico", "decoy icon");
    // Maps each name in the outside folder to its content, so a file that is added, removed or
    // changed makes two snapshots differ. Folders and hidden files are listed as well, which also
    // catches a subfolder created through the link.
    const auto snapshot = [&] {
        QMap<QString, QByteArray> files;
        for (const QString& name : QDir(outside.path()).entryList(QDir::Files | QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot))
            files.insert(name, outside.read(name));
        return files;
    };
    const QMap<QString, QByteArray> decoys = snapshot();
    std::vector<std::unique_ptr<TempFolder>> folders; // a fresh project folder for each case
    // Each case needs an intact project, since the previous one lost a subfolder to a link. The
    // temporary folders are kept in a vector so that they live until the test ends.
    const auto freshProject = [&] {
        folders.push_back(std::make_unique<TempFolder>());
        project = std::make_unique<ProjectFixture>(folders.back()->path());
        project->createAsEditor();
    };
    for (const char* name : {"Temp", "TempBackup", "Frames", "FramesData", "Thumbnails", "Icons", "Areas", "Config",
                             "External", "Root", "Components"}) {
        SCOPED_TRACE(name);
        freshProject();
        // The real subfolder has to go first, because QFile::link does not replace something that
        // already has the link's name.
        QDir(project->file(name)).removeRecursively();
        ASSERT_TRUE(QFile::link(QDir::cleanPath(outside.path()), project->file(name)));
        boxes.clear();
        EXPECT_EQ(openProject(project->path()), storage::ProjectRefused);
        ASSERT_EQ(seen().size(), 1);
        EXPECT_TRUE(seen()[0].text.contains(QString("\"") + name + "\"")) << qPrintable(seen()[0].text);
        EXPECT_EQ(snapshot(), decoys);
    }
    // A link that leads nowhere is refused too; one that stays inside the project is not.
    freshProject();
    QDir(project->file("Thumbnails")).removeRecursively();
    ASSERT_TRUE(QFile::link(outside.file("missing"), project->file("Thumbnails")));
    boxes.clear();
    EXPECT_EQ(openProject(project->path()), storage::ProjectRefused);
    EXPECT_EQ(seen().size(), 1);
    // Removes the link itself, so that a new one can be made under the same name.
    QFile::remove(project->file("Thumbnails"));
    QDir().mkpath(project->file("Own/Thumbs"));
    // The target now lies inside the project, which shows that it is where a link leads that gets
    // it refused, not the fact of being a link.
    ASSERT_TRUE(QFile::link(project->file("Own/Thumbs"), project->file("Thumbnails")));
    boxes.clear();
    EXPECT_EQ(openProject(project->path()), storage::ProjectOpened);
    EXPECT_TRUE(seen().isEmpty());
}

// Damage in the general settings file does not stop the project from opening, but it is reported
// with the file and the number of the item where reading failed.
TEST_F(OpenProjectTest, DamagedSettingsAreReportedInTheEditorsWordsAndTheProjectOpens)
{
    struct Case {
        const char* name;
        QByteArray afterThirdItem;
    };
    const Case cases[] = {
        {"truncated", ""},
        {"garbled", QByteArray("\x01\x02\x03\x7f junk\r\n", 11)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storage::ResetLoadFailures();
        makeProject("Version 4.7.1");
        // The name (item 1) stays, so the signature still holds.
        const QByteArray name = platform::SequentialReader::fromFile(project->file("Config/General")).readItem().text.toLatin1();
        // Writes three good items, namely the name, an empty text and "Title". What follows is
        // either nothing or the garbled bytes, so reading fails at the fourth item, as the message
        // must say.
        project->writeFile("Config/General", '"' + name + "\"\r\n\"\"\r\n\"Title\"\r\n" + c.afterThirdItem);
        boxes.clear();
        EXPECT_EQ(openProject(project->path()), storage::ProjectOpened);
        ASSERT_FALSE(seen().isEmpty());
        const QString text = seen()[0].text;
        EXPECT_TRUE(text.contains("Config/General")) << qPrintable(text);
        EXPECT_TRUE(text.contains("Item: 4")) << qPrintable(text);
        EXPECT_FALSE(text.contains("Ctrl+Q")) << qPrintable(text);
        // The message may quote the damaged bytes, so apart from line breaks each character has to
        // be printable, with control characters escaped.
        for (const QChar ch : text)
            EXPECT_TRUE(ch == u'\n' || ch.isPrint()) << "an unescaped character " << int(ch.unicode());
    }
    // The box is told at once, before a question that follows it.
    storage::ResetLoadFailures();
    makeProject("Version 4.7.1");
    const QByteArray name = platform::SequentialReader::fromFile(project->file("Config/General")).readItem().text.toLatin1();
    project->writeFile("Config/General", '"' + name + "\"\r\n");
    project->writeFile("RunFromCD.dat", "");
    boxes.clear();
    EXPECT_EQ(openProject(project->path()), storage::ProjectOpened);
    // Reads the recorder rather than seen(), because seen() puts handed-back messages last and
    // would hide the order. Both boxes must have been shown during the opening, the error before
    // the question.
    ASSERT_GE(boxes.shown().size(), 2);
    EXPECT_EQ(boxes.shown()[0].title, "Error Reading Project File");
    EXPECT_TRUE(boxes.shown()[1].text.startsWith("The selected project was made to be run from CD/DVD."))
        << qPrintable(boxes.shown()[1].text);
}
