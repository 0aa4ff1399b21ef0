/*
 * Runs the proposing, checking, renaming, duplicating and removing of a frame's files against a
 * project in a temporary folder. The file tests make that project current, write a set whose files
 * each hold their own original path, call one operation and read the files back, so a file that
 * lands under the wrong name shows by its content. The name proposals and name checks need no
 * project; a predicate passed by the test tells which names are taken.
 */
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "frame_editor/FrameListFiles.h"
#include "platform/Error.h"
#include "storage/ProjectPaths.h"
#include "storage/Validation.h"

#include <QDir>
#include <QSet>
#include <gtest/gtest.h>

using namespace frame_editor;

namespace {

// Every file of a frame's set, each holding its own path as content.
const QStringList FullSet{"Frames/%1.fme", "Frames/%1.lks", "Frames/%1.chn", "Frames/%1.rwe", "Frames/%1.rwm",
                          "Thumbnails/%1.bmp", "FramesData/%1.dlg", "FramesData/%1.fm0", "FramesData/%1.fm5",
                          "FramesData/%1.mr1", "FramesData/%1.mr3"};

class FrameListFilesTest : public ::testing::Test {
protected:
    // The current project is shared by the whole process, so TearDown has to reset it, or a later
    // test would still see this test's paths.
    void SetUp() override { project.makeCurrent(); }
    void TearDown() override { storage::ResetProjectPaths(); }

    // The content keeps the old name: after a rename from Hall to Lobby, FramesData/Lobby.dlg must
    // still read "FramesData/Hall.dlg".
    void writeSet(const QString& frame)
    {
        for (const QString& file : FullSet)
            project.writeFile(file.arg(frame), file.arg(frame).toUtf8());
    }
    bool exists(const QString& relative) const { return QFileInfo::exists(project.file(relative)); }

    // Must stay above project, which is built from its path; members are built in this order and
    // destroyed in reverse.
    TempFolder temp;
    ProjectFixture project{temp.path()};
};

} // namespace

TEST(ProposeCloneNameTest, SplitsTheTrailingNumberAndSkipsTakenNames)
{
    const QSet<QString> taken{"Room06"};
    const auto isTaken = [&taken](const QString& name) { return taken.contains(name); };
    // A trailing number is counted up with its width kept: Room05 gives Room06, which is taken, so
    // Room07. Room99 grows to Room100. A number that is zero is not counted up: Room00 gets 01
    // appended. So does the two-character A5, while "Room 5" becomes "Room 6".
    const std::pair<const char*, const char*> cases[] = {
        {"Room05", "Room07"}, {"Room07", "Room08"}, {"Kitchen", "Kitchen01"}, {"Room9", "Room10"},
        {"Room00", "Room0001"}, {"Room0", "Room001"}, {"AB", "AB01"}, {"A5", "A501"}, {"Room 5", "Room 6"},
        {"Room99", "Room100"}};
    for (const auto& [frame, proposal] : cases)
        EXPECT_EQ(ProposeCloneName(frame, isTaken), proposal) << frame;
    EXPECT_EQ(ProposeCloneName("Room05", [](const QString&) { return false; }), "Room06");
}

TEST(ProposeCloneNameTest, GivesUpPast32767)
{
    // With each name taken the search has to end by itself, in an exception. The next check shows
    // that 32767 is still tried.
    EXPECT_THROW(ProposeCloneName("Hall", [](const QString&) { return true; }), platform::Error);
    EXPECT_EQ(ProposeCloneName("Hall", [](const QString& name) { return name != "Hall32767"; }), "Hall32767");
}

TEST(FrameNameCheck, EachRefusedNameGivesItsProblemAndWords)
{
    // ".a|b" breaks both rules and pins their order: invalid characters are reported before the
    // leading dot. A dot or a space inside the name is accepted.
    const struct {
        QString name;
        FrameNameProblem problem;
    } cases[] = {
        {"Kitchen 2", FrameNameProblem::None},
        {"Hall.old", FrameNameProblem::None},
        {"Hall, east", FrameNameProblem::InvalidCharacters},
        {"a/b", FrameNameProblem::InvalidCharacters},
        {"Why?", FrameNameProblem::InvalidCharacters},
        {".hidden", FrameNameProblem::StartsWithDot},
        {".a|b", FrameNameProblem::InvalidCharacters},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CheckFrameName(c.name), c.problem) << c.name.toStdString();

    EXPECT_EQ(FrameNameProblemBox(FrameNameProblem::InvalidCharacters).text, storage::InvalidFileNameCharsMessage());
    const platform::MessageRequest dot = FrameNameProblemBox(FrameNameProblem::StartsWithDot);
    EXPECT_EQ(dot.title, "Invalid Name");
    EXPECT_EQ(dot.text, "A frame name cannot start with a dot.");
    EXPECT_EQ(dot.icon, platform::MessageIcon::Information);
}

