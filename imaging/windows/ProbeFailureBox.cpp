/*
 * Fills one message request with fixed wording, an error icon and a single button, appends the
 * caller's description to the text, and passes it to the platform's message box. The caller gets
 * no answer back.
 */
#include "imaging/windows/ProbeFailureBox.h"

#include "platform/SkinnedMessageBox.h"

namespace imaging {

void ShowProbeFailure(const QString& description)
{
    platform::SkinnedMessageRequest message;
    message.title = QStringLiteral("Image probably too big");
    message.text = QStringLiteral("Varnholt was unable to read the image information. This usually occurs when the image is too big."
                                  "\\\\\\\\The following error was raised in ReadImageInfo: ") + description;
    message.buttons = QStringList{QStringLiteral("Close")};
    message.icon = platform::SkinnedIcon::Error;
    message.neverDisplayAgainOption = false;
    message.placement = platform::SkinnedPlacement::ScreenCentre;
    // The box has no owner window, so it is placed relative to the screen.
    message.owner = nullptr;
    message.showOptionList = false;
    platform::ShowMessageBox(message);
}

} // namespace imaging
