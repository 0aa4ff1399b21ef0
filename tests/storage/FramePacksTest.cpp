/*
 * Builds pack records as bytes, splits packs back into records, and decides which pack file of a
 * frame is read. A record is ten header items, the content and a separator line. FramePack finds
 * the records by those separators, and by where the numbering falls back it tells a frame's own
 * records from its partner's. Records are addressed by zero-based position, while mergedIndex()
 * counts from 1. The FramePackRecord tests work on bytes in memory; the FramePackFiles tests need
 * a project folder.
 */
#include "FrameFixture.h"
#include "platform/FileError.h"
#include "platform/TextCodec.h"
#include "storage/FramePacks.h"

using namespace storage;
using platform::SequentialReader;

namespace {

// The name goes in exactly as given: numbers are passed bare, and text names must carry their own
// quotes.
QByteArray Record(const QString& name, const QByteArray& content)
{
    return PackRecordBytes(name, content);
}

} // namespace

TEST(FramePackRecord, HoldsHeaderContentAndSeparatorOneItemALine)
{
    EXPECT_EQ(Record("\"3_Lamp.drg\"", "1\r\n\"Hi\"\r\n"),
              QByteArray("\"Version 4.7.1\"\r\n\"3_Lamp.drg\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n0\r\n#FALSE#\r\n"
                         "#FALSE#\r\n1\r\n\"Hi\"\r\n\"----- SEPARATOR -----\"\r\n"));
    // An empty working file: the ten header lines, then the separator line.
    EXPECT_EQ(Record("2", QByteArray()).count("\r\n"), 11);
    // Content without a final line break gets one, so the separator starts its own line.
    EXPECT_TRUE(Record("1", "5").endsWith("5\r\n\"----- SEPARATOR -----\"\r\n"));
}

TEST(FramePackRecord, IsEndOfRecordLooksWithoutMoving)
{
    SequentialReader reader(Record("1", "7\r\n"), "Hall.fm3");
    // Skipping the ten header items puts the reader on the first content item, the 7.
    reader.skipItems(10);
    EXPECT_FALSE(IsEndOfRecord(reader));
    EXPECT_EQ(reader.readInteger(), 7);
    const qsizetype atSeparator = reader.position();
    EXPECT_TRUE(IsEndOfRecord(reader));
    EXPECT_TRUE(IsEndOfRecord(reader));
    EXPECT_EQ(reader.position(), atSeparator);
    reader.readItem();
    EXPECT_TRUE(reader.atEnd());
    // The end of the data also counts as the end of a record, so a loop over the content stops
    // even if the last separator was cut off.
    EXPECT_TRUE(IsEndOfRecord(reader));
    // The comparison is exact: another letter case is content, not the end.
    SequentialReader other(QByteArray("\"----- separator -----\"\r\n"), "x");
    EXPECT_FALSE(IsEndOfRecord(other));
}

TEST(FramePackRecord, MergedPackSplitsWhereNumberingStartsAgain)
{
    QByteArray bytes;
    // The numbering drops from 3 back to 1 at the fourth record, so that is where the partner's
    // part begins. Each content is ten times the number, to show which record a reader stands on.
    for (int n : {1, 2, 3, 1, 2})
        bytes += Record(QString::number(n), QByteArray::number(n * 10) + "\r\n");
    const FramePack pack = FramePack::fromBytes(bytes, "Hall.mr2");
    ASSERT_EQ(pack.records().size(), 5);
    EXPECT_EQ(pack.mergedIndex(), 4);
    EXPECT_EQ(pack.records()[2].part, 0);
    EXPECT_EQ(pack.records()[3].part, 1);
    // Number 2 occurs in both parts, so the part has to be given too. The result is the zero-based
    // position, 4 for the fifth record.
    EXPECT_EQ(pack.findNumbered(1, 2), 4);
    // readerAt starts behind the header, so the first item read is already content.
    SequentialReader reader = pack.readerAt(4);
    EXPECT_EQ(reader.readInteger(), 20);
    EXPECT_TRUE(IsEndOfRecord(reader));

    // A frame without records of its own: the whole pack is its partner's, merged index 1.
    const FramePack only = FramePack::fromBytes(Record("1", "") + Record("2", ""), "Hall.mr1");
    EXPECT_EQ(only.mergedIndex(), 1);
}

