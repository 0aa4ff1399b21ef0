/*
 * Accepts a name only as a single path component, and resolves it in a folder only after that
 * check.
 */
#include "storage/SafeNames.h"

#include "platform/FileLookup.h"

namespace storage {

bool IsPlainName(const QString& name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (QChar c : name) {
        if (c == u'/' || c == u'\\' || c == u':' || c.unicode() < 32)
            return false;
    }
    return true;
}

QString PathOfPlainName(const QString& folder, const QString& name)
{
    // An empty folder gives an empty path too, so callers have one failure value to test.
    if (!IsPlainName(name) || folder.isEmpty())
        return QString();
    return platform::ResolveInFolder(folder, name);
}

} // namespace storage
