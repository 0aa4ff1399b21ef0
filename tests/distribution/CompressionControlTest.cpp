/*
 * Drives CompressionControl through whole save and extract runs on a real temporary folder, and
 * feeds hand-built archive bytes to ReadFolderArchive. The fixture writes a small source tree, and
 * the tests compare what lands on disk, the returned file counts and the events raised along the
 * way. Damaged or unsafe archives are expected to end in a DistributionError, while a missing
 * archive gives a count of zero and an entry in the caller's problem list. An abort stays in force
 * on its control object, so the tests create a new control wherever an earlier abort must not
 * carry over.
 */
#include "DistributionTestSupport.h"

#include "distribution/CompressionControl.h"
#include "distribution/FolderArchive.h"
#include "platform/MessageBox.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace distribution;
using namespace distribution_test;

namespace {

class CompressionControlTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal assertion here ends SetUp and keeps the test body from running, so no test works
        // on paths built from an invalid temporary folder.
        ASSERT_TRUE(temp.isValid());
        source = temp.filePath("Project");
        WriteFile(source + "/Config.ini", "[General]\r\nProjectName=Demo\r\n");
        // The explicit length 11 is needed because the data starts with a zero byte; without it
        // the array would be built as a C string and end up empty.
        WriteFile(source + "/Frames/Hall.fme", QByteArray("\x00\x01\x02 frame\r\n", 11));
        WriteFile(source + "/Frames/Empty.txt", QByteArray());
        WriteFile(source + "/Areas/Deep/Deeper/door.bmp", QByteArray(5000, 'B') + "tail");
        // The inner folder repeats the name of the source root, so removing the root prefix more
        // than once would lose this path component.
        WriteFile(source + "/Project/inner.dat", "same name as the archived folder");
        WriteFile(source + "/.hidden", "not archived");
        WriteFile(source + "/.cache/file", "not archived");
    }

    // Gives the tree an archive is expected to hold: the seven files written by SetUp minus the
    // two whose path starts with a dot, which leaves the five that the tests count.
    QMap<QString, QByteArray> VisibleSourceTree() const
    {
        QMap<QString, QByteArray> tree = Tree(source);
        tree.remove(".hidden");
        tree.remove(".cache/file");
        return tree;
    }

    QTemporaryDir temp;
    QString source;
    platform::MessageRequests problems;
};

} // namespace

TEST_F(CompressionControlTest, StoresAndRestoresAFolderTreeByteForByte)
{
    for (const bool compress : {false, true}) {
        SCOPED_TRACE(compress);
        const QString archive = temp.filePath(compress ? "game.vh1" : "game.arc");
        // Neither destination exists yet, so extraction has to create it, three levels deep in the
        // compressed case.
        const QString destination = temp.filePath(compress ? "out1/new/sub" : "out2"); // no trailing separator
        CompressionControl saver;
        EXPECT_EQ(saver.SaveFilesToArchiv(source, archive, compress), 5);
        CompressionControl extractor;
        EXPECT_EQ(extractor.ExtractFilesFromArchiv(archive, destination, compress, problems), 5);
        EXPECT_EQ(Tree(destination), VisibleSourceTree());
    }
}

TEST_F(CompressionControlTest, ListsAFoldersOwnFilesBeforeItsSubfoldersAndStripsThePrefixOnce)
{
    const QString archive = temp.filePath("plain.arc");
    CompressionControl control;
    // The trailing slash on the source must not change the stored paths, which are checked below
    // to start without a separator.
    ASSERT_EQ(control.SaveFilesToArchiv(source + "/", archive, false), 5);
    const QByteArray bytes = ReadFile(archive);
    const QByteArray expectedStart = Int32(5) + Entry("Config.ini", "[General]\r\nProjectName=Demo\r\n");
    EXPECT_TRUE(bytes.startsWith(expectedStart));
    std::vector<ArchiveEntry> entries = ReadFolderArchive(bytes);
    QStringList stored;
    for (const ArchiveEntry& entry : entries)
        stored << entry.storedPath;
    // The root's own file comes first, then the subfolders by name, and stored paths use
    // backslashes whatever the platform. Plain alphabetical order would put the Areas file ahead
    // of Config.ini.
    EXPECT_EQ(stored, (QStringList{"Config.ini", "Areas\\Deep\\Deeper\\door.bmp", "Frames\\Empty.txt",
                                   "Frames\\Hall.fme", "Project\\inner.dat"}));
    // Index 2 is Frames\Empty.txt: an empty file still gets an entry, with size zero.
    EXPECT_EQ(entries[2].contentSize, 0);
}

