#include "storage/DeletionGuard.h"

#include "platform/FileLookup.h"

#include <QDir>

namespace storage {

bool IsDeletablePath(const QString& path)
{
    const QString normal = platform::ToNativeSeparators(path);
    if (!normal.startsWith(u'/'))
        return false;
    return QDir::cleanPath(normal) != u"/";
}

} // namespace storage
