/*
 * Builds the skinned frame both publishing windows start from, with the caller's title and row
 * buttons; the caller connects its clicks and adds the content.
 */
#include "publishing/windows/PublishingWindowParts.h"

#include "kit/VHSkinControl.h"

namespace publishing {

kit::VHSkinControl* MakePublishingSkin(QWidget* host, const QString& title, const QString& buttons)
{
    auto* skin = new kit::VHSkinControl(host);
    skin->setTitle(title);
    skin->setButtons(buttons);
    skin->setResizable(false);
    skin->setButtonMinimize(false);
    skin->setButtonClose(true);
    skin->move(0, 0);
    return skin;
}

} // namespace publishing
