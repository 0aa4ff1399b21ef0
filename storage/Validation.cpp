#include "storage/Validation.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"

namespace storage {

qint16 HasInvalidFileNameChars(const QString& text)
{
    static const QString invalid = QStringLiteral("\\/:*?\"<>|,");
    for (QChar c : text)
        if (invalid.contains(c))
            return platform::AnswerNo;
    return 0;
}

QString InvalidFileNameCharsMessage()
{
    return QStringLiteral("Sorry, a filename cannot contain any of the following characters:\n"
                          "\" \\ / : * ? < > | ,");
}

void ShowInvalidFileNameChars()
{
    platform::ShowMessage(InvalidFileNameCharsMessage(), platform::MessageIcon::Warning);
}

bool ContainsQuote(const QString& text)
{
    return text.contains(u'"');
}

QString NoQuotesAllowedMessage()
{
    return QStringLiteral("You cannot use quotation marks: \"");
}

void ShowNoQuotesAllowed()
{
    platform::ShowMessage(NoQuotesAllowedMessage(), platform::MessageIcon::Information);
}

qint16 CheckTitleCharacters(const QString& title)
{
    // Every character outside ASCII is refused, including those that the Windows code page
    // cannot hold at all.
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i].unicode() <= 127)
            continue;
        const qsizetype length = title[i].isHighSurrogate() && i + 1 < title.size() ? 2 : 1;
        const QString character = title.mid(i, length);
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
        return platform::AnswerCancel;
    }
    return platform::AnswerOk;
}

void ShowObsoleteAudioMessage()
{
    platform::ShowMessage(
        QStringLiteral("This hotpsot contains obsolete audio information. It is very recommended that you verify the "
                       "integrity of the audio options and that you resave the hotspot properties by clicking 'OK' "
                       "(not 'cancel').\n\n"
                       "When the obsolete information is imported, only the first five audio channels of the old "
                       "sound system are preserved, while WAV files are moved to channel5, MIDI files are moved to "
                       "channel6 and MP3 files are moved to Channel7.\n\n"
                       "Click 'OK' to continue."),
        platform::MessageIcon::Information, QStringLiteral("OBSOLETE DATA FOUND"));
}

} // namespace storage
