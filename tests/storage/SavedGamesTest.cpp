/*
 * Tests saving, listing and loading games against a project folder on disk. The fixture builds the
 * project, replaces the settings folder, clock, message box and documents folder with test ones,
 * and loads the variables. A test then makes a save with writeSave or SaveGameAs and reads it
 * through LoadSavedGame or ReadSavedGame. LoadSavedGame drives a RecordingTarget, whose calls and
 * clock times show the order and the waits of a load. Failed loads and saves return false and
 * leave a box in problems. Much of the state is global, so TearDown has to undo what SetUp and the
 * tests changed.
 */
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "platform/TextCodec.h"
#include "storage/DialogueWizard.h"
#include "storage/FrameSettingsFile.h"
#include "storage/InterfaceTexts.h"
#include "storage/LoadFailures.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/RunningMode.h"
#include "storage/SavedGameLoading.h"
#include "storage/SavedVariantValue.h"
#include "ProjectFixture.h"
#include "SmallDisk.h"
#include "TempFolder.h"

#include <QDateTime>
#include <QFile>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// Records what a load asks of the windows, in order.
class RecordingTarget : public LoadGameTarget {
public:
    // Holds only the steps that go through note. Picked objects and visited frames go to their own
    // lists, so their place in the order is not checked.
    QStringList calls;
    QStringList inventory;
    QStringList visited;
    // Clock time in milliseconds of the entry in calls with the same index. The fake clock makes
    // these exact, so the waits between steps can be compared as numbers.
    QList<qint64> clockAt;
    platform::MessageRequests reported;
    // The answer given to the load. With 0 the full load below runs without "hide dialog and
    // title" among its calls.
    int resolution = 0;
    bool titleChosen = false;

    void note(const QString& call)
    {
        calls << call;
        clockAt << platform::CurrentClock().milliseconds();
    }
    void AddPickedObject(const QString& item) override { inventory << item; }
    void SetVisitedFrames(const QStringList& frames) override { visited = frames; }
    void PrepareGameWindow() override { note("prepare"); }
    int ResolutionOnLoadGame() override { return resolution; }
    bool TitleScreenResolutionChosen() override { return titleChosen; }
    void HideDialogAndTitleScreen() override { note("hide dialog and title"); }
    // Really resets the variables instead of only noting the call, because the file's values are
    // laid over the reset ones. Without this, a variable that the file leaves out would keep its
    // value from before the load, and the tests for reset values would fail.
    void ResetGame(bool keep) override
    {
        note(keep ? "reset keeping layout" : "reset");
        // What the game's reset does to the state the file fills.
        ResetProjectVariables();
        platform::MessageRequests problems;
        LoadVariables(problems);
        EXPECT_TRUE(problems.isEmpty());
    }
    void ReportSaveProblems(const platform::MessageRequests& boxes) override
    {
        // An empty list leaves no entry, so "report" in calls means that there was something to
        // tell the player.
        if (!boxes.isEmpty())
            note("report");
        reported += boxes;
    }
    void CloseLoadDialog() override { note("close dialog"); }
    void ExecuteOnLoadVBScript() override { note("start script"); }
    void ShowScene() override { note("show scene"); }
    void OpenFrame(const QString& frame) override { note("open " + frame); }
    void ShowGameWindow() override { note("show game"); }
    void HideTitleScreen() override { note("hide title"); }
    void RestorePointer() override { note("pointer"); }
};

