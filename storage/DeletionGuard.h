#pragma once
// The helpers that delete work only on paths named in full: an empty, relative or root path
// is refused, so a missing setting or a bad join can never empty the current or the top folder.
#include <QString>

namespace storage {

// True for an absolute path (separators of either kind) that is not the root itself, and that
// does not lead out of the open project through a link (LeadsOutsideProject).
bool IsDeletablePath(const QString& path);

} // namespace storage
