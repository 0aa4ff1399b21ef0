// Removing, exchanging and restacking hotspots by their working files: what each command leaves
// in the working folder, the warnings, and the checked plan refusing or undoing itself.
#include "FrameFixtures.h"
#include "TempFolder.h"
#include "frame_editor/AreaRenumbering.h"
#include "frame_editor/FrameDocument.h"
#include "platform/MessageBox.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <functional>
#include <gtest/gtest.h>
#include <optional>

using namespace frame_editor;

namespace {

// Gives each test a project in its own temporary folder, with an empty working folder and "Hall"
// as the current frame. Tests put files there through Files, run a command on Doc() and compare
// Folder() with the names and contents they expect.
class AreaRenumbering : public ::testing::Test {
protected:
    // temp(), the storage calls and Doc() find the project through global state, so it is made
    // current before a test body runs.
    void SetUp() override
    {
        project.emplace(folder.path());
        project->writeGeneral();
        project->makeCurrent();
        QDir().mkpath(project->file("Temp"));
        storage::CurrentFrame().CurrentFrameName = QStringLiteral("Hall");
    }
    QString temp() const { return storage::ProjectPaths().ProjectTempPath; }
    // Each file holds its own first name, so a rename shows as the old name under the new one.
    void Files(const QStringList& names, int count)
    {
        for (const QString& name : names)
            project->writeFile("Temp/" + name, name.toUtf8());
        // The count is written separately from the files, so a test can give a count that its
        // files alone don't show.
        platform::MessageRequests problems;
        storage::SaveWorkingHotspotsCount(qint16(count), problems);
        EXPECT_TRUE(problems.isEmpty());
    }
    // Name -> content of the working folder's visible files, the count file left out.
    QMap<QString, QString> Folder() const
    {
        QMap<QString, QString> files;
        // Hidden files are listed too: a plan sets files aside under names starting with a dot,
        // and one left behind must make the comparison fail.
        for (const QString& name : QDir(temp()).entryList(QDir::Files | QDir::Hidden)) {
            // The count has its own checks through ReadWorkingHotspotsCount.
            if (name.endsWith(".lks"))
                continue;
            QFile file(temp() + name);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            files.insert(name, QString::fromUtf8(file.readAll()));
        }
        return files;
    }

    // Declared before the project, so the folder is destroyed after it.
    TempFolder folder;
    std::optional<ProjectFixture> project;
    platform::ScopedRecordingMessageBox messages;
};

// The open frame "Hall" of the project the test made.
FrameDocument& Doc()
{
    // One document serves a whole test, so what it keeps in memory has to stay right from one
    // command to the next. Being static it also outlives the test; the path comparison below
    // replaces it once another test has made a new temporary folder.
    static FrameDocument document;
    if (document.Folder() != storage::ProjectPaths().ProjectTempPath)
        document = FrameDocument(storage::ProjectPaths().ProjectTempPath, QStringLiteral("Hall"));
    return document;
}

// Files named after their contents: Same({"1a.dat"}) is {"1a.dat": "1a.dat"}.
QMap<QString, QString> Same(const QStringList& names)
{
    QMap<QString, QString> files;
    for (const QString& name : names)
        files.insert(name, name);
    return files;
}

// Takes its first map by value, so the caller's map stays as it is. Where both maps have a name,
// the entry from the second one wins.
QMap<QString, QString> With(QMap<QString, QString> files, const QMap<QString, QString>& more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        files.insert(it.key(), it.value());
    return files;
}

} // namespace

