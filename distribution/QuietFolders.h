#pragma once
// Folder helpers of the package jobs. Storage's own RemoveFolderTree and CopyFolder show their
// messages themselves and pass over hidden files; the jobs need quiet helpers that report through
// the job's one message, remove an unpacked package whole (whatever names it held) and never copy
// or follow a link.
#include <QString>
#include <QStringList>

namespace distribution {

// Deletes the folder and everything below it, hidden files included (an unpacked package may hold
// any names); links are removed, never followed. True when the folder is gone (also when it never
// existed). Nothing is shown: callers report a failure in their own words.
bool RemoveWholeFolder(const QString& folder);

// Copies the source folder under its own name, with everything below it, into the target
// folder. Links and the editor's kept copies of damaged files (storage::IsKeptCopy) are left
// out; the kept copies' paths are added to keptCopiesLeftOut when given. Throws DistributionError
// (File) naming the file that failed.
void CopyFolderInto(const QString& sourceFolder, const QString& targetFolder, const QString& copiedName,
                    QStringList* keptCopiesLeftOut = nullptr);

} // namespace distribution
