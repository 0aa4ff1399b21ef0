#include "platform/AtomicFile.h"

#include "platform/FileError.h"
#include "platform/FolderConfinement.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

const QString SavingStep = QStringLiteral("Saving");

AtomicWriteFault& Fault()
{
    static AtomicWriteFault fault;
    return fault;
}

QString InjectedFailure(AtomicWriteStep step, const QString& target)
{
    return Fault() ? Fault()(step, target) : QString();
}

QString SystemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QByteArray Native(const QString& path)
{
    return QFile::encodeName(path);
}

bool Exists(const QString& path)
{
    struct stat info;
    return ::lstat(Native(path).constData(), &info) == 0;
}

// The mode a replacement keeps: the old file's, else what a new file gets under the umask.
mode_t ModeFor(const QString& target)
{
    struct stat info;
    if (::stat(Native(target).constData(), &info) == 0 && S_ISREG(info.st_mode))
        return info.st_mode & 07777;
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// Syncs the folder so that a rename in it survives a crash; a folder that cannot be synced is
// not an error (some file systems refuse).
void SyncFolderOf(const QString& path)
{
    const int folder = ::open(Native(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
}

// Writes all the bytes to the open file; returns the reason when a write fails (the file then holds
// part of them).
QString WriteAll(int file, const QByteArray& bytes, const QString& target)
{
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    const QString injected = InjectedFailure(AtomicWriteStep::Write, target);
    if (!injected.isEmpty()) {
        // A full disk takes part of the bytes before it refuses the rest.
        [[maybe_unused]] const ssize_t part = ::write(file, data, size_t(left / 2));
        return injected;
    }
    while (left > 0) {
        const ssize_t written = ::write(file, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return SystemReason(errno);
        }
        if (written == 0)
            return SystemReason(ENOSPC);
        data += written;
        left -= written;
    }
    return QString();
}

// A target in the confined folder whose folder leads outside it through a link is never written.
void RefuseOutsideConfinement(const QString& target, const QString& step)
{
    if (LeadsOutsideFolder(target, WriteConfinementFolder()))
        throw FileError(target, step, LeadsOutsideDescription());
}

// Creates a new hidden file beside the target with the mode the target keeps; answers it open, its
// native path in name. Throws FileError (nothing left behind) on failure.
int CreateTemporary(const QString& target, const QString& step, QByteArray& name)
{
    RefuseOutsideConfinement(target, step);
    const QFileInfo info(target);
    name = Native(info.absoluteDir().filePath(u'.' + info.fileName() + QStringLiteral(".XXXXXX")));
    const QString injected = InjectedFailure(AtomicWriteStep::Create, target);
    if (!injected.isEmpty())
        throw FileError(target, step, injected);
    const int file = ::mkstemp(name.data());
    if (file < 0)
        throw FileError(target, step, SystemReason(errno));
    ::fchmod(file, ModeFor(target));
    return file;
}

// Writes the bytes to a new hidden file beside the target, checking every write, and syncs it to
// the disk. Returns its path; throws FileError (nothing left behind) on any failure.
QString WriteTemporary(const QString& target, const QByteArray& bytes, const QString& step)
{
    QByteArray name;
    int file = CreateTemporary(target, step, name);
    auto fail = [&](const QString& reason) {
        if (file >= 0)
            ::close(file);
        ::unlink(name.constData());
        throw FileError(target, step, reason);
    };

    QString injected = WriteAll(file, bytes, target);
    if (!injected.isEmpty())
        fail(injected);
    injected = InjectedFailure(AtomicWriteStep::Sync, target);
    if (!injected.isEmpty())
        fail(injected);
    if (::fsync(file) != 0)
        fail(SystemReason(errno));
    const int closed = ::close(file);
    file = -1;
    if (closed != 0)
        fail(SystemReason(errno));
    return QFile::decodeName(name);
}

// A free name beside the target that holds the old file while a staged commit runs.
QString BackupName(const QString& target)
{
    const QFileInfo info(target);
    for (int attempt = 0;; ++attempt) {
        const QString name = info.absoluteDir().filePath(
            QStringLiteral(".%1.%2-%3.old").arg(info.fileName()).arg(::getpid()).arg(attempt));
        if (!Exists(name))
            return name;
    }
}

} // namespace

void SetAtomicWriteFault(AtomicWriteFault fault)
{
    Fault() = std::move(fault);
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    const QString staged = WriteTemporary(path, bytes, SavingStep);
    QString reason = InjectedFailure(AtomicWriteStep::Rename, path);
    if (reason.isEmpty() && ::rename(Native(staged).constData(), Native(path).constData()) != 0)
        reason = SystemReason(errno);
    if (!reason.isEmpty()) {
        ::unlink(Native(staged).constData());
        throw FileError(path, SavingStep, reason);
    }
    SyncFolderOf(path);
}

bool WriteNewFileAtomically(const QString& path, const QByteArray& bytes)
{
    if (Exists(path))
        return false;
    const QString staged = WriteTemporary(path, bytes, SavingStep);
    const QByteArray from = Native(staged);
    const QByteArray to = Native(path);
    QString reason = InjectedFailure(AtomicWriteStep::Rename, path);
    bool placed = false;
    if (reason.isEmpty()) {
        // A hard link never replaces an existing file; file systems without links get a rename
        // after a last look.
        if (::link(from.constData(), to.constData()) == 0) {
            placed = true;
        } else if (errno != EEXIST && !Exists(path)) {
            if (::rename(from.constData(), to.constData()) == 0) {
                SyncFolderOf(path);
                return true;
            }
            reason = SystemReason(errno);
        }
    }
    ::unlink(from.constData());
    if (!reason.isEmpty())
        throw FileError(path, SavingStep, reason);
    if (placed)
        SyncFolderOf(path);
    return placed;
}

bool WriteNewFileUnsynced(const QString& path, const QByteArray& bytes)
{
    RefuseOutsideConfinement(path, SavingStep);
    const QByteArray name = Native(path);
    QString reason = InjectedFailure(AtomicWriteStep::Create, path);
    if (!reason.isEmpty())
        throw FileError(path, SavingStep, reason);
    // O_EXCL: an existing file (or a link planted meanwhile) is never opened, let alone truncated.
    const int file = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
    if (file < 0) {
        if (errno == EEXIST)
            return false;
        throw FileError(path, SavingStep, SystemReason(errno));
    }
    reason = WriteAll(file, bytes, path);
    if (::close(file) != 0 && reason.isEmpty())
        reason = SystemReason(errno);
    if (!reason.isEmpty()) {
        ::unlink(name.constData());
        throw FileError(path, SavingStep, reason);
    }
    return true;
}

void SyncFileSystemsOf(const QStringList& paths)
{
    std::vector<dev_t> synced;
    for (const QString& path : paths) {
        QString reason = InjectedFailure(AtomicWriteStep::Sync, path);
        const int any = reason.isEmpty() ? ::open(Native(path).constData(), O_RDONLY | O_CLOEXEC) : -1;
        if (reason.isEmpty() && any < 0)
            reason = SystemReason(errno);
        if (any >= 0) {
            struct stat info;
            if (::fstat(any, &info) != 0)
                reason = SystemReason(errno);
            else if (std::find(synced.begin(), synced.end(), info.st_dev) == synced.end()) {
                if (::syncfs(any) != 0)
                    reason = SystemReason(errno);
                else
                    synced.push_back(info.st_dev);
            }
            ::close(any);
        }
        if (!reason.isEmpty())
            throw FileError(path, SavingStep, reason);
    }
}

QByteArray ReadWholeFileBytes(const QString& path)
{
    QFile file;
    QString reason;
    if (!OpenRegularFileForReading(file, path, &reason))
        throw FileError(path, QStringLiteral("Reading"), reason);
    QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw FileError(path, QStringLiteral("Reading"), file.errorString());
    return bytes;
}

AtomicFileWriter::AtomicFileWriter(QString target, QString step, Durability durability)
    : target_(std::move(target)), step_(std::move(step)), durability_(durability)
{
    file_ = CreateTemporary(target_, step_, temporary_);
}

AtomicFileWriter::~AtomicFileWriter()
{
    discard();
}

void AtomicFileWriter::discard()
{
    if (file_ >= 0)
        ::close(file_);
    file_ = -1;
    if (!temporary_.isEmpty())
        ::unlink(temporary_.constData());
    temporary_.clear();
}

void AtomicFileWriter::fail(const QString& reason)
{
    discard();
    throw FileError(target_, step_, reason);
}

void AtomicFileWriter::write(const char* data, qint64 size)
{
    if (file_ < 0)
        fail(SystemReason(EBADF));
    const QString reason = WriteAll(file_, QByteArray::fromRawData(data, size), target_);
    if (!reason.isEmpty())
        fail(reason);
    size_ += size;
}

void AtomicFileWriter::addExecuteBits()
{
    struct stat info;
    if (file_ >= 0 && ::fstat(file_, &info) == 0)
        ::fchmod(file_, (info.st_mode & 07777) | 0111);
}

void AtomicFileWriter::commit()
{
    if (file_ < 0)
        fail(SystemReason(EBADF));
    if (durability_ == Durability::Synced) {
        const QString injected = InjectedFailure(AtomicWriteStep::Sync, target_);
        if (!injected.isEmpty())
            fail(injected);
        if (::fsync(file_) != 0)
            fail(SystemReason(errno));
    }
    const int closed = ::close(file_);
    file_ = -1;
    if (closed != 0)
        fail(SystemReason(errno));
    QString reason = InjectedFailure(AtomicWriteStep::Rename, target_);
    if (reason.isEmpty() && ::rename(temporary_.constData(), Native(target_).constData()) != 0)
        reason = SystemReason(errno);
    if (!reason.isEmpty())
        fail(reason);
    temporary_.clear();
    if (durability_ == Durability::Synced)
        SyncFolderOf(target_);
}

void CopyFileAtomically(const QString& source, const QString& target)
{
    const QString step = QStringLiteral("Copying");
    QFile in(source);
    QString reason;
    if (!OpenRegularFileForReading(in, source, &reason))
        throw FileError(source, step, reason);
    AtomicFileWriter out(target, step);
    struct stat info;
    if (::fstat(in.handle(), &info) == 0)
        ::fchmod(out.file_, info.st_mode & 07777);
    QByteArray buffer(1024 * 1024, Qt::Uninitialized);
    for (;;) {
        const qint64 got = in.read(buffer.data(), buffer.size());
        if (got < 0)
            throw FileError(source, step, in.errorString());
        if (got == 0)
            break;
        out.write(buffer.constData(), got);
    }
    out.commit();
}

StagedFiles::StagedFiles(QString step) : step_(std::move(step)) {}

StagedFiles::~StagedFiles()
{
    discard();
}

void StagedFiles::stage(const QString& path, const QByteArray& bytes)
{
    try {
        entries_.push_back({path, WriteTemporary(path, bytes, step_)});
    } catch (...) {
        discard();
        throw;
    }
}

void StagedFiles::stageRemoval(const QString& path)
{
    RefuseOutsideConfinement(path, step_);
    entries_.push_back({path, QString()});
}

void StagedFiles::discard()
{
    for (const Entry& entry : entries_) {
        if (!entry.staged.isEmpty())
            ::unlink(Native(entry.staged).constData());
    }
    entries_.clear();
}

void StagedFiles::commit()
{
    struct Placed {
        QString target;
        QString backup; // empty when the target did not exist
        bool linked;    // the backup is a second link; else the old file was moved to it
    };
    std::vector<Placed> placed;
    auto rollBack = [&placed] {
        for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
            if (it->backup.isEmpty())
                ::unlink(Native(it->target).constData());
            else
                ::rename(Native(it->backup).constData(), Native(it->target).constData());
        }
    };
    for (Entry& entry : entries_) {
        const QByteArray target = Native(entry.target);
        QString reason = InjectedFailure(AtomicWriteStep::Rename, entry.target);
        Placed done{entry.target, QString(), true};
        // A folder in the way is neither replaced nor deleted (it would be moved aside to the
        // backup's hidden name and left there): the set fails as a rename onto it would.
        struct stat info;
        if (reason.isEmpty() && ::lstat(target.constData(), &info) == 0 && S_ISDIR(info.st_mode))
            reason = SystemReason(EISDIR);
        if (reason.isEmpty() && Exists(entry.target)) {
            done.backup = BackupName(entry.target);
            const QByteArray backup = Native(done.backup);
            if (::link(target.constData(), backup.constData()) != 0) {
                done.linked = false;
                if (::rename(target.constData(), backup.constData()) != 0) {
                    reason = SystemReason(errno);
                    done.backup.clear();
                }
            }
        }
        if (reason.isEmpty()) {
            if (entry.staged.isEmpty()) {
                if (done.linked && !done.backup.isEmpty() && ::unlink(target.constData()) != 0)
                    reason = SystemReason(errno);
            } else if (::rename(Native(entry.staged).constData(), target.constData()) != 0) {
                reason = SystemReason(errno);
            } else {
                entry.staged.clear();
            }
        }
        if (!reason.isEmpty()) {
            // This target keeps (or gets back) its old file, then every earlier one.
            if (!done.backup.isEmpty()) {
                if (done.linked)
                    ::unlink(Native(done.backup).constData());
                else
                    ::rename(Native(done.backup).constData(), target.constData());
            }
            rollBack();
            discard();
            throw FileError(entry.target, step_, reason);
        }
        placed.push_back(std::move(done));
    }
    for (const Placed& done : placed) {
        if (!done.backup.isEmpty())
            ::unlink(Native(done.backup).constData());
    }
    if (!entries_.empty())
        SyncFolderOf(entries_.front().target);
    entries_.clear();
}

} // namespace platform
