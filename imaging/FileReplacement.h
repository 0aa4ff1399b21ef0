#pragma once
// Writing picture files without ever leaving a half-written one, through platform/AtomicFile, with
// its failures given as ImagingError.
#include <QByteArray>
#include <QString>

namespace imaging {

// True when the path is not empty and something exists there (hidden and read-only files included).
bool FileExistsAnyAttributes(const QString& path);

// Deletes the file when it exists, making it writable first; every error is ignored.
void DeleteFileClearingAttributes(const QString& path);

// Writes a file that must not exist yet: false (and nothing written) when one appeared meanwhile.
// Throws ImagingError when the file cannot be written.
bool WriteNewFile(const QString& path, const QByteArray& bytes);

// Writes a file, replacing one of that name (read-only and hidden ones included) in one rename,
// so the old file stays whole when anything fails. Throws ImagingError on failure.
void ReplaceFile(const QString& path, const QByteArray& bytes);

} // namespace imaging
