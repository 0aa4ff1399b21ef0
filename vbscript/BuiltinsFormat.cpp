// Formatting and text helpers in the en-US conventions: FormatNumber, FormatCurrency,
// FormatPercent, FormatDateTime, Escape, Unescape, Filter, RGB, GetLocale, SetLocale,
// ScriptEngineBuildVersion.
#include "vbscript/Builtins.h"

#include "vbscript/Calendar.h"
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/TextSearch.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vb {
namespace {

constexpr std::int32_t kEnglishUnitedStates = 1033;

bool Given(std::span<Value> a, std::size_t i) { return i < a.size() && !IsMissing(a[i]); }

std::u16string Ascii(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// A Tristate argument (vbTrue, vbFalse, vbUseDefault) with the locale's default.
bool Tristate(std::span<Value> a, std::size_t i, bool localeDefault)
{
    if (!Given(a, i))
        return localeDefault;
    const std::int32_t value = ToLong(a[i]);
    if (value == -2)
        return localeDefault;
    return value != 0;
}

// The absolute value with a fixed number of decimals, rounded half away from zero on
// its 15 significant digits (the digits VB keeps of a Double).
std::string FixedDigits(double value, int decimals, bool& isZero)
{
    if (!std::isfinite(value))
        throw VbError(Overflow);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", std::fabs(value));
    std::string mantissa(1, buffer[0]);
    mantissa.append(buffer + 2, 14);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    std::string digits;
    int integerLength;
    if (exponent < 0) {
        digits = std::string(static_cast<std::size_t>(-exponent), '0') + mantissa;
        integerLength = 1;
    } else {
        digits = mantissa;
        integerLength = exponent + 1;
    }
    const std::size_t keep = static_cast<std::size_t>(integerLength + decimals);
    if (digits.size() < keep + 1)
        digits.resize(keep + 1, '0');
    const bool roundUp = digits[keep] >= '5';
    digits.resize(keep);
    if (roundUp) {
        std::size_t i = keep;
        while (i > 0 && digits[i - 1] == '9')
            digits[--i] = '0';
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            ++integerLength;
        } else {
            ++digits[i - 1];
        }
    }
    isZero = digits.find_first_not_of('0') == std::string::npos;
    std::string integerPart = digits.substr(0, static_cast<std::size_t>(integerLength));
    const std::size_t firstDigit = integerPart.find_first_not_of('0');
    integerPart = firstDigit == std::string::npos ? "0" : integerPart.substr(firstDigit);
    std::string result = integerPart;
    if (decimals > 0)
        result += "." + digits.substr(static_cast<std::size_t>(integerLength));
    return result;
}

struct NumberStyle {
    int decimals = 2;
    bool leadingDigit = true;
    bool parentheses = false;
    bool grouping = true;
};

std::u16string FormatDecimal(double value, const NumberStyle& style, const std::string& prefix, const std::string& suffix)
{
    bool isZero = false;
    std::string text = FixedDigits(value, style.decimals, isZero);
    std::size_t point = text.find('.');
    if (point == std::string::npos)
        point = text.size();
    if (style.grouping) {
        for (std::size_t at = point; at > 3; at -= 3)
            text.insert(at - 3, ",");
    }
    if (!style.leadingDigit && text.rfind("0.", 0) == 0)
        text.erase(0, 1);
    text = prefix + text + suffix;
    if (value < 0 && !isZero)
        text = style.parentheses ? "(" + text + ")" : "-" + text;
    return Ascii(text);
}

NumberStyle ReadStyle(std::span<Value> a, bool parenthesesByDefault)
{
    NumberStyle style;
    if (Given(a, 1)) {
        const std::int32_t decimals = ToLong(a[1]);
        if (decimals < -1 || decimals > 255)
            throw VbError(InvalidProcedureCall);
        style.decimals = decimals == -1 ? 2 : decimals;
    }
    style.leadingDigit = Tristate(a, 2, true);
    style.parentheses = Tristate(a, 3, parenthesesByDefault);
    style.grouping = Tristate(a, 4, true);
    return style;
}

double NumberArgument(const Value& value)
{
    const Value v = Primitive(value);
    if (v.isNull())
        throw VbError(TypeMismatch);
    return ToDouble(v);
}

Value BuiltinFormatNumber(Engine&, std::span<Value> a)
{
    return Value::string(FormatDecimal(NumberArgument(a[0]), ReadStyle(a, false), "", ""));
}

Value BuiltinFormatCurrency(Engine&, std::span<Value> a)
{
    return Value::string(FormatDecimal(NumberArgument(a[0]), ReadStyle(a, true), "$", ""));
}

Value BuiltinFormatPercent(Engine&, std::span<Value> a)
{
    return Value::string(FormatDecimal(NumberArgument(a[0]) * 100.0, ReadStyle(a, false), "", "%"));
}

Value BuiltinFormatDateTime(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        throw VbError(TypeMismatch);
    const double date = DateArgument(a[0]);
    const std::int32_t format = Given(a, 1) ? ToLong(a[1]) : 0;
    int year, month, day, hour, minute, second;
    DateParts(date, year, month, day, hour, minute, second);
    auto two = [](int value) { return (value < 10 ? "0" : "") + std::to_string(value); };
    switch (format) {
    case 0:
        return Value::string(DateToText(date));
    case 1:
        return Value::string(WeekdayNameText(WeekdayOf(date, 1), false) + u", " + MonthNameText(month, false) + u" "
                             + Ascii(std::to_string(day) + ", " + std::to_string(year)));
    case 2:
        return Value::string(Ascii(std::to_string(month) + "/" + std::to_string(day) + "/" + std::to_string(year)));
    case 3: {
        const int hour12 = hour % 12 == 0 ? 12 : hour % 12;
        return Value::string(Ascii(std::to_string(hour12) + ":" + two(minute) + ":" + two(second)
                                   + (hour < 12 ? " AM" : " PM")));
    }
    case 4:
        return Value::string(Ascii(two(hour) + ":" + two(minute)));
    default:
        throw VbError(InvalidProcedureCall);
    }
}

bool KeptByEscape(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9') || c == u'@'
        || c == u'*' || c == u'_' || c == u'+' || c == u'-' || c == u'.' || c == u'/';
}

Value BuiltinEscape(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const std::u16string text = ToString(a[0]);
    CheckStringLength(text.size() * 6);
    static const char16_t hex[] = u"0123456789ABCDEF";
    std::u16string result;
    result.reserve(text.size());
    for (const char16_t c : text) {
        if (KeptByEscape(c)) {
            result += c;
        } else if (c < 256) {
            result += {u'%', hex[c >> 4], hex[c & 15]};
        } else {
            result += {u'%', u'u', hex[c >> 12], hex[(c >> 8) & 15], hex[(c >> 4) & 15], hex[c & 15]};
        }
    }
    return Value::string(std::move(result));
}

// The value of count hex digits at text[at], or -1.
int HexAt(const std::u16string& text, std::size_t at, int count)
{
    if (at + static_cast<std::size_t>(count) > text.size())
        return -1;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = HexDigitValue(text[at + static_cast<std::size_t>(i)]);
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

Value BuiltinUnescape(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const std::u16string text = ToString(a[0]);
    std::u16string result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == u'%') {
            if (i + 1 < text.size() && text[i + 1] == u'u') {
                const int code = HexAt(text, i + 2, 4);
                if (code >= 0) {
                    result += static_cast<char16_t>(code);
                    i += 5;
                    continue;
                }
            } else if (const int code = HexAt(text, i + 1, 2); code >= 0) {
                result += static_cast<char16_t>(code);
                i += 2;
                continue;
            }
        }
        result += text[i];
    }
    return Value::string(std::move(result));
}

Value BuiltinFilter(Engine&, std::span<Value> a)
{
    if (a[0].isNull() || a[1].isNull())
        throw VbError(InvalidUseOfNull);
    if (!a[0].isArray() || a[0].asArray()->bounds.size() != 1)
        throw VbError(TypeMismatch);
    const std::u16string what = ToString(a[1]);
    const bool include = !Given(a, 2) || ToBoolean(a[2]);
    const bool textCompare = Given(a, 3) && ToLong(a[3]) == 1;
    const TextSearch search(what, textCompare);
    auto* array = new ArrayData;
    Value result = Value::array(array);
    for (const Value& item : a[0].asArray()->items) {
        const std::u16string text = ToString(item);
        const bool found = search.find(text, 0) != TextSearch::npos;
        if (found == include)
            array->items.push_back(Value::string(text));
    }
    array->bounds.push_back({0, static_cast<std::int32_t>(array->items.size())});
    return result;
}

Value BuiltinRgb(Engine&, std::span<Value> a)
{
    std::int32_t parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const std::int32_t value = ToLong(a[i]);
        if (value < 0)
            throw VbError(InvalidProcedureCall);
        parts[i] = std::min(value, 255);
    }
    return Value::lng(parts[0] + parts[1] * 256 + parts[2] * 65536);
}

