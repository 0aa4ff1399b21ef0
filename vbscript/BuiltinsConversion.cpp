// Conversion and type-test built-ins: CInt, CLng, CDbl, CStr, CBool, ..., VarType.
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <cmath>

namespace vb {
namespace {

Value NullChecked(const Value& v)
{
    if (v.isNull())
        throw VbError(InvalidUseOfNull);
    return v;
}

Value BuiltinCInt(Engine&, std::span<Value> a) { return Value::integer(ToInteger(NullChecked(a[0]))); }
Value BuiltinCLng(Engine&, std::span<Value> a) { return Value::lng(ToLong(NullChecked(a[0]))); }
Value BuiltinCDbl(Engine&, std::span<Value> a) { return Value::dbl(ToDouble(a[0])); }
Value BuiltinCByte(Engine&, std::span<Value> a) { return Value::byte(ToByte(NullChecked(a[0]))); }
Value BuiltinCCur(Engine&, std::span<Value> a) { return Value::currency(ToCurrency(NullChecked(a[0]))); }
Value BuiltinCDate(Engine&, std::span<Value> a) { return Value::date(ToDate(NullChecked(a[0]))); }
Value BuiltinCStr(Engine&, std::span<Value> a) { return Value::string(ToString(a[0])); }
Value BuiltinCBool(Engine&, std::span<Value> a) { return Value::boolean(ToBoolean(a[0])); }

Value BuiltinCSng(Engine&, std::span<Value> a)
{
    const double value = ToDouble(a[0]);
    if (std::fabs(value) > 3.402823466e38)
        throw VbError(Overflow);
    return Value::single(static_cast<float>(value));
}

Value BuiltinIsNumeric(Engine&, std::span<Value> a)
{
    const Value v = a[0].isObject() && a[0].asObject() ? Primitive(a[0]) : a[0];
    if (v.isString())
        return Value::boolean(IsNumeric(v.asString()));
    return Value::boolean(v.isNumeric() || v.isEmpty());
}

Value BuiltinIsEmpty(Engine&, std::span<Value> a) { return Value::boolean(a[0].isEmpty()); }
Value BuiltinIsNull(Engine&, std::span<Value> a) { return Value::boolean(a[0].isNull()); }
Value BuiltinIsObject(Engine&, std::span<Value> a) { return Value::boolean(a[0].isObject()); }
Value BuiltinIsArray(Engine&, std::span<Value> a) { return Value::boolean(a[0].isArray()); }

Value BuiltinIsDate(Engine&, std::span<Value> a)
{
    if (a[0].type() == Type::Date)
        return Value::boolean(true);
    double date = 0;
    return Value::boolean(a[0].isString() && ParseDate(a[0].asString(), date));
}

Value BuiltinVarType(Engine&, std::span<Value> a)
{
    const Value& v = a[0];
    if (v.isObject() && v.asObject()) {
        try {
            const Value inner = Primitive(v);
            return Value::integer(static_cast<std::int16_t>(inner.type()));
        } catch (const VbError&) {
            return Value::integer(static_cast<std::int16_t>(Type::Object));
        }
    }
    return Value::integer(static_cast<std::int16_t>(v.type()));
}

Value BuiltinTypeName(Engine&, std::span<Value> a) { return Value::string(TypeName(a[0])); }

std::u16string Radix(std::uint32_t value, int radix)
{
    static const char16_t digits[] = u"0123456789ABCDEF";
    std::u16string text;
    do {
        text.insert(text.begin(), digits[value % static_cast<unsigned>(radix)]);
        value /= static_cast<unsigned>(radix);
    } while (value);
    return text;
}

Value RadixBuiltin(std::span<Value> a, int radix)
{
    if (a[0].isNull())
        return Value::null();
    const Value& v = a[0];
    const std::int32_t number = ToLong(v);
    if (v.type() == Type::Integer || v.type() == Type::Byte || v.type() == Type::Boolean || v.isEmpty())
        return Value::string(Radix(static_cast<std::uint16_t>(number), radix));
    return Value::string(Radix(static_cast<std::uint32_t>(number), radix));
}

Value BuiltinHex(Engine&, std::span<Value> a) { return RadixBuiltin(a, 16); }
Value BuiltinOct(Engine&, std::span<Value> a) { return RadixBuiltin(a, 8); }

} // namespace

void RegisterConversionBuiltins(Builtins& b)
{
    b.add(u"CInt", 1, 1, BuiltinCInt);
    b.add(u"CLng", 1, 1, BuiltinCLng);
    b.add(u"CDbl", 1, 1, BuiltinCDbl);
    b.add(u"CSng", 1, 1, BuiltinCSng);
    b.add(u"CByte", 1, 1, BuiltinCByte);
    b.add(u"CCur", 1, 1, BuiltinCCur);
    b.add(u"CDate", 1, 1, BuiltinCDate);
    b.add(u"CStr", 1, 1, BuiltinCStr);
    b.add(u"CBool", 1, 1, BuiltinCBool);
    b.add(u"IsNumeric", 1, 1, BuiltinIsNumeric);
    b.add(u"IsEmpty", 1, 1, BuiltinIsEmpty);
    b.add(u"IsNull", 1, 1, BuiltinIsNull);
    b.add(u"IsObject", 1, 1, BuiltinIsObject);
    b.add(u"IsArray", 1, 1, BuiltinIsArray);
    b.add(u"IsDate", 1, 1, BuiltinIsDate);
    b.add(u"VarType", 1, 1, BuiltinVarType);
    b.add(u"TypeName", 1, 1, BuiltinTypeName);
    b.add(u"Hex", 1, 1, BuiltinHex);
    b.add(u"Oct", 1, 1, BuiltinOct);
    const std::pair<const char16_t*, int> types[] = {
        {u"vbEmpty", 0}, {u"vbNull", 1}, {u"vbInteger", 2}, {u"vbLong", 3}, {u"vbSingle", 4}, {u"vbDouble", 5},
        {u"vbCurrency", 6}, {u"vbDate", 7}, {u"vbString", 8}, {u"vbObject", 9}, {u"vbError", 10},
        {u"vbBoolean", 11}, {u"vbVariant", 12}, {u"vbDataObject", 13}, {u"vbDecimal", 14}, {u"vbByte", 17},
        {u"vbArray", 8192},
    };
    for (const auto& [name, value] : types)
        b.addConstant(name, Value::integer(static_cast<std::int16_t>(value)));
}

} // namespace vb