// Googletest builds a new fixture object for each test, so the members start fresh, while the
// global settings, variables, texts and dialogue state outlive it and depend on TearDown.
class SavedGamesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SettingsStore::SetDefaultRootFolder(settingsFolder.path());
        platform::SetClock(&clock);
        SetDefaultTexts(true);
        project.settings().SoftwareTitle = "The Manor";
        project.writeGeneral().writeVariables({"Door", "Lamp"}, {"Name", "Score", "Thing"});
        project.makeCurrent();
        // The line for project.settings() sets the title in the fixture's own settings, this one
        // in the live settings. SavedGamesFolder names the folder after the live title, as the
        // folder test shows by changing it.
        ProjectSettings().SoftwareTitle = "The Manor";
        documents = "";
        // The lambda reads the member at each call, so a test can move the documents folder
        // halfway by assigning documents.
        SavedGameFolderSeams().documentsFolder = [this] { return documents; };
        // Comes after the variables are written and the project is made current, since it fills
        // the global variables from that project. A problem here would spoil the later checks on
        // problems.
        LoadVariables(problems);
        EXPECT_TRUE(problems.isEmpty());
    }
    // The seam holds a lambda with this, and the clock is a member of this fixture. Both have to
    // be unhooked before the object is destroyed, or the globals would point at dead memory.
    void TearDown() override
    {
        SavedGameFolderSeams() = SavedGameSeams();
        platform::SetClock(nullptr);
        platform::SettingsStore::SetDefaultRootFolder(QString());
        ClearProjectSettings();
        ResetProjectVariables();
        ResetInterfaceTexts();
        ResetProjectPaths();
        ResetLoadFailures();
        ResetRunningMode();
        ResetDialogue();
        ResetCurrentFrame();
        SavedGames() = SavedGameState();
    }
    // Writes a save item by item, without SaveGameAs, so that a test can also store broken files.
    // The folder has to end with a separator because the name is appended directly. A failed
    // ASSERT leaves only this helper, not the calling test.
    void writeSave(const QString& folder, const QString& name, const QStringList& lines, qint64 ageSeconds = 0)
    {
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += platform::EncodeWindows1252(line) + "\r\n";
        QFile file(folder + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Data still in the buffer would be written on closing and set the modification time to
        // now, so it goes out before the time is changed.
        file.flush();
        file.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime);
    }
    qint16 variable(const QString& name) { return ProjectVariables().Variables.Item(name).Value(); }
    QVariant variant(const QString& name) { return ProjectVariables().VariablesVariant.Item(name).Value(); }

    // Has to stay above project, whose initializer calls parent.path(): members are initialised in
    // the order of their declaration.
    TempFolder parent;
    TempFolder settingsFolder;
    ProjectFixture project{parent.path()};
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    QString documents;
};

const QStringList Save = {
    "\"Cellar\"", "3", "\"Door\"", "-1", "\"Gone\"", "4", "\"Lamp\"", "2",
    "1", "\"Hall\"", "2",
    "1", "\"Key\"",
    "2", "\"Hall\"", "\"Cellar\"",
    "\"\"", "\"\"", "\"\"", "\"Hall\"", "\"The Manor\"", "\"01/02/2026\"", "\"Version 4.7.1\"",
    "3", "\"Name\"", "\"Ann\"", "\"Score\"", "7", "\"Thing\"", "\"INTERNAL-IGNORE-VALUE\"",
};

} // namespace

TEST_F(SavedGamesTest, TheFolderFollowsTheDocumentsFolderAndFallsBackToTheGame)
{
    EXPECT_EQ(SavedGamesFolder(false), project.path());
    EXPECT_EQ(SavedGamesFolder(true), project.path());

    TempFolder home;
    // Names a folder that does not exist yet. Asking with false must not create it, so the project
    // folder is the answer until the call with true has made the levels.
    documents = home.path() + "Documents";
    const QString titled = home.path() + "Documents/Savegames/The Manor/";
    EXPECT_EQ(SavedGamesFolder(false), project.path()) << "listing and loading use the game while it is missing";
    EXPECT_EQ(SavedGamesFolder(true), titled) << "saving creates the levels";
    EXPECT_TRUE(QFileInfo(titled).isDir());
    EXPECT_EQ(SavedGamesFolder(false), titled);

    // Used as a folder name, this title would climb out of Savegames, so even the call that may
    // create folders answers with the project folder.
    ProjectSettings().SoftwareTitle = "../Elsewhere";
    EXPECT_EQ(SavedGamesFolder(true), project.path()) << "a title that is no plain name names no folder";
}

