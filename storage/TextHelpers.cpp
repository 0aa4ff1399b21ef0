#include "storage/TextHelpers.h"

#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <string_view>

namespace storage {
namespace {

std::u16string_view View(const QString& text)
{
    return std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size()));
}

} // namespace

QString RemoveQuotes(const QString& text)
{
    QString result = text;
    result.remove(u'"');
    return result;
}

QString GetTextAfterLastBar(const QString& text)
{
    return text.mid(text.lastIndexOf(u'|') + 1);
}

QString MakeKeyFromName(const QString& name)
{
    return vb::IsNumeric(View(name)) ? name + QStringLiteral("numeric") : name;
}

qint16 GetVersionNumber(const QString& versionText)
{
    QString digits = versionText;
    digits.remove(QStringLiteral("Version "), Qt::CaseSensitive);
    digits.remove(u'.');
    const qint16 number = vb::CInt(View(digits));
    if (number >= 100)
        return number;
    return vb::CInt(number * 10.0 - 1);
}

QString CollectionToText(const QStringList& collection, int& count)
{
    const int members = static_cast<int>(collection.size());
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
        number = vb::Val(View(value));
    } catch (const vb::VbError&) {
        return false;
    }
    return low <= number && number <= high;
}

} // namespace storage
