#include "storage/InitialFrameCheck.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/ProjectFrames.h"
#include "storage/ProjectSettings.h"
#include "storage/SafeNames.h"

namespace storage {

qint16 CheckInitialFrameChosen()
{
    const QString& frame = ProjectSettings().InitialFrame;
    if (IsPlainName(frame) && FrameExists(frame) == 0)
        return 0;
    platform::SkinnedMessageRequest box;
    box.title = QStringLiteral("You must choose the initial frame.");
    box.text = QStringLiteral("Before being able to proceed, you must choose the frame that you wish to appear when "
                              "the project starts.\\\\\\\\To do so, just click \"Project Properties...\" from the "
                              "menu on the left, and then change the \"Initial Frame\" setting.");
    box.buttons = QStringList{QStringLiteral("Close")};
    box.icon = platform::SkinnedIcon::Information;
    box.placement = platform::SkinnedPlacement::BelowMainTitle;
    platform::ShowMessageBox(box);
    return platform::AnswerNo;
}

} // namespace storage
