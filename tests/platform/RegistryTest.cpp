/*
 * Checks string reads and writes addressed by registry root, key and value name, with a settings
 * store in a temporary folder behind them. The fixture points the store's default root at that
 * folder before each test and clears it afterwards, so no test sees another's values. One test
 * reads a folder path that nothing wrote, one writes and reads back through the same functions,
 * and the last edits the stored INI file directly between a write and a read.
 */
#include "platform/Registry.h"
#include "platform/SettingsStore.h"

#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

namespace {

const QString ShellFolders = QStringLiteral("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders");

class RegistryTest : public ::testing::Test {
protected:
    void SetUp() override { SettingsStore::SetDefaultRootFolder(folder_.path()); }
    void TearDown() override { SettingsStore::SetDefaultRootFolder(QString()); }
    QTemporaryDir folder_;
};

TEST_F(RegistryTest, PersonalShellFolderIsTheDocumentsFolder)
{
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Stopping at one character keeps a bare "/" from being cut down to nothing.
    while (documents.size() > 1 && documents.endsWith(u'/'))
        documents.chop(1);
    ASSERT_FALSE(documents.isEmpty());
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, ShellFolders, "Personal"), documents);
    // Case and a trailing backslash in the key make no difference.
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, ShellFolders.toUpper() + "\\", "PERSONAL"), documents);
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, ShellFolders, "Personal"), QString());
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, ShellFolders, "Desktop"), QString());
}

TEST_F(RegistryTest, OtherValuesLiveInTheSettingsStore)
{
    RegWriteString(HKEY_CURRENT_USER, "Software\\Setup\\Compiler", "Path", "/opt/setup");
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, "software\\setup\\COMPILER", "path"), "/opt/setup");
    EXPECT_EQ(RegReadString(HKEY_LOCAL_MACHINE, "Software\\Setup\\Compiler", "Path"), QString());
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, "Software\\Setup", "Path"), QString());
    // The text ends at the first null character, so a, null, b reads back as "a".
    RegWriteString(HKEY_CURRENT_USER, "Software\\Setup\\Compiler", "Path", QString("a") + QChar(0) + "b");
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, "Software\\Setup\\Compiler", "Path"), "a");
    // A write under an unknown root must pass quietly and leave nothing to read.
    RegWriteString(0x1234, "Key", "Value", "data");
    EXPECT_EQ(RegReadString(0x1234, "Key", "Value"), QString());
}

TEST_F(RegistryTest, ValueThatIsNotTextReadsEmpty)
{
    RegWriteString(HKEY_CURRENT_USER, "Software\\Test", "Number", "1");
    SettingsStore store;
    {
        QSettings raw(store.filePath("Registry"), QSettings::IniFormat);
        const QStringList groups = raw.childGroups();
        // One key was written, so the only group is that key, and the test need not know how its
        // name is stored.
        ASSERT_EQ(groups.size(), 1);
        // The change reaches the file when raw is destroyed at the end of this block, before the
        // read below.
        raw.setValue(groups[0] + "/Number", QByteArray("\x01\x00\x00\x00", 4));
    }
    EXPECT_EQ(RegReadString(HKEY_CURRENT_USER, "Software\\Test", "Number"), QString());
}

} // namespace