TEST_F(SavedGamesTest, TheListRunsFromTheOldestToTheNewestAndSkipsBareExtensions)
{
    // The files are not written in the order of their ages, so neither creation order nor the
    // alphabet gives the expected list. By age it runs 300, 100, 10 seconds; Middle.SAV shows that
    // the case of the extension does not matter.
    writeSave(project.path(), "Newest.sav", Save, 10);
    writeSave(project.path(), "oldest.sav", Save, 300);
    writeSave(project.path(), "Middle.SAV", Save, 100);
    writeSave(project.path(), ".sav", Save, 50);
    writeSave(project.path(), "notes.txt", Save, 50);
    EXPECT_EQ(ListSavedGames(), (QStringList{"oldest", "Middle", "Newest"}));
}

TEST_F(SavedGamesTest, SaveNamesAreChecked)
{
    struct Case {
        QString name;
        SaveNameCheck check;
    };
    // Empty has a result of its own, apart from bad characters. The comma and the quote are
    // refused along with the path characters, and so are names that start with a dot.
    const Case cases[] = {
        {QString(32, u'x'), SaveNameCheck::Valid}, {"Before the ball", SaveNameCheck::Valid},
        {"", SaveNameCheck::Empty},           {"a,b", SaveNameCheck::InvalidCharacter},
        {"say \"x\"", SaveNameCheck::InvalidCharacter}, {"a/b", SaveNameCheck::InvalidCharacter},
        {"a\\b", SaveNameCheck::InvalidCharacter},      {"c:x", SaveNameCheck::InvalidCharacter},
        {"..", SaveNameCheck::InvalidCharacter},       {".hidden", SaveNameCheck::InvalidCharacter},
        {"tab\there", SaveNameCheck::InvalidCharacter},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CheckSaveName(c.name), c.check) << c.name.toStdString();
}

TEST_F(SavedGamesTest, ResumeLocationsTakeTheLastMatchingPairWithoutRegardToCase)
{
    EXPECT_EQ(GetResumeLocation("Cellar"), "Cellar") << "no list";
    // Six header items come before the pairs. Both "cellar" to Hall and "Cellar" to Garden match a
    // search for Cellar, and the later one wins.
    project.writeLines("Config/Resume", {"\"RESUME LOCATIONS\"", "\"-------------------\"", "\"Version 4.7.1\"", "0",
                                         "\"\"", "\"\"", "\"cellar\"", "\"Hall\"", "\"Cellar\"", "\"Garden\"",
                                         "\"CELLAR\"", "\"\"", "\"Attic\"", "\"Roof\""});
    EXPECT_EQ(GetResumeLocation("Cellar"), "Garden");
    EXPECT_EQ(GetResumeLocation("attic"), "Roof");
    EXPECT_EQ(GetResumeLocation("Kitchen"), "Kitchen");
    EXPECT_EQ(GetResumeLocation(""), "");
    // Attic has no partner here. The pair for Cellar is intact, yet GetResumeLocation ignores the
    // whole list and gives the name back unchanged.
    project.writeLines("Config/Resume", {"\"RESUME LOCATIONS\"", "\"-------------------\"", "\"Version 4.7.1\"", "0",
                                         "\"\"", "\"\"", "\"Cellar\"", "\"Garden\"", "\"Attic\""});
    EXPECT_EQ(GetResumeLocation("Cellar"), "Cellar") << "an unreadable list redirects nothing";
}

