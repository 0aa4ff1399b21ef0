/*
 * Exercises SettingsStore on a temporary root folder, where a value is addressed by application,
 * section and key and each application has an INI file directly in the root. Most checks save
 * through one call and read back through GetSetting, ReadString or GetAllSettings. Some tests
 * reach past the store to the file itself, to set its time, add values of other types or append
 * noise, and then look at how the store copes.
 */
#include "platform/SettingsStore.h"

#include "platform/FileError.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using platform::SettingEntry;
using platform::SettingsStore;

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir folder_;
    // Must stay declared after folder_, whose path it is built from. googletest makes a new
    // fixture for each test, so each one starts with an empty root.
    SettingsStore store_{folder_.path()};
};

TEST_F(SettingsStoreTest, SavedValuesReadBackWithoutRegardToCase)
{
    EXPECT_EQ(store_.GetSetting("Settings", "VH", "Path", "none"), "none");
    store_.SaveSetting("Settings", "VH Path", "Version 4.7.1", "/opt/varnholt/");
    EXPECT_EQ(store_.GetSetting("SETTINGS", "vh path", "VERSION 4.7.1"), "/opt/varnholt/");
    store_.SaveSetting("settings", "VH PATH", "version 4.7.1", "/new/");
    // One key, kept in the spelling it was first written with.
    EXPECT_EQ(store_.GetAllSettings("Settings", "VH Path"), (QList<SettingEntry>{{"Version 4.7.1", "/new/"}}));
    EXPECT_EQ(store_.GetSetting("Settings", "VH Path", "Other", "default"), "default");
    // With no default given, a missing value reads as an empty string.
    EXPECT_EQ(store_.GetSetting("Other application", "VH Path", "Version 4.7.1"), QString());
}

TEST_F(SettingsStoreTest, OnlyAChangedValueRewritesTheFile)
{
    store_.SaveSetting("Settings", "VH", "Version 4.7.1", "/opt/varnholt/");
    store_.SaveSetting("Settings", "A", "frmMenu.Left", "450");
    const auto settingsFile = [&] {
        QStringList files;
        for (QDirIterator it(folder_.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
            files << it.next();
        // value(0) gives an empty string when no file was found, which the assertion on the path
        // catches.
        return files.value(0);
    };
    const QString path = settingsFile();
    ASSERT_FALSE(path.isEmpty());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadWrite));
    // A fixed old time makes a rewrite visible even if it comes within the same clock tick as the
    // first save. ReadWrite keeps the file's content, and setFileTime needs the file open.
    const QDateTime past(QDate(2026, 1, 2), QTime(3, 4, 5));
    ASSERT_TRUE(written.setFileTime(past, QFileDevice::FileModificationTime));
    written.close();

    // Names that differ only in case address the same key, so with an equal value there is nothing
    // to write.
    store_.SaveSetting("settings", "vh", "version 4.7.1", "/opt/varnholt/");
    EXPECT_EQ(QFileInfo(path).lastModified(), past) << "an unchanged value was written again";
    // Each value differs from the one stored before it, so none may be skipped. The empty one must
    // read back as stored and not give way to the default "none".
    for (const char* value : {"/opt/other/", "", "/opt/varnholt/"}) {
        store_.SaveSetting("Settings", "VH", "Version 4.7.1", value);
        EXPECT_EQ(store_.GetSetting("Settings", "VH", "Version 4.7.1", "none"), value);
    }
    EXPECT_NE(QFileInfo(path).lastModified(), past);
    // Rewriting one key must keep the other sections of the file.
    EXPECT_EQ(store_.GetSetting("Settings", "A", "frmMenu.Left"), "450");
}

TEST_F(SettingsStoreTest, AwkwardNamesAndValuesRoundTrip)
{
    // Many of these carry meaning in a QSettings INI file: a comma separates list entries, a
    // leading @ marks a typed value, and a semicolon starts a comment. Unescaped, they would come
    // back changed.
    const QString values[] = {"a, b, \"c\"", "@Variant(x)", "  padded  ", "", "caf\u00e9 \u4e00", "x=y;z",
                              "line\nbreak"};
    const QString names[] = {"General", "a/b", "a\\b", "100%", "", "[x]", "k=v", "; comment"};
    for (const QString& name : names)
        for (const QString& value : values) {
            store_.SaveSetting("App", name, name, value);
            // ReadString returns no value for a missing key, so a lost empty string would show
            // here, where GetSetting could hide it behind its default.
            EXPECT_EQ(store_.ReadString("App", name, name), value) << name.toStdString();
        }
    // '/' and '\' are not separators: "a/b" and "a\b" are sections of their own, not nested ones.
    EXPECT_EQ(store_.GetAllSettings("App", "a/b").size(), 1);
    EXPECT_EQ(store_.GetAllSettings("App", "a").size(), 0);
}

TEST_F(SettingsStoreTest, AllSettingsComeInKeyOrderWhateverTheWritingOrder)
{
    SettingsStore second(folder_.filePath("second"));
    const QStringList keys = {"Version 4.7", "version 4.10", "Version 4.6.9", "Beta"};
    for (const QString& key : keys)
        store_.SaveSetting("Settings", "VP", key, key + " folder");
    // The second store gets the same keys in reverse. The index is signed, so it can reach -1 and
    // end the loop.
    for (qsizetype i = keys.size() - 1; i >= 0; --i)
        second.SaveSetting("Settings", "VP", keys[i], keys[i] + " folder");
    // Order ignores case and goes by character, not by version number: 4.10 comes before 4.6.9
    // because '1' is less than '6'.
    const QList<SettingEntry> expected = {{"Beta", "Beta folder"},
                                          {"version 4.10", "version 4.10 folder"},
                                          {"Version 4.6.9", "Version 4.6.9 folder"},
                                          {"Version 4.7", "Version 4.7 folder"}};
    EXPECT_EQ(store_.GetAllSettings("Settings", "VP"), expected);
    EXPECT_EQ(second.GetAllSettings("Settings", "vp"), expected);
    EXPECT_TRUE(store_.GetAllSettings("Settings", "Missing").isEmpty());
    EXPECT_TRUE(store_.GetAllSettings("Missing", "VP").isEmpty());
}

