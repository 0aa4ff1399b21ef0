#pragma once
// The folder archive: a signed 32-bit entry count N, then N entries of a signed 16-bit path
// length L, the path (Windows-1252, backslash-separated, relative to the archived folder), a
// signed 32-bit content length D and the content. Numbers are little-endian; nothing follows.
//
// The reader checks the whole archive before anything is written: every length against the bytes
// present, and every path against names that would leave the destination folder.
#include "distribution/DistributionError.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <vector>

namespace distribution {

struct ArchiveEntry {
    QString storedPath;   // as stored, backslash-separated
    QString relativePath; // checked and '/'-separated, safe to join below a destination folder
    qsizetype contentOffset = 0;
    qint32 contentSize = 0;
};

// Appends the entry count / one entry. Throws DistributionError (Overflow) for a path longer
// than 32,767 bytes or content of 2 GB or more, (File) for a path that Windows-1252 cannot hold.
void AppendArchiveCount(QByteArray& archive, qint32 count);
void AppendArchiveEntry(QByteArray& archive, const QString& relativePath, QByteArrayView content);

// The stored form of a relative path: '/' becomes a backslash.
QString ToStoredArchivePath(const QString& relativePath);

// Reads and checks every entry. Throws DistributionError: Corrupt for counts and lengths that do
// not fit, UnsafeEntry for a path that is empty, absolute, carries a drive letter or a colon, a
// NUL or another control character, an empty, "." or ".." component, or that makes a file and a
// folder of the same name.
std::vector<ArchiveEntry> ReadFolderArchive(QByteArrayView archive);

// The checked '/'-separated form of a stored path; throws DistributionError (UnsafeEntry).
QString CheckedArchivePath(const QString& storedPath);

} // namespace distribution
