/*
 * Checks the reader and writer of saved game files down to the byte. The tests start from
 * FullSave, one complete list of file items, and cut it short or change single items by index.
 * Bytes turns such a list into file contents for ParseSavedGame, and SavedGameBytes has to give
 * the same bytes back. Later tests take single variant values through SavedVariantItem and
 * VariantFromSavedItem, and the last one writes into a real folder. Adding or removing an item in
 * FullSave shifts the indexes and cut lengths used by the tests.
 */
#include "platform/FileError.h"
#include "platform/TextCodec.h"
#include "storage/SavedGameFile.h"
#include "storage/SavedVariantValue.h"
#include "TempFolder.h"

#include <QDateTime>
#include <gtest/gtest.h>

using namespace storage;

namespace {

// A save game laid out item by item as the file format lists them.
const QStringList FullSave = {
    "\"Hall\"",
    "2", "\"Door\"", "-1", "\"Lamp\"", "7",
    "1", "\"Cellar\"", "3",
    "2", "\"Key\"", "\"Rope\"",
    "3", "\"Garden\"", "\"Hall\"", "\"Cellar\"",
    "\"\"", "\"\"", "\"\"", "\"Manor\"", "\"The Manor\"", "\"03/09/2026\"", "\"Version 4.7.1\"",
    "6", "\"Name\"", "\"Ann\"", "\"Score\"", "12.5", "\"Done\"", "#TRUE#", "\"When\"", "#2026-03-09 14:05:00#",
    "\"Nothing\"", "", "\"Thing\"", "\"INTERNAL-IGNORE-VALUE\"",
};

// Ends every item with CR LF, the last one included. The round trip tests compare whole byte
// arrays, so this has to match what SavedGameBytes writes.
QByteArray Bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::EncodeWindows1252(line) + "\r\n";
    return bytes;
}

} // namespace

TEST(SavedGameFile, ReadsEveryBlockOfTheLayoutAndWritesItBackByteForByte)
{
    const QByteArray bytes = Bytes(FullSave);
    const SavedGame game = ParseSavedGame(bytes, "a.sav");
    EXPECT_EQ(game.frame, "Hall");
    ASSERT_EQ(game.variables.size(), 2);
    EXPECT_EQ(game.variables[0], (SavedIntegerVariable{"Door", -1}));
    EXPECT_EQ(game.variables[1], (SavedIntegerVariable{"Lamp", 7}));
    EXPECT_EQ(game.removedHotspots, (QList<SavedRemovedHotspot>{{"Cellar", 3}}));
    EXPECT_EQ(game.inventory, (QStringList{"Key", "Rope"}));
    EXPECT_EQ(game.visitedFrames, (QStringList{"Garden", "Hall", "Cellar"}));
    // The information and variants blocks are optional, so each is asserted present before it is
    // dereferenced.
    ASSERT_TRUE(game.information);
    EXPECT_EQ(game.information->softwareTitle, "The Manor");
    ASSERT_TRUE(game.variants);
    ASSERT_EQ(game.variants->size(), 6);
    EXPECT_EQ(VariantFromSavedItem((*game.variants)[1].value, {}), QVariant(12.5));
    // An empty item reads as an empty QVariant, which is still a value, while the ignore marker
    // reads as no value at all.
    EXPECT_EQ(VariantFromSavedItem((*game.variants)[4].value, {}), QVariant());
    EXPECT_FALSE(VariantFromSavedItem((*game.variants)[5].value, {}).has_value());

    EXPECT_EQ(SavedGameBytes(game), bytes);
}

TEST(SavedGameFile, FilesEndingAtAnEndOfFileTestLoadWithTheLaterBlocksAbsent)
{
    struct Case {
        int lines;
        bool visited, information, variants;
    };
    // These cuts fall on block borders: 12 lines end after "Rope", 16 after the visited frame
    // "Cellar" and 23 after the version text. Writing has to leave the absent blocks out again, or
    // the bytes would not match.
    for (const Case& c : {Case{12, false, false, false}, Case{16, true, false, false}, Case{23, true, true, false}}) {
        const QByteArray bytes = Bytes(FullSave.mid(0, c.lines));
        const SavedGame game = ParseSavedGame(bytes, "a.sav");
        EXPECT_EQ(game.visitedFrames.has_value(), c.visited) << c.lines;
        EXPECT_EQ(game.information.has_value(), c.information) << c.lines;
        EXPECT_EQ(game.variants.has_value(), c.variants) << c.lines;
        EXPECT_EQ(game.inventory.size(), 2);
        EXPECT_EQ(SavedGameBytes(game), bytes) << c.lines;
    }
}