TEST_F(SettingsStoreTest, DeletesOneKeyOrAWholeSection)
{
    store_.SaveSetting("App", "One", "A", "1");
    store_.SaveSetting("App", "One", "B", "2");
    store_.SaveSetting("App", "Two", "A", "3");
    EXPECT_TRUE(store_.DeleteSetting("App", "ONE", "a"));
    // The result tells whether there was anything to delete, so a repeated call returns false.
    EXPECT_FALSE(store_.DeleteSetting("App", "One", "A"));
    EXPECT_EQ(store_.GetAllSettings("App", "One"), (QList<SettingEntry>{{"B", "2"}}));
    // Without a key the whole section goes, here with B still in it.
    EXPECT_TRUE(store_.DeleteSetting("App", "one"));
    EXPECT_FALSE(store_.DeleteSetting("App", "One"));
    EXPECT_FALSE(store_.DeleteSetting("Missing", "One"));
    EXPECT_TRUE(store_.GetAllSettings("App", "One").isEmpty());
    EXPECT_EQ(store_.GetSetting("App", "Two", "A"), "3");
}

TEST_F(SettingsStoreTest, ValuesThatAreNotTextAreLeftOut)
{
    store_.SaveSetting("App", "S", "Text", "t");
    {
        // QSettings writes its changes when destroyed at the latest, so the inner scope has to
        // close before the store reads the file. The slash in each key separates section from key.
        QSettings raw(store_.filePath("App"), QSettings::IniFormat);
        raw.setValue("S/Binary", QByteArray("\x01\x02", 2));
        raw.setValue("S/List", QStringList{"a", "b"});
    }
    EXPECT_EQ(store_.ReadString("App", "S", "Binary"), std::nullopt);
    EXPECT_EQ(store_.GetSetting("App", "S", "List", "default"), "default");
    EXPECT_EQ(store_.GetAllSettings("App", "S"), (QList<SettingEntry>{{"Text", "t"}}));
}

TEST_F(SettingsStoreTest, ApplicationFilesStayInTheRootFolder)
{
    const QString names[] = {"../escape", "/etc/passwd", ".hidden", "a\\..\\b", "", "App"};
    for (const QString& name : names) {
        QFileInfo file(store_.filePath(name));
        // Whatever the application name holds, its file must lie directly in the root: neither
        // "../escape" nor an absolute path may lead out of it.
        EXPECT_EQ(file.absolutePath(), QDir(folder_.path()).absolutePath()) << name.toStdString();
        EXPECT_FALSE(file.fileName().startsWith(u'.')) << name.toStdString();
    }
    EXPECT_EQ(store_.filePath("APP"), store_.filePath("app"));
}

TEST_F(SettingsStoreTest, DefaultRootFolderCanBeRedirected)
{
    SettingsStore::SetDefaultRootFolder(folder_.path());
    SettingsStore().SaveSetting("App", "S", "K", "v");
    EXPECT_EQ(store_.GetSetting("App", "S", "K"), "v");
    // The default root is shared by the whole program, so it has to be reset or later tests would
    // write into a deleted folder. An empty path brings back the built-in one.
    SettingsStore::SetDefaultRootFolder(QString());
    EXPECT_NE(SettingsStore::DefaultRootFolder(), folder_.path());
    EXPECT_TRUE(SettingsStore::DefaultRootFolder().endsWith("/Varnholt"));
}

TEST_F(SettingsStoreTest, GarbledStoreReadsWhatItCanAndStaysWritable)
{
    store_.SaveSetting("Settings", "VP", "Version 4.7", "/a");
    QFile file(store_.filePath("Settings"));
    ASSERT_TRUE(file.open(QIODevice::Append));
    QByteArray garbage;
    // 7919 is odd, so each run of 256 steps yields every byte value once, starting 0, 239, 222.
    // The noise is the same on every run, which keeps a failure repeatable.
    for (int i = 0; i < 4096; ++i)
        garbage += char((i * 7919) % 256);
    // Ahead of the noise come an unclosed section header, a line with no key, an empty section
    // name, a bad percent escape and a trailing backslash.
    file.write("\n[VP\n=\n[]\n%zz=\\\n" + garbage);
    file.close();
    EXPECT_EQ(store_.GetSetting("Settings", "VP", "Version 4.7"), "/a");
    // The result is left open, since the noise may add entries; the call only has to return.
    store_.GetAllSettings("Settings", "VP");
    store_.SaveSetting("Settings", "VP", "Version 4.8", "/b");
    EXPECT_EQ(store_.GetSetting("Settings", "VP", "Version 4.8"), "/b");
    // Saving into the damaged file must not cost the value that was there before.
    EXPECT_EQ(store_.GetSetting("Settings", "VP", "Version 4.7"), "/a");
}

TEST_F(SettingsStoreTest, UnwritableStoreThrows)
{
    // The root lies below a path that is then made an ordinary file, so its folder cannot be
    // created. The save has to throw instead of losing the value silently.
    SettingsStore blocked(folder_.filePath("file/below"));
    QFile file(folder_.filePath("file"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_THROW(blocked.SaveSetting("App", "S", "K", "v"), platform::FileError);
}

} // namespace
