#include "platform/MediaBackend.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform {

void KeepMediaBackendLean()
{
    // Both names: VK_ICD_FILENAMES for older loaders, VK_DRIVER_FILES for newer ones.
    if (qEnvironmentVariableIsSet("VK_DRIVER_FILES") || qEnvironmentVariableIsSet("VK_ICD_FILENAMES"))
        return;
    qputenv("VK_DRIVER_FILES", QByteArrayLiteral("/dev/null"));
    qputenv("VK_ICD_FILENAMES", QByteArrayLiteral("/dev/null"));
}

} // namespace platform