TEST(SavedGameFile, TruncatedGarbledAndHostileFilesAreRefusedWithTheItem)
{
    struct Case {
        const char* what;
        QStringList lines;
    };
    // Indexes count from 0 in FullSave. Item 5 is the value of Lamp, and 40000 lies above 32767,
    // the largest signed 16 bit number.
    QStringList outOfRange = FullSave;
    outOfRange[5] = "40000";
    QStringList negative = FullSave;
    negative[1] = "-3";
    QStringList frameEscape = FullSave;
    frameEscape[0] = "\"../../etc\"";
    QStringList itemPath = FullSave;
    itemPath[10] = "\"a/b\"";
    QStringList visitedDots = FullSave;
    visitedDots[13] = "\"..\"";
    QStringList badDate = FullSave;
    badDate[31] = "#not a date#";
    // Item 1 is the number of variables. The file holds only two, so the count has to end in a
    // FileError and not in another exception from an oversized allocation.
    QStringList hugeCount = FullSave;
    hugeCount[1] = "2000000000";
    // The three cuts fall inside a block: 4 lines stop before the second variable, 19 after three
    // of the seven information items, and 27 between the name Score and its value. Unlike a cut on
    // a block border, these have to throw.
    const Case cases[] = {
        {"inside the variables", FullSave.mid(0, 4)},
        {"inside the information", FullSave.mid(0, 19)},
        {"inside the variants", FullSave.mid(0, 27)},
        {"a value beyond 16 bits", outOfRange},
        {"a negative count", negative},
        {"a frame that leaves the folder", frameEscape},
        {"an item with a separator", itemPath},
        {"a visited frame \"..\"", visitedDots},
        {"a garbled date", badDate},
        {"a count far beyond the file", hugeCount},
        {"an empty file", {}},
        {"binary noise", {QString::fromLatin1("\x01\x02\"\xff,,,#", 8)}},
    };
    for (const Case& c : cases) {
        try {
            ParseSavedGame(Bytes(c.lines), "bad.sav");
            ADD_FAILURE() << "accepted " << c.what;
        } catch (const platform::FileError& error) {
            // The error has to carry the name passed to ParseSavedGame. An exception of another
            // type is not caught here and fails the test.
            EXPECT_EQ(error.file(), "bad.sav") << c.what;
            EXPECT_FALSE(error.message().isEmpty()) << c.what;
        }
    }
}

TEST(SavedGameFile, VariantValuesKeepTheirKindThroughTheFile)
{
    struct Case {
        QVariant value;
        QString item; // as the file holds it, without the line end
        // Differs from value where the notation cannot keep the type: the bare time 08:30:00 comes
        // back as a date and time on 1899-12-30.
        QVariant back;
    };
    const QDateTime when(QDate(2026, 3, 9), QTime(14, 5, 0));
    const Case cases[] = {
        {QVariant(), "", QVariant()},
        {QVariant::fromValue(nullptr), "#NULL#", QVariant::fromValue(nullptr)},
        {QVariant(true), "#TRUE#", QVariant(true)},
        {QVariant::fromValue(qint16(-5)), "-5", QVariant::fromValue(qint16(-5))},
        {QVariant(100000), "100000", QVariant::fromValue(qint32(100000))},
        {QVariant(0.25), ".25", QVariant(0.25)},
        {QVariant("a, b\r\nc"), "\"a, b\r\nc\"", QVariant("a, b\r\nc")},
        {QVariant(when), "#2026-03-09 14:05:00#", QVariant(when)},
        {QVariant(QDateTime(QDate(2026, 3, 9), QTime(0, 0))), "#2026-03-09#",
         QVariant(QDateTime(QDate(2026, 3, 9), QTime(0, 0)))},
        {QVariant(QTime(8, 30, 0)), "#08:30:00#", QVariant(QDateTime(QDate(1899, 12, 30), QTime(8, 30, 0)))},
        {QVariant::fromValue(VariantErrorValue{13}), "#ERROR 13#", QVariant::fromValue(VariantErrorValue{13})},
    };
    for (const Case& c : cases) {
        platform::SequentialWriter writer;
        writer.writeItem(SavedVariantItem(c.value));
        EXPECT_EQ(writer.text(), c.item + "\r\n") << c.item.toStdString();
        platform::SequentialReader reader(writer.bytes(), "v.sav");
        const std::optional<QVariant> back = VariantFromSavedItem(reader.readItem(), "v.sav");
        ASSERT_TRUE(back.has_value()) << c.item.toStdString();
        EXPECT_EQ(*back, c.back) << c.item.toStdString();
        // QVariant compares numbers of different types by value, so equality alone would accept an
        // int -5 where a qint16 -5 is expected.
        EXPECT_EQ(back->metaType(), c.back.metaType()) << c.item.toStdString();
    }
}

TEST(SavedGameFile, ValuesWithoutANotationBecomeTheIgnoreMarker)
{
    // A list and an object pointer have no notation, and a text holding a double quote cannot be
    // put between quotes.
    for (const QVariant& value : {QVariant(QVariantList{1, 2}), QVariant::fromValue(static_cast<QObject*>(nullptr)),
                                  QVariant("say \"hi\", then go")}) {
        const platform::SequentialItem item = SavedVariantItem(value);
        EXPECT_TRUE(item.isSeparatorText(IgnoredVariantValue)) << value.typeName();
        EXPECT_FALSE(VariantFromSavedItem(item, {}).has_value());
    }
}

TEST(SavedGameFile, AWriteReplacesTheOldSaveWholeAndAFailedOneThrows)
{
    TempFolder folder;
    const QString path = folder.write("Old.sav", Bytes(FullSave));
    SavedGame game = ParseSavedGame(Bytes(FullSave), path);
    game.frame = "Attic";
    game.variants.reset();
    WriteSavedGame(path, game);
    EXPECT_EQ(folder.read("Old.sav"), SavedGameBytes(game));
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"Old.sav"}); // no temporary left
    // Old.sav is a file, so nothing can be created below it and the write fails whatever rights
    // the user has.
    EXPECT_THROW(WriteSavedGame(folder.file("Old.sav/inside.sav"), game), platform::FileError);
    EXPECT_EQ(folder.read("Old.sav"), SavedGameBytes(game));
}
