/*
 * Guards an action that needs an initial frame: it answers 0 when one is chosen, and otherwise
 * explains in a skinned box where to set it and answers with a refusal.
 */
#include "storage/windows/InitialFrameBox.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/InitialFrameCheck.h"

namespace storage {

qint16 CheckInitialFrameChosen()
{
    if (InitialFrameChosen())
        return 0;
    platform::SkinnedMessageRequest box;
    box.title = QStringLiteral("You must choose the initial frame.");
    // In a C++ literal two backslashes make one, so the box receives four in a row here.
    box.text = QStringLiteral("Before being able to proceed, you must choose the frame that you wish to appear when "
                              "the project starts.\\\\\\\\To do so, just click \"Project Properties...\" from the "
                              "menu on the left, and then change the \"Initial Frame\" setting.");
    box.buttons = QStringList{QStringLiteral("Close")};
    box.icon = platform::SkinnedIcon::Information;
    box.placement = platform::SkinnedPlacement::BelowMainTitle;
    platform::ShowMessageBox(box);
    // The answer is fixed and does not depend on how the box was closed, so callers can treat any
    // nonzero result as a stop.
    return platform::AnswerNo;
}

} // namespace storage
