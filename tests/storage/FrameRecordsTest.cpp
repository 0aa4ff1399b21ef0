/*
 * Reads hotspots, texts, click actions and item drops back out of packed frames, and checks that
 * each hotspot gets its own record or none. Frames are mostly made through packFrame, which writes
 * working files and packs them; damaged packs are written directly as bytes. After a merge, the
 * partner's hotspots are numbered on from the frame's own, and a lookup has to turn such a number
 * back into the partner's. The last test builds its project with ProjectFixture and sends it
 * through the same readers and the unpacking.
 */
#include "FrameFixture.h"
#include "FrameFixtures.h"
#include "storage/FrameMerging.h"
#include "storage/FramePacking.h"
#include "storage/FrameRecords.h"

using namespace storage;

class FrameRecordsTest : public FrameProjectTest {
protected:
    // Makes a frame from working files and packs it: one hotspot per message (a click record for
    // each non-empty message) and one text box per caption.
    void packFrame(const QString& frame, const QStringList& messages, const QStringList& captions = {})
    {
        // Packing skips hotspot numbers above the count, so the count has to equal the number of
        // messages.
        makeFrame(frame, qint16(messages.size()));
        for (int n = 1; n <= messages.size(); ++n) {
            // The value ends up in Left, so a hotspot can be recognised later: number 2 of a frame
            // has Left 30.
            SaveHotspotAppearanceFile(working(QString("%1a.dat").arg(n)), appearance(n * 15));
            if (!messages[n - 1].isEmpty())
                SaveHotspotActionFile(working(QString("%1b.dat").arg(n)), action(messages[n - 1]));
        }
        for (int t = 0; t < captions.size(); ++t)
            SaveTextBoxFile(working(TextBoxFileName(t + 1)), textBox(captions[t]));
        // The working folder is emptied, or the files of this frame would also be packed into the
        // next one. A failed ASSERT here leaves only this helper, not the test that called it.
        ASSERT_TRUE(PackFrameData(frame, paths().ProjectTempPath, true));
    }
    // The marker for a missing record keeps it apart from a record whose message is empty.
    QString clickMessage(const QString& frame, int hotspot)
    {
        const std::optional<HotspotAction> click = ReadClickAction(frame, hotspot);
        return click ? click->MessageText : QStringLiteral("<none>");
    }
};

TEST_F(FrameRecordsTest, MergedFrameHotspotsFollowTheFramesOwn)
{
    packFrame("Hall", {"h1", "h2", "h3"}, {"hall text"});
    packFrame("Yard", {"y1", "y2"}, {"yard 1", "yard 2"});
    platform::MessageRequests problems;
    ASSERT_TRUE(MergeFrames("Hall", "Yard", problems));
    const FrameHotspots hotspots = ReadFrameHotspots("Hall");
    ASSERT_EQ(hotspots.hotspots.size(), 5);
    // Hall has three hotspots, so the partner's start at 3 + 1 = 4. Position 4 in the list is
    // hotspot 5, which is Yard's second, with Left 2 * 15 = 30.
    EXPECT_EQ(hotspots.mergedHotspotIndex, 4);
    EXPECT_DOUBLE_EQ(hotspots.hotspots[4].appearance.Left, 30);
    EXPECT_EQ(clickMessage("Hall", 3), "h3");
    EXPECT_EQ(clickMessage("Hall", 4), "y1");
    EXPECT_EQ(clickMessage("Hall", 5), "y2");
    EXPECT_EQ(clickMessage("Hall", 6), "<none>");
    // Here the click records are read once and asked several times, using the hotspots already
    // loaded. The answers have to match those of ReadClickAction, which clickMessage calls anew
    // for each question.
    const FrameClickRecords clicks = FrameClickRecords::read("Hall", hotspots);
    EXPECT_EQ(clicks.click(4)->MessageText, "y1");
    EXPECT_EQ(clicks.click(2)->MessageText, "h2");
    const FrameTexts texts = ReadFrameTexts("Hall");
    ASSERT_EQ(texts.texts.size(), 3);
    // One text of Hall comes first, so the partner's begin at 2.
    EXPECT_EQ(texts.mergedTextIndex, 2);
    EXPECT_EQ(texts.texts[2].text.Caption, "yard 2");
    // The partner itself is not changed.
    EXPECT_EQ(ReadFrameHotspots("Yard").hotspots.size(), 2);
    EXPECT_EQ(ReadFrameHotspots("Yard").mergedHotspotIndex, 1);
}

