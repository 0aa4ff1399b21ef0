/*
 * Decides whether a delete may touch a path; cleaning comes first, so /a/.. becomes / and is
 * refused.
 */
#include "storage/DeletionGuard.h"

#include "platform/FileLookup.h"
#include "storage/GameFolderConfinement.h"

#include <QDir>

namespace storage {

bool IsDeletablePath(const QString& path)
{
    const QString normal = platform::ToNativeSeparators(path);
    if (!normal.startsWith(u'/'))
        return false;
    return QDir::cleanPath(normal) != u"/" && !LeadsOutsideProject(normal);
}

} // namespace storage
