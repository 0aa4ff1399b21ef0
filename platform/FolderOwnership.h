#pragma once
// Folders that belong to a running process. A process claims a folder by holding a lock on the
// file beside it (the folder's path + ".lock"); the system lets go of the lock however the
// process ends, killed by a signal included, so a folder whose lock nobody holds is left over
// from a process that is gone. The lock file is claimed before the folder is made, so a folder
// without one is left over as well.
#include <QString>

namespace platform {

// The lock file of a folder: "/tmp/x/00042/" -> "/tmp/x/00042.lock".
QString FolderLockPath(const QString& folder);

// Claims folder for this process until ReleaseFolder or the end of the process. False when
// another claim holds it (of this or another process) or the lock file cannot be made. A sweep
// of left-over folders claims each folder before it removes it, so it never removes a folder
// that a running process holds, nor one that a process is about to make.
bool ClaimFolder(const QString& folder);

// Lets go of this process's claim and removes the lock file (the folder is the caller's).
void ReleaseFolder(const QString& folder);

} // namespace platform
