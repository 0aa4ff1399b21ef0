/*
 * Joins the packs of two frames into merged packs and checks the list of pairs that drives this,
 * including what happens when that list is damaged. The merge tests write small packs into the
 * data folder, run a merge, then look at the .mr files and at what ReadFrameTexts returns.
 * MergeFrames takes one pair directly, while MergeFrameWithAssociatedFrames takes its pairs from
 * the file at ConfigPath + "Merge", so that file has to be written first. Merge failures arrive as
 * messages in the fixture's problems; saving over a list marked as failed throws instead.
 */
#include "FrameFixture.h"
#include "platform/FileError.h"
#include "storage/FrameMerging.h"
#include "storage/FramePacks.h"
#include "storage/FrameRecords.h"
#include "storage/LoadFailures.h"
#include "storage/SavedGames.h"

#include <QDir>
#include <functional>

using namespace storage;

class FrameMergingTest : public FrameProjectTest {
protected:
    // Numbers the records from 1, as a frame's own pack does, because a merged pack is divided by
    // where the numbering starts again. texts(2, "yard ") gives records 1 and 2 with the captions
    // "yard 1" and "yard 2".
    QByteArray texts(int count, const QString& prefix)
    {
        QByteArray bytes;
        for (int i = 1; i <= count; ++i) {
            platform::SequentialWriter writer;
            WriteTextBox(writer, textBox(prefix + QString::number(i)));
            bytes += PackRecordBytes(QString::number(i), writer.bytes());
        }
        return bytes;
    }
    void saveList(const QList<MergePair>& pairs) { SaveMergeList(paths().ConfigPath + "Merge", pairs); }
    // Messages pile up here over the calls of one test, so a test that counts them twice has to
    // clear the list in between.
    platform::MessageRequests problems;
};

TEST_F(FrameMergingTest, MergeListWritesPairsWithPartnersOnly)
{
    // Only the first pair names a real partner. The placeholder and the empty partner must both be
    // dropped on saving, or reading would give three pairs.
    saveList({{"Hall", "Yard"}, {"Cellar", "-- No Frame --"}, {"Attic", ""}});
    const QByteArray bytes = readBytes(paths().ConfigPath + "Merge");
    EXPECT_TRUE(bytes.startsWith("\"RUNTIME FRAMES MERGING\"\r\n\"----------------------\"\r\n\"Version 4.7.1\"\r\n0\r\n0\r\n"
                                 "\"\"\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n1\r\n\"Hall\"\r\n1\r\n\"Yard\"\r\n"));
    // The expected start already holds 13 line ends, so this count proves that no line follows the
    // one pair.
    EXPECT_EQ(bytes.count("\r\n"), 13);
    const QList<MergePair> read = ReadMergeList(paths().ConfigPath + "Merge").pairs;
    ASSERT_EQ(read.size(), 1);
    EXPECT_EQ(read[0].partner, "Yard");
}

