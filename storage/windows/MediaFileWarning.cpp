/*
 * The lookup only collects its warnings in a list; they are shown here before the path is
 * returned.
 */
#include "storage/windows/MediaFileWarning.h"

#include "platform/MessageBox.h"
#include "storage/MediaNames.h"

namespace storage {

QString ResolveMediaFileAndWarn(const QString& path)
{
    platform::MessageRequests warnings;
    const QString found = ResolveMediaFilePath(path, warnings);
    platform::ShowMessages(warnings);
    return found;
}

} // namespace storage