Value BuiltinGetLocale(Engine& engine, std::span<Value>) { return Value::lng(engine.locale()); }

// The locales SetLocale knows, by id and by name. The formatting built-ins keep English (United
// States) conventions whichever is chosen.
struct KnownLocale {
    std::int32_t id;
    const char16_t* name;
};
constexpr KnownLocale kLocales[] = {
    {1025, u"ar-sa"}, {1028, u"zh-tw"}, {1029, u"cs-cz"}, {1030, u"da-dk"}, {1031, u"de-de"}, {1032, u"el-gr"},
    {1033, u"en-us"}, {1034, u"es-es_tradnl"}, {1035, u"fi-fi"}, {1036, u"fr-fr"}, {1037, u"he-il"},
    {1038, u"hu-hu"}, {1040, u"it-it"}, {1041, u"ja-jp"}, {1042, u"ko-kr"}, {1043, u"nl-nl"}, {1044, u"nb-no"},
    {1045, u"pl-pl"}, {1046, u"pt-br"}, {1049, u"ru-ru"}, {1053, u"sv-se"}, {1055, u"tr-tr"}, {2052, u"zh-cn"},
    {2055, u"de-ch"}, {2057, u"en-gb"}, {2058, u"es-mx"}, {2060, u"fr-be"}, {2067, u"nl-be"}, {2070, u"pt-pt"},
    {3079, u"de-at"}, {3081, u"en-au"}, {3082, u"es-es"}, {3084, u"fr-ca"}, {4105, u"en-ca"}, {4108, u"fr-ch"},
};

