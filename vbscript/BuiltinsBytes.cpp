// Byte-wise string built-ins: AscB, ChrB, InStrB, LeftB, LenB, MidB, RightB.
// Strings hold UTF-16 units; their bytes are each unit's low then high byte. A byte
// string of odd length keeps its last byte as a unit of its own.
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/TextSearch.h"
#include "vbscript/VbError.h"

#include <string>

namespace vb {
namespace {

bool Given(std::span<Value> a, std::size_t i) { return i < a.size() && !IsMissing(a[i]); }

std::string Bytes(const std::u16string& text)
{
    std::string bytes;
    bytes.reserve(text.size() * 2);
    for (const char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    return bytes;
}

std::u16string FromBytes(std::string_view bytes)
{
    std::u16string text;
    text.reserve((bytes.size() + 1) / 2);
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        const auto low = static_cast<unsigned char>(bytes[i]);
        const auto high = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0u;
        text += static_cast<char16_t>(low | (high << 8));
    }
    return text;
}

std::size_t ByteCount(const Value& v)
{
    const std::int32_t n = ToLong(v);
    if (n < 0)
        throw VbError(InvalidProcedureCall);
    return static_cast<std::size_t>(n);
}

Value BuiltinLenB(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    return Value::lng(static_cast<std::int32_t>(ToString(a[0]).size() * 2));
}

Value BuiltinAscB(Engine&, std::span<Value> a)
{
    const std::u16string text = ToString(a[0]);
    if (text.empty())
        throw VbError(InvalidProcedureCall);
    return Value::byte(static_cast<std::uint8_t>(text[0] & 0xFF));
}

Value BuiltinChrB(Engine&, std::span<Value> a)
{
    const std::int32_t code = ToLong(a[0]);
    if (code < 0 || code > 255)
        throw VbError(InvalidProcedureCall);
    return Value::string(std::u16string(1, static_cast<char16_t>(code)));
}

Value BuiltinLeftB(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const std::string bytes = Bytes(ToString(a[0]));
    return Value::string(FromBytes(std::string_view(bytes).substr(0, ByteCount(a[1]))));
}

Value BuiltinRightB(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const std::string bytes = Bytes(ToString(a[0]));
    const std::size_t n = std::min(ByteCount(a[1]), bytes.size());
    return Value::string(FromBytes(std::string_view(bytes).substr(bytes.size() - n)));
}

Value BuiltinMidB(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const std::string bytes = Bytes(ToString(a[0]));
    const std::int32_t start = ToLong(a[1]);
    if (start < 1)
        throw VbError(InvalidProcedureCall);
    const std::size_t length = Given(a, 2) ? ByteCount(a[2]) : std::string::npos;
    if (static_cast<std::size_t>(start) > bytes.size())
        return Value::string(u"");
    return Value::string(FromBytes(std::string_view(bytes).substr(static_cast<std::size_t>(start - 1), length)));
}

Value BuiltinInStrB(Engine&, std::span<Value> a)
{
    const SearchArguments search = ReadSearchArguments(a);
    if (search.null)
        return Value::null();
    const std::size_t first = search.first;
    const std::int32_t start = search.start;
    const std::string text = Bytes(ToString(a[first]));
    const std::string what = Bytes(ToString(a[first + 1]));
    if (static_cast<std::size_t>(start) > text.size())
        return Value::lng(0);
    const std::size_t at = ByteSearch(what, false).find(text, static_cast<std::size_t>(start - 1));
    return Value::lng(at == std::string::npos ? 0 : static_cast<std::int32_t>(at + 1));
}

} // namespace

void RegisterByteBuiltins(Builtins& b)
{
    b.add(u"LenB", 1, 1, BuiltinLenB);
    b.add(u"AscB", 1, 1, BuiltinAscB);
    b.add(u"ChrB", 1, 1, BuiltinChrB);
    b.add(u"LeftB", 2, 2, BuiltinLeftB);
    b.add(u"RightB", 2, 2, BuiltinRightB);
    b.add(u"MidB", 2, 3, BuiltinMidB);
    b.add(u"InStrB", 2, 4, BuiltinInStrB);
}

} // namespace vb
