/*
 * Drives the lists that attach one value to each frame: its folder, its resume location and its
 * merge partner. The usual path is to plant a list file in a temporary project, list the frames as
 * rows, load the file into the rows, change a row as the author would, then save and read the
 * result back from disk. Trouble is reported through the shared problems list, which some tests
 * clear between steps so that a count refers to one step. Where a list is damaged, the load result
 * and the kept copy decide what a later save or merge may overwrite or delete.
 */
#include "frame_operations/FramePairs.h"
#include "platform/AtomicFile.h"
#include "platform/SequentialFile.h"
#include "storage/FrameMerging.h"
#include "storage/SavedGames.h"
#include "tests/frame_operations/OperationsFixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace frame_operations;

namespace {

QStringList Targets(const QList<FrameRow>& rows)
{
    QStringList targets;
    for (const FrameRow& row : rows)
        targets.append(row.target);
    return targets;
}

} // namespace

class FramePairsTest : public OperationsTest {
protected:
    // Row indexes in the tests rest on these names: rows come back in alphabetical order, so 0 is
    // Attic, 1 is Cellar and 2 is Hall. The base SetUp runs first because it makes the project
    // current before frames are written into it.
    void SetUp() override
    {
        OperationsTest::SetUp();
        frames({"Attic", "Cellar", "Hall"});
    }
};

TEST_F(FramePairsTest, FolderChoicesWithoutAFoldersFileHoldOnlyTheDefaultFolder)
{
    EXPECT_EQ(FolderChoices(problems), QStringList{"Default Folder"});
    storage::SaveFrameFolders({"Rooms", "Cutscenes", "Zoo"});
    // The names were saved unsorted and without the default folder. It is added and sorted in
    // among the others, not put first.
    EXPECT_EQ(FolderChoices(problems), QStringList({"Cutscenes", "Default Folder", "Rooms", "Zoo"}));
}

TEST_F(FramePairsTest, DamagedFoldersFileKeepsTheNamesReadBeforeTheDamage)
{
    // The file announces 3 names but ends after Rooms, so reading fails there. The name already
    // read is still offered.
    project.writeLines("Config/Folders", {"\"LIST OF FOLDERS\"", "\"---\"", "\"Version 4.7.1\"", "3", "\"Rooms\""});
    EXPECT_EQ(FolderChoices(problems), QStringList({"Default Folder", "Rooms"}));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("Error loading list of folders.\r\n\r\n"));
}

TEST_F(FramePairsTest, OrganizeKeepsVanishedFoldersAndDropsDefaultAssignments)
{
    storage::WriteFrameAssignments({{"Hall", "Old Folder"}, {"cellar", "Rooms"}});
    QList<FrameRow> rows = ListProjectFrames(QString(), problems);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].folder, "Default Folder");
    EXPECT_EQ(rows[2].folder, "Old Folder"); // its folder vanished from Config/Folders, the row keeps it
    rows[1].folder = "default folder";       // moved to the default folder
    ASSERT_TRUE(SaveFolderAssignments(rows, problems));
    // The default folder is stored as the absence of an entry. Cellar had an entry under Rooms
    // that saving must remove, and Attic, at the default from the start, gets none.
    const QList<storage::FrameAssignment> expected{{"Hall", "Old Folder"}};
    EXPECT_EQ(storage::LoadFrameAssignments(), expected);
}

TEST_F(FramePairsTest, ResumeListNeverStoresTheMarkerAndMatchesNamesInAnyCase)
{
    // Attic has no pair here, so its row keeps the SameFrame that ListProjectFrames put in as the
    // starting target. The marker text stands in the file as if it were a frame name, and loading
    // has to take it as the marker.
    storage::WriteResumeList(project.file("Config/Resume"),
                             {{"hall", "Attic"}, {"CELLAR", "-- Same Frame --"}, {"Ghost", "Hall"}, {"hall", "Cellar"}});
    QList<FrameRow> rows = ListProjectFrames(SameFrame, problems);
    LoadResumeLocations(rows, problems);
    EXPECT_EQ(Targets(rows), QStringList({SameFrame, SameFrame, "Cellar"})); // later pairs win, Ghost dropped

    rows[0].target = "Attic"; // a frame may resume at itself
    ASSERT_TRUE(SaveResumeLocations(rows, problems));
    const QByteArray bytes = read("Config/Resume");
    EXPECT_FALSE(bytes.contains("Same Frame"));
    EXPECT_TRUE(bytes.startsWith("\"RESUME LOCATIONS\"\r\n\"-------------------\"\r\n\"Version 4.7.1\"\r\n0\r\n\"\"\r\n\"\"\r\n"));
    EXPECT_EQ(storage::GetResumeLocation("ATTIC"), "Attic");
    EXPECT_EQ(storage::GetResumeLocation("Hall"), "Cellar");
    // Cellar's row still shows the marker, so no pair was stored for it. The lookup then answers
    // with the frame itself.
    EXPECT_EQ(storage::GetResumeLocation("Cellar"), "Cellar");
}

