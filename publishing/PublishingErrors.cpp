#include "publishing/PublishingErrors.h"

#include "platform/FileError.h"
#include "platform/SkinnedMessageBox.h"
#include "vbscript/VbError.h"

#include <exception>

namespace publishing {

QString CurrentErrorDescription()
{
    try {
        throw;
    } catch (const vb::VbError& error) {
        return QString::fromStdU16String(error.description().empty() ? vb::StandardErrorText(error.number())
                                                                     : error.description());
    } catch (const platform::FileError& error) {
        return error.message() + QStringLiteral(" (") + error.file() + u')';
    } catch (const std::exception& error) {
        return QString::fromLocal8Bit(error.what());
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
