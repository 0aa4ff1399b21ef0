#include "storage/FileHelpers.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/DeletionGuard.h"
#include "storage/GameFolderConfinement.h"
#include "storage/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace storage {
namespace {

bool HasWildcard(const QString& path)
{
    const QString name = ExtractFileName(path);
    return name.contains(u'*') || name.contains(u'?');
}

// The path of the existing file that answers the name in any letter case; empty when missing.
QString ExistingPath(const QString& path)
{
    if (HasWildcard(path) || !platform::FileExists(path))
        return QString();
    return platform::ResolvePath(path);
}

// Deletes one named file (never a pattern), only under a full path.
bool RemoveFile(const QString& path)
{
    const QString existing = ExistingPath(path);
    if (existing.isEmpty() || !IsDeletablePath(existing))
        return false;
    return QFile::remove(existing);
}

bool RenameFile(const QString& from, const QString& to)
{
    const QString source = ExistingPath(from);
    if (source.isEmpty() || LeadsOutsideProject(source) || LeadsOutsideProject(to))
        return false;
    return QFile::rename(source, platform::ResolvePath(to));
}

// The size of an existing file, or -1 with the error box when it can no longer be measured.
qint64 MeasureBytes(const QString& existing, platform::MessageRequests& problems)
{
    QFileInfo info(existing);
    info.setCaching(false);
    if (!info.exists() || !info.isFile()) {
        problems.append({QStringLiteral("Error"), QStringLiteral("Error calculating file size."),
                         platform::MessageIcon::Critical});
        return -1;
    }
    return info.size();
}

} // namespace

QString GetExistingFileName(const QString& path)
{
    return platform::ExistingFileName(path);
}

void DeleteFileIfExists(const QString& path)
{
    RemoveFile(path);
}

void CopyFileIfMissing(const QString& source, const QString& target)
{
    const QString existingSource = ExistingPath(source);
    if (existingSource.isEmpty() || platform::FileExists(target) || HasWildcard(target) || LeadsOutsideProject(target))
        return;
    // QFile::copy writes a temporary file beside the target and renames it when complete.
    QFile::copy(existingSource, platform::ResolvePath(target));
}

void RenameFileIfExists(const QString& oldName, const QString& newName, bool replace)
{
    const QString oldPath = ExistingPath(oldName);
    if (oldPath.isEmpty() || HasWildcard(newName) || LeadsOutsideProject(oldPath) || LeadsOutsideProject(newName))
        return;
    const QString newPath = ExistingPath(newName);
    if (!newPath.isEmpty()) {
        // Both names find the same file when they differ only in letter case: deleting "the
        // other" file would delete the one being renamed, so take the new spelling instead.
        if (QFileInfo(newPath) == QFileInfo(oldPath)) {
            const QString spelled = GetFolderPart(newPath) + ExtractFileName(newName);
            if (spelled != oldPath)
                QFile::rename(oldPath, spelled);
            return;
        }
        if (!replace)
            return;
        RemoveFile(newPath);
    }
    if (!platform::FileExists(newName))
        QFile::rename(oldPath, platform::ResolvePath(newName));
}

bool MoveFile(const QString& oldPath, const QString& newPath)
{
    return QFile::rename(oldPath, newPath);
}

void SwapFileNames(const QString& first, const QString& second)
{
    const bool firstExisted = platform::FileExists(first);
    const bool secondExisted = platform::FileExists(second);
    const QString temporary = first + QStringLiteral("_temp");
    if (firstExisted) {
        RemoveFile(temporary);
        RenameFile(first, temporary);
    }
    if (secondExisted) {
        RemoveFile(first);
        RenameFile(second, first);
    }
    if (firstExisted) {
        RemoveFile(second);
        RenameFile(temporary, second);
    }
}

qint64 GetFileSizeKB(const QString& path, platform::MessageRequests& problems)
{
    const QString existing = ExistingPath(path);
    if (existing.isEmpty())
        return 0;
    const qint64 bytes = MeasureBytes(existing, problems);
    return bytes < 0 ? 0 : bytes / 1024;
}

// K = whole kilobytes + 1 (so an empty file is "1KB"). Up to 999 the text is K and "KB"; above,
// it is K / 1000 in megabytes, cut (not rounded) to two decimals, trailing zeros dropped, with
// the user's decimal separator.
QString GetFileSizeText(const QString& path, platform::MessageRequests& problems)
{
    const QString existing = ExistingPath(path);
    if (existing.isEmpty())
        return QString();
    const qint64 bytes = MeasureBytes(existing, problems);
    if (bytes < 0)
        return QString();
    return FileSizeText(bytes);
}

QString FileSizeText(qint64 bytes)
{
    const qint64 kilobytes = bytes / 1024 + 1;
    if (kilobytes <= 999)
        return QString::number(kilobytes) + QStringLiteral("KB");
    const qint64 hundredths = kilobytes / 10;
    QString text = QString::number(hundredths / 100);
    int fraction = static_cast<int>(hundredths % 100);
    if (fraction != 0) {
        text += QLocale().decimalPoint();
        text += fraction % 10 == 0 ? QString::number(fraction / 10)
                                   : QStringLiteral("%1").arg(fraction, 2, 10, QChar(u'0'));
    }
    return text + QStringLiteral("MB");
}

QStringList ListFiles(const QString& folder, const QString& pattern, platform::MessageRequests& problems)
{
    QStringList names{QString()};
    QString folderPath = folder;
    if (!folderPath.isEmpty() && !IsPathSeparator(folderPath.back()))
        folderPath += u'/';
    const QString resolved = platform::ResolvePath(folderPath);
    QDir directory(resolved.isEmpty() ? QStringLiteral(".") : resolved);
    if (!directory.exists())
        return names;
    if (!QFileInfo(directory.absolutePath()).isReadable()) {
        problems.append({QStringLiteral("Error"), QStringLiteral("Error in ListFiles. Permission denied"),
                         platform::MessageIcon::Warning});
        return names;
    }
    const QFileInfoList entries = directory.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                                                          QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo& entry : entries) {
        const QString name = entry.fileName();
        if (pattern.isEmpty() || platform::MatchesPattern(name, pattern, Qt::CaseSensitive))
            names.append(name);
    }
    return names;
}

bool DeleteAllFilesInFolder(const QString& folder)
{
    if (folder.size() < 2)
        return false;
    const QString folderPath = EnsureTrailingBackslash(folder);
    if (!IsDeletablePath(folderPath))
        return false;
    const QString resolved = EnsureTrailingBackslash(platform::ResolvePath(folderPath));
    // A folder that is a link would have us empty the folder it points to.
    if (QFileInfo(RemoveTrailingBackslash(resolved)).isSymLink())
        return false;
    // List again after each round, as files may come meanwhile; a file gone meanwhile is no
    // failure.
    for (;;) {
        const QStringList files = platform::VisibleFiles(resolved);
        if (files.isEmpty())
            return true;
        for (const QString& file : files) {
            const QString path = resolved + file;
            if (!QFile::remove(path) && QFileInfo::exists(path))
                return false;
        }
    }
}

} // namespace storage