TEST_F(SavedGamesTest, ResumeListReaderGivesThePairsBeforeACutWithTheError)
{
    const QString path = project.file("Config/Resume");
    WriteResumeList(path, {{"Cellar", "Garden"}, {"Attic", "Roof"}});
    const QByteArray whole = project.readFile("Config/Resume");
    // The cut before "Roof" leaves Attic without its target, so one pair remains. The garbage
    // holds a zero byte, so its length of 10 has to be given; otherwise the array would end after
    // the first byte.
    const struct {
        const char* name;
        QByteArray bytes;
        int pairs;
        bool damaged;
    } cases[] = {
        {"whole", whole, 2, false},
        {"cut inside the second pair", whole.left(whole.lastIndexOf("\"Roof\"")), 1, true},
        {"cut in the header", whole.left(30), 0, true},
        {"empty", QByteArray(), 0, true},
        {"garbage", QByteArray("\xfe\x00,\"\r\n,,#\x7f", 10), 0, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        project.writeFile("Config/Resume", test.bytes);
        // Unlike GetResumeLocation, the reader keeps the pairs it got before the damage and
        // reports the problem beside them.
        const ResumeList list = ReadResumeList(path);
        // Stops the test on a wrong count, since the first pair is read by index right after.
        ASSERT_EQ(list.pairs.size(), test.pairs);
        if (test.pairs > 0)
            EXPECT_EQ(list.pairs[0], (std::pair<QString, QString>{"Cellar", "Garden"}));
        EXPECT_EQ(list.problem.has_value(), test.damaged);
    }
}

TEST_F(SavedGamesTest, ALoadRestoresTheStateInItsStagesAndOpensTheResumeFrame)
{
    project.writeLines("Config/Resume", {"\"RESUME LOCATIONS\"", "\"-------------------\"", "\"Version 4.7.1\"", "0",
                                         "\"\"", "\"\"", "\"Cellar\"", "\"Stairs\""});
    writeSave(project.path(), "One.sav", Save);
    // Gives Lamp and Thing values that differ from both the file and the reset, so the checks
    // below can tell which of the three is left: Lamp has to take 2 from the file, Thing has to
    // fall back to 0.
    ChangeVariableValue("Lamp", 9, true, problems);
    ChangeVariableVariantValue("Thing", QVariant("kept"), problems);
    RecordingTarget target;
    ASSERT_TRUE(LoadSavedGame("One", false, target, problems));

    // The variable the project no longer has is reported once the file is applied, before the load
    // goes on; the others load.
    EXPECT_EQ(target.calls, (QStringList{"prepare", "reset", "report", "close dialog", "start script", "show scene",
                                         "open Stairs", "show game", "hide title", "pointer"}));
    // The waits between the steps are 600, 500, 200, 200, 300 and 300 ms, 2100 in all. Equal times
    // mean that the two steps follow each other without a wait, as "report" and "close dialog" do
    // at 1100.
    EXPECT_EQ(target.clockAt, (QList<qint64>{0, 600, 1100, 1100, 1300, 1300, 1500, 1800, 1800, 2100}));
    EXPECT_EQ(clock.totalWaited(), 2100);
    EXPECT_EQ(variable("Door"), -1) << "a stored -1 is not the request to invert";
    EXPECT_EQ(variable("Lamp"), 2);
    EXPECT_EQ(variant("Name"), QVariant("Ann"));
    EXPECT_EQ(variant("Score"), QVariant::fromValue(qint16(7)));
    EXPECT_EQ(variant("Thing"), QVariant::fromValue(qint16(0))) << "the ignore marker keeps the reset value";
    ASSERT_EQ(ProjectVariables().Disappear.Count(), 1);
    // Item counts from 1 here, unlike the lists of a SavedGame.
    EXPECT_EQ(ProjectVariables().Disappear.Item(1).Name(), "Hall");
    EXPECT_EQ(target.inventory, QStringList{"Key"});
    EXPECT_EQ(target.visited, (QStringList{"Hall", "Cellar"}));
    ASSERT_EQ(target.reported.size(), 1);
    EXPECT_TRUE(target.reported[0].text.contains("'Gone'"));
    EXPECT_EQ(target.reported[0].title, InterfaceText(29));
    EXPECT_TRUE(problems.isEmpty());
    // The missing variable went to the target's report, so nothing may be left in problems or
    // shown as a box directly.
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_FALSE(SavedGames().LoadGameCancelled);
}

TEST_F(SavedGamesTest, AShortFileLoadsAndKeepsWhatTheResetLeft)
{
    // The first 13 items end after the inventory entry "Key", on a block border, so the file is
    // short but valid.
    writeSave(project.path(), "Short.sav", Save.mid(0, 13));
    ChangeVariableVariantValue("Name", QVariant("before"), problems);
    RecordingTarget target;
    RunningMode().TestStartFrame = "Hall";
    target.resolution = 0;
    ASSERT_TRUE(LoadSavedGame("Short", true, target, problems));
    EXPECT_TRUE(target.calls.contains("reset keeping layout"));
    EXPECT_FALSE(target.calls.contains("hide title")) << "a test run at a chosen frame has no title screen";
    EXPECT_TRUE(target.visited.isEmpty());
    // The file has no variants block, so Name has neither "before" nor a stored value, but the 0
    // that the reset gave it.
    EXPECT_EQ(variant("Name"), QVariant::fromValue(qint16(0)));
}

TEST_F(SavedGamesTest, ARefusedFileShowsTheLoadBoxAndLeavesTheGameAsItWas)
{
    QStringList escape = Save;
    escape[0] = "\"../outside\"";
    writeSave(project.path(), "Bad.sav", escape);
    // Five items stop after the name Gone and before its value, inside the variables block.
    writeSave(project.path(), "Cut.sav", Save.mid(0, 5));
    ChangeVariableValue("Lamp", 9, true, problems);
    for (const QString entry : {"Bad", "Cut", "Missing"}) {
        problems.clear();
        RecordingTarget target;
        EXPECT_FALSE(LoadSavedGame(entry, true, target, problems));
        // Not even "prepare" may be called: the file has to be read and checked in full before the
        // load touches the windows or the variables.
        EXPECT_TRUE(target.calls.isEmpty()) << entry.toStdString();
        ASSERT_EQ(problems.size(), 1);
        EXPECT_EQ(problems[0].title, InterfaceText(29));
        EXPECT_TRUE(problems[0].text.startsWith(InterfaceText(30) + "\n\n" + InterfaceText(31) + " Unable to load '"
                                                     + project.path() + entry + ".sav'.\n\n"))
            << problems[0].text.toStdString();
        EXPECT_EQ(variable("Lamp"), 9);
    }
}

TEST_F(SavedGamesTest, ASaveDuringADialogueStoresTheDialoguesFrameAndReadsBack)
{
    // The current frame and the dialogue's frame differ on purpose, so the stored name shows which
    // was taken: Hall while the dialogue runs, Garden in the second save after it has ended.
    CurrentFrame().CurrentFrameName = "Garden";
    Dialogue().DialogueRunning = true;
    Dialogue().DialogueFrame = "Hall";
    ChangeVariableValue("Door", -1, true, problems);
    ChangeVariableVariantValue("Name", QVariant("Ann"), problems);
    // A list has no notation in the file, so the save has to succeed with the ignore marker in its
    // place.
    ChangeVariableVariantValue("Thing", QVariant(QVariantList{1}), problems);
    ProjectVariables().Disappear.Add("Garden", 4);
    TempFolder home;
    documents = home.path();
    ASSERT_TRUE(SaveGameAs("Mine", {{"Key", "Rope"}, {"Hall", "Garden"}}, problems));

    const SavedGame game = ReadSavedGame(home.path() + "Savegames/The Manor/Mine.sav");
    EXPECT_EQ(game.frame, "Hall");
    EXPECT_EQ(game.variables[0], (SavedIntegerVariable{"Door", -1}));
    EXPECT_EQ(game.removedHotspots, (QList<SavedRemovedHotspot>{{"Garden", 4}}));
    EXPECT_EQ(game.inventory, (QStringList{"Key", "Rope"}));
    EXPECT_EQ(game.visitedFrames, (QStringList{"Hall", "Garden"}));
    EXPECT_EQ(game.information->projectName, "Hall");
    EXPECT_EQ(game.information->savedOn, QDate::currentDate().toString("MM/dd/yyyy"));
    // The variants follow the order of the project's variables, Name, Score, Thing, so index 2 is
    // Thing.
    EXPECT_TRUE((*game.variants)[2].value.isSeparatorText(IgnoredVariantValue));

    Dialogue().DialogueRunning = false;
    // Saves under the same name again, which has to replace the first file without a problem.
    EXPECT_TRUE(SaveGameAs("Mine", {}, problems));
    EXPECT_EQ(ReadSavedGame(home.path() + "Savegames/The Manor/Mine.sav").frame, "Garden");
}

TEST_F(SavedGamesTest, AFailedSaveShowsTheSaveBox)
{
    TempFolder home;
    documents = home.path();
    QDir().mkpath(home.path() + "Savegames/The Manor/Mine.sav"); // a folder where the file should go
    EXPECT_FALSE(SaveGameAs("Mine", {}, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.contains(" Unable to save '" + home.path() + "Savegames/The Manor/Mine.sav'.\n"
                                               "Verify that this file is not Read-Only"));
}

TEST_F(SavedGamesTest, SavingOverASaveOnAFullDiskShowsTheSaveBoxAndKeepsTheOldSave)
{
    CurrentFrame().CurrentFrameName = "Hall";
    TempFolder home;
    documents = home.path();
    ASSERT_TRUE(SaveGameAs("Mine", {{"Key"}, {"Hall"}}, problems));
    const QString path = home.path() + "Savegames/The Manor/Mine.sav";
    // Taken before the failing save, so that the old file can be compared byte for byte and not
    // only by its contents.
    const QByteArray old = platform::ReadWholeFileBytes(path);
    {
        // Makes every atomic write fail at its Write step: a text returned by the function is the
        // error, an empty one lets the step pass. The block ends the fault right after the save.
        platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString&) {
            return step == platform::AtomicWriteStep::Write ? QString("No space left on device") : QString();
        });
        EXPECT_FALSE(SaveGameAs("Mine", {{"Key", "Rope"}, {"Hall"}}, problems));
    }
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.contains(" Unable to save '"));
    EXPECT_EQ(platform::ReadWholeFileBytes(path), old);
    EXPECT_EQ(ReadSavedGame(path).inventory, QStringList{"Key"});
}

