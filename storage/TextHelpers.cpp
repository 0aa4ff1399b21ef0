/*
 * Text helpers that keep no state between calls; number reading is left to the vb functions, so
 * texts are judged by the script language's rules.
 */
#include "storage/TextHelpers.h"

#include "platform/EngineText.h"

#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <string_view>

namespace storage {
QString RemoveQuotes(const QString& text)
{
    QString result = text;
    result.remove(u'"');
    return result;
}

QString GetTextAfterLastBar(const QString& text)
{
    // Without a bar lastIndexOf gives -1, so mid starts at 0 and returns everything.
    return text.mid(text.lastIndexOf(u'|') + 1);
}

QString MakeKeyFromName(const QString& name)
{
    return vb::IsNumeric(platform::View(name)) ? name + QStringLiteral("numeric") : name;
}

qint16 GetVersionNumber(const QString& versionText)
{
    QString digits = versionText;
    // The match is case-sensitive: "version 4.7" keeps its word, and the conversion below then
    // throws.
    digits.remove(QStringLiteral("Version "), Qt::CaseSensitive);
    digits.remove(u'.');
    const qint16 number = vb::CInt(platform::View(digits));
    if (number >= 100)
        return number;
    // "Version 4.7" arrives as 47 and leaves as 47 x 10 - 1 = 469, just under 470 for "Version
    // 4.7.0".
    return vb::CInt(number * 10.0 - 1);
}

QString CollectionToText(const QStringList& collection, int& count)
{
    const int members = static_cast<int>(collection.size());
    // From here count is the number really joined, so comparing it with members tells whether any
    // were left out.
    count = count <= 0 ? members : qMin(count, members);
    QString text = collection.mid(0, count).join(QStringLiteral("\r\n"));
    if (count < members)
        text += QStringLiteral("\r\n[...]");
    return text;
}

void ClearCollection(QStringList& collection)
{
    while (!collection.isEmpty())
        collection.removeLast();
}

bool IsBetween(const QString& value, double low, double high)
{
    double number = 0;
    try {
        number = vb::Val(platform::View(value));
    } catch (const vb::VbError&) {
        return false;
    }
    return low <= number && number <= high;
}

} // namespace storage
