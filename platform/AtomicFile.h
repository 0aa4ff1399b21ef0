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