TEST_F(FrameRecordsTest, AHotspotWithoutClickRecordNeverTakesItsNeighbours)
{
    // Hotspot 2 gets an appearance but no click record. The second record in the click pack
    // therefore belongs to hotspot 3, and a lookup by position would give "h3" to hotspot 2.
    packFrame("Hall", {"h1", "", "h3"});
    EXPECT_EQ(clickMessage("Hall", 1), "h1");
    EXPECT_EQ(clickMessage("Hall", 2), "<none>");
    EXPECT_EQ(clickMessage("Hall", 3), "h3");

    // Also across a merged pack: the partner's hotspots keep their own records.
    packFrame("Yard", {"", "y2"});
    platform::MessageRequests problems;
    ASSERT_TRUE(MergeFrames("Hall", "Yard", problems));
    // The border comes from the three appearances, not from Hall's two click records. Hotspot 5
    // thus becomes 5 - 3 = 2 in Yard, and hotspot 4 becomes 1, which has no record there.
    EXPECT_EQ(ReadFrameHotspots("Hall").mergedHotspotIndex, 4);
    EXPECT_EQ(clickMessage("Hall", 3), "h3");
    EXPECT_EQ(clickMessage("Hall", 4), "<none>");
    EXPECT_EQ(clickMessage("Hall", 5), "y2");
}

TEST_F(FrameRecordsTest, AFrameWithoutPacksHasNothing)
{
    makeFrame("Empty");
    EXPECT_TRUE(ReadFrameHotspots("Empty").hotspots.isEmpty());
    // With no hotspots the index is still 1, the same rule of own count plus one.
    EXPECT_EQ(ReadFrameHotspots("Empty").mergedHotspotIndex, 1);
    EXPECT_TRUE(ReadFrameTexts("Empty").texts.isEmpty());
    EXPECT_FALSE(ReadClickAction("Empty", 1));
    EXPECT_FALSE(ReadItemDropAction("Empty", 1, "Lamp"));
}

TEST_F(FrameRecordsTest, ItemDropsAreFoundByNameWithoutRegardToCase)
{
    makeFrame("Hall", 1);
    SaveHotspotAppearanceFile(working("1a.dat"), appearance(0));
    // The file name joins the hotspot number and the item name with an underscore, and both parts
    // have to fit for a record to be found.
    SaveHotspotActionFile(working("1_Brass Key.drg"), action("unlocked"));
    SaveHotspotActionFile(working("1_Lamp.drg"), action("lit"));
    ASSERT_TRUE(PackFrameData("Hall", paths().ProjectTempPath, true));
    // The result is optional, so it is checked before the next line reads through it.
    ASSERT_TRUE(ReadItemDropAction("Hall", 1, "brass KEY"));
    EXPECT_EQ(ReadItemDropAction("Hall", 1, "brass KEY")->MessageText, "unlocked");
    EXPECT_EQ(ReadItemDropAction("HALL", 1, "Lamp")->MessageText, "lit");
    EXPECT_FALSE(ReadItemDropAction("Hall", 2, "Lamp"));
    EXPECT_FALSE(ReadItemDropAction("Hall", 1, "Rope"));
}

TEST_F(FrameRecordsTest, DamagedRecordsAreReportedOneByOne)
{
    makeFrame("Hall");
    // The record ends after two items, long before a text box is complete.
    QByteArray texts = PackRecordBytes("1", "\"cut\"\r\n150\r\n");
    platform::SequentialWriter good;
    WriteTextBox(good, textBox("[Empty]"));
    texts += PackRecordBytes("2", good.bytes());
    writeBytes(dataFile("Hall.fm1"), texts);
    const FrameTexts read = ReadFrameTexts("Hall");
    // The broken record keeps its place with an error set, so the text after it doesn't move to
    // another index.
    ASSERT_EQ(read.texts.size(), 2);
    EXPECT_FALSE(read.texts[0].error.isEmpty());
    EXPECT_TRUE(read.texts[1].error.isEmpty());
    // The caption "[Empty]" stands for a text box that shows nothing.
    EXPECT_TRUE(read.texts[1].text.shownCaption().isEmpty());

    // A click record cut inside a group acts with what it holds.
    writeBytes(dataFile("Hall.fm3"), PackRecordBytes("1", "1\r\n\"\"\r\n#FALSE#\r\n"));
    ASSERT_TRUE(ReadClickAction("Hall", 1));
    EXPECT_EQ(ReadClickAction("Hall", 1)->ChangeVariables, 1);
}

