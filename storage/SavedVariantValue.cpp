/*
 * Translates a variant variable's value to one item of the sequential file and back.
 * SavedVariantItem picks the item's kind from the value's meta type and falls back to the ignore
 * marker; VariantFromSavedItem switches on that kind and passes number and date text to helpers
 * that parse it or throw. A round trip may change the C++ type: a QDate or QTime comes back as a
 * QDateTime, and the double 3.0 as a 16-bit integer.
 */
#include "storage/SavedVariantValue.h"

#include "platform/FileError.h"
#include "vbscript/VbNumbers.h"

#include <QDateTime>
#include <cmath>
#include <limits>

namespace storage {
namespace {

using platform::SequentialItem;

// The day that stands for "no date" in a date value, as the language counts dates.
const QDate ZeroDate(1899, 12, 30);

SequentialItem Ignored()
{
    return SequentialItem::fromText(IgnoredVariantValue);
}

SequentialItem DateItem(const QDate& date, const QTime& time)
{
    // An invalid date and the zero date both count as no date. DateValue gives a bare time the
    // zero date, so a time that was loaded is written as a bare time again.
    const bool noDate = !date.isValid() || date == ZeroDate;
    const bool noTime = !time.isValid() || time == QTime(0, 0);
    QString text;
    if (!noDate)
        text = date.toString(QStringLiteral("yyyy-MM-dd"));
    // Midnight is dropped when there is a date, so 1 May 2024 at 0:00 gives "2024-05-01". With
    // neither part "00:00:00" is still written, so the item's text is not empty.
    if (!noTime || noDate) {
        if (!text.isEmpty())
            text += u' ';
        text += (time.isValid() ? time : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
    }
    SequentialItem item;
    item.kind = SequentialItem::Kind::Date;
    item.text = text;
    return item;
}

// Being noreturn lets NumberValue and DateValue end in a call to it without returning a value.
[[noreturn]] void Fail(const QString& fileName, const QString& message)
{
    throw platform::FileError(fileName, QStringLiteral("Reading"), message);
}

QVariant NumberValue(const QString& token, const QString& fileName)
{
    double value = 0;
    try {
        const std::u16string text = token.toStdU16String();
        value = vb::TextToDouble(text);
    } catch (const vb::VbError&) {
        Fail(fileName, QStringLiteral("\"%1\" is not a number").arg(token.left(40)));
    }
    if (!std::isfinite(value))
        Fail(fileName, QStringLiteral("\"%1\" is not a number").arg(token.left(40)));
    // The range tests come before the casts because converting a double that does not fit the
    // integer type is undefined. 40000 passes 32767 and becomes a qint32; 3000000000 and 2.5 stay
    // doubles.
    if (value == std::floor(value)) {
        if (value >= -32768 && value <= 32767)
            return QVariant::fromValue(qint16(value));
        if (value >= std::numeric_limits<qint32>::min() && value <= std::numeric_limits<qint32>::max())
            return QVariant::fromValue(qint32(value));
    }
    return QVariant(value);
}

QVariant DateValue(const QString& text, const QString& fileName)
{
    // Each format has to match the whole text, so the three tries do not overlap. A date alone
    // becomes midnight of that day.
    const QString trimmed = text.trimmed();
    const QDateTime both = QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (both.isValid())
        return both;
    const QDate date = QDate::fromString(trimmed, QStringLiteral("yyyy-MM-dd"));
    if (date.isValid())
        return QDateTime(date, QTime(0, 0));
    const QTime time = QTime::fromString(trimmed, QStringLiteral("HH:mm:ss"));
    if (time.isValid())
        return QDateTime(ZeroDate, time);
    Fail(fileName, QStringLiteral("\"#%1#\" is not a date").arg(trimmed.left(40)));
}

} // namespace

SequentialItem SavedVariantItem(const QVariant& value)
{
    if (!value.isValid())
        return SequentialItem();
    // The error type gets its meta type id at run time, so it cannot be a case label and is tested
    // before the switch.
    if (value.canConvert<VariantErrorValue>() && value.metaType() == QMetaType::fromType<VariantErrorValue>()) {
        SequentialItem item;
        item.kind = SequentialItem::Kind::Error;
        item.errorCode = value.value<VariantErrorValue>().code;
        return item;
    }
    switch (value.typeId()) {
    case QMetaType::Nullptr: {
        SequentialItem item;
        item.kind = SequentialItem::Kind::Null;
        return item;
    }
    case QMetaType::Bool:
        return SequentialItem::fromBoolean(value.toBool());
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return SequentialItem::fromNumberToken(value.toString());
    case QMetaType::Double:
    case QMetaType::Float: {
        const double number = value.toDouble();
        // NumberValue accepts finite numbers only, so an infinity or NaN is stored as the ignore
        // marker and does not make the load fail.
        if (!std::isfinite(number))
            return Ignored();
        return SequentialItem::fromNumberToken(platform::FormatSequentialNumber(number));
    }
    case QMetaType::QString: {
        const QString text = value.toString();
        // A double quote would end the quoted item early and shift every later item.
        if (text.contains(u'"'))
            return Ignored();
        return SequentialItem::fromText(text);
    }
    case QMetaType::QDateTime: {
        const QDateTime dateTime = value.toDateTime();
        return DateItem(dateTime.date(), dateTime.time());
    }
    // The invalid QTime or QDate passed here marks the missing part, which DateItem then leaves
    // out.
    case QMetaType::QDate:
        return DateItem(value.toDate(), QTime());
    case QMetaType::QTime:
        return DateItem(QDate(), value.toTime());
    default:
        return Ignored();
    }
}

std::optional<QVariant> VariantFromSavedItem(const SequentialItem& item, const QString& fileName)
{
    switch (item.kind) {
    case SequentialItem::Kind::Empty: return QVariant();
    case SequentialItem::Kind::Text:
        // No value tells the caller to leave the variable alone, whereas the invalid QVariant of
        // the Empty case is itself a value to set.
        if (item.text == IgnoredVariantValue)
            return std::nullopt;
        return QVariant(item.text);
    case SequentialItem::Kind::Number: return NumberValue(item.text, fileName);
    case SequentialItem::Kind::Boolean: return QVariant(item.boolean);
    case SequentialItem::Kind::Null: return QVariant::fromValue(nullptr);
    case SequentialItem::Kind::Date: return DateValue(item.text, fileName);
    case SequentialItem::Kind::Error: return QVariant::fromValue(VariantErrorValue{item.errorCode});
    }
    return QVariant();
}

} // namespace storage
