/*
 * Checks names and titles typed by the user and builds the message requests that go with a
 * refusal. The checks only answer and the box functions only return a request, so a caller runs a
 * check, then shows the matching box itself. No state is kept between calls.
 */
#include "storage/Validation.h"

namespace storage {

// The answer is nonzero for a refused name, so used as a condition it means "has invalid
// characters". An empty text is accepted.
qint16 HasInvalidFileNameChars(const QString& text)
{
    // InvalidFileNameCharsMessage spells out this same set by hand; a change to one needs the same
    // change in the other.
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

platform::MessageRequest InvalidFileNameCharsBox()
{
    return platform::MessageRequest{QString(), InvalidFileNameCharsMessage(), platform::MessageIcon::Warning};
}

bool ContainsQuote(const QString& text)
{
    return text.contains(u'"');
}

QString NoQuotesAllowedMessage()
{
    return QStringLiteral("You cannot use quotation marks: \"");
}

platform::MessageRequest NoQuotesAllowedBox()
{
    return platform::MessageRequest{QString(), NoQuotesAllowedMessage(), platform::MessageIcon::Information};
}

QString FirstUnsupportedTitleCharacter(const QString& title)
{
    // Every character outside ASCII is refused, including those that the Windows code page
    // cannot hold at all.
    for (qsizetype i = 0; i < title.size(); ++i) {
        if (title[i].unicode() <= 127)
            continue;
        // A character beyond the 16-bit range takes two QChars, a high surrogate first, and
        // cutting between them would leave half a character to show. A high surrogate at the very
        // end has no partner and is returned alone.
        const qsizetype length = title[i].isHighSurrogate() && i + 1 < title.size() ? 2 : 1;
        return title.mid(i, length);
    }
    return QString();
}

// Builds the notice only; no audio data is read or converted here.
platform::MessageRequest ObsoleteAudioBox()
{
    return platform::MessageRequest{
        QStringLiteral("OBSOLETE DATA FOUND"),
        QStringLiteral("This hotpsot contains obsolete audio information. It is very recommended that you verify the "
                       "integrity of the audio options and that you resave the hotspot properties by clicking 'OK' "
                       "(not 'cancel').\n\n"
                       "When the obsolete information is imported, only the first five audio channels of the old "
                       "sound system are preserved, while WAV files are moved to channel5, MIDI files are moved to "
                       "channel6 and MP3 files are moved to Channel7.\n\n"
                       "Click 'OK' to continue."),
        platform::MessageIcon::Information};
}

} // namespace storage