TEST_F(FramePairsTest, DamagedResumeListKeepsThePairsBeforeTheDamageAndACopyOfTheFile)
{
    // Cut inside the second pair: the first pair reads, the rest is kept only in the copy.
    const QByteArray damaged = "\"RESUME LOCATIONS\"\r\n\"-\"\r\n\"V\"\r\n0\r\n\"\"\r\n\"\"\r\n\"hall\"\r\n\"Attic\"\r\n"
                               "\"Cellar\"\r\n";
    file("Config/Resume", damaged);
    QList<FrameRow> rows = ListProjectFrames(SameFrame, problems);
    const PairListLoad load = LoadResumeLocations(rows, problems);
    EXPECT_EQ(Targets(rows), QStringList({SameFrame, SameFrame, "Attic"}));
    EXPECT_TRUE(load.damaged);
    // The name is reported as the file spells it. Cellar is missing because its pair was cut off
    // before the target.
    EXPECT_EQ(load.framesRead, QStringList{"hall"});
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("Error loading resume locations.\r\n\r\n"));
    EXPECT_TRUE(problems[0].text.contains("Resume.damaged")) << problems[0].text.toStdString();
    EXPECT_EQ(read("Config/Resume.damaged"), damaged);

    // Loading the same damaged list again keeps no second copy; OK then writes what the rows show.
    LoadResumeLocations(rows, problems);
    EXPECT_FALSE(exists("Config/Resume.damaged2"));
    // Saving over a damaged list is accepted here because the old bytes survive in the copy.
    // Without a copy it is refused, as the merge tests show.
    ASSERT_TRUE(SaveResumeLocations(rows, problems));
    // The pair goes back under the frame's own spelling, Hall instead of hall. Attic and Cellar
    // show the marker and so get no pair.
    EXPECT_EQ(storage::ReadResumeList(project.file("Config/Resume")).pairs,
              (QList<std::pair<QString, QString>>{{"Hall", "Attic"}}));
    EXPECT_EQ(read("Config/Resume.damaged"), damaged);
}

