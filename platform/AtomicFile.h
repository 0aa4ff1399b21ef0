#pragma once
// Saving files whole. Every writer here puts the bytes in a temporary file beside the target,
// checks every write, flushes and syncs it to the disk, and only then gives it the target's name,
// so a failed save (a full disk, a missing folder) leaves the old file byte for byte and throws.
// Inside the folder set by ConfineWritesTo (FolderConfinement.h), a target whose folder leads
// outside through a link is refused with a FileError before anything is written.
//
//   WriteFileAtomically   replaces the file (or creates it)
//   WriteNewFileAtomically creates the file only when nothing of that name exists
//   StagedFiles           several files and deletions put in place together, or not at all
//   WriteNewFileUnsynced  the exception: a file under a staging folder, made durable with the
//                         whole folder by SyncFileSystemsOf before the folder is put in place
//   AtomicFileWriter      a file written piece by piece (an installer, an installed file)
//   CopyFileAtomically    a copy of a file, put in place the same way
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace platform {

// Throws FileError (step "Saving") when the file cannot be written.
void WriteFileAtomically(const QString& path, const QByteArray& bytes);

// Writes a file that must not exist yet: false (and nothing written) when something of that name
// exists or appears meanwhile. Throws FileError (step "Saving") when the file cannot be written.
bool WriteNewFileAtomically(const QString& path, const QByteArray& bytes);

// For files under a staging folder that nothing uses until it is complete and renamed into place:
// writes a file that must not exist yet straight under its name, without syncing it. False (and
// nothing written) when something of that name exists. Throws FileError (step "Saving"), with no
// part of the file left, when it cannot be written. Make the staged files durable with
// SyncFileSystemsOf before the staging folder is renamed.
bool WriteNewFileUnsynced(const QString& path, const QByteArray& bytes);

// Flushes everything written to the file systems that hold the paths (files or folders) to the
// disk, one pass for each file system however many paths it holds; throws FileError (step
// "Saving", naming the path) when one cannot be synced.
void SyncFileSystemsOf(const QStringList& paths);

// Reads a whole file; throws FileError (step "Reading") when it cannot be opened or read.
QByteArray ReadWholeFileBytes(const QString& path);

// A set of files written beside their targets and then put in place in one commit: when any of
// them cannot be written or renamed, every target already replaced or deleted gets its old file
// back and commit() throws. Staged files that never get committed are removed.
class StagedFiles {
public:
    // The step named in the FileError a failure throws ("Saving" unless told).
    explicit StagedFiles(QString step = QStringLiteral("Saving"));
    ~StagedFiles();
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // Writes the bytes to a temporary file beside the target now; throws FileError on failure.
    void stage(const QString& path, const QByteArray& bytes);
    // Deletes the file (when it exists) at commit.
    void stageRemoval(const QString& path);
    // Puts every staged file in place; throws FileError with every old file restored on failure.
    void commit();
    // Removes the staged files without touching any target.
    void discard();

private:
    struct Entry {
        QString target;
        QString staged; // empty for a removal
    };
    QString step_;
    std::vector<Entry> entries_;
};

void CopyFileAtomically(const QString& source, const QString& target);

// A file written piece by piece: the pieces go to a new hidden file beside the target, which takes
// the target's name (replacing what is there) at commit(). Synced to the disk first, unless made
// Unsynced for files whose failure the caller takes back anyway (an install removes what it wrote,
// the setup compiler's output is made again); then the writes are still checked. Destroyed before
// commit(), it removes the hidden file. Every failure throws FileError naming the target, with the
// step given; the hidden file is then gone.
class AtomicFileWriter {
public:
    enum class Durability { Synced, Unsynced };
    explicit AtomicFileWriter(QString target, QString step = QStringLiteral("Saving"),
                              Durability durability = Durability::Synced);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    void write(const char* data, qint64 size);
    void write(const QByteArray& bytes) { write(bytes.constData(), bytes.size()); }
    // The bytes written so far.
    qint64 size() const { return size_; }
    // Adds the execute bits for owner, group and others to the file's mode.
    void addExecuteBits();
    void commit();

    const QString& target() const { return target_; }

private:
    friend void CopyFileAtomically(const QString& source, const QString& target);
    [[noreturn]] void fail(const QString& reason);
    void discard();

    QString target_;
    QString step_;
    Durability durability_;
    QByteArray temporary_; // the hidden file's native path; empty once committed or removed
    int file_ = -1;
    qint64 size_ = 0;
};

// Copies the file to the target through an AtomicFileWriter (synced), with the source's
// permissions, as a copy by hand would. Throws FileError (step "Copying"): naming the source when
// it cannot be read, the target when it cannot be written; the old target then stays.
void CopyFileAtomically(const QString& source, const QString& target);

// Where an atomic write can fail, for the seam below.
enum class AtomicWriteStep { Create, Write, Sync, Rename };

// Test seam: when set, called before each step with the target's path; a non-empty answer makes
// the step fail with that text as the system's reason (an out-of-space write, a failed rename).
using AtomicWriteFault = std::function<QString(AtomicWriteStep step, const QString& target)>;
void SetAtomicWriteFault(AtomicWriteFault fault);

// Sets the seam for one scope.
class ScopedAtomicWriteFault {
public:
    explicit ScopedAtomicWriteFault(AtomicWriteFault fault) { SetAtomicWriteFault(std::move(fault)); }
    ~ScopedAtomicWriteFault() { SetAtomicWriteFault(nullptr); }
    ScopedAtomicWriteFault(const ScopedAtomicWriteFault&) = delete;
    ScopedAtomicWriteFault& operator=(const ScopedAtomicWriteFault&) = delete;
};

} // namespace platform
