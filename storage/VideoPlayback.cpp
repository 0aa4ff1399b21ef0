/*
 * Starts a video and turns a failed start into an error request added to the caller's list; a
 * successful start leaves the list untouched.
 */
#include "storage/VideoPlayback.h"

#include "storage/InterfaceTexts.h"

namespace storage {

void StartVideo(VideoPlayerControl& player, platform::MessageRequests& problems)
{
    QString description;
    // Play fills description, which ends the message below.
    if (player.Play(description))
        return;
    problems.append({InterfaceText(29),
                     InterfaceText(30) + u' ' + InterfaceText(31) + QStringLiteral("\n\nUnable to play video file. ") +
                         description,
                     platform::MessageIcon::Critical, platform::MessageButtons::Ok});
}

} // namespace storage
