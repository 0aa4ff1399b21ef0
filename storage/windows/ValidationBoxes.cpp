/*
 * Shows the boxes of the name and text checks. Three functions hand a finished box to the message
 * service, while CheckTitleCharacters builds a skinned request of its own and is the only one that
 * reports a result.
 */
#include "storage/windows/ValidationBoxes.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "storage/Validation.h"

namespace storage {

void ShowInvalidFileNameChars()
{
    platform::Messages().show(InvalidFileNameCharsBox());
}

void ShowNoQuotesAllowed()
{
    platform::Messages().show(NoQuotesAllowedBox());
}

void ShowObsoleteAudioMessage()
{
    platform::Messages().show(ObsoleteAudioBox());
}

qint16 CheckTitleCharacters(const QString& title)
{
    // For "Café" this is "é", which then appears in both the title and the text of the box.
    const QString character = FirstUnsupportedTitleCharacter(title);
    if (character.isEmpty())
        return platform::AnswerOk;
    platform::SkinnedMessageRequest request;
    request.title = QStringLiteral("Invalid character in project title (") + character + u')';
    request.text = QStringLiteral("The \"Software Title\" that you have specified in the Project Properties "
                                  "contains the following character: ")
        + character
        + QStringLiteral("\\\\\\\\That character is not supported by the compilation method that you have "
                         "chosen. Please replace the character with another one (to do so, click \"Project "
                         "Properties...\")");
    request.buttons = {QStringLiteral("Close")};
    request.icon = platform::SkinnedIcon::Stop;
    request.placement = platform::SkinnedPlacement::BelowMainTitle;
    platform::ShowMessageBox(request);
    // The box offers only "Close", so its answer is not read: the caller gets 2 however it was
    // closed.
    return platform::AnswerCancel;
}

} // namespace storage
