/*
 * Exercises the files behind inventory items: the .obj file with an item's icon name and the .drg
 * file with the outcome of using one item on another. Each test fills its own temporary folder,
 * either with raw bytes or through SaveItemInformation, and reads it back, so the tests share no
 * state. A .drg file that does not exist is an ordinary empty result, whereas a missing .obj file
 * or a .drg file cut short is a FileError naming the file.
 */
#include "storage/InventoryFiles.h"

#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Returns void because ASSERT_TRUE needs it; a failure there leaves only this helper. The file is
// closed on return, so the bytes are on disk before a reader opens it.
void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// QTemporaryDir::path() has no trailing slash, and the storage functions are given their folder
// with one.
QString Areas(const QTemporaryDir& dir) { return dir.path() + "/"; }

} // namespace

TEST(InventoryFiles, ReadsTheSampleKeyItemIcon)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::copy(QStringLiteral(VH_FIXTURES_DIR "/../../samples/VarnholtKey/Areas/Key.obj"),
                            dir.filePath("Key.obj")));
    EXPECT_EQ(storage::ReadItemIconName(Areas(dir), "Key"), "Key.ico");
    EXPECT_EQ(storage::ReadItemIconName(Areas(dir), "KEY"), "Key.ico"); // names ignore case
}

TEST(InventoryFiles, BadItemFilesAndNamesAreErrorsNamingTheFile)
{
    QTemporaryDir dir;
    Write(dir.filePath("Empty.obj"), "");
    Write(dir.filePath("Escape.obj"), "\"..\\..\\secret.ico\"\r\n");
    Write(dir.filePath("Cut.obj"), "\"Key.i");
    // After the missing file and the two bad ones come names that are refused themselves: two with
    // a path separator and an empty one.
    for (const QString name : {"Missing", "Empty", "Escape", "../Key", "a\\b", ""}) {
        try {
            storage::ReadItemIconName(Areas(dir), name);
            ADD_FAILURE() << name.toStdString();
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.file().contains(".obj")) << name.toStdString();
        }
    }
    // A text cut short before its closing quote still reads as the text so far.
    EXPECT_NO_THROW(storage::ReadItemIconName(Areas(dir), "Cut"));
}

TEST(InventoryFiles, ItemOnItemReadsOldShortAndFullFiles)
{
    QTemporaryDir dir;
    // The old short form ends after four items: remove the first, remove the second, add an item,
    // and its name. runScript then stays false.
    Write(dir.filePath("Key_on_Chest.drg"), "1\r\n0\r\n1\r\n\"Coin\"\r\n");
    // The full form goes on with a tail that ends in the script, where bars stand for double
    // quotes because a real one would close the text.
    Write(dir.filePath("Lamp_on_Oil.drg"),
          "0\r\n1\r\n0\r\n\"\"\r\n#FALSE#\r\n0\r\n\"\"\r\n#TRUE#\r\n\"MsgBox |lit|\"\r\n");

    EXPECT_FALSE(storage::ReadItemOnItem(Areas(dir), "Chest", "Key").has_value()); // order matters
    // An unusable name gives no result here, while ReadItemIconName throws for "../Key".
    EXPECT_FALSE(storage::ReadItemOnItem(Areas(dir), "..", "Key").has_value());

    // Finds Key_on_Chest.drg although both names differ from it in letter case.
    const auto shortFile = storage::ReadItemOnItem(Areas(dir), "key", "CHEST");
    ASSERT_TRUE(shortFile.has_value());
    EXPECT_TRUE(shortFile->removeFirst);
    EXPECT_FALSE(shortFile->removeSecond);
    EXPECT_TRUE(shortFile->addItem);
    EXPECT_EQ(shortFile->itemToAdd, "Coin");
    EXPECT_FALSE(shortFile->runScript);

    const auto full = storage::ReadItemOnItem(Areas(dir), "Lamp", "Oil");
    ASSERT_TRUE(full.has_value());
    EXPECT_FALSE(full->removeFirst);
    EXPECT_TRUE(full->removeSecond);
    EXPECT_TRUE(full->runScript);
    EXPECT_EQ(full->script, "MsgBox \"lit\"");
}

TEST(InventoryFiles, DamagedItemOnItemFilesAreErrorsNamingTheFile)
{
    QTemporaryDir dir;
    // Two items are fewer than the four of the short form, so this is damage and not an old file.
    Write(dir.filePath("A_on_B.drg"), "1\r\n0\r\n");                       // truncated
    Write(dir.filePath("C_on_D.drg"), "x\r\ny\r\n1\r\n\"E\"\r\n");         // garbled numbers
    // Stopping after item four is allowed, but once a fifth is there the whole tail has to follow.
    Write(dir.filePath("E_on_F.drg"), "1\r\n0\r\n0\r\n\"\"\r\n#FALSE#\r\n"); // stops inside the tail
    for (const auto& [a, b] : {std::pair{"A", "B"}, {"C", "D"}, {"E", "F"}}) {
        try {
            storage::ReadItemOnItem(Areas(dir), a, b);
            ADD_FAILURE() << a;
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.file().endsWith(".drg")) << a;
        }
    }
}

TEST(InventoryFiles, SavedItemFilesReadBackThroughTheGamesReader)
{
    QTemporaryDir dir;
    // The comma belongs to the name: the quotes in the file keep it from splitting the text in
    // two.
    storage::SaveItemInformation(Areas(dir), "Coin", "Gold coin, old.ico");
    EXPECT_EQ(storage::ReadItemIconName(Areas(dir), "Coin"), "Gold coin, old.ico");
    QFile file(dir.filePath("Coin.obj"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"Gold coin, old.ico\"\r\n"));
    // Closed before the rewrite below, which could fail on a system that locks open files.
    file.close();

    // Another letter case rewrites the same file instead of adding a second one.
    storage::SaveItemInformation(Areas(dir), "COIN", "Coin.cur");
    // The file keeps its first spelling, Coin.obj, and only its content changes.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"Coin.obj"});
    EXPECT_EQ(storage::ReadItemIconName(Areas(dir), "coin"), "Coin.cur");
}

TEST(InventoryFiles, SavingRefusesNamesThatWouldNotReadBack)
{
    QTemporaryDir dir;
    // Bad item names come first, one climbing out of the folder and one empty. Then come icon
    // names that climb out, hold a double quote, use Cyrillic letters or are empty.
    const std::pair<QString, QString> cases[] = {
        {"../Coin", "Coin.ico"}, {"", "Coin.ico"},            {"Coin", "../Coin.ico"},
        {"Coin", "a\"b.ico"},   {"Coin", QString::fromUtf8("монета.ico")}, {"Coin", ""},
    };
    for (const auto& [item, icon] : cases) {
        try {
            storage::SaveItemInformation(Areas(dir), item, icon);
            ADD_FAILURE() << item.toStdString() << " " << icon.toStdString();
        } catch (const platform::FileError& error) {
            EXPECT_TRUE(error.file().endsWith(".obj")) << icon.toStdString();
        }
    }
    // A refused save leaves nothing behind, not even an empty file.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A folder that is not there is an error too; saving does not create it.
    EXPECT_THROW(storage::SaveItemInformation(dir.filePath("missing") + "/", "Coin", "Coin.ico"), platform::FileError);
}