// Runs each command on a freshly filled folder and compares the result, the whole folder and the
// count with the table.
TEST_F(AreaRenumbering, CommandsOnTheWorkingFiles)
{
    platform::MessageRequests problems;
    struct Case {
        const char* name;
        QStringList files;
        int count;
        // Kept as a function so that it runs inside the loop, after the case's files and count
        // have been written.
        std::function<HotspotFilesChange()> command;
        bool changed;
        // Name after the command -> name before it: {"2a.dat", "5a.dat"} says that the file now
        // called 2a.dat was 5a.dat.
        QMap<QString, QString> after;
        int countAfter;
        QString message; // the one message shown; empty for none
    };
    const QStringList five{"1a.dat", "1b.dat", "2a.dat", "2b.dat", "3a.dat", "3b.dat",
                           "4a.dat", "4b.dat", "5a.dat", "5b.dat"};
    // A removal closes the gap with the highest number alone: removing 2 of 5 turns 5 into 2 and
    // leaves 3 and 4. Restacking to an end rotates instead: Bring To Top on 2 of 5 makes 2 into 5,
    // 3 into 2, 4 into 3 and 5 into 4. Files that belong to no moved hotspot keep their names, and
    // so does 11_Key.drg when 1 is removed, because the whole number counts and not its first
    // digit.
    const QList<Case> cases{
        {"removing the top hotspot renames nothing",
         {"1a.dat", "1b.dat", "2a.dat", "2b.dat", "2_Key.drg", "2c.dat"}, 2, [] { return Doc().RemoveHotspot(2); },
         true, Same({"1a.dat", "1b.dat"}), 1, {}},
        {"removing 2 of 5 gives 5's files number 2",
         five + QStringList{"2_Key.drg", "2_Rope.chn", "5_Key.drg", "5c.dat", "5_Lamp.chn"}, 5,
         [] { return Doc().RemoveHotspot(2); }, true,
         With(Same({"1a.dat", "1b.dat", "3a.dat", "3b.dat", "4a.dat", "4b.dat"}),
              {{"2a.dat", "5a.dat"}, {"2b.dat", "5b.dat"}, {"2c.dat", "5c.dat"}, {"2_Key.drg", "5_Key.drg"},
               {"2_Lamp.chn", "5_Lamp.chn"}}),
         4, {}},
        {"removing 1 spares 11_Key.drg",
         {"1a.dat", "1_Key.drg", "11a.dat", "11_Key.drg", "12a.dat", "12_Rope.drg"}, 12,
         [] { return Doc().RemoveHotspot(1); }, true,
         With(Same({"11a.dat", "11_Key.drg"}), {{"1a.dat", "12a.dat"}, {"1_Rope.drg", "12_Rope.drg"}}), 11, {}},
        {"swapping 2 and 4 when only 4 drops an item",
         {"2a.dat", "2b.dat", "4a.dat", "4b.dat", "4_Key.drg", "3a.dat"}, 4, [] { return Doc().SwapHotspots(2, 4); }, true,
         {{"2a.dat", "4a.dat"}, {"2b.dat", "4b.dat"}, {"4a.dat", "2a.dat"}, {"4b.dat", "2b.dat"},
          {"2_Key.drg", "4_Key.drg"}, {"3a.dat", "3a.dat"}},
         4, {}},
        {"two hotspots dropping the same item exchange their files",
         {"1a.dat", "2a.dat", "1_Key.drg", "2_Key.drg", "2_Key.chn"}, 2, [] { return Doc().SwapHotspots(1, 2); }, true,
         {{"1a.dat", "2a.dat"}, {"2a.dat", "1a.dat"}, {"1_Key.drg", "2_Key.drg"}, {"2_Key.drg", "1_Key.drg"},
          {"1_Key.chn", "2_Key.chn"}},
         2, {}},
        {"Move Up on the top hotspot warns with count and count + 1", five, 5, [] { return Doc().RestackHotspot(Restack::Forward, 5); },
         false, Same(five), 5,
         "Unable to swap the hotspot number 5 and the hotspot number 6 because at least one of the two hotspots "
         "does not exist."},
        {"Move Down on hotspot 1 warns with 0 and 1", five, 5, [] { return Doc().RestackHotspot(Restack::Backward, 1); }, false, Same(five),
         5,
         "Unable to swap the hotspot number 0 and the hotspot number 1 because at least one of the two hotspots "
         "does not exist."},
        {"Move Down on 3 swaps 2 and 3", {"2a.dat", "3a.dat", "3_Key.drg"}, 3, [] { return Doc().RestackHotspot(Restack::Backward, 3); },
         true, {{"2a.dat", "3a.dat"}, {"3a.dat", "2a.dat"}, {"2_Key.drg", "3_Key.drg"}}, 3, {}},
        {"Bring To Top on 2 of 5 moves 3, 4 and 5 down", five + QStringList{"3_Key.drg", "2_Rope.drg"}, 5,
         [] { return Doc().RestackHotspot(Restack::ToFront, 2); }, true,
         With(Same({"1a.dat", "1b.dat"}),
              {{"5a.dat", "2a.dat"}, {"5b.dat", "2b.dat"}, {"2a.dat", "3a.dat"}, {"2b.dat", "3b.dat"},
               {"3a.dat", "4a.dat"}, {"3b.dat", "4b.dat"}, {"4a.dat", "5a.dat"}, {"4b.dat", "5b.dat"},
               {"2_Key.drg", "3_Key.drg"}, {"5_Rope.drg", "2_Rope.drg"}}),
         5, {}},
        {"Bring To Top on the top hotspot changes nothing", five, 5, [] { return Doc().RestackHotspot(Restack::ToFront, 5); }, false,
         Same(five), 5, {}},
        {"Send To Bottom on 3 of 3 moves 1 and 2 up", {"1a.dat", "2a.dat", "3a.dat", "3_Key.drg"}, 3,
         [] { return Doc().RestackHotspot(Restack::ToBack, 3); }, true,
         {{"1a.dat", "3a.dat"}, {"2a.dat", "1a.dat"}, {"3a.dat", "2a.dat"}, {"1_Key.drg", "3_Key.drg"}}, 3, {}},
        {"letter case: the names keep their spelling and a stray number-0 file stays",
         {"1A.DAT", "2a.dat", "2_KEY.Drg", "0_Key.drg"}, 2, [] { return Doc().SwapHotspots(1, 2); }, true,
         {{"2A.DAT", "1A.DAT"}, {"1a.dat", "2a.dat"}, {"1_KEY.Drg", "2_KEY.Drg"}, {"0_Key.drg", "0_Key.drg"}}, 2, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied with its count file, so nothing from the case before can reach
        // this one.
        QDir(temp()).removeRecursively();
        QDir().mkpath(temp());
        messages.clear();
        Files(c.files, c.count);
        const HotspotFilesChange change = c.command();
        EXPECT_EQ(change.changed, c.changed);
        // An empty expected message also checks that a successful or needless command reports no
        // problem.
        EXPECT_EQ(change.problem, c.message);
        if (!c.message.isEmpty()) {
            EXPECT_FALSE(change.critical); // the stacking commands only warn
        }
        // Comparing the whole map catches a lost, extra or wrongly renamed file in one check.
        EXPECT_EQ(Folder(), c.after);
        // The count file and the document's own count are checked separately, since either could
        // fall behind the other.
        EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), c.countAfter);
        EXPECT_EQ(Doc().HotspotCount(), c.countAfter);
        EXPECT_TRUE(messages.shown().isEmpty()); // the window shows the problem
    }
}

