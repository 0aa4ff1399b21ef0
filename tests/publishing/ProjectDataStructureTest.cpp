/*
 * Checks the collections that the export builds from a project on disk: variables, frames,
 * hotspots and picture files. Each test starts from a fresh copy of the sample game, overwrites or
 * removes some of its files, calls a builder and looks at the records it returns. Builders don't
 * throw on damaged input: they return what they had read so far and hand an ExportFailure to the
 * report function, which the fixture gathers in a list. So a test has two results to check, the
 * records and the failures. The last test covers the record type itself, without a project.
 */
#include "WebGame.h"

#include "publishing/ProjectDataStructure.h"
#include "storage/FramePacks.h"
#include "storage/ProjectPaths.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace publishing;

namespace {

// Each test gets its own project folder and its own list of failures, so that damage done to files
// in one test can't reach another.
class ProjectDataTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        project = std::make_unique<ProjectFixture>(folder.path(), "Web");
        web_game::Write(*project);
    }
    // The builders whose failures were reported.
    QStringList failedBuilders() const
    {
        // item() holds the name of the builder for failures of the ProjectNotRead kind. The order
        // and repeats are kept, so comparing with a one-item list also proves that there was just
        // one report.
        QStringList builders;
        for (const ExportFailure& failure : failures)
            builders.append(failure.item());
        return builders;
    }

    QTemporaryDir folder;
    std::unique_ptr<ProjectFixture> project;
    QList<ExportFailure> failures;
    // Captures this, so every builder called with it adds to the same list. Failures pile up over
    // several calls in one test unless the test clears them.
    const FailureReport report = [this](const ExportFailure& failure) { failures.append(failure); };
};

// Reads one text field from all records in collection order, so a single comparison covers the
// order, the count and the values.
QStringList Names(const ProjectCollection& collection, const QString& key)
{
    QStringList names;
    for (const auto& member : collection)
        names.append(member->Value().text(key));
    return names;
}

TEST_F(ProjectDataTest, VariablesKeepTheirKindAndOrder)
{
    const ProjectCollection variables = CreateCollectionWithVariables(report);
    EXPECT_EQ(Names(variables, "name"), QStringList({"Key", "Lamp", "Mood"}));
    EXPECT_EQ(Names(variables, "type"), QStringList({"integer", "integer", "variant"}));
    // Keys are compared without regard to case: the variable was stored as "Mood".
    EXPECT_TRUE(CollectionKeyExists(variables, "mood"));
    EXPECT_FALSE(CollectionKeyExists(variables, "Door"));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ProjectDataTest, VariablesFilesWithoutMembersGiveEmptyCollections)
{
    struct Case {
        const char* name;
        QByteArray bytes; // empty: no file
    };
    const Case cases[] = {{"no file", {}}, {"count only", "0\r\n"}, {"marker only", "0\r\n\"***\"\r\n"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first makes the "no file" case real, since the sample project has
        // written one.
        QFile::remove(project->file("Config/Variables"));
        if (!c.bytes.isEmpty())
            project->writeFile("Config/Variables", c.bytes);
        EXPECT_EQ(CreateCollectionWithVariables(report).Count(), 0);
    }
    // A variables file that is absent or has no members is a normal state, not a failure.
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ProjectDataTest, VariableNamedTwiceInAnotherCaseStopsTheList)
{
    // The third name differs from the first only in case, so its key is already taken. The two
    // variables read before it stay in the collection, and the clash is reported once.
    project->writeFile("Config/Variables", "3\r\n\"Key\"\r\n\"Lamp\"\r\n\"KEY\"\r\n");
    const ProjectCollection variables = CreateCollectionWithVariables(report);
    EXPECT_EQ(Names(variables, "name"), QStringList({"Key", "Lamp"}));
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].kind(), ExportFailure::ProjectNotRead);
    EXPECT_EQ(failures[0].item(), "CreateCollectionWithVariables");
    EXPECT_FALSE(failures[0].words().isEmpty());
}

