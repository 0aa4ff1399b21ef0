#include "publishing/PublishingErrors.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/SkinnedMessageBox.h"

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

void ShowCloseBox(const QString& title, const QString& text, int iconKind)
{
    platform::SkinnedMessageRequest request;
    request.title = title;
    request.text = text;
    request.buttons = {QStringLiteral("Close")};
    request.icon = platform::SkinnedIcon(iconKind);
    request.placement = platform::SkinnedPlacement::ScreenCentre;
    platform::ShowMessageBox(request);
}

} // namespace publishing
