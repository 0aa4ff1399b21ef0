/*
 * Removes and copies whole folder trees without showing anything, leaving the reporting to the
 * caller. RemoveWholeFolder() answers with a bool, while CopyFolderInto() throws at the first
 * failure and leaves what it has copied so far in place. The copy calls itself for each subfolder
 * and hands the same list down, so one list gathers the kept copies of the whole tree.
 */
#include "distribution/QuietFolders.h"

#include "distribution/DistributionError.h"
#include "storage/KeptCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace distribution {
bool RemoveWholeFolder(const QString& folder)
{
    if (folder.isEmpty())
        return true;
    const QFileInfo info(folder);
    // Tested before exists(), which follows links and would report a link with a missing target as
    // absent, leaving the link behind.
    if (info.isSymLink())
        return QFile::remove(info.filePath());
    if (!info.exists())
        return true;
    // removeRecursively() removes links as links and does not descend through them.
    QDir(folder).removeRecursively();
    // The answer comes from looking again, not from the result of removeRecursively().
    return !QFileInfo::exists(folder);
}

void CopyFolderInto(const QString& sourceFolder, const QString& targetFolder, const QString& copiedName, QStringList* keptCopiesLeftOut)
{
    const QString source = QDir(sourceFolder).absolutePath();
    const QString target = QDir(targetFolder).absoluteFilePath(copiedName);
    const QString errorSource = QStringLiteral("CopyFolder()");
    // isDir() follows links, so a link to a folder needs its own test to be refused.
    if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink())
        throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The folder to copy does not exist"), source);
    // Made before the entries are read, so an empty source folder still appears in the target.
    if (!QDir().mkpath(target))
        throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The folder cannot be created"), target);
    const QFileInfoList entries = QDir(source).entryInfoList(
        QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // Links, pipes and devices are left out: a pipe would never end a copy.
        if (entry.isSymLink() || (!entry.isDir() && !entry.isFile()))
            continue;
        // The copies of damaged files are the author's to look at, not the players'.
        if (storage::IsKeptCopy(entry.absoluteFilePath())) {
            if (keptCopiesLeftOut)
                keptCopiesLeftOut->append(entry.absoluteFilePath());
            continue;
        }
        if (entry.isDir()) {
            // With target "t/Maps" and entry "x", the next level writes to "t/Maps/x".
            CopyFolderInto(entry.absoluteFilePath(), target, entry.fileName(), keptCopiesLeftOut);
            continue;
        }
        const QString copy = target + QLatin1Char('/') + entry.fileName();
        // QFile::copy() does not overwrite, so an older file must go first. If it cannot be
        // removed, the copy fails and the error is thrown below.
        QFile::remove(copy);
        QFile file(entry.absoluteFilePath());
        if (!file.copy(copy))
            throw DistributionError(ErrorKind::File, errorSource, QStringLiteral("The file cannot be copied: %1").arg(file.errorString()),
                                    entry.absoluteFilePath());
    }
}

} // namespace distribution