TEST_F(ProjectDataTest, FramesTakeThePictureSizeOrTheProjectSize)
{
    // Backgrounds without a readable picture: colour, missing, metafiles.
    for (const char* background : {"missing.jpg", "plan.emf", "plan.wmf"}) {
        // The prefix Z_ sorts these frames after Attic, Hall and Vault, so the sample frames keep
        // the numbers 1 to 3 and the new ones get 4 to 6.
        storage::FrameSettings settings;
        settings.FrameStyle = 1;
        settings.FrameBackground = background;
        WriteFrameSettings(*project, QString("Z_") + background, settings);
    }
    // 200 bytes of "x" are not a metafile. That no failure is reported at the end shows that the
    // size of an EMF or WMF background isn't read from its content. missing.jpg is left out on
    // purpose, and it isn't reported here either.
    project->writeFile("Frames/plan.emf", QByteArray(200, 'x'));
    project->writeFile("Frames/plan.wmf", QByteArray(200, 'x'));

    const ProjectCollection frames = CreateCollectionWithFrames(report);
    EXPECT_EQ(Names(frames, "name"),
              QStringList({"Attic", "Hall", "Vault", "Z_missing.jpg", "Z_plan.emf", "Z_plan.wmf"}));
    EXPECT_EQ(Names(frames, "framenumber"), QStringList({"1", "2", "3", "4", "5", "6"}));
    // Without a usable picture size a frame gets the project's size, here 320 x 240.
    for (const auto& member : frames) {
        const ProjectRecord& frame = member->Value();
        SCOPED_TRACE(frame.text("name").toStdString());
        EXPECT_EQ(frame.number("width"), 320);
        EXPECT_EQ(frame.number("height"), 240);
    }
    const ProjectRecord& attic = RecordOf(frames, "attic");
    EXPECT_EQ(attic.number("style"), 0);
    // The background is kept as text in both styles: a colour number for style 0, a file name for
    // style 1.
    EXPECT_EQ(attic.text("back"), "8421504");
    EXPECT_TRUE(attic.boolean("timerenabled"));
    EXPECT_EQ(attic.text("timerduration"), "2.5");
    EXPECT_EQ(attic.text("timerdestframe"), "Hall");
    EXPECT_EQ(RecordOf(frames, "Hall").text("back"), "hall.jpg");

    // A picture of its own size.
    project->writeFile("Frames/hall.jpg", web_game::Picture(Qt::white, 200, 100, "JPG"));
    // The collection is a snapshot, so the frames must be built again to pick up the new picture,
    // whose 200 x 100 now wins over the project's 320 x 240.
    const ProjectCollection again = CreateCollectionWithFrames(report);
    const ProjectRecord& hall = RecordOf(again, "Hall");
    EXPECT_EQ(hall.number("width"), 200);
    EXPECT_EQ(hall.number("height"), 100);
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ProjectDataTest, AnUnreadablePictureIsReportedAndTheFramesGoOn)
{
    storage::FrameSettings settings;
    settings.FrameStyle = 1;
    settings.FrameBackground = "cut.bmp";
    WriteFrameSettings(*project, "Z_cut", settings);
    // Two bytes are enough to pass for the start of a bitmap but too few to hold its size, so the
    // probe fails, unlike the missing file and the metafiles above.
    project->writeFile("Frames/cut.bmp", "BM");

    const ProjectCollection frames = CreateCollectionWithFrames(report);
    EXPECT_EQ(Names(frames, "name"), QStringList({"Attic", "Hall", "Vault", "Z_cut"}));
    // The frame is kept and falls back to the project's width. Only the failure tells that its
    // picture couldn't be read.
    EXPECT_EQ(RecordOf(frames, "Z_cut").number("width"), 320);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_EQ(failures[0].kind(), ExportFailure::PictureNotProbed);
    EXPECT_EQ(failures[0].file(), project->file("Frames/cut.bmp"));
    // Only the start of the words is fixed; the rest may vary.
    EXPECT_TRUE(failures[0].words().startsWith("Subscript out of range: ")) << failures[0].words().toStdString();
}

TEST_F(ProjectDataTest, ShortFrameSettingsFileStopsTheFrames)
{
    // The file ends after three items. Cellar sorts between Attic and Hall, so only Attic is in
    // the result: the builder stops at the bad file and doesn't go on to Hall and Vault. Compare
    // the unreadable picture above, which costs no frame.
    project->writeFile("Frames/Cellar.fme", "0\r\n\"255\"\r\n#FALSE#\r\n");
    const ProjectCollection frames = CreateCollectionWithFrames(report);
    EXPECT_EQ(Names(frames, "name"), QStringList({"Attic"}));
    EXPECT_EQ(failedBuilders(), QStringList({"CreateCollectionWithFrames"}));
}