TEST_F(AreaRenumbering, ATargetHeldByAnEntryOutsideThePlanRefusesTheWholePlan)
{
    platform::MessageRequests problems;
    Files({"2a.dat", "3a.dat", "3_Key.drg"}, 3);
    // Hotspot 3 cannot take number 2 while 2 stays.
    const AreaRenumberPlan plan = PlanAreaRenumbering(temp(), {{3, 2}});
    // The refusal names the file that holds the wanted name.
    EXPECT_TRUE(plan.refusal.contains("\"2a.dat\"")) << plan.refusal.toStdString();
    EXPECT_FALSE(RunAreaRenumberPlan(temp(), plan).renamed);

    // A folder under an item-drop name blocks the exchange: nothing is renamed, the author is told.
    QDir().mkpath(temp() + "2_Key.drg");
    // Folder() lists files only, so the blocking folder is not part of this comparison.
    const QMap<QString, QString> before = Folder();
    // Hotspot 3's 3_Key.drg would have to become 2_Key.drg, the name the folder holds.
    const HotspotFilesChange swap = Doc().SwapHotspots(2, 3);
    EXPECT_FALSE(swap.changed);
    EXPECT_EQ(Folder(), before);
    EXPECT_TRUE(swap.problem.startsWith("Unable to swap the hotspot number 2 and the hotspot number 3.\n\n"));
    EXPECT_TRUE(swap.problem.contains("2_Key.drg"));

    // So does it for a removal: the count stays and every file is kept.
    Files({"1a.dat"}, 3);
    // With a count of 3, removing 2 gives hotspot 3 that number, so 3_Key.drg meets the same
    // folder.
    const HotspotFilesChange removal = Doc().RemoveHotspot(2);
    EXPECT_FALSE(removal.changed);
    EXPECT_EQ(storage::ReadWorkingHotspotsCount("Hall", problems), 3);
    EXPECT_TRUE(QFile::exists(temp() + "2a.dat"));
    // A failed removal is critical, unlike the "does not exist" warnings of the stacking commands.
    EXPECT_TRUE(removal.critical);
    EXPECT_TRUE(removal.problem.startsWith("Unable to completely remove the selected hotspot.\n\n"));
}

