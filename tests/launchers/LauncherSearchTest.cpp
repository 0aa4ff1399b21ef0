/*
 * Checks how a launcher finds an editor program and starts it: version texts become ranks, the
 * best-ranked settings record gives a folder, and the last matching program in that folder is
 * started with the launcher's arguments. The search tests run on a temporary folder tree and
 * settings store, with a starter that records the call in place of a real process. The last test
 * starts a real detached process to see that its arguments arrive unchanged.
 */
#include "launchers/LauncherSearch.h"

#include "ArgumentRecorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

using namespace launchers;
using platform::SettingEntry;
using platform::SettingsStore;

namespace {

TEST(TransformVersionString, RanksVersionTexts)
{
    struct Case { const char* text; int rank; };
    // The expected ranks are the digits read as one number with dots and spaces dropped, so 4.7.1
    // gives 471 and 4.10 gives 410. A number below 100 becomes ten times itself minus one: 4.7
    // gives 47 * 10 - 1 = 469, just under 4.7.0 at 470 and level with 4.6.9. By the same sum
    // "Version 0" gives -1, the rank of a text without a number.
    const Case cases[] = {
        {"Version 4.7.1", 471}, {"Version 4.7.0", 470}, {"Version 4.7", 469}, {"Version 4.8", 479},
        {"Version 5.0", 499},   {"Version 4.10", 410},  {"Version 10", 99},   {"Beta", -1},
        {"", -1},               {"version 4.7.1", -1},  // the word stays when its case differs
        {"Version 4.6.9", 469}, {"  Version 4 . 7 1", 471}, {"Version 4.7.1 beta 2", 471},
        {"Version 0", -1},      {"Version 3.2.7.6.7", 32767}, {"VersionVersion 4.7", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TransformVersionString(c.text), c.rank) << c.text;
}

TEST(TransformVersionString, NumbersBeyondSixteenBitsOverflow)
{
    // 32767 is the largest signed 16-bit value, so 32768 is the first rank to overflow. A far
    // longer run of digits must end in the same error rather than wrap round.
    for (const char* text : {"Version 3.2.7.6.8", "Version 99999999999999999999999"}) {
        try {
            TransformVersionString(text);
            ADD_FAILURE() << text;
        } catch (const LaunchError& error) {
            EXPECT_EQ(error.description(), "Overflow");
        }
    }
}

TEST(AddBackSlash, EnsuresOneTrailingSeparator)
{
    EXPECT_EQ(AddBackSlash(""), "/");
    EXPECT_EQ(AddBackSlash("/opt/editor"), "/opt/editor/");
    EXPECT_EQ(AddBackSlash("/opt/editor/"), "/opt/editor/");
}

TEST(ChooseEditorRecord, HighestRankWinsAndALaterRecordWinsATie)
{
    struct Case { QStringList versions; qsizetype chosen; };
    // Order matters: on equal ranks the later index is expected, and index 0 is the answer when no
    // rank reaches 0. "Version 0.0" ranks -1 and loses to the "Beta" before it, while "Version 1"
    // ranks 1 * 10 - 1 = 9 and wins.
    const Case cases[] = {
        {{"Version 4.7", "Version 4.6.9"}, 1},       // both 469: the later one
        {{"Version 4.6.9", "Version 4.7"}, 1},
        {{"Version 4.7.1", "Version 4.10"}, 0},      // 471 beats 410
        {{"Version 4.10", "Version 4.7.1"}, 1},
        {{"Version 4.7", "Beta"}, 0},                // a negative rank never wins
        {{"version 4.7.1", "Beta", "Gamma"}, 0},     // none reaches 0: the first stays chosen
        {{"Beta", "Version 0.0"}, 0},
        {{"Beta", "Version 1"}, 1},
    };
    for (const Case& c : cases) {
        QList<SettingEntry> records;
        for (const QString& version : c.versions)
            records.append({version, "/folder/" + version});
        EXPECT_EQ(ChooseEditorRecord(records), c.chosen) << c.versions.join(" | ").toStdString();
    }
    // One record whose number overflows fails the whole choice, even though the record before it
    // is usable.
    EXPECT_THROW(ChooseEditorRecord({{"Version 4.7", "/a"}, {"Version 3.2.7.6.8", "/b"}}), LaunchError);
}

// Notes the call before deciding the outcome, so a refused start is recorded too. An empty
// failWith means success and leaves error untouched; other text is handed back as the error with a
// false result.
class RecordingStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments, QString& error) override
    {
        started.append(program);
        lastArguments = arguments;
        if (!failWith.isEmpty())
            error = failWith;
        return failWith.isEmpty();
    }
    QStringList started;
    QStringList lastArguments;
    QString failWith;
};

