/*
 * Turns a platform::FileError into the warning box of the editor: EditorLoadErrorBox wraps the
 * text that EditorLoadErrorText builds. The file, the problem and a step that names no item pass
 * through EscapedExcerpt, so a stray line break in a damaged value can't add lines to the box.
 */
#include "storage/LoadErrorWords.h"

#include "platform/FileError.h"
#include "platform/MessageBox.h"

#include <QRegularExpression>

namespace storage {

QString EscapedExcerpt(const QString& text, int maxLength)
{
    const bool cut = text.size() > maxLength;
    QString escaped;
    // The limit counts characters before escaping, so the result can be longer than maxLength:
    // character 7 alone becomes the four of "\x07". Surrogates are escaped one by one, so a cut
    // between the two halves of a pair leaves no broken character.
    for (const QChar c : text.left(maxLength)) {
        if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (!c.isPrint() || c.isSurrogate() || c.category() == QChar::Separator_Line
                 || c.category() == QChar::Separator_Paragraph)
            escaped += (c.unicode() < 0x100 ? QStringLiteral("\\x") : QStringLiteral("\\u"))
                       + QString::number(c.unicode(), 16).toUpper().rightJustified(c.unicode() < 0x100 ? 2 : 4, u'0');
        else
            escaped += c;
    }
    return cut ? escaped + QStringLiteral("...") : escaped;
}

QString EditorLoadErrorText(const QString& introduction, const platform::FileError& error)
{
    // A step of exactly "Reading item 7" is shown as "Item: 7".
    static const QRegularExpression itemStep(QStringLiteral("^Reading item (\\d+)$"));
    const QRegularExpressionMatch item = itemStep.match(error.step());
    const QString where = item.hasMatch() ? QStringLiteral("Item: ") + item.captured(1)
                                          : QStringLiteral("Step: ") + EscapedExcerpt(error.step());
    return introduction + QStringLiteral("\n\nFile: ") + EscapedExcerpt(error.file(), 400) + u'\n' + where
           + QStringLiteral("\nProblem: ") + EscapedExcerpt(error.message(), 160);
}

platform::MessageRequest EditorLoadErrorBox(const QString& introduction, const platform::FileError& error)
{
    return {QStringLiteral("Error Reading Project File"), EditorLoadErrorText(introduction, error),
            platform::MessageIcon::Warning, platform::MessageButtons::Ok};
}

} // namespace storage
