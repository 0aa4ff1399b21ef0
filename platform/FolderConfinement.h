#pragma once
// Keeping a name inside a folder by where it really leads, not by how it is spelled. The name
// and the folder are resolved through every symbolic link on their way (a linked folder that
// leads elsewhere leads the name elsewhere too); the part of the name that does not exist yet
// is taken as written. Game folders come from other people: their names and links are outside
// input.
#include <QString>

#include <optional>

namespace platform {

// The real path that path leads to: its existing part resolved through every link, the rest
// appended as written; a relative path is taken from the working folder. Nothing when the path
// is empty, when a ".." follows a part that does not exist, or when a link on the way leads
// nowhere (a dangling link would let a write create its target anywhere).
std::optional<QString> RealPathOf(const QString& path);

// True when path, resolved through every link, is folder itself or lies inside it. A folder
// that does not exist holds nothing.
bool IsInsideFolder(const QString& path, const QString& folder);

// The description that boxes refusing such a name show.
QString OutsideFolderDescription();

// The description of a name that an existing link, pipe, device or folder holds.
QString NotPlainFileDescription();

// Why a file may not be written at path when it must stay inside folder: empty when it may be;
// NotPlainFileDescription() when the name is held by an entry that is a link or no regular file
// (a write would go through the link, or block); OutsideFolderDescription() when its real path
// leads outside the folder.
QString PlainFileWriteRefusal(const QString& path, const QString& folder);

// True when the entry itself is a symbolic link (whatever it points to).
bool IsSymbolicLink(const QString& path);

// True when path is spelled inside folder (without regard to case), but the folder that holds it
// leads outside folder through a link. The entry itself is not followed, since replacing,
// renaming or removing a link touches only the link; a path that ends with '/' names a folder
// whose files are meant, and is followed itself. False for a path spelled elsewhere.
bool LeadsOutsideFolder(const QString& path, const QString& folder);

// The folder that whole-file writes (AtomicFile.h) keep to: a write whose target is spelled inside
// it but leads outside through a link is refused. An empty folder lifts the rule.
void ConfineWritesTo(const QString& folder);
QString WriteConfinementFolder();

// The description of such a refused write.
QString LeadsOutsideDescription();

} // namespace platform
