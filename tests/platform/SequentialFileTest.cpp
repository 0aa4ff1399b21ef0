/*
 * Feeds bytes to SequentialReader and compares what SequentialWriter produces, in memory until the
 * last test goes through a file. A reader keeps a position that each read moves on by one item, so
 * the expectations must stand in the order of the items. readItem returns an item with its kind,
 * while the typed reads convert it or throw FileError.
 */
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace platform;
using Kind = SequentialItem::Kind;

TEST(SequentialFile, ReadsEveryItemKind)
{
    // The comma and the line break inside quotes belong to the text and end no item. The bare
    // empty line after it is an item of kind Empty, whereas the quoted pair at the end is an empty
    // string.
    QByteArray bytes = "\"Version 4.7.1\"\r\n12\r\n-3\r\n#TRUE#\r\n#FALSE#\r\n\"a, b\r\nc\"\r\n\r\n"
                       "#NULL#\r\n#2024-02-29 10:00:00#\r\n#ERROR 13#\r\n  1.5  \r\n\"\"\r\n";
    SequentialReader reader(bytes, "f");
    EXPECT_EQ(reader.readString(), "Version 4.7.1");
    EXPECT_EQ(reader.readInteger(), 12);
    EXPECT_EQ(reader.readLong(), -3);
    EXPECT_TRUE(reader.readBoolean());
    EXPECT_FALSE(reader.readBoolean());
    EXPECT_EQ(reader.readString(), "a, b\r\nc");
    EXPECT_EQ(reader.readItem().kind, Kind::Empty);
    EXPECT_EQ(reader.readItem().kind, Kind::Null);
    SequentialItem date = reader.readItem();
    EXPECT_EQ(date.kind, Kind::Date);
    EXPECT_EQ(date.text, "2024-02-29 10:00:00");
    SequentialItem error = reader.readItem();
    EXPECT_EQ(error.kind, Kind::Error);
    EXPECT_EQ(error.errorCode, 13);
    EXPECT_DOUBLE_EQ(reader.readDouble(), 1.5);
    EXPECT_EQ(reader.readString(), "");
    // The line break after the twelfth item closes it and does not start a thirteenth.
    EXPECT_TRUE(reader.atEnd());
}

TEST(SequentialFile, CommasSeparateItemsOnOneLine)
{
    SequentialReader reader("\"x\",5,#TRUE#\r\n", "f");
    EXPECT_EQ(reader.readString(), "x");
    EXPECT_EQ(reader.readInteger(), 5);
    EXPECT_TRUE(reader.readBoolean());
    EXPECT_TRUE(reader.atEnd());
}

TEST(SequentialFile, TypedReadsConvertAsTheLanguageDoes)
{
    struct Case { const char* item; int expected; };
    // Halves round to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Quoted digits convert,
    // true counts as -1 and an empty item as 0.
    const Case cases[] = {{"2.5", 2}, {"3.5", 4}, {"-2.5", -2}, {"\"7\"", 7}, {"#TRUE#", -1}, {"", 0}};
    for (const Case& c : cases) {
        SequentialReader reader(QByteArray(c.item) + "\r\n", "f");
        EXPECT_EQ(reader.readInteger(), c.expected) << c.item;
    }
}

TEST(SequentialFile, WrongTypesAndTheEndFailCleanlyNamingFileAndItem)
{
    struct Case { const char* content; const char* expectedStep; };
    const Case cases[] = {
        {"\"abc\"\r\n", "Reading item 1"},     // text where a number belongs
        {"1\r\n40000\r\n", "Reading item 2"},  // overflows 16 bits
        {"1\r\n", "Reading item 2"},           // past the end
    };
    for (const Case& c : cases) {
        SequentialReader reader(c.content, "Config/General");
        try {
            reader.readInteger();
            // The text case throws at the first read, the other two here. FAIL is reached only
            // when neither read throws.
            reader.readInteger();
            FAIL() << c.content;
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), "Config/General");
            EXPECT_EQ(error.step(), c.expectedStep) << c.content;
        }
    }
}

