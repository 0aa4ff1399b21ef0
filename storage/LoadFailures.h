#pragma once
// Project files that failed to load part-way in this session. Their writers refuse to replace
// them, so values that were never read (and so never shown or kept) can't be lost by a save of
// what was read. A caller that means to replace such a file (after asking the author) first sets
// the damaged file aside.
#include <QString>

namespace platform { class FileError; }

namespace storage {

// A file that doesn't exist is not marked: there is nothing in it to lose. Likewise a mark whose
// file is gone by the time it is asked about (the author deleted it) is forgotten then; gone means
// its folder is there and the file is not. While the folder itself is away (storage unplugged or
// unreachable for a while) the mark stays, and holds once the file is back.
void MarkLoadFailed(const QString& path, const platform::FileError& error);
void MarkLoaded(const QString& path);
bool HasFailedLoad(const QString& path);
// Forgets every failure (a project was closed).
void ResetLoadFailures();

// Throws platform::FileError (step "Saving") when the file failed to load in this session.
void RefuseIfFailedLoad(const QString& path);

// Writes bytes over path through a temporary file. Throws platform::FileError (step "Saving")
// when the file failed to load in this session, or when it can't be written.
void SaveProjectFile(const QString& path, const QByteArray& bytes);

// Copies a damaged file to "<name>.damaged" beside it ("<name>.damaged2" ... when that name is held
// by anything, a link that leads nowhere included; storage/KeptCopies.h), forgets its failure and
// returns the copy's path; empty when the file is missing or the copy failed (the failure is then
// kept).
QString SetAsideDamagedFile(const QString& path);
// The damaged file's copy: one the editor set aside before with the same bytes (a regular file
// inside the project, IsOwnKeptCopy), else a new one under the next name that nothing
// holds (empty when the file can't be read or the copy failed). Reading the same damaged file
// again keeps no second copy; a link, a folder or a pipe under a kept copy's name is passed over.
QString KeepDamagedCopy(const QString& path);

} // namespace storage
