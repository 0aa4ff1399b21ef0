#pragma once
// The media-file lookup of the windows that open media files: the missing-file warning is shown
// at once, before the caller opens (or fails to open) the file.
#include <QString>

namespace storage {

// ResolveMediaFilePath (storage/MediaNames.h), with its warning shown.
QString ResolveMediaFileAndWarn(const QString& path);

} // namespace storage
