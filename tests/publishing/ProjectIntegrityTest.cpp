/*
 * Checks the integrity check that runs over a project's collections before an export: which
 * problems it lists, in which order and wording, and what it repairs. The collections are filled
 * in memory, so no project folder is read. A test adds frames and hotspots with harmless values
 * through the fixture, replaces the fields it is about, calls check() and then looks at the same
 * records again, since repairs are made in place. The target platform and the initial frame come
 * from global settings, which SetUp gives known values.
 */
#include "WebGame.h"

#include "publishing/ProjectIntegrity.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <gtest/gtest.h>

using namespace publishing;

namespace {

// Collections built in memory, as the builders would give them.
class IntegrityTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        storage::SetProjectPaths("/project/");
        storage::ProjectSettings().InitialFrame = "Hall";
        storage::ProjectSettings().TargetPlatform = 0;
        for (const char* name : {"Key", "Lamp"}) {
            // The name is both the key, by which hotspots' variables are looked up, and a field of
            // the record.
            ProjectRecord& variable = AddRecord(variables, name);
            variable.add("name", QString(name));
            variable.add("type", "integer");
        }
        for (const char* folderAndName : {"Areas/door.jpg", "Areas/arrow.cur", "Areas/door.jpeg", "Areas/old.bmp",
                                          "Frames/hall.jpg", "Frames/plan.emf", "Frames/plan.bmp"}) {
            // The full path is the key. For "/project/Areas/door.jpg" the two sections below give
            // the file name "door.jpg" and the path "/project/Areas/", with the slash put back at
            // the end.
            const QString key = QStringLiteral("/project/") + folderAndName;
            ProjectRecord& file = AddRecord(files, key);
            file.add("filename", key.section('/', -1));
            file.add("path", key.section('/', 0, -2) + '/');
        }
    }
    void TearDown() override
    {
        // The paths and settings are global, and other tests in the same program would see the
        // made-up folder and a changed platform.
        storage::ResetProjectPaths();
        storage::ProjectSettings().TargetPlatform = 0;
    }

    // Adds a frame with its timer off and without hotspots. The tests keep the returned reference
    // while they add more frames, so records must not move when the collection grows; Clear() ends
    // such references.
    ProjectRecord& frame(const QString& name, int style, const QString& back)
    {
        ProjectRecord& record = AddRecord(frames, name);
        record.add("name", name);
        record.add("style", style);
        record.add("back", back);
        record.add("timerenabled", false);
        record.add("timerduration", "4");
        record.add("timerdestframe", "");
        // Each frame needs a collection of its own, because hotspot() adds to the one it finds
        // here.
        record.add("hotspots", QVariant::fromValue(std::make_shared<ProjectCollection>()));
        return record;
    }
    // Adds a hotspot that causes no problem by itself: no picture, no link, no message and empty
    // lists. A test then replaces only what it wants to be found. Hotspots have no name field, so
    // later access is by the returned reference or by position with RecordAt.
    static ProjectRecord& hotspot(ProjectRecord& frame)
    {
        ProjectRecord& record = AddRecord(frame.hotspots(), QString());
        record.add("appearanceoption1", false);
        record.add("picture", "");
        record.add("mousepointer", "DEFAULT");
        record.add("variablesoption1", 0);
        record.add("gotoanotherframe", 0);
        record.add("destframe", "");
        record.add("displaymessage", 0);
        record.add("textmessage", "");
        record.add("changevariables", 0);
        for (const char* list : {"variablestochangeto0", "variablestochangeto1", "variablestoinvert", "variablesmustbe0",
                                 "variablesmustbe1"})
            record.add(list, QStringList());
        return record;
    }
    // With repair on, a call changes the frames, so a second call sees the repaired project. The
    // failure member is an output: it is set if the walk breaks off and empty if it ends well.
    QStringList check(bool repair = true, bool skipCursors = true)
    {
        return CheckProjectIntegrity(frames, files, variables, repair, skipCursors, failure);
    }

    ProjectCollection frames, files, variables;
    std::optional<ExportFailure> failure;
};