TEST_F(CompressionControlTest, RaisesItsStatesAndProgressInOrder)
{
    std::vector<int> states;
    std::vector<int> build, compress, decompress, extract;
    qint64 normal = 0, compressed = 0;
    QStringList added;
    CompressionEvents events;
    events.StatusChange = [&](int state) { states.push_back(state); };
    events.BuildArchiveProgress = [&](int p) { build.push_back(p); };
    events.CompressArchiveProgress = [&](int p) { compress.push_back(p); };
    events.DeCompressArchiveProgress = [&](int p) { decompress.push_back(p); };
    events.ExtractArchiveProgress = [&](int p) { extract.push_back(p); };
    events.AddingFile = [&](const QString& name, const QString& folder, qint64 size) {
        added << name;
        // Name and folder are joined directly, so the folder passed to the event has to end with a
        // separator.
        EXPECT_TRUE(QFileInfo::exists(folder + name));
        EXPECT_EQ(QFileInfo(folder + name).size(), size);
    };
    events.CompressionDone = [&](qint64 n, qint64 c) { normal = n; compressed = c; };

    CompressionControl control;
    control.setEvents(events);
    const QString archive = temp.filePath("game.vh1");
    ASSERT_EQ(control.SaveFilesToArchiv(source, archive, true), 5);
    EXPECT_EQ(states, (std::vector<int>{9, 7, 8, 3, 4, 1, 2, 14}));
    // One report per stored file: with five files each step adds 100 / 5 = 20 percent.
    EXPECT_EQ(build, (std::vector<int>{20, 40, 60, 80, 100}));
    EXPECT_EQ(added.first(), "Config.ini");
    ASSERT_FALSE(compress.empty());
    EXPECT_EQ(compress.back(), 100);
    EXPECT_EQ(compressed, QFileInfo(archive).size());
    // The 5000 identical bytes in door.bmp make the tree compress well, so the strict comparison
    // holds.
    EXPECT_GT(normal, compressed);

    // The callbacks stay attached to the control and keep appending, so the list is cleared before
    // each further operation.
    states.clear();
    ASSERT_EQ(control.ExtractFilesFromArchiv(archive, temp.filePath("out"), true, problems), 5);
    EXPECT_EQ(states, (std::vector<int>{10, 12, 13, 11, 5, 6}));
    EXPECT_EQ(decompress.back(), 100);
    EXPECT_EQ(extract, (std::vector<int>{20, 40, 60, 80, 100}));

    states.clear();
    ASSERT_EQ(control.SaveFilesToArchiv(source, temp.filePath("plain.arc"), false), 5);
    // Without compression, states 1 and 2 drop out of the sequence and 14 is raised twice.
    EXPECT_EQ(states, (std::vector<int>{9, 7, 8, 3, 4, 14, 14}));
}

TEST_F(CompressionControlTest, AbortLeavesNoArchiveAndStopsLaterOperations)
{
    const QString archive = temp.filePath("game.vh1");
    {
        CompressionControl control;
        CompressionEvents events;
        // With five files the progress runs 20, 40 and so on, so the abort comes at the second
        // file, while the archive is still being built.
        events.BuildArchiveProgress = [&](int percent) { if (percent >= 40) control.AbortNow(); };
        control.setEvents(events);
        EXPECT_EQ(control.SaveFilesToArchiv(source, archive, true), 0);
        EXPECT_FALSE(QFileInfo::exists(archive));
        EXPECT_EQ(control.SaveFilesToArchiv(source, archive, true), 0) << "stops at its first check";
        EXPECT_FALSE(QFileInfo::exists(archive));
    }
    {
        CompressionControl control;
        CompressionEvents events;
        events.CompressArchiveProgress = [&](int) { control.AbortNow(); };
        control.setEvents(events);
        // The abort now comes after all five files were gathered, so the count is still 5 although
        // no archive is left. A nonzero result alone therefore does not prove that the archive
        // exists.
        EXPECT_EQ(control.SaveFilesToArchiv(source, archive, true), 5);
        EXPECT_FALSE(QFileInfo::exists(archive));
        EXPECT_EQ(temp.path(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files), QStringList{}) << "no temporary file remains";
    }
    // A fresh control is used because the aborted ones would refuse; the extraction below needs
    // this complete archive.
    ASSERT_EQ(CompressionControl().SaveFilesToArchiv(source, archive, true), 5);
    {
        CompressionControl control;
        CompressionEvents events;
        events.ExtractArchiveProgress = [&](int percent) { if (percent >= 40) control.AbortNow(); };
        control.setEvents(events);
        const QString destination = temp.filePath("partial");
        EXPECT_EQ(control.ExtractFilesFromArchiv(archive, destination, true, problems), 0);
        // The abort at 40 percent comes after two of the five files, and extraction does not roll
        // those back.
        EXPECT_EQ(Tree(destination).size(), 2) << "files already written stay";
        EXPECT_EQ(control.ExtractFilesFromArchiv(archive, temp.filePath("second"), true, problems), 0);
    }
}

TEST_F(CompressionControlTest, AMissingArchiveIsReportedAndGivesZero)
{
    platform::ScopedRecordingMessageBox messages;
    CompressionControl control;
    EXPECT_EQ(control.ExtractFilesFromArchiv(temp.filePath("missing.vh1"), temp.filePath("out"), true, problems), 0);
    // The problem is handed to the caller through the list, and no message box is shown.
    EXPECT_TRUE(messages.shown().isEmpty());
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems.first().text, "The archive does not exist!");
    EXPECT_EQ(problems.first().icon, platform::MessageIcon::Critical);
}