TEST_F(FrameListFilesTest, RenameGivesEveryFileTheNewNameAndPutsLeftoversAside)
{
    writeSet("Hall");
    // Lobby has no settings file, so this thumbnail is a leftover and not a frame in the way; it
    // must be kept, not overwritten.
    project.writeFile("Thumbnails/Lobby.bmp", "stale thumbnail");
    project.writeFile("Frames/Other.fme", "other");

    RenameFrameFiles("Hall", "Lobby");

    for (const QString& file : FullSet) {
        EXPECT_FALSE(exists(file.arg("Hall"))) << file.toStdString();
        EXPECT_EQ(project.readFile(file.arg("Lobby")), file.arg("Hall").toUtf8()) << file.toStdString();
    }
    // The backup folder's name is not fixed here, so it is looked up; the size is asserted before
    // backups[0] is read.
    const QStringList backups = QDir(project.file("TempBackup")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(backups.size(), 1);
    EXPECT_EQ(project.readFile("TempBackup/" + backups[0] + "/Lobby.bmp"), "stale thumbnail");
    EXPECT_EQ(project.readFile("Frames/Other.fme"), "other");
}

TEST_F(FrameListFilesTest, AFailedRenamePutsEverythingBack)
{
    writeSet("Hall");
    project.writeFile("Thumbnails/Lobby.bmp", "stale thumbnail");
    // A folder in the way of the last pack's new name makes that rename fail.
    QDir().mkpath(project.file("FramesData/Lobby.mr3"));

    EXPECT_THROW(RenameFrameFiles("Hall", "Lobby"), platform::Error);

    // Files renamed before the failure must be back under their old names, and the leftover
    // thumbnail under its own.
    for (const QString& file : FullSet)
        EXPECT_EQ(project.readFile(file.arg("Hall")), file.arg("Hall").toUtf8()) << file.toStdString();
    EXPECT_FALSE(exists("Frames/Lobby.fme"));
    EXPECT_EQ(project.readFile("Thumbnails/Lobby.bmp"), "stale thumbnail");
}

TEST_F(FrameListFilesTest, RenameFindsFilesInAnyCaseAndNeedsTheSettingsFile)
{
    // Only two files of the set exist, which is no error. The new names take the requested
    // spelling and a lower-case extension, whatever the old files had.
    project.writeFile("Frames/HALL.FME", "settings");
    project.writeFile("FramesData/hall.fm0", "pack");
    RenameFrameFiles("Hall", "Lobby");
    EXPECT_EQ(project.readFile("Frames/Lobby.fme"), "settings");
    EXPECT_EQ(project.readFile("FramesData/Lobby.fm0"), "pack");

    EXPECT_THROW(RenameFrameFiles("Missing", "Lobby2"), platform::Error);
}

TEST_F(FrameListFilesTest, DuplicateCopiesByteForByteAndNeverOverwrites)
{
    writeSet("Room05");
    project.writeFile("FramesData/Room06.dlg", "someone else's dialogue");

    DuplicateFrameFiles("Room05", "Room06");

    for (const QString& file : FullSet) {
        EXPECT_EQ(project.readFile(file.arg("Room05")), file.arg("Room05").toUtf8());
        // The .dlg name was already held by another file, which must survive; the other files are
        // still copied around it.
        if (!file.endsWith(".dlg"))
            EXPECT_EQ(project.readFile(file.arg("Room06")), file.arg("Room05").toUtf8()) << file.toStdString();
    }
    EXPECT_EQ(project.readFile("FramesData/Room06.dlg"), "someone else's dialogue");
    EXPECT_THROW(DuplicateFrameFiles("Missing", "Missing01"), platform::Error);
}

TEST_F(FrameListFilesTest, RemoveDeletesTheSetAndFailsOnAMissingSettingsFile)
{
    writeSet("Hall");
    // Hallway begins with Hall, so matching files by prefix would delete it as well.
    writeSet("Hallway");
    RemoveFrameFiles("Hall");
    for (const QString& file : FullSet) {
        EXPECT_FALSE(exists(file.arg("Hall"))) << file.toStdString();
        EXPECT_TRUE(exists(file.arg("Hallway"))) << file.toStdString();
    }

    writeSet("Attic");
    // Without the settings file the removal throws, yet the remaining files of the set must be
    // gone afterwards.
    QFile::remove(project.file("Frames/Attic.fme"));
    EXPECT_THROW(RemoveFrameFiles("Attic"), platform::Error);
    for (const QString& file : FullSet)
        EXPECT_FALSE(exists(file.arg("Attic"))) << file.toStdString();
}