TEST_F(IntegrityTest, ListsEveryProblemInOrderAndRepairsIt)
{
    storage::ProjectSettings().InitialFrame = "Gone";
    ProjectRecord& cellar = frame("Cellar", 1, "lost.jpg");
    ProjectRecord& hall = frame("Hall", 1, "plan.emf");
    hall.replace("timerenabled", true);
    hall.replace("timerdestframe", "Nowhere");
    ProjectRecord& link = hotspot(hall);
    link.replace("gotoanotherframe", 1);
    link.replace("destframe", "Nowhere");
    ProjectRecord& switchedOff = hotspot(hall);
    // The link is switched off, so its dead destination is neither reported nor changed.
    switchedOff.replace("destframe", "Nowhere");
    ProjectRecord& lost = hotspot(hall);
    lost.replace("appearanceoption1", true);
    lost.replace("picture", "lost.jpg");
    ProjectRecord& cursorPicture = hotspot(hall);
    cursorPicture.replace("appearanceoption1", true);
    // arrow.cur is in the file list, so this is a problem of type and not of a missing file.
    cursorPicture.replace("picture", "arrow.cur");
    ProjectRecord& longExtension = hotspot(hall);
    longExtension.replace("appearanceoption1", true);
    // The long extension counts as a JPEG, so this hotspot must come through untouched.
    longExtension.replace("picture", "door.jpeg");
    ProjectRecord& lists = hotspot(hall);
    // Each list is gone through from its end, so "b" is reported before "a". Removing an item that
    // way doesn't shift those still to be looked at. "KEY" matches the variable Key, as names
    // ignore case.
    lists.replace("variablestoinvert", QStringList({"a", "Lamp", "b"}));
    lists.replace("variablesmustbe1", QStringList({"KEY", "c"}));
    lists.replace("displaymessage", 1);
    // Only the pair of carriage return and line feed counts as a line break. It becomes one space
    // and the lone line feed stays, which gives "One Two", a line feed and "Three". The next
    // hotspot has only a line feed, so it isn't reported.
    lists.replace("textmessage", "One\r\nTwo\nThree");
    ProjectRecord& loneLineFeed = hotspot(hall);
    loneLineFeed.replace("displaymessage", 1);
    loneLineFeed.replace("textmessage", "One\nTwo");

    const QStringList expected = {
        "- The frame that you have chosen as the \"initial frame\" is missing. The frame was named \"Gone\".",
        "- The background picture of the frame \"Cellar\" was not found. The name of the missing file is: lost.jpg",
        "- The background picture of the frame \"Hall\" is either EMF or WMF (plan.emf). The target platform that you "
        "have chosen only supports .JPG (JPEG), .GIF, and, in some cases, .BMP pictures.",
        "- The frame named \"Hall\" has a timer that is linked to the frame \"Nowhere\", which does not exist.",
        "- One of the hotspots in the frame \"Hall\" is linked to the frame \"Nowhere\", which does not exist.",
        "- One of the pictures used in frame \"Hall\" was not found. The name of the missing file is: lost.jpg",
        "- One of the hotspots of the frame \"Hall\" is associated with a picture which type is not supported by the "
        "target platform (arrow.cur). Only the following picture types are supported: .JPG (JPEG), .GIF and, in some "
        "cases, .BMP.",
        "- One of the hotspots in the frame \"Hall\" uses the variable named \"b\", which does not exist.",
        "- One of the hotspots in the frame \"Hall\" uses the variable named \"a\", which does not exist.",
        "- One of the hotspots in the frame \"Hall\" uses the variable named \"c\", which does not exist.",
        "- One of the hotspots in the frame \"Hall\" contains a multi-line text message (currently not supported on the "
        "selected target platform).",
    };
    // The order is part of the check: the initial frame first, then frame by frame the background,
    // the timer and the hotspots in turn.
    EXPECT_EQ(check(), expected);
    EXPECT_FALSE(failure.has_value());

    // A frame whose background can't be used falls back to style 0 with colour 0.
    EXPECT_EQ(cellar.number("style"), 0);
    EXPECT_EQ(cellar.number("back"), 0);
    EXPECT_EQ(hall.number("style"), 0);
    // The timer and the link are repaired by switching them off; no other destination is chosen
    // for them.
    EXPECT_FALSE(hall.boolean("timerenabled"));
    EXPECT_EQ(link.number("gotoanotherframe"), 0);
    EXPECT_EQ(switchedOff.text("destframe"), "Nowhere");
    EXPECT_FALSE(lost.boolean("appearanceoption1"));
    EXPECT_FALSE(cursorPicture.boolean("appearanceoption1"));
    EXPECT_TRUE(longExtension.boolean("appearanceoption1"));
    EXPECT_EQ(lists.list("variablestoinvert"), QStringList({"Lamp"}));
    EXPECT_EQ(lists.list("variablesmustbe1"), QStringList({"KEY"}));
    EXPECT_EQ(lists.text("textmessage"), "One Two\nThree");
    EXPECT_EQ(loneLineFeed.text("textmessage"), "One\nTwo");

    // Repaired, the project checks clean but for the initial frame.
    EXPECT_EQ(check(), QStringList({expected.first()}));
}

// With repair off the call must leave the records alone, or the second list would be shorter.
TEST_F(IntegrityTest, WithoutRepairASecondCallListsTheSame)
{
    ProjectRecord& hall = frame("Hall", 1, "lost.jpg");
    hotspot(hall).replace("variablestoinvert", QStringList({"a", "b"}));
    const QStringList first = check(false);
    // One problem for the lost background and one for each of the two unknown variables.
    EXPECT_EQ(first.size(), 3);
    EXPECT_EQ(check(false), first);
    EXPECT_EQ(hall.number("style"), 1);
}