TEST(FramePackRecord, ItemDropNamesAreFoundWithoutRegardToCase)
{
    const FramePack pack =
        FramePack::fromBytes(Record("\"3_Lamp.drg\"", "1\r\n") + Record("\"3_Key.drg\"", "2\r\n"), "Hall.fm0");
    EXPECT_EQ(pack.findNamed("3_key.DRG"), 1);
    // The hotspot number is part of the name, so the same item on another hotspot isn't a match,
    // and -1 is returned.
    EXPECT_EQ(pack.findNamed("4_key.drg"), -1);
    EXPECT_EQ(pack.mergedIndex(), 1);
}

TEST(FramePackRecord, DamagedPacksSplitWithoutFailing)
{
    const QByteArray whole = Record("1", "1\r\n\"a\"\r\n") + Record("2", "2\r\n");
    // These cases only demand that splitting and reading don't throw; what the records hold is
    // left open. The last entry gives its length because its first byte is zero and would
    // otherwise end the text at once.
    const QList<QByteArray> damaged = {
        whole.left(whole.size() / 2),                 // cut inside a record
        whole.left(20),                               // cut inside the header
        QByteArray("\"----- SEPARATOR -----\"\r\n"),  // a separator alone
        QByteArray("\"unclosed\r\n1,2,3"),            // an unclosed text
        QByteArray("99999999999\r\n#TRUE#\r\n"),      // a name too large for 16 bits
        QByteArray(300, ','),                         // empty items only
        QByteArray("\x00\xff\x81\"\r\r\n", 7),
    };
    for (const QByteArray& bytes : damaged) {
        const FramePack pack = FramePack::fromBytes(bytes, "Hall.fm2");
        for (int i = 0; i < pack.records().size(); ++i)
            EXPECT_NO_THROW(pack.contentItems(i));
    }
    // The separator line is 25 bytes long, so losing 10 spoils only that line. The second record
    // has no proper end but still counts.
    const FramePack cut = FramePack::fromBytes(whole.left(whole.size() - 10), "Hall.fm2");
    EXPECT_EQ(cut.records().size(), 2);
}

class FramePackFiles : public FrameProjectTest {};

TEST_F(FramePackFiles, MergedPackIsReadBeforeTheFramesOwn)
{
    writeBytes(dataFile("Hall.fm2"), Record("1", ""));
    EXPECT_EQ(PackToRead("Hall", AppearancePack), dataFile("Hall.fm2"));
    // The name is matched without regard to case, and the path comes back as it is written on
    // disk.
    EXPECT_EQ(PackToRead("hall", AppearancePack), dataFile("Hall.fm2"));
    writeBytes(dataFile("Hall.mr2"), Record("1", ""));
    EXPECT_EQ(PackToRead("Hall", AppearancePack), dataFile("Hall.mr2"));
    // Item drops have no merged pack.
    writeBytes(dataFile("Hall.mr0"), Record("1", ""));
    EXPECT_TRUE(PackToRead("Hall", ItemDropPack).isEmpty());
}

TEST_F(FramePackFiles, ReadWholeFileKeepsEveryByteAndReportsAFailure)
{
    QByteArray bytes;
    for (int b = 0; b < 256; ++b)
        bytes += char(b);
    writeBytes(working("raw.bin"), bytes);
    platform::MessageRequests problems;
    const QString text = ReadWholeFile(working("raw.bin"), problems);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(text.size(), 256);
    // Each byte became one character, even where the code page has no printable sign, so encoding
    // the text gives the same 256 bytes.
    EXPECT_EQ(platform::EncodeWindows1252(text), bytes);
    // A record without content is the header plus the 25-byte separator line, so its size less 25
    // is where the content starts.
    EXPECT_EQ(PackRecordBytes("1", bytes).mid(PackRecordBytes("1", "").size() - 25, 256), bytes);

    // A missing file gives an empty text, as an empty file would, so only the message tells the
    // two apart.
    EXPECT_TRUE(ReadWholeFile(working("missing.bin"), problems).isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("An error has occurred while reading file data.\n\n"));
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
}