TEST_F(CompressionControlTest, RefusesEntriesThatWouldLeaveTheDestination)
{
    // Covers parent steps with either slash, absolute and drive paths, empty components, a
    // component of dots and spaces, and control characters. The name with an embedded zero needs
    // its length of 9, or it would be cut to "evil".
    const QByteArray names[] = {
        "..\\evil.txt", "Frames\\..\\..\\evil.txt", "\\etc\\evil.txt", "/tmp/evil.txt", "C:\\evil.txt",
        "Frames\\\\evil.txt", "Frames/../../evil.txt", QByteArray("evil\0.txt", 9), "Frames\\. .\\evil.txt",
        "..", "", "Frames\\", "a\x01.txt",
    };
    const QString destination = temp.filePath("dest/game");
    for (const QByteArray& name : names) {
        SCOPED_TRACE(name.toHex().constData());
        // A good entry first: the whole package is refused before anything is written.
        const QByteArray archive = Int32(2) + Entry("Config.ini", "ok") + Entry(name, "evil");
        WriteFile(temp.filePath("hostile.arc"), archive);
        // A plain EXPECT_THROW could not look at the error's kind and file, so the exception is
        // caught by hand and reaching ADD_FAILURE means the entry was accepted.
        try {
            CompressionControl().ExtractFilesFromArchiv(temp.filePath("hostile.arc"), destination, false, problems);
            ADD_FAILURE() << "accepted";
        } catch (const DistributionError& error) {
            EXPECT_EQ(error.kind(), ErrorKind::UnsafeEntry);
            EXPECT_EQ(error.file(), temp.filePath("hostile.arc"));
        }
        // Looks at the parent of the destination, so a file that climbed one level, to
        // dest/evil.txt, would be found as well.
        EXPECT_TRUE(Tree(temp.filePath("dest")).isEmpty());
        EXPECT_FALSE(QFileInfo::exists(temp.filePath("evil.txt")));
    }
    // A file and a folder of the same name.
    const QByteArray clash = Int32(2) + Entry("Frames", "x") + Entry("Frames\\a.bmp", "y");
    // Frames would have to be a file and a folder at once; the reader already rejects this, before
    // any extraction.
    EXPECT_THROW(ReadFolderArchive(clash), DistributionError);
}

TEST_F(CompressionControlTest, DoesNotFollowLinksInTheDestination)
{
    const QString destination = temp.filePath("dest");
    const QString outside = temp.filePath("outside");
    QDir().mkpath(destination);
    QDir().mkpath(outside);
    ASSERT_TRUE(QFile::link(outside, destination + "/Frames"));
    // victim.txt is never created, so this link points at nothing; writing through it would create
    // the file outside the destination.
    ASSERT_TRUE(QFile::link(outside + "/victim.txt", destination + "/Config.ini"));
    for (const QByteArray& name : {QByteArray("Frames\\a.bmp"), QByteArray("Config.ini")}) {
        WriteFile(temp.filePath("linked.arc"), Int32(1) + Entry(name, "payload"));
        EXPECT_THROW(CompressionControl().ExtractFilesFromArchiv(temp.filePath("linked.arc"), destination, false, problems), DistributionError);
    }
    EXPECT_TRUE(Tree(outside).isEmpty());
}

TEST_F(CompressionControlTest, DamagedArchivesGiveErrorsNeverCrashesOrShortSuccess)
{
    const QByteArray archive = Int32(3) + Entry("Config.ini", "abc") + Entry("Frames\\x.bmp", QByteArray(300, 'x'))
                               + Entry("Icons\\i.ico", "icon");
    // Tries every cut from zero bytes to one byte short of the full archive, so each possible
    // break inside a count, length, name or content must raise an error.
    for (qsizetype size = 0; size < archive.size(); ++size)
        EXPECT_THROW(ReadFolderArchive(archive.left(size)), DistributionError) << size;
    // In order: a negative entry count, a count far above the one entry present, a negative name
    // length, a negative content size, and a content size far beyond the four bytes that follow.
    const QByteArray hostile[] = {
        Int32(-1), Int32(0x7fffffff) + Entry("a", "b"), Int32(1) + Int16(-5) + "abc",
        Int32(1) + Int16(1) + "a" + Int32(-1), Int32(1) + Int16(1) + "a" + Int32(0x7fffffff) + "data",
    };
    for (const QByteArray& bytes : hostile)
        EXPECT_THROW(ReadFolderArchive(bytes), DistributionError) << bytes.toHex().constData();
    // The entry count decides where reading ends, so bytes after the third entry are ignored.
    EXPECT_EQ(ReadFolderArchive(archive + "ignored trailing bytes").size(), 3u);
    // A count of zero is a valid empty archive, unlike input too short to hold a count.
    EXPECT_EQ(ReadFolderArchive(Int32(0)).size(), 0u);
}
