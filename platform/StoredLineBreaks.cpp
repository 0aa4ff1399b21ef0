#include "platform/StoredLineBreaks.h"

namespace platform {

QString TextForBox(const QString& stored)
{
    return QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

QString TextForFile(const QString& shown, const QString& stored)
{
    // A box also takes a lone CR as a line break; compare the way the box reads it back.
    QString storedAsShown = TextForBox(stored);
    storedAsShown.replace(u'\r', u'\n');
    QString shownAsLines = shown;
    shownAsLines.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (shownAsLines == storedAsShown)
        return stored;
    return shownAsLines.replace(u'\n', QStringLiteral("\r\n"));
}

} // namespace platform
