/*
 * Checks helpers that find, copy, rename, swap, list, measure and delete files, with temporary
 * folders as the ground. Paths are often spelled differently from the disk, in case or in slashes,
 * to show that the helpers find the file anyway. Results are then read back by exact name, so the
 * tests need a file system that tells case apart. Names starting with a dot count as hidden: the
 * lookup and delete helpers pass over them, while ListFiles returns them.
 */
#include "storage/FileHelpers.h"

#include "platform/MessageBox.h"
#include "TempFolder.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <gtest/gtest.h>

using namespace storage;

namespace {

bool Exists(const QString& path)
{
    return QFileInfo::exists(path);
}

// Restores the working folder that a test changes.
struct CurrentFolderGuard {
    QString saved = QDir::currentPath();
    ~CurrentFolderGuard() { QDir::setCurrent(saved); }
};

} // namespace

TEST(FileHelpers, ExistingFileNameIsTheStoredSpellingAndHiddenFilesAreMissing)
{
    TempFolder dir;
    dir.write("Frames/Hall.FME", "x");
    dir.write("Frames/.secret.fme", "x");
    // The result is the bare name without its folder. It is empty for a hidden file, a missing one
    // or a path that names a folder.
    EXPECT_EQ(GetExistingFileName(dir.path() + "frames\\hall.fme"), "Hall.FME");
    EXPECT_EQ(GetExistingFileName(dir.path() + "Frames/.secret.fme"), "");
    EXPECT_EQ(GetExistingFileName(dir.path() + "Frames/Missing.fme"), "");
    EXPECT_EQ(GetExistingFileName(dir.path() + "Frames/"), "");
}

TEST(FileHelpers, DeleteFileIfExistsFindsTheFileInAnyCaseAndSparesHiddenOnes)
{
    TempFolder dir;
    const QString file = dir.write("Temp/Hall.dat", "x");
    const QString hidden = dir.write("Temp/.keep", "x");
    DeleteFileIfExists(dir.path() + "temp\\HALL.DAT");
    DeleteFileIfExists(hidden);
    DeleteFileIfExists(dir.path() + "Temp/missing.dat");
    EXPECT_FALSE(Exists(file));
    EXPECT_TRUE(Exists(hidden));
}

TEST(FileHelpers, DeleteFileIfExistsRefusesRelativeAndWildcardPaths)
{
    TempFolder dir;
    // Declared after dir, so it is destroyed first and the working folder leaves the temporary one
    // before that is removed.
    CurrentFolderGuard guard;
    const QString file = dir.write("victim.txt", "x");
    QDir::setCurrent(dir.path());
    // The working folder holds this file, so only the refusal of relative paths keeps it. The
    // pattern below would match it too.
    DeleteFileIfExists("victim.txt");
    DeleteFileIfExists(dir.path() + "*.txt");
    EXPECT_TRUE(Exists(file));
}

TEST(FileHelpers, CopyFileIfMissingNeverOverwrites)
{
    TempFolder dir;
    dir.write("a.dat", "new");
    dir.write("B.DAT", "old");
    CopyFileIfMissing(dir.path() + "A.DAT", dir.path() + "c.dat");
    // B.DAT counts as the target b.dat, so nothing is copied and no second file appears beside it.
    CopyFileIfMissing(dir.path() + "a.dat", dir.path() + "b.dat");
    CopyFileIfMissing(dir.path() + "missing.dat", dir.path() + "d.dat");
    EXPECT_EQ(dir.read("c.dat"), "new");
    EXPECT_EQ(dir.read("B.DAT"), "old");
    EXPECT_FALSE(Exists(dir.file("b.dat")));
    EXPECT_FALSE(Exists(dir.file("d.dat")));
}

