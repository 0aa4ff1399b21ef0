#pragma once
// The distribution options window's "add a file" to the project's root or Components folder,
// without the window.
#include "platform/FileError.h"

#include <QString>
#include <optional>

namespace distribution {

// Copies the chosen file into the folder under its own name, replacing a file of that name
// (platform/AtomicFile: the old one stays whole on failure). A file chosen from the folder itself
// is already there and stays as it is. Answers the failure: the source cannot be read, or the copy
// cannot be put in place (a folder of that name, a full disk).
std::optional<platform::FileError> CopyFileIntoFolder(const QString& source, const QString& folder);

} // namespace distribution
