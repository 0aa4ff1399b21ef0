#include "vbscript/Conversions.h"

#include "vbscript/Object.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <cmath>

namespace vb {

Value Primitive(const Value& value)
{
    // A default member may return another object, whose default member is asked in
    // turn; one that returns itself (or a cycle) ends in Out of stack space.
    constexpr int kMaxHops = 256;
    Value current = value.deref();
    // The type is tested before the limit, so a chain of exactly 256 default members that ends in
    // a plain value still succeeds; the error comes when the 256th result is an object again.
    for (int hop = 0; current.type() == Type::Object; ++hop) {
        if (!current.asObject())
            throw VbError(ObjectVariableNotSet);
        if (hop == kMaxHops)
            throw VbError(OutOfStackSpace);
        std::vector<Value> none;
        Value next = current.asObject()->invoke(u"", Invoke::Get, none);
        current = std::move(next);
    }
    return current;
}

double ToDouble(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return 0.0;
    case Type::Null: throw VbError(InvalidUseOfNull);
    case Type::Boolean: return v.asBoolean() ? -1.0 : 0.0;
    case Type::Byte: return v.asByte();
    case Type::Integer: return v.asInteger();
    case Type::Long: case Type::Error: return v.asLong();
    case Type::Single: return v.asSingle();
    case Type::Double: case Type::Date: return v.asDouble();
    // Currency is held as a whole number of ten-thousandths: 12500 is 1.25.
    case Type::Currency: return static_cast<double>(v.asCurrency()) / 10000.0;
    case Type::String: return TextToDouble(v.asString());
    case Type::Object: return ToDouble(Primitive(v));
    default: throw VbError(TypeMismatch);
    }
}

// Types that fit in 32 bits return directly, with True as -1, and a String goes straight to CLng.
// The rest become a double first, which is also where Null throws.
std::int32_t ToLong(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return 0;
    case Type::Boolean: return v.asBoolean() ? -1 : 0;
    case Type::Byte: return v.asByte();
    case Type::Integer: return v.asInteger();
    case Type::Long: return v.asLong();
    case Type::String: return CLng(v.asString());
    default: return CLng(ToDouble(v));
    }
}

std::int16_t ToInteger(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return 0;
    case Type::Boolean: return v.asBoolean() ? -1 : 0;
    case Type::Byte: return v.asByte();
    case Type::Integer: return v.asInteger();
    case Type::String: return CInt(v.asString());
    default: return CInt(ToDouble(v));
    }
}

std::uint8_t ToByte(const Value& value)
{
    const double rounded = RoundHalfEven(ToDouble(value));
    // Rounding comes before the range test: 254.5 goes to the even 254 and passes, 255.5 becomes
    // 256 and overflows. The test is negated so that NaN, which fails both comparisons, overflows
    // too.
    if (!(rounded >= 0 && rounded <= 255))
        throw VbError(Overflow);
    return static_cast<std::uint8_t>(rounded);
}

bool ToBoolean(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return false;
    case Type::Boolean: return v.asBoolean();
    case Type::Null: throw VbError(InvalidUseOfNull);
    case Type::String: {
        // The words are tried first, in any letter case and with or without # signs; other text is
        // read as a number, so "0" is False and "2" is True.
        const std::u16string folded = FoldCase(v.asString());
        if (folded == u"true" || folded == u"#true#")
            return true;
        if (folded == u"false" || folded == u"#false#")
            return false;
        return TextToDouble(v.asString()) != 0.0;
    }
    case Type::Object: return ToBoolean(Primitive(v));
    default: return ToDouble(v) != 0.0;
    }
}

namespace {

std::u16string IntegerText(std::int64_t number)
{
    std::string ascii = std::to_string(number);
    return std::u16string(ascii.begin(), ascii.end());
}

} // namespace

std::u16string CurrencyToText(std::int64_t scaled)
{
    std::u16string text = IntegerText(scaled / 10000);
    std::int64_t fraction = scaled % 10000;
    if (fraction == 0)
        return text;
    // The remainder has the sign of scaled, so it is made positive before its digits are written.
    // Between -1 and 0 the whole part is a plain 0 and loses the sign: -5000 would read 0.5
    // without the "-0".
    if (fraction < 0) {
        fraction = -fraction;
        if (scaled > -10000)
            text = u"-0";
    }
    // Adding 10000 and dropping the first digit keeps leading zeros: 25 gives 10025, then 0025,
    // and the text 0.0025. The fraction is not zero here, so trimming always leaves a digit.
    std::u16string digits = IntegerText(fraction + 10000).substr(1);
    while (!digits.empty() && digits.back() == u'0')
        digits.pop_back();
    return text + u"." + digits;
}