TEST_F(FramePairsTest, AKeptCopysNameHeldByAnythingButTheEditorsOwnCopyIsPassedOver)
{
    const QByteArray damaged = "\"RESUME LOCATIONS\"\r\n\"-\"\r\n\"V\"\r\n0\r\n\"\"\r\n\"\"\r\n\"hall\"\r\n\"Attic\"\r\n"
                               "\"Cellar\"\r\n";
    const QString held = project.file("Config/Resume.damaged");
    // The author's file outside the project, with the bytes of the damaged list.
    const QString outside = temp.write("Elsewhere/Resume", damaged);
    // Each case puts something else under the first name a copy would take. The result of plant is
    // asserted, so a file system that cannot create the entry fails the test instead of passing it
    // without a check.
    struct Case {
        const char* what;
        std::function<bool()> plant;
    };
    // The first two cases hold exactly the bytes of the damaged list, so a comparison of contents
    // alone would take them for a copy already kept. The old list would then survive only in a
    // file outside the project.
    const Case cases[] = {
        {"a link to a file outside the project with the same bytes", [&] { return QFile::link(outside, held); }},
        {"a second name of that file (a hard link)",
         [&] { return ::link(QFile::encodeName(outside).constData(), QFile::encodeName(held).constData()) == 0; }},
        {"a link that leads nowhere", [&] { return QFile::link(temp.file("Elsewhere/nowhere"), held); }},
        {"a folder", [&] { return QDir().mkpath(held); }},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(held).constData(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The list must be damaged again in each round, because the save at the end of the round
        // before replaced it with a whole one.
        file("Config/Resume", damaged);
        ASSERT_TRUE(c.plant());
        QList<FrameRow> rows = ListProjectFrames(SameFrame, problems);
        const PairListLoad load = LoadResumeLocations(rows, problems);
        EXPECT_TRUE(load.keptCopy.endsWith("/Config/Resume.damaged2")) << load.keptCopy.toStdString();
        EXPECT_EQ(read("Config/Resume.damaged2"), damaged);
        // OK replaces the list: the old one survives inside the project, and nothing outside changes.
        ASSERT_TRUE(SaveResumeLocations(rows, problems)) << problemTexts().join('\n').toStdString();
        EXPECT_EQ(read("Config/Resume.damaged2"), damaged);
        EXPECT_EQ(FileBytes(outside), damaged);
        // Writing through the dangling link would create its target, so the target must still be
        // missing.
        EXPECT_FALSE(QFileInfo::exists(temp.file("Elsewhere/nowhere")));

        const QFileInfo entry(held);
        // A real folder needs rmdir, while the links and the pipe are removed as files. isDir
        // follows a link, hence the separate test for isSymLink.
        ASSERT_TRUE(entry.isDir() && !entry.isSymLink() ? QDir().rmdir(held) : QFile::remove(held));
        // A leftover copy with the same bytes would already satisfy the next round's checks, so it
        // has to go first.
        QFile::remove(project.file("Config/Resume.damaged2"));
        problems.clear();
    }
}

// Adds pack files to the three-frame project. A pack carries its frame's name: fm1 to fm3 are the
// frame's own packs, mr1 to mr3 the merged ones of the same number.
class MergeTest : public FramePairsTest {
protected:
    void pack(const QString& name, const QByteArray& bytes) { file("FramesData/" + name, bytes); }
};

TEST_F(MergeTest, OkWritesTheListThenMergesPairsAndCleansUnpairedFrames)
{
    pack("Hall.fm1", "hall texts\r\n");
    pack("Hall.fm2", "hall looks\r\n");
    pack("Attic.fm1", "attic texts\r\n");
    pack("Attic.fm3", "attic clicks\r\n");
    // Left over from an earlier pairing. Cellar gets no partner below, so applying the merge has
    // to delete it.
    pack("Cellar.mr1", "stale");
    QList<FrameRow> rows = ListProjectFrames(NoFrame, problems);
    LoadMergeFrames(rows, problems);
    rows[2].target = "Attic";  // Hall with Attic
    rows[0].target = "attic";  // Attic with itself
    ASSERT_TRUE(SaveMergeFrames(rows, problems));
    // The callback may report busy and idle in turn, so the flag gathers whether busy was reported
    // at least once.
    bool wasBusy = false;
    ASSERT_TRUE(ApplyMergeFrames(rows, problems, [&](bool busy) { wasBusy = wasBusy || busy; }));
    EXPECT_TRUE(wasBusy);

    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(read("FramesData/Hall.mr1"), "hall texts\r\nattic texts\r\n");
    EXPECT_FALSE(exists("FramesData/Hall.mr2")); // Attic has no appearance pack
    // The partner decides whether a merged pack exists. Hall has no fm3, yet Attic's alone makes
    // an mr3; Hall does have an fm2, but without one from Attic no mr2 is written. Where both have
    // the pack, the frame's own bytes come first.
    EXPECT_EQ(read("FramesData/Hall.mr3"), "attic clicks\r\n");
    EXPECT_EQ(read("FramesData/Attic.mr1"), "attic texts\r\nattic texts\r\n");
    EXPECT_FALSE(exists("FramesData/Cellar.mr1"));

    const QList<storage::MergePair> stored = storage::ReadMergeList(project.file("Config/Merge")).pairs;
    // Three rows give two pairs, since a row at NoFrame stores nothing. They stand in row order,
    // Attic before Hall.
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].frame, "Attic");
    EXPECT_EQ(stored[1].partner, "Attic");
    QList<FrameRow> reread = ListProjectFrames(NoFrame, problems);
    LoadMergeFrames(reread, problems);
    EXPECT_EQ(reread, rows);
}

