#include "storage/InventoryFiles.h"

#include "platform/FileError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

void Write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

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
    Write(dir.filePath("Key_on_Chest.drg"), "1\r\n0\r\n1\r\n\"Coin\"\r\n");
    Write(dir.filePath("Lamp_on_Oil.drg"),
          "0\r\n1\r\n0\r\n\"\"\r\n#FALSE#\r\n0\r\n\"\"\r\n#TRUE#\r\n\"MsgBox |lit|\"\r\n");

    EXPECT_FALSE(storage::ReadItemOnItem(Areas(dir), "Chest", "Key").has_value()); // order matters
    EXPECT_FALSE(storage::ReadItemOnItem(Areas(dir), "..", "Key").has_value());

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
    Write(dir.filePath("A_on_B.drg"), "1\r\n0\r\n");                       // truncated
    Write(dir.filePath("C_on_D.drg"), "x\r\ny\r\n1\r\n\"E\"\r\n");         // garbled numbers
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
