#pragma once
// Folder procedures that every subsystem calls by name: making, removing and copying folders.
// The removing helpers refuse an empty, relative or root path and never follow a symbolic link
// out of the folder they were given: a link is removed as a link.
#include "platform/MessageBox.h"

#include <QString>

namespace storage {

// Creates one folder level; errors (it exists, the parent is missing) are ignored.
void MakeFolder(const QString& path);

// Removes the folder when it is empty; errors are ignored.
void RemoveFolder(const QString& path);

// Results of RemoveFolderTree.
enum : qint16 { FolderTreeRemoved = 0, FolderTreeNotRemoved = 10 };

// Deletes the folder with everything in it that is not hidden. When a folder cannot be removed
// (a hidden file is left in it, it is in use) the "Error Removing Temporary Folder" warning is
// added to problems for it and for each enclosing level, innermost first, and the result is 10;
// 0 otherwise. A path that is empty, relative or the root is refused with 10 and nothing is
// touched.
qint16 RemoveFolderTree(const QString& path, platform::MessageRequests& problems);

} // namespace storage
