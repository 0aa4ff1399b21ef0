#pragma once
// Project-storage helpers that the package jobs need and that the storage library does not offer
// yet. Each is the least the jobs need; once storage provides the shared one, these calls move
// over to it (the media codes below must then be storage's own, so that games find their files).
#include <QString>

namespace distribution {

// The stored name of a media file in a distributed game: a name of five or more characters whose
// last four characters are a picture or cursor extension (and, with audioVideo, a sound or video
// extension) becomes the name without them, ".", and a three-digit code, mixed with the first
// three characters of the lower-cased name unless plainCode is set. Other names come back as given.
QString GetCompiledFileName(const QString& fileName, bool plainCode, bool audioVideo);

// Deletes the folder and everything below it, hidden files included (an unpacked package may hold
// any names); links are removed, never followed. True when the folder is gone (also when it never
// existed). Nothing is shown: callers report a failure in their own words.
bool RemoveFolderTree(const QString& folder);

// Copies the source folder under its own name, with everything below it, into the target
// folder. Links are left out. Throws DistributionError (File) naming the file that failed.
void CopyFolderInto(const QString& sourceFolder, const QString& targetFolder, const QString& copiedName);

} // namespace distribution