std::u16string ToString(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return {};
    case Type::Null: throw VbError(InvalidUseOfNull);
    case Type::Boolean: return v.asBoolean() ? u"True" : u"False";
    case Type::Byte: return IntegerText(v.asByte());
    case Type::Integer: return IntegerText(v.asInteger());
    case Type::Long: return IntegerText(v.asLong());
    case Type::Error: return u"Error " + IntegerText(v.asLong());
    case Type::Single: return SingleToText(v.asSingle());
    case Type::Double: return DoubleToText(v.asDouble());
    case Type::Currency: return CurrencyToText(v.asCurrency());
    case Type::Date: return DateToText(v.asDouble());
    case Type::String: return std::u16string(v.asString());
    case Type::Object: return ToString(Primitive(v));
    default: throw VbError(TypeMismatch);
    }
}

std::u16string ToText(const Value& value)
{
    const Value& v = value.deref();
    // Null has to be caught here, because ToString throws for it.
    if (v.isNull())
        return {};
    if (v.isString())
        return std::u16string(v.asString());
    return ToString(v);
}

double ToDate(const Value& value)
{
    const Value& v = value.deref();
    if (v.isString()) {
        double date = 0;
        if (ParseDate(v.asString(), date))
            return date;
        // ParseDate turns down a lone number, so text such as "36526" arrives here and is taken as
        // a day count, 1 January 2000.
        const NumericText number = ReadNumericText(v.asString());
        if (number.status != NumericText::Status::Ok)
            throw VbError(TypeMismatch);
        // The range starts at 1 January 100 and ends before 1 January 10000, so a time of day on
        // 31 December 9999 still fits.
        if (!(number.value >= -657434.0 && number.value < 2958466.0))
            throw VbError(Overflow);
        return number.value;
    }
    const double date = ToDouble(v);
    if (!(date >= -657434.0 && date < 2958466.0))   // NaN too
        throw VbError(Overflow);
    return date;
}

std::int64_t ToCurrency(const Value& value)
{
    const Value& v = value.deref();
    // Returned as it is: a double cannot hold every 64-bit integer exactly.
    if (v.type() == Type::Currency)
        return v.asCurrency();
    const double scaled = RoundHalfEven(ToDouble(v) * 10000.0);
    // The bound is 2 to the power 63. Casting a double that large to a 64-bit integer is
    // undefined, so the test must precede the cast; NaN fails it as well.
    if (!(std::fabs(scaled) < 9.2233720368547758e18))
        throw VbError(Overflow);
    return static_cast<std::int64_t>(scaled);
}

// Null, Boolean, Date and Currency pass through with their type unchanged, so callers must be
// ready for them.
Value ToArithmetic(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return Value::integer(0);
    case Type::String: return Value::dbl(TextToDouble(v.asString()));
    case Type::Object: return ToArithmetic(Primitive(v));
    case Type::Array: throw VbError(TypeMismatch);
    case Type::Error: throw VbError(TypeMismatch);
    default: return v;
    }
}

void CheckStringLength(std::size_t length)
{
    if (length > kMaxStringLength)
        throw VbError(14);
}

std::u16string TypeName(const Value& value)
{
    const Value& v = value.deref();
    switch (v.type()) {
    case Type::Empty: return u"Empty";
    case Type::Null: return u"Null";
    case Type::Boolean: return u"Boolean";
    case Type::Byte: return u"Byte";
    case Type::Integer: return u"Integer";
    case Type::Long: return u"Long";
    case Type::Single: return u"Single";
    case Type::Double: return u"Double";
    case Type::Currency: return u"Currency";
    case Type::Date: return u"Date";
    case Type::String: return u"String";
    case Type::Error: return u"Error";
    case Type::Array: return u"Variant()";
    case Type::Object: return v.asObject() ? v.asObject()->typeName() : u"Nothing";
    default: return u"Unknown";
    }
}

} // namespace vb
