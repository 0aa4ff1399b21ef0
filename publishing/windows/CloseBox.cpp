#include "publishing/windows/CloseBox.h"

#include "platform/SkinnedMessageBox.h"

namespace publishing {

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