TEST_F(FrameRecordsTest, LookupsTellWhatStoppedThemAndNeverTakeANeighboursRecord)
{
    packFrame("Hall", {"h1", "h2"});
    // The intact click pack is kept because the tests below overwrite it, and the last part needs
    // it again.
    const QByteArray clicks = FileBytes(dataFile("Hall.fm3"));

    // A record cut inside a group: found, with what it holds and the damage, naming the pack.
    writeBytes(dataFile("Hall.fm3"), PackRecordBytes("1", "1\r\n\"\"\r\n#FALSE#\r\n"));
    // Unlike ReadClickAction, a lookup returns the record and the damage together, so a caller can
    // use what was read and still report the error.
    ActionRecordLookup cut = FrameClickRecords::read("Hall").lookup(1);
    EXPECT_TRUE(cut.found);
    EXPECT_EQ(cut.action.ChangeVariables, 1);
    ASSERT_TRUE(cut.error);
    EXPECT_TRUE(cut.error->file().endsWith("Hall.fm3")) << cut.error->file().toStdString();
    // The rewritten pack holds record 1 only, so hotspot 2 finds nothing and doesn't fall back on
    // the record before it.
    EXPECT_FALSE(FrameClickRecords::read("Hall").lookup(2).found);

    // A pack of garbage: its one record is named 0 and breaks at once; no hotspot of the
    // appearance pack takes it.
    writeBytes(dataFile("Hall.fm3"), QByteArray("\x01\xff\"\"\"\r\n,,,#\r\n\"unterminated", 26));
    const FrameClickRecords garbage = FrameClickRecords::read("Hall");
    // The numbers cover one below the valid range, both hotspots of the frame and one past the
    // end. None may report an error either, since the damage isn't in a record of theirs.
    for (int hotspot : {-1, 1, 2, 7}) {
        EXPECT_FALSE(garbage.lookup(hotspot).found) << hotspot;
        EXPECT_FALSE(garbage.lookup(hotspot).error) << hotspot;
    }
    // Asking for 0 matches the name of the broken record, which shows that it was kept together
    // with its error.
    EXPECT_TRUE(garbage.lookup(0).found);
    ASSERT_TRUE(garbage.lookup(0).error);
    // No group was completed, so the action holds nothing that could be acted on.
    EXPECT_EQ(garbage.lookup(0).action.groupsRead, 0);

    // A garbled appearance pack gives its one hotspot no name, so it takes no record; a hotspot
    // past the pack keeps its own number.
    writeBytes(dataFile("Hall.fm3"), clicks);
    writeBytes(dataFile("Hall.fm2"), QByteArray("\"unterminated"));
    EXPECT_FALSE(FrameClickRecords::read("Hall").lookup(1).found);
    // The broken appearance pack yields one hotspot, so 2 lies past it and is looked up by its
    // plain number in the restored click pack.
    EXPECT_EQ(FrameClickRecords::read("Hall").lookup(2).action.MessageText, "h2");
}

TEST(FrameFixtureProject, FramesWrittenByTheFixtureReadAndUnpack)
{
    platform::MessageRequests countBoxes;
    TempFolder parent;
    ProjectFixture project(parent.path(), "Castle");
    // The readers below take only a frame name and find the files through the current project, so
    // this has to come before them.
    project.makeCurrent();
    platform::ScopedRecordingMessageBox boxes;
    HotspotAction open;
    open.GoToFrame = 1;
    open.TargetFrame = "Yard";
    HotspotAction lit;
    lit.ShowMessage = 1;
    lit.MessageText = "The lamp is lit.";
    // The door has a click action and no item drops. The lamp is the reverse, with no click action
    // and one drop, so the checks can tell a missing record from one given to the wrong hotspot.
    FixtureHotspot door{HotspotAppearance(), open, {}};
    FixtureHotspot lamp{HotspotAppearance(), std::nullopt, {{"Match", lit}}};
    lamp.appearance.Left = 300;
    TextBoxFile title;
    title.Caption = "Castle";
    WriteNewFrame(project, "Gate", 1, "gate.jpg");
    WriteFramePacks(project, "Gate", {door, lamp}, {title});

    EXPECT_EQ(ReadHotspotsCount("Gate", countBoxes), 2);
    EXPECT_EQ(ReadFrameHotspots("Gate").hotspots.size(), 2);
    EXPECT_EQ(ReadClickAction("Gate", 1)->TargetFrame, "Yard");
    EXPECT_FALSE(ReadClickAction("Gate", 2));
    // The drop was stored under "Match", so this lookup also depends on ignoring the letter case.
    EXPECT_EQ(ReadItemDropAction("Gate", 2, "match")->MessageText, "The lamp is lit.");
    EXPECT_EQ(ReadFrameTexts("Gate").texts[0].text.Caption, "Castle");

    FramePackingProblems problems;
    // This form of the call collects its problems instead of showing them. They are shown on the
    // next line, so the empty box list further down also proves that unpacking had nothing to
    // report.
    ASSERT_TRUE(ExtractFrameData("Gate", problems));
    ShowFramePackingProblems(problems);
    EXPECT_DOUBLE_EQ(LoadHotspotAppearanceFile(ProjectPaths().ProjectTempPath + "2a.dat").Left, 300);
    EXPECT_EQ(LoadHotspotActionFile(ProjectPaths().ProjectTempPath + "2_Match.drg").MessageText, "The lamp is lit.");
    EXPECT_TRUE(boxes.shown().isEmpty());
    // The project paths are shared by all tests in the program, and this test has no
    // FrameProjectTest fixture around it, so it resets them itself.
    ResetProjectPaths();
}