TEST(SequentialFile, GarbledInputNeverHangsOrCrashes)
{
    const QByteArray inputs[] = {"\"unclosed text", "#", "##", ",,,,", "\r\r\n\n", QByteArray(5, '\0'), "\"a\"junk,1"};
    for (const QByteArray& input : inputs) {
        SequentialReader reader(input, "f");
        int guard = 0;
        // A reader that stopped advancing would leave this loop with guard at 101 and fail the
        // check, instead of hanging the test run.
        while (!reader.atEnd() && guard++ < 100)
            reader.readItem();
        EXPECT_LT(guard, 100);
    }
    // What stands between a closing quote and the next comma is dropped, so the item after "a" is
    // 1.
    SequentialReader trailing("\"a\"junk,1", "f");
    EXPECT_EQ(trailing.readString(), "a");
    EXPECT_EQ(trailing.readInteger(), 1);
}

TEST(SequentialFile, PeekLeavesThePositionAlone)
{
    SequentialReader reader("1\r\n\"----- SEPARATOR -----\"\r\n", "f");
    reader.readItem();
    EXPECT_TRUE(reader.peekItem().isSeparatorText("----- SEPARATOR -----"));
    EXPECT_EQ(reader.itemsRead(), 1);
    EXPECT_EQ(reader.readString(), "----- SEPARATOR -----");
    // Past the end a peek gives an Empty item, where a typed read throws.
    EXPECT_EQ(reader.peekItem().kind, Kind::Empty);
}

TEST(SequentialFile, WrittenItemsReadBackByteForByte)
{
    SequentialWriter writer;
    writer.writeString("Caf\u00e9 \u20ac, \"").writeInteger(-32768).writeBoolean(true).writeBoolean(false)
        .writeDouble(0.5).writeDouble(-0.25).writeDouble(3).writeString("");
    const QByteArray bytes = writer.bytes();
    // The two accented or special characters take one byte each, E9 and 80, as in Windows-1252.
    // The inner quote is not doubled: the two quotes before the carriage return are that one and
    // the closing one.
    EXPECT_EQ(bytes.left(12), QByteArray("\"Caf\xe9 \x80, \"\"\r", 12));
    // Fractions are written without a leading zero, and a whole double without a decimal point.
    EXPECT_TRUE(bytes.contains("\r\n.5\r\n-.25\r\n3\r\n"));

    SequentialReader reader(
        "\"Version 4.7.1\"\r\n3\r\n\"\"\r\n#FALSE#\r\n.5\r\n\r\n#NULL#\r\n#2020-01-01#\r\n#ERROR 5#\r\n", "f");
    SequentialWriter copy;
    // Copying by readItem and writeItem must keep an empty string apart from an empty line, and
    // quoted text apart from bare numbers.
    while (!reader.atEnd())
        copy.writeItem(reader.readItem());
    EXPECT_EQ(copy.bytes(), QByteArray("\"Version 4.7.1\"\r\n3\r\n\"\"\r\n#FALSE#\r\n.5\r\n\r\n#NULL#\r\n"
                                       "#2020-01-01#\r\n#ERROR 5#\r\n"));
}

TEST(SequentialFile, SavesAndReadsAFile)
{
    TempFolder folder;
    SequentialWriter writer;
    writer.writeString("Version 4.7.1");
    writer.save(folder.file("Version"));
    EXPECT_EQ(folder.read("Version"), QByteArray("\"Version 4.7.1\"\r\n"));
    EXPECT_EQ(SequentialReader::fromFile(folder.file("Version")).readString(), "Version 4.7.1");
    // Opening fails already in fromFile, before an item is asked for.
    EXPECT_THROW(SequentialReader::fromFile(folder.file("missing")), FileError);
}
