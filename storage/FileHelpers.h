#pragma once
// Small file procedures that every subsystem calls by name. Files are found without regard to
// letter case; a dot-file stands for a hidden file and counts as missing (except in ListFiles).
// Most of them swallow their errors, as their callers expect; the helpers that delete refuse an
// empty, relative or root path (see DeletionGuard.h).
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

namespace storage {

// The name of the existing file as stored on disk; empty when it is missing.
QString GetExistingFileName(const QString& path);

// Deletes the file when it exists; errors are ignored.
void DeleteFileIfExists(const QString& path);

// Copies source to target only when the source exists and the target does not; errors are
// ignored. The copy goes through a temporary file, so a failed copy leaves no partial target.
void CopyFileIfMissing(const QString& source, const QString& target);

// Nothing when the old file is missing. An existing new file is deleted first when replace is
// true; the rename happens only when the new name is then free. A new name that differs from the
// old one only in letter case renames the file to that spelling. Errors are ignored.
void RenameFileIfExists(const QString& oldName, const QString& newName, bool replace);

// Gives the file at oldPath the path newPath, as they are spelled (another folder of the same file
// system too); false when it could not, or when something of the new name exists.
bool MoveFile(const QString& oldPath, const QString& newPath);

// Exchanges the names of two files through the temporary name first + "_temp". When only one of
// them exists, it ends up under the other name. Errors are ignored.
void SwapFileNames(const QString& first, const QString& second);

// The size in whole kilobytes, rounded down; 0 when the file is missing. A file that cannot be
// measured adds the box "Error calculating file size." to problems and gives 0.
qint64 GetFileSizeKB(const QString& path, platform::MessageRequests& problems);

// "13KB", or "1.53MB" from 1000 KB on (see the source); empty when the file is missing, or when
// it cannot be measured (the box as for GetFileSizeKB).
QString GetFileSizeText(const QString& path, platform::MessageRequests& problems);
// The same text for a size in bytes (for listings that measured their files already).
QString FileSizeText(qint64 bytes);

// Element 0 is always empty; elements 1..N are the names of the folder's files (hidden ones
// included) that fit the pattern, matched with regard to case in the manner of Like. An empty
// pattern takes every file. A folder that cannot be read adds the warning box "Error in ListFiles.
// ..." to problems and gives element 0 alone.
QStringList ListFiles(const QString& folder, const QString& pattern, platform::MessageRequests& problems);

// Deletes every visible file directly in the folder. False when the folder text is shorter than
// two characters, is not a full path, names the root or a symbolic link, or when a file could
// not be deleted
// (the files deleted before it stay deleted); True otherwise.
bool DeleteAllFilesInFolder(const QString& folder);

} // namespace storage
