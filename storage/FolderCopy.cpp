/*
 * Copies a folder tree in two passes: it first lists everything under the source, then creates the
 * folders and copies the files one by one. Nothing is written until the source is known to exist
 * and the destination is known not to lie inside it. Progress, questions and boxes go through the
 * one installed feedback, and the copy also runs without one. Once begin has been called, each way
 * out passes through finish, so begin is paired with end.
 */
#include "storage/FolderCopy.h"
#include "platform/InstalledService.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/PathHelpers.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace storage {
namespace {

platform::InstalledService<FolderCopyFeedback> installedFeedback;

void TellCannotStart(const QString& source, const QString& target, const QString& reason)
{
    if (FolderCopyFeedback* feedback = installedFeedback.installed())
        feedback->tell({QStringLiteral("Error"),
                        QStringLiteral("Error while copying '") + source + QStringLiteral("' to '") + target
                            + QStringLiteral("'.\n\n") + reason,
                        platform::MessageIcon::Critical, platform::MessageButtons::Ok});
}

// With EachFile (and for any file that exists) the whole file is written beside the target and
// then renamed, so a replaced file is never left half-written; with Deferred a new file is
// written straight, left for the caller to sync with the rest of the staged tree.
bool CopyFileContent(const QString& from, const QString& to, CopySync sync)
{
    try {
        const QByteArray bytes = platform::ReadWholeFileBytes(from);
        // A false from WriteNewFileUnsynced leads on to the atomic write, which is how a Deferred
        // copy still replaces a file that exists.
        if (sync != CopySync::Deferred || !platform::WriteNewFileUnsynced(to, bytes))
            platform::WriteFileAtomically(to, bytes);
    } catch (const platform::FileError&) {
        return false;
    }
    // The result is ignored: a file whose permissions cannot be set still counts as copied.
    QFile::setPermissions(to, QFile::permissions(from));
    return true;
}

// One item found under the source: relative is its path below the source folder, appended to the
// destination to get its new place.
struct Entry {
    QString relative;
    QFileInfo info;
};

} // namespace

FolderCopyFeedback* CurrentFolderCopyFeedback()
{
    return installedFeedback.installed();
}

void SetFolderCopyFeedback(FolderCopyFeedback* feedback)
{
    installedFeedback.install(feedback);
}

CopyFolderResult CopyFolder(const QString& source, const QString& target, CopySync sync)
{
    const QString sourceFolder = QDir::cleanPath(platform::ResolvePath(source));
    if (source.isEmpty() || !QFileInfo(sourceFolder).isDir()) {
        TellCannotStart(source, target, QStringLiteral("Path not found"));
        return CopyFolderResult::NotStarted;
    }
    // cleanPath drops a trailing slash, so that fileName() on these paths gives the last folder's
    // name and not an empty text.
    const QString targetPath = QDir::cleanPath(QDir(platform::ResolvePath(target)).absolutePath());
    // Copying /a/Shared to an existing folder /b gives /b/Shared; copying it to /b/New, which does
    // not exist, gives /b/New itself.
    const QString destination = QFileInfo(targetPath).isDir()
        ? targetPath + u'/' + QFileInfo(sourceFolder).fileName()
        : targetPath;
    const QString canonicalSource = QFileInfo(sourceFolder).canonicalFilePath();
    // The destination may not exist yet, and canonicalFilePath is empty for a missing path, so the
    // parent is resolved and the last name added to it.
    const QString destinationParent = QFileInfo(QFileInfo(destination).absolutePath()).canonicalFilePath();
    const QString canonicalDestination = destinationParent + u'/' + QFileInfo(destination).fileName();
    // The added slash keeps a sibling apart: /a/Shared2 starts with /a/Shared but is not inside
    // it.
    if (canonicalDestination == canonicalSource || canonicalDestination.startsWith(canonicalSource + u'/')) {
        TellCannotStart(source, target, QStringLiteral("The destination folder is a subfolder of the source folder."));
        return CopyFolderResult::NotStarted;
    }

    QList<Entry> folders, files;
    // The walk does not enter linked folders. A link to a folder goes into the files list and is
    // copied there as a link.
    QDirIterator walk(sourceFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                      QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        walk.next();
        const QFileInfo info = walk.fileInfo();
        Entry entry{QDir(sourceFolder).relativeFilePath(info.filePath()), info};
        (info.isDir() && !info.isSymLink() ? folders : files).append(entry);
    }

    FolderCopyFeedback* feedback = installedFeedback.installed();
    if (feedback)
        feedback->begin(static_cast<int>(files.size()));
    // The progress window is ended before the box is shown. Only an abort gets a box here; Failed
    // is silent.
    auto finish = [&](CopyFolderResult result) {
        if (feedback)
            feedback->end();
        if (result == CopyFolderResult::Aborted && feedback)
            feedback->tell({QStringLiteral("Operation Aborted"), QStringLiteral("The file copy operation has failed"),
                            platform::MessageIcon::Critical, platform::MessageButtons::Ok});
        return result;
    };

    if (!QDir().mkpath(destination))
        return finish(CopyFolderResult::Failed);
    for (const Entry& folder : folders)
        if (!QDir().mkpath(destination + u'/' + folder.relative))
            return finish(CopyFolderResult::Failed);
    int done = 0;
    for (const Entry& file : files) {
        const QString to = destination + u'/' + file.relative;
        const QFileInfo existing(to);
        // exists() follows a link and is false when its target is gone, so a dangling link has to
        // be asked for separately.
        if (existing.exists() || existing.isSymLink()) {
            const ReplaceAnswer answer = feedback ? feedback->askReplace(to) : ReplaceAnswer::Replace;
            if (answer == ReplaceAnswer::Cancel)
                return finish(CopyFolderResult::Aborted);
            // A folder standing where a file should go is kept even when the answer is Replace.
            // Skipped files count as done too, so the count can reach the total given to begin.
            if (answer == ReplaceAnswer::Skip || existing.isDir()) {
                if (feedback && !feedback->fileCopied(++done))
                    return finish(CopyFolderResult::Aborted);
                continue;
            }
        }
        bool copied;
        if (file.info.isSymLink()) {
            // QFile::link fails when the name is taken, so the old entry has to go first.
            QFile::remove(to);
            copied = QFile::link(file.info.symLinkTarget(), to);
        } else {
            if (existing.isSymLink())
                QFile::remove(to); // replace the link itself, not the file it points to
            copied = CopyFileContent(file.info.filePath(), to, sync);
        }
        // A failure stops the copy at once; what was copied before stays in the destination.
        if (!copied)
            return finish(CopyFolderResult::Failed);
        if (feedback && !feedback->fileCopied(++done))
            return finish(CopyFolderResult::Aborted);
    }
    return finish(CopyFolderResult::Copied);
}

} // namespace storage
