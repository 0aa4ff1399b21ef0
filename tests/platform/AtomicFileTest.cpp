/*
 * Tests file writes that either take effect whole or leave the old state behind: single
 * replacements, new files, staged groups, a piecewise writer and copies. Most tests follow one
 * pattern: set up a temporary folder, make a chosen step fail through an injected fault, then
 * compare contents and folder listings with what was there before. The listings matter as much as
 * the contents, since they reveal leftover temporary files. One test fills a small real disk
 * instead of injecting the fault.
 */
#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "SmallDisk.h"
#include "TempFolder.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace platform;

namespace {

// The names in the folder, hidden ones included: a failed write leaves no temporary file behind.
QStringList Names(const TempFolder& folder)
{
    // QDir::System is needed for links whose target is missing, which Qt otherwise leaves out.
    // Subfolders are not listed, so tests that care about them use their own filter.
    return QDir(folder.path()).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// Builds a fault callback that is asked at each step: a non-empty text makes that step fail with
// it as the message, an empty one lets it go on. An empty onTarget matches any file; otherwise the
// target path must end with it. The values are captured by copy because the callback outlives this
// call.
AtomicWriteFault FailAt(AtomicWriteStep failing, const QString& onTarget = QString())
{
    return [failing, onTarget](AtomicWriteStep step, const QString& target) {
        return step == failing && (onTarget.isEmpty() || target.endsWith(onTarget)) ? QStringLiteral("No space left on device")
                                                                                     : QString();
    };
}

} // namespace

TEST(AtomicFile, AFailureAtAnyStepKeepsTheOldFileByteForByteAndReportsIt)
{
    // The length is given because the text contains a zero byte, at which a plain C string would
    // end: 14 bytes before it, the zero itself and 11 after it make 26.
    const QByteArray old("old contents\r\n\0with a zero", 26);
    for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write, AtomicWriteStep::Sync, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        TempFolder folder;
        const QString target = folder.write("save1.sav", old);
        ScopedAtomicWriteFault fault(FailAt(step));
        try {
            WriteFileAtomically(target, QByteArray(4096, 'n'));
            FAIL() << "a failed write must throw";
        } catch (const FileError& error) {
            // The error must name the file the caller asked for, not the temporary one that the
            // step was working on.
            EXPECT_EQ(error.file(), target);
            EXPECT_EQ(error.step(), "Saving");
            EXPECT_EQ(error.message(), "No space left on device");
        }
        EXPECT_EQ(folder.read("save1.sav"), old);
        EXPECT_EQ(Names(folder), QStringList{"save1.sav"});
    }
}

TEST(AtomicFile, ReplacingKeepsTheOldFilesPermissions)
{
    TempFolder folder;
    const QString target = folder.write("settings.ini", "a");
    // Owner-only access is the telling case: a replacement created with default permissions could
    // open the file to group and others.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    WriteFileAtomically(target, "b");
    EXPECT_EQ(folder.read("settings.ini"), "b");
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The mask picks out the owner, group and other bits under test. Qt may also report separate
    // bits for the current user, which would upset a plain comparison.
    EXPECT_EQ(QFile::permissions(target) & (others | QFile::ReadOwner | QFile::WriteOwner), QFile::ReadOwner | QFile::WriteOwner);
}

TEST(AtomicFile, NewOnlyWritesNothingOverAnExistingName)
{
    TempFolder folder;
    EXPECT_TRUE(WriteNewFileAtomically(folder.file("a.jpg"), "first"));
    EXPECT_FALSE(WriteNewFileAtomically(folder.file("a.jpg"), "second"));
    EXPECT_EQ(folder.read("a.jpg"), "first");
    // A folder counts as an existing name too. The result is false as for a file, whereas a write
    // that fails on a free name throws.
    folder.mkdir("b.jpg");
    EXPECT_FALSE(WriteNewFileAtomically(folder.file("b.jpg"), "x"));
    {
        ScopedAtomicWriteFault fault(FailAt(AtomicWriteStep::Write));
        EXPECT_THROW(WriteNewFileAtomically(folder.file("c.jpg"), "x"), FileError);
    }
    // Neither the refused writes nor the failed one may leave a file; the folder b.jpg is missing
    // here because Names lists files only.
    EXPECT_EQ(Names(folder), QStringList{"a.jpg"});
}