// Each hotspot is put together from two files, its looks from the appearance pack and its click
// from the click pack. The n-th record of one belongs to the n-th of the other, so the checks
// below mix fields from both to prove that they stay paired.
TEST_F(ProjectDataTest, HotspotsComeFromBothPacksInStep)
{
    const ProjectCollectionPointer hotspots = CreateCollectionWithHotspots("Hall", report);
    ASSERT_EQ(hotspots->Count(), 3);
    // RecordAt counts from 1.
    const ProjectRecord& first = RecordAt(*hotspots, 1);
    EXPECT_EQ(first.number("left"), 150);
    EXPECT_EQ(first.number("top"), 300);
    EXPECT_EQ(first.number("width"), 1500);
    EXPECT_EQ(first.number("height"), 750);
    EXPECT_FALSE(first.boolean("appearanceoption1"));
    EXPECT_EQ(first.text("mousepointer"), "DEFAULT");
    EXPECT_EQ(first.number("gotoanotherframe"), 1);
    EXPECT_EQ(first.text("destframe"), "Vault");
    EXPECT_EQ(first.number("changevariables"), 1);
    EXPECT_EQ(first.list("variablestochangeto1"), QStringList({"Key"}));
    EXPECT_TRUE(first.list("variablestoinvert").isEmpty());

    const ProjectRecord& second = RecordAt(*hotspots, 2);
    EXPECT_TRUE(second.boolean("appearanceoption1"));
    EXPECT_EQ(second.text("picture"), "door.jpg");
    EXPECT_EQ(second.number("displaymessage"), 1);
    // Accented letters, line breaks and markup must come through as typed.
    EXPECT_EQ(second.text("textmessage"), QString::fromUtf8("Le café\r\n<b>est</b> froid"));

    const ProjectRecord& third = RecordAt(*hotspots, 3);
    EXPECT_EQ(third.number("variablesoption1"), 1);
    EXPECT_EQ(third.list("variablesmustbe1"), QStringList({"Key"}));
    EXPECT_TRUE(third.list("variablesmustbe0").isEmpty());
    EXPECT_EQ(third.list("variablestoinvert"), QStringList({"Lamp"}));

    // Frames without packs have none.
    EXPECT_EQ(CreateCollectionWithHotspots("Attic", report)->Count(), 0);
    // The appearance pack is still there with its three records, but without a click pack to pair
    // them with the frame has no hotspots. This counts as a normal state, as for Attic, and isn't
    // reported.
    QFile::remove(storage::FramePackPath("Hall", storage::ClickPack));
    EXPECT_EQ(CreateCollectionWithHotspots("Hall", report)->Count(), 0);
    EXPECT_TRUE(failures.isEmpty());
}