TEST_F(SavedGamesTest, SavingOverASaveOnARealFullDiskKeepsTheOldSave)
{
    // Repeats the previous test with a disk that is really full, so the failure comes from the
    // system and not from the fault hook. Without a mounted disk the test is skipped, not failed.
    SmallDisk disk(32 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs root";
    CurrentFrame().CurrentFrameName = "Hall";
    documents = disk.path();
    ASSERT_TRUE(SaveGameAs("Mine", {{"Key"}, {"Hall"}}, problems));
    const QString path = disk.path() + "Savegames/The Manor/Mine.sav";
    const QByteArray old = platform::ReadWholeFileBytes(path);
    // Fill the disk all but a few bytes, so the new save cannot fit.
    QFile filler(disk.path() + "filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    const QByteArray block(512, 'x');
    // QFile buffers, so a write of 512 bytes can succeed on a full disk. Flushing after each block
    // brings the error out and ends the loop.
    while (filler.write(block) == block.size() && filler.flush()) {
    }
    filler.close();
    EXPECT_FALSE(SaveGameAs("Mine", {{"Key", "Rope"}, {"Hall"}}, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(platform::ReadWholeFileBytes(path), old);
    EXPECT_EQ(ReadSavedGame(path).inventory, QStringList{"Key"});
}