TEST(FileHelpers, RenameFileIfExistsFollowsTheReplaceFlag)
{
    struct Case { bool oldExists; bool newExists; bool replace; const char* oldAfter; const char* newAfter; };
    // Null in the last two columns means no such file afterwards. In the fourth row replace is set
    // but there is nothing to move, so the target must keep its "new" content.
    const Case cases[] = {
        {true, false, false, nullptr, "old"},
        {true, true, false, "old", "new"},
        {true, true, true, nullptr, "old"},
        {false, true, true, nullptr, "new"},
        {false, false, true, nullptr, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.oldExists << c.newExists << c.replace);
        TempFolder dir;
        if (c.oldExists)
            dir.write("1.lks", "old");
        if (c.newExists)
            dir.write("2.lks", "new");
        RenameFileIfExists(dir.path() + "1.LKS", dir.path() + "2.lks", c.replace);
        EXPECT_EQ(Exists(dir.file("1.lks")), c.oldAfter != nullptr);
        EXPECT_EQ(Exists(dir.file("2.lks")), c.newAfter != nullptr);
        if (c.newAfter) {
            EXPECT_EQ(dir.read("2.lks"), c.newAfter);
        }
    }
}

TEST(FileHelpers, RenameToTheSameNameInAnotherCaseKeepsTheFile)
{
    TempFolder dir;
    dir.write("hall.fme", "frame");
    // The target is looked up in any case, and here that finds the source itself. With replace
    // set, deleting it first would lose the only copy.
    RenameFileIfExists(dir.path() + "hall.fme", dir.path() + "Hall.fme", true);
    EXPECT_EQ(dir.read("Hall.fme"), "frame");
    EXPECT_FALSE(Exists(dir.file("hall.fme")));
}

TEST(FileHelpers, SwapFileNamesExchangesOrMovesTheOneThatExists)
{
    {
        TempFolder dir;
        dir.write("1a.dat", "one");
        dir.write("2a.dat", "two");
        // A leftover under the temporary name must neither stop the exchange nor survive it.
        dir.write("1a.dat_temp", "stale");
        SwapFileNames(dir.path() + "1a.dat", dir.path() + "2A.DAT");
        EXPECT_EQ(dir.read("1a.dat"), "two");
        EXPECT_EQ(dir.read("2A.DAT"), "one"); // the file moved in takes the name as the caller spelled it
        EXPECT_FALSE(Exists(dir.file("1a.dat_temp")));
    }
    {
        TempFolder dir;
        dir.write("1a.dat", "one");
        SwapFileNames(dir.path() + "1a.dat", dir.path() + "2a.dat");
        EXPECT_FALSE(Exists(dir.file("1a.dat")));
        EXPECT_EQ(dir.read("2a.dat"), "one");
    }
    {
        TempFolder dir;
        dir.write("2a.dat", "two");
        SwapFileNames(dir.path() + "1a.dat", dir.path() + "2a.dat");
        EXPECT_EQ(dir.read("1a.dat"), "two");
        EXPECT_FALSE(Exists(dir.file("2a.dat")));
    }
}