// A record may hold more or fewer items than this reader knows. Each must be read within its own
// bounds, or the surplus or the lack would shift the reading of the next record.
TEST_F(ProjectDataTest, OldClickRecordAndLongAppearanceRecordKeepThePacksInStep)
{
    const QList<FixtureHotspot> hall = web_game::HallHotspots();
    platform::SequentialWriter look1, look2;
    storage::WriteHotspotAppearance(look1, hall[0].appearance);
    // Three items after the known ones, in the first record only. The second record reads
    // correctly only if they are skipped.
    look1.writeInteger(7).writeString("further item").writeBoolean(true); // a newer version's items
    storage::WriteHotspotAppearance(look2, hall[1].appearance);
    // An older version's click record: items 1 to 13 only.
    platform::SequentialWriter oldClick;
    // Five items here, four in each of the next two lines, 13 in all. The record ends after the
    // destination frame, before the switch and the lists for changing variables.
    oldClick.writeInteger(0).writeString("").writeBoolean(false).writeBoolean(false).writeBoolean(false);
    oldClick.writeInteger(1).writeString("Old message").writeInteger(0).writeInteger(0);
    oldClick.writeInteger(0).writeInteger(0).writeInteger(1).writeString("Attic");
    platform::SequentialWriter newClick;
    storage::WriteHotspotAction(newClick, *hall[2].click);
    // The second hotspot pairs the looks of the sample's hotspot 2 with the click of its hotspot
    // 3, which is why it shows door.jpg and also inverts Lamp.
    project->writeFile("FramesData/Hall.fm2",
                       storage::PackRecordBytes("1", look1.bytes()) + storage::PackRecordBytes("2", look2.bytes()));
    project->writeFile("FramesData/Hall.fm3",
                       storage::PackRecordBytes("1", oldClick.bytes()) + storage::PackRecordBytes("2", newClick.bytes()));

    const ProjectCollectionPointer hotspots = CreateCollectionWithHotspots("Hall", report);
    ASSERT_EQ(hotspots->Count(), 2);
    const ProjectRecord& old = RecordAt(*hotspots, 1);
    EXPECT_EQ(old.text("textmessage"), "Old message");
    EXPECT_EQ(old.text("destframe"), "Attic");
    // Items that the old record lacks read as 0 and as empty lists, not as leftovers of another
    // record, and nothing is reported.
    EXPECT_EQ(old.number("changevariables"), 0);
    for (const char* list : {"variablestochangeto0", "variablestochangeto1", "variablestoinvert"})
        EXPECT_TRUE(old.list(list).isEmpty()) << list;
    const ProjectRecord& next = RecordAt(*hotspots, 2);
    EXPECT_EQ(next.text("picture"), "door.jpg");
    EXPECT_EQ(next.list("variablestoinvert"), QStringList({"Lamp"}));
    EXPECT_TRUE(failures.isEmpty());
}

TEST_F(ProjectDataTest, PackCutInARecordKeepsTheHotspotsBeforeIt)
{
    const QByteArray appearance = project->readFile("FramesData/Hall.fm2");
    // Two cuts are tried: 40 bytes before the end, and 7 bytes past two thirds of the file. A
    // 900-byte pack would be cut at 860 and at 607. Either way the last of the three records is
    // incomplete, so at most two hotspots may come out.
    for (const int cut : {int(appearance.size()) - 40, int(appearance.size() * 2 / 3) + 7}) {
        SCOPED_TRACE(cut);
        project->writeFile("FramesData/Hall.fm2", appearance.left(cut));
        const ProjectCollectionPointer hotspots = CreateCollectionWithHotspots("Hall", report);
        EXPECT_LE(hotspots->Count(), 2);
    }
    // Garbage in place of a pack is refused with the box, never a crash.
    project->writeFile("FramesData/Hall.fm2", QByteArray("\"Version 4.7.1\"\r\n1\r\n\x01\x02,,\"\r\n", 25));
    // The click pack is still whole, so the empty result is due to the appearance pack alone.
    EXPECT_EQ(CreateCollectionWithHotspots("Hall", report)->Count(), 0);
    // Tests for presence and not for the exact list, because the cuts above have added their own
    // reports to the same failures.
    EXPECT_TRUE(failedBuilders().contains("CreateCollectionWithHotspots"));
}