class LauncherSearchTest : public ::testing::Test {
protected:
    // Creates empty files under root_ and returns the folder's full path. A second call with the
    // same name adds to the folder, which lets a test mix executable and plain files.
    QString makeFolder(const QString& name, const QStringList& files, bool executable = true)
    {
        QDir(root_.path()).mkpath(name);
        const QString folder = root_.filePath(name);
        for (const QString& file : files) {
            QFile out(folder + "/" + file);
            EXPECT_TRUE(out.open(QIODevice::WriteOnly));
            out.close();
            if (executable)
                out.setPermissions(out.permissions() | QFileDevice::ExeOwner);
        }
        return folder;
    }

    // Must stay declared before store_, whose initialiser asks it for a path: members are built in
    // declaration order.
    QTemporaryDir root_;
    SettingsStore store_{root_.filePath("config")};
    RecordingStarter starter_;
};

TEST_F(LauncherSearchTest, RecordsComeFromVpElseFromVhPath)
{
    store_.SaveSetting("Settings", "VH path", "Version 4.6", "/old");
    EXPECT_EQ(ReadEditorRecords(store_), (QList<SettingEntry>{{"Version 4.6", "/old"}}));
    // One value under "VP" is enough to hide the "VH path" record; the two sections are not
    // merged.
    store_.SaveSetting("Settings", "VP", "Version 4.7.1", "/new");
    EXPECT_EQ(ReadEditorRecords(store_), (QList<SettingEntry>{{"Version 4.7.1", "/new"}}));
}

TEST_F(LauncherSearchTest, ProgramsAreListedInNameOrderWithoutRegardToCase)
{
    // With case ignored, the versioned names first differ at the digit after the dot, so 4.10
    // sorts before 4.8 and 4.9.
    const QString folder = makeFolder("editor", {"Varnholt v4.10", "Varnholt v4.9", "VARNHOLT V4.8", "Other",
                                                 "Varnholt", "Varnholt Launcher"});
    // A matching name is not enough: this file lacks the execute bit and the next entry is a
    // folder, so neither may be listed.
    makeFolder("editor", {"Varnholt v5 notes.txt"}, false);
    QDir(folder).mkdir("Varnholt v6");
    EXPECT_EQ(FindEditorPrograms(folder), (QStringList{"Varnholt v4.10", "VARNHOLT V4.8", "Varnholt v4.9"}));
    // An existing folder without programs gives an empty list, whereas a missing folder or a null
    // path is an error.
    EXPECT_EQ(FindEditorPrograms(makeFolder("empty", {})), QStringList());
    EXPECT_THROW(FindEditorPrograms(root_.filePath("missing")), LaunchError);
    EXPECT_THROW(FindEditorPrograms(QString()), LaunchError);
}

TEST_F(LauncherSearchTest, PlayerStartsTheLastProgramOfTheBestRecordsFolder)
{
    const QString newer = makeFolder("newer", {"Varnholt v4.10", "Varnholt v4.9"});
    const QString older = makeFolder("older", {"Varnholt v4.6"});
    // 4.6 ranks 46 * 10 - 1 = 459 and 4.7.1 ranks 471, so the second record is chosen. Its
    // trailing slash must not be doubled in the started path.
    store_.SaveSetting("Settings", "VP", "Version 4.6", older);
    store_.SaveSetting("Settings", "VP", "Version 4.7.1", newer + "/");
    const QStringList arguments = {"\"/games/My Game.vh1\"", "two words", ""};
    LaunchResult result = SearchAndStart(LauncherKind::Player, store_, "/unused", arguments, starter_);
    ASSERT_TRUE(result.started) << result.errorDescription.toStdString();
    EXPECT_EQ(starter_.started, QStringList{newer + "/Varnholt v4.9"}); // name order, not version order
    EXPECT_EQ(starter_.lastArguments, arguments);
}

TEST_F(LauncherSearchTest, RecordFoldersAreFoundWithBackslashesAndInAnyCase)
{
    const QString folder = makeFolder("Editors/Current", {"Varnholt v4.7.1"});
    QString stored = folder;
    // The stored text now differs in case and uses backslashes, yet the started path must carry
    // the folder's real spelling.
    stored.replace("Editors/Current", "editors\\CURRENT\\");
    store_.SaveSetting("Settings", "VP", "Version 4.7.1", stored);
    EXPECT_TRUE(SearchAndStart(LauncherKind::Player, store_, "", {"x"}, starter_).started);
    EXPECT_EQ(starter_.started, QStringList{folder + "/Varnholt v4.7.1"});
}