TEST(FileHelpers, FileSizesInKilobytesAndAsText)
{
    platform::ScopedRecordingMessageBox boxes;
    platform::MessageRequests problems;
    struct Case { qint64 bytes; qint64 kilobytes; const char* text; };
    // Kilobytes are rounded down, and the text uses that number plus 1. From 1000 on it is divided
    // by 1000 and cut to two decimals: 1535 becomes 1536, then 1.536, shown as 1.53MB, where
    // rounding would give 1.54. In the same way 999 becomes 1000, shown as 1MB.
    const Case cases[] = {
        {0, 0, "1KB"},
        {1023, 0, "1KB"},
        {1024, 1, "2KB"},
        {998 * 1024, 998, "999KB"},
        {999 * 1024, 999, "1MB"},
        {1535 * 1024, 1535, "1.53MB"},
        {1499 * 1024 + 1000, 1499, "1.5MB"},
        {12344 * 1024, 12344, "12.34MB"},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        QFile file(dir.file("sized.bin"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(c.bytes));
        file.close();
        EXPECT_EQ(GetFileSizeKB(dir.path() + "SIZED.BIN", problems), c.kilobytes);
        EXPECT_EQ(GetFileSizeText(dir.path() + "sized.bin", problems), c.text);
    }
    // A missing file is no error: the size is 0, the text is empty and no problem is added.
    EXPECT_EQ(GetFileSizeKB(dir.path() + "missing.bin", problems), 0);
    EXPECT_EQ(GetFileSizeText(dir.path() + "missing.bin", problems), "");
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST(FileHelpers, FileSizeTextUsesTheUsersDecimalSeparator)
{
    TempFolder dir;
    QFile file(dir.file("big.bin"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(1535 * 1024));
    file.close();
    // A default-built QLocale copies the current default. It is put back before the check, or
    // later tests would format numbers the German way.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    platform::MessageRequests problems;
    const QString text = GetFileSizeText(dir.file("big.bin"), problems);
    QLocale::setDefault(saved);
    EXPECT_EQ(text, "1,53MB");
}

TEST(FileHelpers, ListFilesKeepsElementZeroEmptyAndMatchesWithRegardToCase)
{
    TempFolder dir;
    dir.write("Components/a.ocx");
    dir.write("Components/B.OCX");
    dir.write("Components/.hidden.ocx");
    dir.write("Components/readme.txt");
    dir.mkdir("Components/folder.ocx");
    const QString folder = dir.path() + "components"; // no trailing separator, other case
    platform::MessageRequests problems;
    // The folder is found in any case, but the pattern isn't matched that way, so B.OCX is left
    // out. So is folder.ocx, because it is a folder. File names start at index 1.
    EXPECT_EQ(ListFiles(folder, "*.ocx", problems), QStringList({"", ".hidden.ocx", "a.ocx"}));
    EXPECT_EQ(ListFiles(folder, "*.OCX", problems), QStringList({"", "B.OCX"}));
    EXPECT_EQ(ListFiles(folder, "*.dll", problems), QStringList({""}));
    EXPECT_EQ(ListFiles(folder, "", problems).size(), 5);
    // The set rejects names that begin with a or a dot, which leaves two.
    EXPECT_EQ(ListFiles(folder, "[!a.]*", problems), QStringList({"", "B.OCX", "readme.txt"}));
    EXPECT_EQ(ListFiles(dir.path() + "missing", "*", problems), QStringList({""}));
    EXPECT_TRUE(problems.isEmpty());
}

TEST(FileHelpers, DeleteAllFilesInFolderLeavesHiddenFilesAndSubfolders)
{
    TempFolder dir;
    dir.write("Temp/1a.dat");
    dir.write("Temp/2b.dat");
    dir.write("Temp/.hidden");
    dir.write("Temp/Sub/inner.dat");
    // True although .hidden stays behind, so a file passed over doesn't count as a failure.
    EXPECT_TRUE(DeleteAllFilesInFolder(dir.path() + "temp"));
    EXPECT_EQ(QDir(dir.file("Temp")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({".hidden", "Sub"}));
    EXPECT_TRUE(Exists(dir.file("Temp/Sub/inner.dat")));
}

TEST(FileHelpers, DeleteAllFilesInFolderRefusesShortRelativeAndRootPaths)
{
    TempFolder dir;
    CurrentFolderGuard guard;
    const QString file = dir.write("sub/keep.dat");
    // Makes "sub" lead to the real folder with keep.dat, so a missing refusal would show as a lost
    // file.
    QDir::setCurrent(dir.path());
    // The last path is absolute and longer, but its dots lead back to the root.
    for (const char* folder : {"", "/", "s", "sub", "sub/", "//", "/tmp/.."}) {
        SCOPED_TRACE(folder);
        EXPECT_FALSE(DeleteAllFilesInFolder(folder));
    }
    EXPECT_TRUE(Exists(file));
}

TEST(FileHelpers, DeleteAllFilesInFolderRemovesLinksButNotWhatTheyPointTo)
{
    TempFolder dir;
    const QString outside = dir.write("outside/precious.dat", "keep");
    dir.mkdir("Temp");
    ASSERT_TRUE(QFile::link(outside, dir.file("Temp/link.dat")));
    EXPECT_TRUE(DeleteAllFilesInFolder(dir.path() + "Temp/"));
    // Asks about the link itself; an existence check would follow it to the target.
    EXPECT_FALSE(QFileInfo(dir.file("Temp/link.dat")).isSymLink());
    EXPECT_EQ(dir.read("outside/precious.dat"), "keep");

    // A folder given as a link is not emptied through it.
    ASSERT_TRUE(QFile::link(dir.file("outside"), dir.file("LinkedTemp")));
    EXPECT_FALSE(DeleteAllFilesInFolder(dir.path() + "LinkedTemp"));
    EXPECT_EQ(dir.read("outside/precious.dat"), "keep");
}