// Damage in either pack ends the list at the same place: hotspot 1 survives and hotspot 3 is
// dropped along with 2, even where its own records are whole.
TEST_F(ProjectDataTest, PackDamagedInItsSecondRecordGivesTheFirstHotspot)
{
    const QList<FixtureHotspot> hall = web_game::HallHotspots();
    QList<QByteArray> looks, clicks;
    // The records are written one by one, so that a single one can be garbled before it is packed.
    for (const FixtureHotspot& hotspot : hall) {
        platform::SequentialWriter look, click;
        storage::WriteHotspotAppearance(look, hotspot.appearance);
        storage::WriteHotspotAction(click, *hotspot.click);
        looks.append(look.bytes());
        clicks.append(click.bytes());
    }
    // Record names count from 1, as text, so item 0 of the list becomes record "1".
    const auto pack = [](const QList<QByteArray>& records) {
        QByteArray bytes;
        for (int i = 0; i < records.size(); ++i)
            bytes += storage::PackRecordBytes(QString::number(i + 1), records[i]);
        return bytes;
    };
    const QByteArray wholeLooks = pack(looks);
    const QByteArray wholeClicks = pack(clicks);
    // A little past the second record's header.
    const qsizetype secondLook = pack(looks.mid(0, 1)).size() + 70;
    // The first record alone gives the offset at which the second one begins. Records differ in
    // length between the two packs, so each pack needs its own cut.
    const qsizetype secondClick = pack(clicks.mid(0, 1)).size() + 70;
    QList<QByteArray> garbledLooks = looks;
    // Swaps the record's first item for a quoted word. The pack is built afterwards, so its header
    // fits the new length and only the content is wrong.
    garbledLooks[1].replace(0, garbledLooks[1].indexOf("\r\n"), "\"wide\"");

    const struct {
        const char* name;
        QByteArray looks;
        QByteArray clicks;
    } cases[] = {
        {"appearance pack cut in the second record", wholeLooks.left(secondLook), wholeClicks},
        {"click pack cut in the second record", wholeLooks, wholeClicks.left(secondClick)},
        {"second appearance record garbled", pack(garbledLooks), wholeClicks},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // The last check in the loop wants exactly one report, so those of the previous case must
        // go.
        failures.clear();
        project->writeFile("FramesData/Hall.fm2", test.looks);
        project->writeFile("FramesData/Hall.fm3", test.clicks);
        const ProjectCollectionPointer hotspots = CreateCollectionWithHotspots("Hall", report);
        ASSERT_EQ(hotspots->Count(), 1);
        const ProjectRecord& first = RecordAt(*hotspots, 1);
        EXPECT_EQ(first.number("left"), 150);
        EXPECT_EQ(first.text("destframe"), "Vault");
        EXPECT_EQ(first.list("variablestochangeto1"), QStringList({"Key"}));
        EXPECT_EQ(failedBuilders(), QStringList({"CreateCollectionWithHotspots"}));
    }
}

// A file is listed by its extension, whatever its case: Back.BMP is in, notes.txt is out, and so
// is the hidden picture.
TEST_F(ProjectDataTest, FilesListPicturesFolderByFolder)
{
    project->writeFile("Areas/arrow.cur", "c");
    project->writeFile("Areas/notes.txt", "t");
    project->writeFile("Areas/.hidden.jpg", "h");
    project->writeFile("Frames/Back.BMP", "b");
    project->writeFile("Icons/arrow.png", "p");
    const storage::ProjectPathState& paths = storage::ProjectPaths();

    const ProjectCollection web = CreateCollectionWithFiles(true, report);
    EXPECT_EQ(Names(web, "filename"), QStringList({"arrow.cur", "door.jpg", "Back.BMP", "hall.jpg"}));
    EXPECT_EQ(Names(web, "path"), QStringList({paths.AreasPath, paths.AreasPath, paths.FramesPath, paths.FramesPath}));
    // The key is the folder path followed directly by the file name, so the path must end with its
    // separator. Here too the case doesn't matter.
    EXPECT_TRUE(CollectionKeyExists(web, paths.FramesPath + "back.bmp"));

    // False adds the Icons folder after the other two: the four files above and arrow.png make
    // five.
    const ProjectCollection handheld = CreateCollectionWithFiles(false, report);
    EXPECT_EQ(Names(handheld, "filename").last(), "arrow.png");
    EXPECT_EQ(handheld.Count(), 5);
}

// Keys ignore case in add and in replace. Adding an existing key throws where replacing it is
// allowed, so repairs have to use replace.
TEST(ProjectRecord, MissingKeyAndRepairOrder)
{
    ProjectRecord record;
    record.add("style", 1);
    record.add("back", "hall.jpg");
    EXPECT_THROW(record.value("hotspots"), vb::VbError);
    // A record without a hotspots entry throws and doesn't give an empty collection.
    EXPECT_THROW(record.hotspots(), vb::VbError);
    EXPECT_THROW(record.add("STYLE", 2), vb::VbError);
    record.replace("Style", 0);
    EXPECT_EQ(record.number("style"), 0);
    // "hall.jpg" can't be turned into a number, and this throws where 0 could have hidden the
    // mistake.
    EXPECT_THROW(record.number("back"), vb::VbError);
}

} // namespace