TEST(AtomicFile, UnsyncedNewFileNeverOpensAnExistingNameAndLeavesNothingOfAFailedWrite)
{
    TempFolder folder;
    EXPECT_TRUE(WriteNewFileUnsynced(folder.file("a.jpg"), "first"));
    EXPECT_EQ(folder.read("a.jpg"), "first");
    EXPECT_FALSE(WriteNewFileUnsynced(folder.file("a.jpg"), "second"));
    EXPECT_EQ(folder.read("a.jpg"), "first");
    folder.mkdir("b.jpg");
    EXPECT_FALSE(WriteNewFileUnsynced(folder.file("b.jpg"), "x"));
    // A link to a missing file is not followed: nothing appears where it points.
    ASSERT_TRUE(QFile::link(folder.file("elsewhere.jpg"), folder.file("c.jpg")));
    // The link itself takes the name, so the write is refused although the file it points to does
    // not exist.
    EXPECT_FALSE(WriteNewFileUnsynced(folder.file("c.jpg"), "x"));
    EXPECT_FALSE(QFileInfo::exists(folder.file("elsewhere.jpg")));
    // After each failure d.jpg must be absent, because the new file is either complete or not
    // there.
    for (AtomicWriteStep step : {AtomicWriteStep::Create, AtomicWriteStep::Write}) {
        SCOPED_TRACE(int(step));
        ScopedAtomicWriteFault fault(FailAt(step));
        EXPECT_THROW(WriteNewFileUnsynced(folder.file("d.jpg"), QByteArray(4096, 'd')), FileError);
    }
    // c.jpg is the link made above, still in place.
    EXPECT_EQ(Names(folder), (QStringList{"a.jpg", "c.jpg"}));
    // Takes folders as well as files. Unsynced writes leave the syncing to such a later call,
    // which throws for a missing path or a failed sync.
    EXPECT_NO_THROW(SyncFileSystemsOf({folder.path(), folder.file("a.jpg")}));
    EXPECT_THROW(SyncFileSystemsOf({folder.file("missing")}), FileError);
    ScopedAtomicWriteFault fault(FailAt(AtomicWriteStep::Sync));
    EXPECT_THROW(SyncFileSystemsOf({folder.path()}), FileError);
}

TEST(AtomicFile, AFailedStagedCommitLeavesEveryOldFileInPlace)
{
    // The third of four changes fails after the first two have been put in place.
    for (AtomicWriteStep step : {AtomicWriteStep::Write, AtomicWriteStep::Rename}) {
        SCOPED_TRACE(int(step));
        TempFolder folder;
        folder.write("Hall.fm1", "one");
        folder.write("Hall.fm2", "two");
        folder.write("Hall.fm3", "three");
        // Limits the fault to Hall.fm4, so the steps for the other staged names go through and
        // their effects have to be undone or held back.
        ScopedAtomicWriteFault fault(FailAt(step, "Hall.fm4"));
        StagedFiles staged(QStringLiteral("Packing"));
        // The stage calls are inside the try as well, so the test holds whether the failure shows
        // while staging or at the commit.
        try {
            staged.stage(folder.file("Hall.fm1"), "new one");
            staged.stageRemoval(folder.file("Hall.fm2"));
            staged.stage(folder.file("Hall.fm0"), "brand new");
            staged.stage(folder.file("Hall.fm4"), "four");
            staged.commit();
            FAIL() << "the commit must fail";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), folder.file("Hall.fm4"));
            EXPECT_EQ(error.step(), "Packing");
        }
        EXPECT_EQ(folder.read("Hall.fm1"), "one");
        EXPECT_EQ(folder.read("Hall.fm2"), "two");
        EXPECT_EQ(folder.read("Hall.fm3"), "three");
        // Hall.fm0 must be absent: undoing a change to a name that did not exist means removing
        // the file again. Hall.fm3 was not staged and shows that its neighbours are left alone.
        EXPECT_EQ(Names(folder), (QStringList{"Hall.fm1", "Hall.fm2", "Hall.fm3"}));
    }
}