// Sets the locale and returns the one it replaces; no argument (or 0, or 1024) is the
// default, English (United States). A locale it doesn't know is refused.
Value BuiltinSetLocale(Engine& engine, std::span<Value> a)
{
    const std::int32_t previous = engine.locale();
    std::int32_t chosen = kEnglishUnitedStates;
    if (Given(a, 0)) {
        const Value v = Primitive(a[0]);
        bool accepted = false;
        if (v.isString()) {
            const std::u16string name = FoldCase(v.asString());
            accepted = name.empty();
            for (const KnownLocale& locale : kLocales) {
                const std::u16string_view known(locale.name);
                if (name == known || (name.size() == 2 && known.substr(0, 2) == name && !accepted)) {
                    chosen = locale.id;
                    accepted = true;
                }
            }
        } else {
            const std::int32_t id = ToLong(v);
            accepted = id == 0 || id == 1024;
            for (const KnownLocale& locale : kLocales) {
                if (id == locale.id) {
                    chosen = id;
                    accepted = true;
                }
            }
        }
        if (!accepted)
            throw VbError(InvalidProcedureCall);
    }
    engine.locale() = chosen;
    return Value::lng(previous);
}

Value BuiltinBuildVersion(Engine&, std::span<Value>) { return Value::lng(1); }

} // namespace

void RegisterFormatBuiltins(Builtins& b)
{
    b.add(u"FormatNumber", 1, 5, BuiltinFormatNumber);
    b.add(u"FormatCurrency", 1, 5, BuiltinFormatCurrency);
    b.add(u"FormatPercent", 1, 5, BuiltinFormatPercent);
    b.add(u"FormatDateTime", 1, 2, BuiltinFormatDateTime);
    b.add(u"Escape", 1, 1, BuiltinEscape);
    b.add(u"Unescape", 1, 1, BuiltinUnescape);
    b.add(u"Filter", 2, 4, BuiltinFilter);
    b.add(u"RGB", 3, 3, BuiltinRgb);
    b.add(u"GetLocale", 0, 0, BuiltinGetLocale);
    b.add(u"SetLocale", 0, 1, BuiltinSetLocale);
    b.add(u"ScriptEngineBuildVersion", 0, 0, BuiltinBuildVersion);
    const std::pair<const char16_t*, std::int32_t> colours[] = {
        {u"vbBlack", 0}, {u"vbRed", 0xFF}, {u"vbGreen", 0xFF00}, {u"vbYellow", 0xFFFF}, {u"vbBlue", 0xFF0000},
        {u"vbMagenta", 0xFF00FF}, {u"vbCyan", 0xFFFF00}, {u"vbWhite", 0xFFFFFF},
    };
    for (const auto& [name, value] : colours)
        b.addConstant(name, Value::lng(value));
    b.addConstant(u"vbFormFeed", Value::string(u"\f"));
    b.addConstant(u"vbVerticalTab", Value::string(u"\v"));
}

} // namespace vb