TEST_F(FrameMergingTest, CutOrUnreadableListsGiveThePairsBeforeTheDamageWithTheError)
{
    saveList({{"Hall", "Yard"}, {"Attic", "Hall"}});
    const QString path = paths().ConfigPath + "Merge";
    const QByteArray whole = readBytes(path);
    const qsizetype pairsStart = whole.indexOf("\"Hall\"");
    // Each pair is stored as frame, middle item, partner. The cuts search for the last "Hall", the
    // partner in the second pair, so the first pair stays whole and must still be returned. A
    // header that merely lacks its final line end counts as a complete, empty list, whereas a file
    // of no bytes counts as damaged.
    const struct {
        const char* name;
        QByteArray bytes;
        int pairs;
        bool damaged;
    } cases[] = {
        {"whole", whole, 2, false},
        {"cut after a frame", whole.left(whole.lastIndexOf("1\r\n\"Hall\"")), 1, true},
        {"cut after the middle item", whole.left(whole.lastIndexOf("\"Hall\"")), 1, true},
        {"cut in the header", whole.left(40), 0, true},
        {"header only, without its last line end", whole.left(pairsStart - 2), 0, false},
        {"empty", QByteArray(), 0, true},
        {"garbage", QByteArray("\x01\x00\xff,,\"\r\n#", 9), 0, true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        writeBytes(path, test.bytes);
        const MergeList list = ReadMergeList(path);
        ASSERT_EQ(list.pairs.size(), test.pairs);
        // value(0) gives a default pair when the list is empty, so the cases without pairs can be
        // compared without an out-of-range access.
        EXPECT_EQ(list.pairs.value(0).partner, test.pairs > 0 ? "Yard" : "");
        EXPECT_EQ(list.problem.has_value(), test.damaged);
        if (list.problem)
            EXPECT_EQ(list.problem->file(), path);
    }
    // A folder in place of the file: no pairs, the error.
    QFile::remove(path);
    // The file had to be removed first, since mkpath can't create a folder where a file has the
    // same name.
    QDir().mkpath(path);
    EXPECT_TRUE(ReadMergeList(path).problem.has_value());
}

TEST_F(FrameMergingTest, LeavingAFrameMergesThePairsBeforeADamagedItemThenReports)
{
    writeBytes(dataFile("Hall.fm1"), texts(1, "hall "));
    writeBytes(dataFile("Yard.fm1"), texts(1, "yard "));
    saveList({{"Hall", "Yard"}, {"Yard", "Hall"}});
    const QString path = paths().ConfigPath + "Merge";
    const QByteArray whole = readBytes(path);
    writeBytes(path, whole.left(whole.lastIndexOf("\"Hall\""))); // the second pair lacks its partner
    MergeFrameWithAssociatedFrames("Yard", problems);
    // The intact first pair was still merged: one text of Hall plus one of Yard. The second pair
    // would have produced Yard.mr1, so the absence of that pack shows it was skipped.
    EXPECT_EQ(ReadFrameTexts("Hall").texts.size(), 2);
    EXPECT_FALSE(QFile::exists(dataFile("Yard.mr1")));
    ASSERT_EQ(problems.size(), 1);
    // The message gives the frame name in lower case although "Yard" was passed in.
    EXPECT_TRUE(problems[0].text.startsWith("An error has occurred while merging the frame \"yard\" with the "
                                            "associated frame(s). "));
}

TEST_F(FrameMergingTest, PairListsThatFailedToLoadAreNotReplacedUntilSetAside)
{
    const QString merge = paths().ConfigPath + "Merge";
    const QString resume = paths().ConfigPath + "Resume";
    const std::function<void()> saves[] = {[&] { SaveMergeList(merge, {{"Hall", "Yard"}}); },
                                           [&] { WriteResumeList(resume, {{"Hall", "Yard"}}); }};
    for (const QString& path : {merge, resume}) {
        SCOPED_TRACE(path.toStdString());
        writeBytes(path, "\"damaged\"");
        MarkLoadFailed(path, platform::FileError(path, "Reading item 2", "Input past end of file"));
        // The comparison picks the save that fits the path: false is index 0, the merge list, and
        // true is index 1, the resume list.
        EXPECT_THROW(saves[path == resume](), platform::FileError);
        EXPECT_EQ(readBytes(path), "\"damaged\"");
        // Setting the file aside is what lifts the block, so the save below may only be tried once
        // a copy has been made.
        ASSERT_FALSE(KeepDamagedCopy(path).isEmpty());
        EXPECT_NO_THROW(saves[path == resume]());
        EXPECT_EQ(readBytes(path + ".damaged"), "\"damaged\"");
    }
    // The failure marks are set through a free function and aren't held by the fixture, so they
    // are cleared here for the tests that follow.
    ResetLoadFailures();
}

TEST_F(FrameMergingTest, MergedPackHoldsTheFramesRecordsThenThePartners)
{
    writeBytes(dataFile("Yard.fm1"), texts(2, "yard "));
    writeBytes(dataFile("Yard.fm2"), texts(1, "x"));
    ASSERT_TRUE(MergeFrames("Hall", "Yard", problems));
    // Hall has no text boxes: its merged text pack holds Yard's two, shown from index 1.
    EXPECT_EQ(readBytes(dataFile("Hall.mr1")), readBytes(dataFile("Yard.fm1")));
    // The index is one-based and equals the frame's own text count plus one, here 0 + 1.
    EXPECT_EQ(ReadFrameTexts("Hall").mergedTextIndex, 1);
    EXPECT_EQ(ReadFrameTexts("Hall").texts.size(), 2);
    // Neither frame has an .fm3 pack, so no merged pack of that kind may appear.
    EXPECT_FALSE(QFile::exists(dataFile("Hall.mr3")));

    // A partner without text boxes: no merged text pack, the frame's own is read.
    writeBytes(dataFile("Hall.fm1"), texts(1, "hall "));
    QFile::remove(dataFile("Yard.fm1"));
    ASSERT_TRUE(MergeFrames("Hall", "Yard", problems));
    // The first merge left this pack behind. The second has to delete it, because a merged pack is
    // read before the frame's own and would hide "hall 1".
    EXPECT_FALSE(QFile::exists(dataFile("Hall.mr1")));
    EXPECT_EQ(ReadFrameTexts("Hall").texts[0].text.Caption, "hall 1");
    // An empty frame name is refused quietly, with false and no message.
    EXPECT_FALSE(MergeFrames("", "Yard", problems));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(FrameMergingTest, LeavingAFrameRebuildsEveryPairItTakesPartIn)
{
    writeBytes(dataFile("Hall.fm1"), texts(1, "hall "));
    writeBytes(dataFile("Yard.fm1"), texts(1, "yard "));
    writeBytes(dataFile("Attic.fm1"), texts(1, "attic "));
    saveList({{"hall", "YARD"}, {"Yard", "Attic"}});
    MergeFrameWithAssociatedFrames("yard", problems);
    // Names pair in any case; the merged packs take the case written in the list.
    EXPECT_TRUE(QDir(paths().FramesDataPath).entryList().contains("hall.mr1"));
    // Yard is the partner in the first pair and the frame in the second, so both are rebuilt. Hall
    // gets "hall 1" and "yard 1" but not Attic's text, which reaches Yard alone.
    EXPECT_EQ(ReadFrameTexts("Hall").texts.size(), 2);
    EXPECT_EQ(ReadFrameTexts("Yard").texts.size(), 2);
    EXPECT_EQ(ReadFrameTexts("Yard").texts[1].text.Caption, "attic 1");

    // A frame in no pair touches no merged pack; a header-only list merges nothing.
    QFile::remove(dataFile("hall.mr1"));
    MergeFrameWithAssociatedFrames("Cellar", problems);
    EXPECT_FALSE(QFile::exists(dataFile("hall.mr1")));
    saveList({});
    MergeFrameWithAssociatedFrames("Hall", problems);
    EXPECT_FALSE(QFile::exists(dataFile("hall.mr1")));
    EXPECT_TRUE(problems.isEmpty());
}

TEST_F(FrameMergingTest, HostileOrDamagedListsAreReportedAndWriteNothingOutside)
{
    writeBytes(dataFile("Yard.fm1"), texts(1, "yard "));
    EXPECT_FALSE(MergeFrames("../../Escape", "Yard", problems));
    ASSERT_EQ(problems.size(), 1);
    // The partner is named first in this message and the frame that receives the merge second.
    EXPECT_TRUE(problems[0].text.startsWith("An error has occurred while merging the frame \"Yard\" with the "
                                                 "frame \"../../Escape\". \n\n"));
    EXPECT_FALSE(QFile::exists(temp.path() + "Escape.mr1"));

    problems.clear();
    writeBytes(paths().ConfigPath + "Merge", "\"RUNTIME FRAMES MERGING\"\r\n1\r\n2\r\n");
    MergeFrameWithAssociatedFrames("Yard", problems);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("An error has occurred while merging the frame \"yard\" with the "
                                                 "associated frame(s). \n\n"));
}

TEST_F(FrameMergingTest, AMergedPackThatCanNotBeReplacedStopsTheMerge)
{
    writeBytes(dataFile("Yard.fm1"), texts(1, "yard "));
    writeBytes(dataFile("Yard.fm2"), texts(1, "yard "));
    // A folder with the pack's name makes replacing it fail.
    QDir().mkpath(dataFile("Hall.mr1"));
    EXPECT_FALSE(MergeFrames("Hall", "Yard", problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    // Yard.fm2 would have given Hall a second merged pack, so its absence shows that the failure
    // on the first one ended the whole merge.
    EXPECT_FALSE(QFile::exists(dataFile("Hall.mr2")));
}