TEST(AtomicFile, AFolderInTheWayFailsAStagedCommitAndStaysWhereItIs)
{
    // A folder where a file is to be replaced or deleted: neither moved aside nor hidden.
    for (const bool removal : {false, true}) {
        SCOPED_TRACE(removal);
        TempFolder folder;
        folder.write("1a.dat", "old a");
        // Writing the inner file makes 1b.dat a folder, and its content later shows whether the
        // folder was touched.
        folder.write("1b.dat/inside", "kept");
        StagedFiles staged;
        staged.stage(folder.file("1a.dat"), "new a");
        if (removal)
            staged.stageRemoval(folder.file("1b.dat"));
        else
            staged.stage(folder.file("1b.dat"), "new b");
        try {
            staged.commit();
            FAIL() << "the commit must fail";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), folder.file("1b.dat"));
        }
        // 1a.dat was staged first and had nothing in its way, yet it must keep its old contents
        // because the group succeeds or fails as one.
        EXPECT_EQ(folder.read("1a.dat"), "old a");
        EXPECT_EQ(folder.read("1b.dat/inside"), "kept");
        // Folders and hidden entries are included here, so a 1b.dat that had been moved aside
        // under another name would show up.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{"1a.dat", "1b.dat"}));
    }
}

TEST(AtomicFile, AStagedCommitPutsEveryFileInPlace)
{
    TempFolder folder;
    folder.write("a", "old a");
    folder.write("b", "old b");
    {
        StagedFiles staged;
        staged.stage(folder.file("a"), "new a");
        staged.stageRemoval(folder.file("b"));
        // Removing a file that does not exist is no error and does not hold up the rest of the
        // commit.
        staged.stageRemoval(folder.file("never there"));
        staged.stage(folder.file("c"), "new c");
        staged.commit();
    }
    EXPECT_EQ(folder.read("a"), "new a");
    EXPECT_EQ(folder.read("c"), "new c");
    EXPECT_EQ(Names(folder), (QStringList{"a", "c"}));

    // Staged files that are never committed are removed.
    {
        StagedFiles staged;
        staged.stage(folder.file("a"), "dropped");
    }
    EXPECT_EQ(folder.read("a"), "new a");
    EXPECT_EQ(Names(folder), (QStringList{"a", "c"}));
}

TEST(AtomicFile, AFullDiskKeepsTheOldFile)
{
    // The sizes are chosen so that the new file would fit alone but not beside the old one: 48 KiB
    // is below 64, while 40 + 48 = 88 KiB is above it. The write can therefore not succeed as long
    // as the old file is kept.
    SmallDisk disk(64 * 1024);
    if (!disk.mounted())
        GTEST_SKIP() << "a small tmpfs needs root";
    const QString target = disk.path() + "save1.sav";
    const QByteArray old(40 * 1024, 'o');
    WriteFileAtomically(target, old);
    EXPECT_THROW(WriteFileAtomically(target, QByteArray(48 * 1024, 'n')), FileError);
    EXPECT_EQ(ReadWholeFileBytes(target), old);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"save1.sav"});
}

TEST(AtomicFile, AWriterPutsItsPiecesInPlaceOnlyAtCommit)
{
    for (const auto durability : {AtomicFileWriter::Durability::Synced, AtomicFileWriter::Durability::Unsynced}) {
        SCOPED_TRACE(int(durability));
        TempFolder folder;
        const QString target = folder.write("Setup", "old");
        {
            AtomicFileWriter writer(target, QStringLiteral("Writing"), durability);
            writer.write(QByteArray("head\r\n"));
            // The length is passed because the piece starts with a zero byte. Six bytes from the
            // first piece and five from this one give the size of 11.
            writer.write("\0tail", 5);
            EXPECT_EQ(writer.size(), 11);
            // Pieces already written must not be visible under the target name before the commit.
            EXPECT_EQ(folder.read("Setup"), "old");
            // Requested before the commit, so the file is already executable when it appears under
            // its final name.
            writer.addExecuteBits();
            writer.commit();
        }
        EXPECT_EQ(folder.read("Setup"), QByteArray("head\r\n\0tail", 11));
        EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOwner);
        EXPECT_TRUE(QFile::permissions(target) & QFile::ExeOther);
        EXPECT_EQ(Names(folder), QStringList{"Setup"});

        // Left without a commit: the old file stays and nothing else is there.
        {
            AtomicFileWriter writer(target, QStringLiteral("Writing"), durability);
            writer.write(QByteArray(100000, 'x'));
        }
        EXPECT_EQ(folder.read("Setup"), QByteArray("head\r\n\0tail", 11));
        EXPECT_EQ(Names(folder), QStringList{"Setup"});
    }
}

