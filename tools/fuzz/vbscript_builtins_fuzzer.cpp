// libFuzzer target: calls built-in functions with arguments of random types and
// values, and drives the RegExp object with random patterns, flags and texts.
// Every call must end in a value or a VbError; a crash, a sanitizer report or a
// hang is a bug.
#include "vbscript/Builtins.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/RegExp.h"

#include <cstddef>
#include <cstdint>
#include <cmath>
#include <cstring>

namespace {

// Reads the fuzzer's bytes as a stream of choices.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
    bool empty() const { return at_ >= size_; }
    std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
    template <typename T>
    T raw()
    {
        T value{};
        std::uint8_t bytes[sizeof(T)] = {};
        for (auto& b : bytes)
            b = byte();
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }
    std::u16string text()
    {
        const std::size_t length = byte();
        std::u16string result;
        for (std::size_t i = 0; i < length && !empty(); ++i) {
            const std::uint8_t b = byte();
            // Mostly printable characters, now and then any UTF-16 unit.
            result += b < 200 ? static_cast<char16_t>(32 + b % 95) : static_cast<char16_t>(raw<std::uint16_t>());
        }
        return result;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

const char16_t* const kFunctions[] = {
    u"Abs", u"Array", u"Asc", u"AscB", u"AscW", u"Atn", u"CBool", u"CByte", u"CCur", u"CDate", u"CDbl", u"Chr",
    u"ChrB", u"ChrW", u"CInt", u"CLng", u"Cos", u"CreateObject", u"CSng", u"CStr", u"Date", u"DateAdd", u"DateDiff",
    u"DatePart", u"DateSerial", u"DateValue", u"Day", u"Escape", u"Exp", u"Filter", u"Fix", u"FormatCurrency",
    u"FormatDateTime", u"FormatNumber", u"FormatPercent", u"GetLocale", u"GetObject", u"Hex", u"Hour", u"InputBox",
    u"InStr", u"InStrB", u"InStrRev", u"Int", u"IsArray", u"IsDate", u"IsEmpty", u"IsNull", u"IsNumeric",
    u"IsObject", u"Join", u"LBound", u"LCase", u"Left", u"LeftB", u"Len", u"LenB", u"LoadPicture", u"Log", u"LTrim",
    u"Mid", u"MidB", u"Minute", u"Month", u"MonthName", u"MsgBox", u"Now", u"Oct", u"Replace", u"RGB", u"Right",
    u"RightB", u"Rnd", u"Round", u"RTrim", u"ScriptEngine", u"ScriptEngineBuildVersion", u"ScriptEngineMajorVersion",
    u"ScriptEngineMinorVersion", u"Second", u"SetLocale", u"Sgn", u"Sin", u"Space", u"Split", u"Sqr", u"StrComp",
    u"String", u"StrReverse", u"Tan", u"Time", u"Timer", u"TimeSerial", u"TimeValue", u"Trim", u"TypeName",
    u"UBound", u"UCase", u"Unescape", u"VarType", u"Weekday", u"WeekdayName", u"Year",
};

vb::Value RandomValue(Input& in, int depth)
{
    switch (in.byte() % 17) {
    case 0: return vb::Value();
    case 1: return vb::Value::null();
    case 2: return vb::Value::integer(in.raw<std::int16_t>());
    case 3: return vb::Value::lng(in.raw<std::int32_t>());
    case 4: return vb::Value::dbl(in.raw<double>());
    case 5: return vb::Value::dbl(static_cast<double>(in.raw<std::int8_t>()) / 4.0);
    case 6: return vb::Value::string(in.text());
    case 7:   // Date values are always in range: 1 January 100 to 31 December 9999
        return vb::Value::date(-657434.0 + std::fmod(std::fabs(in.raw<std::int64_t>() / 65536.0), 3615899.0));
    case 8: return vb::Value::date(static_cast<double>(in.raw<std::int32_t>() % 3000000) / 7.0);
    case 9: return vb::Value::boolean(in.byte() & 1);
    case 10: return vb::Value::byte(in.byte());
    case 11: return vb::Value::currency(in.raw<std::int64_t>());
    case 12: return vb::Value::single(in.raw<float>());
    case 13: {
        auto* array = new vb::ArrayData;
        vb::Value result = vb::Value::array(array);
        const int count = depth < 2 ? in.byte() % 5 : 0;
        for (int i = 0; i < count; ++i)
            array->items.push_back(RandomValue(in, depth + 1));
        array->bounds.push_back({0, count});
        return result;
    }
    case 14: return in.byte() & 1 ? vb::Value::nothing() : vb::Value::object(new vb::RegExpObject);
    case 15: return vb::Value::error(static_cast<std::int32_t>(0x80020004u));   // a missing optional argument
    default: return vb::Value::string(std::u16string(static_cast<std::size_t>(in.raw<std::uint16_t>()) * 16, u'x'));
    }
}

// The characters of a value's texts: a string's, or an array's items'.
std::size_t TextSize(const vb::Value& value)
{
    if (value.isString())
        return value.asString().size();
    std::size_t size = 0;
    if (value.isArray())
        for (const vb::Value& item : value.asArray()->items)
            size += TextSize(item);
    return size;
}

// Every built-in takes time in proportion to the texts it is given and makes, and three bytes
// make a text of a million characters: an input stops once its calls have handled this many
// characters, so that one input cannot call a built-in on long texts again and again until it
// runs out of time. Any single call can still reach the engine's longest string.
constexpr std::size_t kTextBudget = std::size_t(1) << 22;

void CallBuiltins(vb::Engine& engine, Input& in)
{
    constexpr std::size_t count = sizeof kFunctions / sizeof kFunctions[0];
    std::size_t handled = 0;
    while (!in.empty() && handled < kTextBudget) {
        const int index = engine.builtins().find(vb::FoldCase(kFunctions[in.byte() % count]));
        if (index < 0)
            continue;
        const vb::Builtin& builtin = engine.builtins().at(index);
        const int span = std::min(builtin.maxArgs, builtin.minArgs + 4) - builtin.minArgs + 1;
        const int arguments = builtin.minArgs + in.byte() % span;
        std::vector<vb::Value> args;
        for (int i = 0; i < arguments; ++i) {
            args.push_back(RandomValue(in, 0));
            handled += TextSize(args.back());
        }
        try {
            handled += TextSize(builtin.function(engine, args));
        } catch (const vb::VbError&) {
        }
    }
}

void DriveRegExp(Input& in)
{
    vb::Ref<vb::RegExpObject> regex(new vb::RegExpObject);
    std::vector<vb::Value> args{vb::Value::string(in.text())};
    const std::uint8_t flags = in.byte();
    try {
        regex->invoke(u"Pattern", vb::Invoke::Let, args);
        for (const char16_t* flag : {u"Global", u"IgnoreCase", u"Multiline"}) {
            args = {vb::Value::boolean(flags & (flag[0] == u'G' ? 1 : flag[0] == u'I' ? 2 : 4))};
            regex->invoke(flag, vb::Invoke::Let, args);
        }
        const std::u16string text = in.text();
        regex->test(text);
        regex->replace(text, in.text());
        args = {vb::Value::string(text)};
        vb::Value matches = regex->invoke(u"Execute", vb::Invoke::Get, args);
        std::vector<vb::Value> items;
        matches.asObject()->enumerate(items);
        for (vb::Value& match : items) {
            std::vector<vb::Value> none;
            match.asObject()->invoke(u"SubMatches", vb::Invoke::Get, none);
        }
    } catch (const vb::VbError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in(data, size);
    if (in.byte() & 1) {
        DriveRegExp(in);
        return 0;
    }
    // One engine for all runs: built-ins keep no state between calls but the random seed.
    static vb::Engine* engine = new vb::Engine;
    CallBuiltins(*engine, in);
    return 0;
}