TEST_F(AreaRenumbering, AStepThatFailsUndoesTheStepsBeforeIt)
{
    const QStringList names{"1a.dat", "1b.dat", "2a.dat", "2b.dat", "3a.dat", "3b.dat", "3_Key.drg"};
    Files(names, 3);
    // Moves 1 to 3, 2 to 1 and 3 to 2, so the a.dat files form one closed cycle and the b.dat
    // files another. 3_Key.drg only has to become 2_Key.drg, which is free.
    const AreaRenumberPlan plan = PlanAreaRenumbering(temp(), ToFrontMoves(1, 3), {});
    ASSERT_TRUE(plan.refusal.isEmpty());
    // Seven files change their names, so fewer than seven steps can't be enough. Each of the two
    // cycles needs one extra rename to set a file aside: 7 + 2 = 9 at most.
    ASSERT_GE(plan.steps.size(), 7);
    // Every target of the plan is free when its step runs, never more than one rename aside.
    EXPECT_LE(plan.steps.size(), 9);
    // Something takes the name that the second cycle sets a file aside under, after the plan was
    // made: the steps of the first cycle have run by then.
    QString late;
    // The loop has no break on purpose: the last match is the name used by the later cycle.
    for (const AreaRenumberPlan::Step& step : plan.steps)
        if (step.to.startsWith('.'))
            late = step.to;
    // The collision must come late enough for finished steps to need undoing, so the name may not
    // be the target of the second step.
    ASSERT_NE(late, plan.steps[1].to);
    project->writeFile("Temp/" + late, "late");
    const AreaRenumberOutcome outcome = RunAreaRenumberPlan(temp(), plan);
    EXPECT_FALSE(outcome.renamed);
    EXPECT_TRUE(outcome.problem.contains("Nothing was changed.")) << outcome.problem.toStdString();
    // Each file is back under the name it contains, and the file that caused the failure is
    // neither overwritten nor deleted.
    EXPECT_EQ(Folder(), With(Same(names), {{late, "late"}}));
}

TEST_F(AreaRenumbering, RemovedFilesComeBackWhenTheRenumberingFails)
{
    Files({"1a.dat", "1_Key.drg", "2a.dat", "3a.dat", "3b.dat"}, 3);
    // Hotspot 1's files are to be removed and 3 takes the number: 3a.dat becomes 1a.dat and 3b.dat
    // becomes 1b.dat. No 1b.dat exists yet, so the plan is accepted.
    const AreaRenumberPlan plan = PlanAreaRenumbering(temp(), {{3, 1}}, {1});
    ASSERT_TRUE(plan.refusal.isEmpty());
    // Takes the target of 3b.dat after planning, so the failure comes while the plan runs.
    project->writeFile("Temp/1b.dat", "late");
    EXPECT_FALSE(RunAreaRenumberPlan(temp(), plan).renamed);
    // 1a.dat and 1_Key.drg must return with their contents although they were meant to go.
    EXPECT_EQ(Folder(), With(Same({"1a.dat", "1_Key.drg", "2a.dat", "3a.dat", "3b.dat"}), {{"1b.dat", "late"}}));
}