TEST_F(IntegrityTest, PictureTypesByTargetPlatform)
{
    struct Case {
        int target;
        const char* background;
        const char* hotspotPicture;
        QStringList expected;
    };
    const QString bmpBack = "- The background picture of the frame \"Hall\" is a .BMP picture (plan.bmp). The target "
                            "platform that you have chosen only supports .JPG (JPEG) and .GIF pictures.";
    const QString bmpHotspot = "- One of the hotspots of the frame \"Hall\" is associated with a .BMP picture (old.bmp). "
                               "The target platform that you have chosen only supports .JPG (JPEG) and .GIF pictures.";
    const QString missingBmp = "- The background picture of the frame \"Hall\" was not found. The name of the missing "
                               "file is: gone.bmp";
    // Targets 0, 2 and 3 accept .BMP and target 1 doesn't. In the last case the file is missing
    // and also a .BMP, and only the missing file is reported, so one background never gives two
    // problems.
    const Case cases[] = {
        {0, "plan.bmp", "old.bmp", {}},
        {2, "plan.bmp", "old.bmp", {}},
        {3, "plan.bmp", "old.bmp", {}},
        {1, "plan.bmp", "old.bmp", {bmpBack, bmpHotspot}},
        {1, "gone.bmp", "door.jpg", {missingBmp}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        SCOPED_TRACE(c.background);
        // Each case adds a frame named Hall again, and its key must be free. The references from
        // the previous round end here.
        frames.Clear();
        storage::ProjectSettings().TargetPlatform = c.target;
        ProjectRecord& hall = frame("Hall", 1, c.background);
        ProjectRecord& spot = hotspot(hall);
        spot.replace("appearanceoption1", true);
        spot.replace("picture", c.hotspotPicture);
        EXPECT_EQ(check(), c.expected);
        // An accepted background keeps style 1; a reported one is reset to 0.
        EXPECT_EQ(hall.number("style"), c.expected.isEmpty() ? 1 : 0);
    }
}

TEST_F(IntegrityTest, CursorsWithoutTheirPictureOnHandheldTargets)
{
    storage::ProjectSettings().TargetPlatform = 1;
    // Only hand has a PNG in the list. No path field is needed, as the key already holds the full
    // path.
    ProjectRecord& icon = AddRecord(files, "/project/Icons/hand.png");
    icon.add("filename", "hand.png");
    ProjectRecord& hall = frame("Hall", 0, "0");
    // hand.ico passes because hand.png exists. "default" and the empty name are no cursor files
    // and need no picture.
    for (const char* cursor : {"arrow.cur", "Arrow.CUR", "hand.ico", "default", ""})
        hotspot(hall).replace("mousepointer", QString(cursor));

    // With skipCursors on, the same frames give no problem at all, even for target 1.
    EXPECT_TRUE(check(false, true).isEmpty());
    const QStringList problems = check(true, false);
    // One general explanation, then one line for each hotspot whose cursor lacks a picture:
    // "arrow.cur" and "Arrow.CUR" are listed separately, although they differ only in case.
    ASSERT_EQ(problems.size(), 3);
    EXPECT_EQ(problems[0], "- When compiling for the PSP, for every cursor there must be two files with the same name: one "
                           "with the .ICO or .CUR extension (used for previewing the project on Windows) and one with the "
                           "PNG extension, used for the playing the project on the PSP.");
    // The message names the PNG that was looked for, with the extension replaced and the rest
    // spelled as in the hotspot.
    EXPECT_EQ(problems[1], "- The cursor named \"arrow.png\" was not found. That cursor is used in frame \"Hall\".");
    EXPECT_EQ(problems[2], "- The cursor named \"Arrow.png\" was not found. That cursor is used in frame \"Hall\".");
    // The repair empties the pointer name, which the check accepts.
    EXPECT_EQ(RecordAt(hall.hotspots(), 1).text("mousepointer"), "");

    storage::ProjectSettings().TargetPlatform = 0;
    EXPECT_TRUE(check(true, false).isEmpty());
}

TEST_F(IntegrityTest, RecordWithoutItsHotspotsEndsTheWalkWithAFailure)
{
    frame("Attic", 1, "lost.jpg");
    // This record has no hotspots entry, so the walk throws when it gets there. The frame is
    // otherwise in order and adds no problem of its own.
    ProjectRecord& bare = AddRecord(frames, "Bare");
    bare.add("name", "Bare");
    bare.add("style", 0);
    bare.add("back", "0");
    bare.add("timerenabled", false);
    frame("Hall", 1, "lost.jpg");
    // Attic's lost background is listed before the break, and Hall's identical one comes after it
    // and is never reached. The problems found so far are still returned, so a caller must look at
    // failure to know whether the list is complete.
    EXPECT_EQ(check().size(), 1);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->kind(), ExportFailure::ConsistencyCheck);
    EXPECT_FALSE(failure->words().isEmpty());

    // A walk that ends well clears what an earlier one left.
    frames = ProjectCollection();
    // The result isn't looked at: with no frames the initial frame is missing, which is a problem
    // in the list but not a failure of the walk.
    check();
    EXPECT_FALSE(failure.has_value());
}

} // namespace