TEST_F(MergeTest, DamagedListKeepsItsFirstPairsAndOkLeavesTheMergedPacksOfUnreadPairs)
{
    pack("Hall.fm1", "hall texts\r\n");
    pack("Attic.fm1", "attic texts\r\n");
    pack("Attic.mr1", "attic merged\r\n");
    pack("Cellar.mr1", "cellar merged\r\n");
    storage::SaveMergeList(project.file("Config/Merge"), {{"Attic", "Hall"}, {"Hall", "Attic"}, {"Cellar", "Hall"}});
    QByteArray damaged = read("Config/Merge");
    // Takes away the last two lines of the Cellar entry, leaving its name without a partner. The
    // two pairs before it stay readable.
    damaged.chop(QByteArray("1\r\n\"Hall\"\r\n").size()); // cut inside the last triple
    file("Config/Merge", damaged);

    QList<FrameRow> rows = ListProjectFrames(NoFrame, problems);
    const PairListLoad load = LoadMergeFrames(rows, problems);
    EXPECT_EQ(Targets(rows), QStringList({"Hall", NoFrame, "Attic"}));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("Error loading frames merging information.\r\n\r\n"));
    EXPECT_EQ(read("Config/Merge.damaged"), damaged);

    rows[0].target = NoFrame; // the author removes Attic's partner, read before the damage
    problems.clear();
    ASSERT_TRUE(SaveMergeFrames(rows, problems));
    // The load result tells which frames were read before the damage. Attic was read and then
    // unpaired by the author, so its merged pack goes. Cellar shows NoFrame just because its pair
    // was lost, so its pack has to stay.
    ASSERT_TRUE(ApplyMergeFrames(rows, problems, {}, load));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_FALSE(exists("FramesData/Attic.mr1"));
    EXPECT_EQ(read("FramesData/Cellar.mr1"), "cellar merged\r\n"); // its pair stood in the unread part
    EXPECT_EQ(read("FramesData/Hall.mr1"), "hall texts\r\nattic texts\r\n");
    EXPECT_EQ(read("Config/Merge.damaged"), damaged);

    // A list read whole lets OK clean every unpaired frame.
    QList<FrameRow> reread = ListProjectFrames(NoFrame, problems);
    // SaveMergeFrames has replaced the damaged list by now, so Cellar's missing pair counts as a
    // real choice and its pack is deleted.
    ASSERT_TRUE(ApplyMergeFrames(reread, problems, {}, LoadMergeFrames(reread, problems)));
    EXPECT_FALSE(exists("FramesData/Cellar.mr1"));
}

TEST_F(MergeTest, OkIsNoLongerRefusedOnceTheDamagedListThatHasNoCopyIsDeleted)
{
    storage::SaveMergeList(project.file("Config/Merge"), {{"Hall", "Attic"}, {"Cellar", "Hall"}});
    QByteArray damaged = read("Config/Merge");
    damaged.chop(QByteArray("1\r\n\"Hall\"\r\n").size());
    file("Config/Merge", damaged);
    QList<FrameRow> rows = ListProjectFrames(NoFrame, problems);
    {
        // No copy can be made beside the list (a read-only Config): it stays marked as damaged.
        platform::ScopedAtomicWriteFault readOnly([](platform::AtomicWriteStep, const QString& target) {
            return target.contains(".damaged") ? QStringLiteral("Read-only file system") : QString();
        });
        const PairListLoad load = LoadMergeFrames(rows, problems);
        ASSERT_TRUE(load.damaged);
        ASSERT_TRUE(load.keptCopy.isEmpty());
    }
    problems.clear();
    // The list on disk is the sole record of the pair that could not be read. Saving would destroy
    // it, so the file must stay as it was, byte for byte.
    EXPECT_FALSE(SaveMergeFrames(rows, problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.contains("could not be read completely")) << problems[0].text.toStdString();
    EXPECT_EQ(read("Config/Merge"), damaged);

    // The author deletes the damaged list: OK writes what the rows show.
    ASSERT_TRUE(QFile::remove(project.file("Config/Merge")));
    problems.clear();
    ASSERT_TRUE(SaveMergeFrames(rows, problems)) << problemTexts().join('\n').toStdString();
    const storage::MergeList written = storage::ReadMergeList(project.file("Config/Merge"));
    EXPECT_FALSE(written.problem.has_value());
    // Cellar's pair was cut off and never reached the rows, so Hall's is the one left to write.
    ASSERT_EQ(written.pairs.size(), 1);
    EXPECT_EQ(written.pairs[0].frame, "Hall");
    EXPECT_EQ(written.pairs[0].partner, "Attic");
}

TEST_F(MergeTest, AFailedMergeStopsWithBothMessages)
{
    // A merge list whose partner names a path outside the project.
    storage::SaveMergeList(project.file("Config/Merge"), {{"attic", "..\\..\\evil"}, {"Hall", "Attic"}});
    pack("Attic.fm1", "attic texts\r\n");
    QList<FrameRow> rows = ListProjectFrames(NoFrame, problems);
    LoadMergeFrames(rows, problems);
    // Loading takes over a partner that is no frame of the project just as it is stored. The
    // refusal comes later, when ApplyMergeFrames reaches the row.
    ASSERT_EQ(rows[0].target, "..\\..\\evil");
    EXPECT_FALSE(ApplyMergeFrames(rows, problems));
    const QStringList texts = problemTexts();
    // One failure gives two boxes in a fixed order: the cause first, then the summary.
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith("An error has occurred while merging"));
    EXPECT_TRUE(texts[1].startsWith("Unable to merge frames."));
    EXPECT_EQ(problems[1].icon, platform::MessageIcon::Critical);
    // The boxes are handed back in problems for the caller to show, so the recorder sees none.
    EXPECT_TRUE(messages.shown().isEmpty());
    EXPECT_FALSE(exists("FramesData/Hall.mr1")); // the rows after the failure are left alone
}