TEST_F(LauncherSearchTest, EditorLauncherSearchesItsOwnFolderButNeedsARecord)
{
    const QString own = makeFolder("own", {"Varnholt v4.7.1"});
    LaunchResult result = SearchAndStart(LauncherKind::Editor, store_, own, {}, starter_);
    EXPECT_FALSE(result.started);
    EXPECT_TRUE(result.errorDescription.isEmpty());
    EXPECT_TRUE(starter_.started.isEmpty());

    // The record's folder does not exist, which is enough here: the editor launcher needs a record
    // to be present but takes the program from its own folder.
    store_.SaveSetting("Settings", "VH path", "Version 4.0", root_.filePath("nowhere"));
    result = SearchAndStart(LauncherKind::Editor, store_, own, {}, starter_);
    EXPECT_TRUE(result.started);
    EXPECT_EQ(starter_.started, QStringList{own + "/Varnholt v4.7.1"});
    EXPECT_TRUE(starter_.lastArguments.isEmpty());
}

TEST_F(LauncherSearchTest, FailuresCarryTheirDescription)
{
    const QString withEditor = makeFolder("with", {"Varnholt v4.7.1"});
    const QString without = makeFolder("without", {"readme"});
    struct Case { QList<SettingEntry> vp; QString failWith; QString description; };
    const QList<Case> cases = {
        {{{"Version 4.7", without}}, {}, {}},                               // no program: nothing to add
        {{{"Version 4.7", root_.filePath("gone")}}, {}, "Path not found: '" + root_.filePath("gone") + "'"},
        {{{"Version 3.2.7.6.8", withEditor}}, {}, "Overflow"},
        {{{"Version 4.7", withEditor}}, "cannot run", "cannot run"},
    };
    for (const Case& c : cases) {
        // The store is shared by the rounds. Without this, the overflowing record of the third
        // case would also fail the fourth with "Overflow".
        store_.DeleteSetting("Settings", "VP");
        for (const SettingEntry& record : c.vp)
            store_.SaveSetting("Settings", "VP", record.key, record.value);
        // "VH path" would succeed, but a "VP" section with values hides it.
        store_.SaveSetting("Settings", "VH path", "Version 4.7.1", withEditor);
        // Empty in the first three cases, where a start would succeed, so their failure has to
        // come from the search itself.
        starter_.failWith = c.failWith;
        LaunchResult result = SearchAndStart(LauncherKind::Player, store_, "", {"p.vh1"}, starter_);
        EXPECT_FALSE(result.started);
        EXPECT_EQ(result.errorDescription, c.description);
    }
}

TEST(FailureMessage, NamesTheErrorAndTheDownloadPage)
{
    EXPECT_EQ(FailureMessage("Overflow"),
              "Unable to start Varnholt. Please reinstall the program. If the error persists, please contact the "
              "authors. Overflow\r\n\r\nTo download the latest version of the program, please visit: "
                  + DownloadPageAddress);
    EXPECT_TRUE(FailureMessage("").contains("contact the authors. \r\n\r\nTo download"));
}

TEST(ShouldLaunch, OnlyThePlayerNeedsArguments)
{
    EXPECT_FALSE(ShouldLaunch(LauncherKind::Player, {}));
    // The number of arguments decides, not their content: one empty argument is enough for the
    // player.
    EXPECT_TRUE(ShouldLaunch(LauncherKind::Player, {""}));
    EXPECT_TRUE(ShouldLaunch(LauncherKind::Editor, {}));
}

TEST(DetachedProcessStarter, ArgumentsReachTheProgramIntact)
{
    QTemporaryDir folder;
    const QString program = folder.filePath("Varnholt v4.7.1");
    ASSERT_TRUE(test_support::WriteArgumentRecorder(program));
    const QString record = folder.filePath("argv");
    // Has to be set before the start, because the child process inherits the environment as it is
    // at that moment.
    qputenv("VH_ARGV_FILE", record.toLocal8Bit());
    // Quotes, doubled spaces, an empty text, shell characters and a non-ASCII letter would be
    // changed or lost if the arguments passed through a shell or were joined and split again.
    const QStringList arguments = {"\"C:\\Games\\My Game.vh1\"", "two  spaces", "", "it's; $HOME | `ls` *",
                                   "-style", "caf\u00e9"};
    DetachedProcessStarter starter;
    QString error;
    ASSERT_TRUE(starter.start(program, arguments, error)) << error.toStdString();
    QElapsedTimer waited;
    waited.start();
    // A detached start returns without waiting for the program, so the test polls for the record
    // for up to ten seconds.
    while (!QFile::exists(record) && waited.elapsed() < 10000)
        QThread::msleep(20);
    qunsetenv("VH_ARGV_FILE");
    EXPECT_EQ(test_support::ReadRecordedArguments(record), QStringList{program} + arguments);

    EXPECT_FALSE(starter.start(folder.filePath("missing"), {}, error));
    EXPECT_TRUE(error.contains("missing"));
}

} // namespace
