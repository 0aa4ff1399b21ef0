#include "storage/VideoPlayback.h"

#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"

namespace storage {

void ShowVideoError(VideoPlayerControl& player)
{
    QString description;
    if (player.Play(description))
        return;
    platform::ShowMessage(InterfaceText(30) + u' ' + InterfaceText(31) + QStringLiteral("\n\nUnable to play video file. ") +
                              description,
                          platform::MessageIcon::Critical, InterfaceText(29));
}

} // namespace storage
