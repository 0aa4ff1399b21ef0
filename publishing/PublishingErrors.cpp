#include "publishing/PublishingErrors.h"

#include "platform/Error.h"
#include "platform/FileError.h"

#include <exception>

namespace publishing {

QString CurrentErrorDescription()
{
    try {
        throw;
    } catch (const platform::FileError& error) {
        return error.message() + QStringLiteral(" (") + error.file() + u')';
    } catch (const std::exception& error) {
        return platform::ErrorText(error);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

} // namespace publishing