TEST(AtomicFile, AWriterFailureNamesTheTargetWithItsStepAndLeavesTheOldFile)
{
    struct Case {
        AtomicWriteStep step;
        AtomicFileWriter::Durability durability;
    };
    // The sync failure is paired with a synced writer; the other three steps have to report their
    // failures without syncing.
    const Case cases[] = {{AtomicWriteStep::Create, AtomicFileWriter::Durability::Unsynced},
                          {AtomicWriteStep::Write, AtomicFileWriter::Durability::Unsynced},
                          {AtomicWriteStep::Sync, AtomicFileWriter::Durability::Synced},
                          {AtomicWriteStep::Rename, AtomicFileWriter::Durability::Unsynced}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.step));
        TempFolder folder;
        const QString target = folder.write("game/play", "old");
        ScopedAtomicWriteFault fault(FailAt(c.step));
        try {
            // Constructed inside the try, because a failure to create the file may already throw
            // here.
            AtomicFileWriter writer(target, QStringLiteral("Installing"), c.durability);
            writer.write(QByteArray(4096, 'n'));
            writer.commit();
            FAIL() << "a failed write must throw";
        } catch (const FileError& error) {
            EXPECT_EQ(error.file(), target);
            EXPECT_EQ(error.step(), "Installing");
            EXPECT_EQ(error.message(), "No space left on device");
        }
        EXPECT_EQ(folder.read("game/play"), "old");
        // Looks in the target's own subfolder, where a leftover beside it would be found.
        EXPECT_EQ(QDir(folder.file("game")).entryList(QDir::Files | QDir::Hidden), QStringList{"play"});
    }
}

TEST(AtomicFile, ACopyKeepsTheSourcesBytesAndPermissionsOrTheOldTarget)
{
    TempFolder folder;
    // 17 bytes more than 3 MiB, so the length is no multiple of a usual buffer size and a copy in
    // blocks has to handle a short last one.
    QByteArray bytes(3 * 1024 * 1024 + 17, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char(i * 7 + i / 4096);
    const QString source = folder.write("from/tool", bytes);
    QFile::setPermissions(source, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString target = folder.write("to/tool", "old");
    CopyFileAtomically(source, target);
    EXPECT_EQ(folder.read("to/tool"), bytes);
    // The mask covers the owner, group and other bits and leaves out those Qt reports for the
    // current user.
    EXPECT_EQ(QFile::permissions(target) & QFileDevice::Permissions(0x7077), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    EXPECT_EQ(QDir(folder.file("to")).entryList(QDir::Files | QDir::Hidden), QStringList{"tool"});

    // A missing source is named; a failed write keeps the old target.
    folder.write("to/tool", "old");
    try {
        CopyFileAtomically(folder.file("from/missing"), target);
        FAIL() << "a missing source must throw";
    } catch (const FileError& error) {
        // Here the error names the source, since that is the file that could not be read, while
        // write failures name the target.
        EXPECT_EQ(error.file(), folder.file("from/missing"));
        EXPECT_EQ(error.step(), "Copying");
    }
    ScopedAtomicWriteFault fault(FailAt(AtomicWriteStep::Write));
    EXPECT_THROW(CopyFileAtomically(source, target), FileError);
    EXPECT_EQ(folder.read("to/tool"), "old");
    EXPECT_EQ(QDir(folder.file("to")).entryList(QDir::Files | QDir::Hidden), QStringList{"tool"});
}
