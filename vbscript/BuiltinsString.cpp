// String built-ins: Len, Left, Mid, InStr, Replace, Split, Join, ...
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/Operators.h"
#include "vbscript/TextSearch.h"
#include "vbscript/VbError.h"

#include <algorithm>

namespace vb {
namespace {

// Carries out the string functions on UTF-16 units, so lengths and positions count units. A
// built-in views its arguments through Text or OptionalText, checks its numbers and then makes a
// new string, leaving the arguments unchanged. Where Null is passed through, the test comes before
// the conversion. Scripts count positions from 1 with 0 for "not found", while the views count
// from 0, so searches subtract one on the way in and add one on the way out. Buffers from NewText
// are filled to their exact length and then handed to Value::string.
bool Optional(std::span<Value> a, std::size_t i) { return i < a.size() && !IsMissing(a[i]); }

// The text of an argument, without a copy when it already is a string. Others are converted
// as CStr does, or with `asConcatenated` as & does (Null reads as "").
class Text {
public:
    // For a string the view points into the argument itself, so the Value must outlive this object
    // and stay unchanged meanwhile.
    explicit Text(const Value& value, bool asConcatenated = false)
    {
        if (value.isString()) {
            text_ = value.asString();
        } else {
            copy_ = asConcatenated ? ToText(value) : ToString(value);
            text_ = copy_;
        }
    }
    // A copied view would still point into the other object's copy_, so copying is forbidden; that
    // rules out moving as well.
    Text(const Text&) = delete;
    Text& operator=(const Text&) = delete;
    std::u16string_view operator*() const { return text_; }
    const std::u16string_view* operator->() const { return &text_; }

private:
    // Stays empty when the argument is a string; otherwise it owns what text_ shows.
    std::u16string copy_;
    std::u16string_view text_;
};

// The text of an optional argument (converted into `copy` when no string), or the fallback.
std::u16string_view OptionalText(std::span<Value> a, std::size_t i, std::u16string_view fallback, std::u16string& copy)
{
    if (!Optional(a, i))
        return fallback;
    // The view returned here points into the argument, the one below into `copy`, so the caller
    // must keep both alive as long as it uses the result.
    if (a[i].isString())
        return a[i].asString();
    copy = ToString(a[i]);
    return copy;
}

// A new string of `length` characters for the caller to fill.
StringData* NewText(std::size_t length)
{
    // Checked before the memory is asked for, so that an oversized result fails as a script error.
    CheckStringLength(length);
    return StringData::create(length);
}

// A count that may be cast to an unsigned size afterwards. Without the test, -1 would turn into a
// huge length.
std::int32_t Count(const Value& v)
{
    const std::int32_t n = ToLong(v);
    if (n < 0)
        throw VbError(InvalidProcedureCall);
    return n;
}

Value BuiltinLen(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    // A number is measured by its text: Len(123) is 3.
    return Value::lng(static_cast<std::int32_t>(Text(a[0])->size()));
}

Value BuiltinLeft(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Text text(a[0]);
    // substr stops at the end of the text, so a count that is too large returns all of it.
    return Value::string(text->substr(0, static_cast<std::size_t>(Count(a[1]))));
}

Value BuiltinRight(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Text text(a[0]);
    // Limited to the size because the subtraction below would wrap around: Right("abc", 5) uses 3
    // and starts at 0.
    const auto n = std::min(static_cast<std::size_t>(Count(a[1])), text->size());
    return Value::string(text->substr(text->size() - n));
}

Value BuiltinMid(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Text text(a[0]);
    const std::int32_t start = ToLong(a[1]);
    if (start < 1)
        throw VbError(InvalidProcedureCall);
    // npos means up to the end of the text, for a call without a length.
    std::size_t length = std::u16string::npos;
    if (Optional(a, 2))
        length = static_cast<std::size_t>(Count(a[2]));
    // A start past the end gives an empty string; substr itself would throw for a position beyond
    // the size. The length has been checked by now, so a negative one fails even here.
    if (static_cast<std::size_t>(start) > text->size())
        return Value::string(u"");
    // Mid("abcdef", 3, 2) takes two units from index 2: "cd".
    return Value::string(text->substr(static_cast<std::size_t>(start - 1), length));
}

Value BuiltinUCase(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Text text(a[0]);
    StringData* upper = NewText(text->size());
    char16_t* out = upper->data();
    for (char16_t c : *text) {
        // In the ASCII and Latin-1 ranges small and capital letters lie 32 apart: 0xE9 becomes
        // 0xC9. 0xF7 is the division sign, not a letter, and 0xFF is left out because its capital
        // lies outside Latin-1. Other units stay as they are.
        if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
            c = static_cast<char16_t>(c - 32);
        *out++ = c;
    }
    return Value::string(upper);
}

Value BuiltinLCase(Engine&, std::span<Value> a)
{
    if (a[0].isNull())
        return Value::null();
    const Text text(a[0]);
    StringData* lower = NewText(text->size());
    // FoldChar gives one unit for one unit, so the buffer of the same size is filled exactly.
    std::transform(text->begin(), text->end(), lower->data(), FoldChar);
    return Value::string(lower);
}

Value Trimmed(const Value& v, bool left, bool right)
{
    if (v.isNull())
        return Value::null();
    const Text text(v);
    std::size_t begin = 0;
    std::size_t end = text->size();
    // Only the space character is removed; tabs and line breaks stay. In a text of nothing but
    // spaces this loop moves begin up to end, and the second loop then has nothing left to do.
    while (left && begin < end && (*text)[begin] == u' ')
        ++begin;
    while (right && end > begin && (*text)[end - 1] == u' ')
        --end;
    return Value::string(text->substr(begin, end - begin));
}

Value BuiltinTrim(Engine&, std::span<Value> a) { return Trimmed(a[0], true, true); }
Value BuiltinLTrim(Engine&, std::span<Value> a) { return Trimmed(a[0], true, false); }
Value BuiltinRTrim(Engine&, std::span<Value> a) { return Trimmed(a[0], false, true); }

Value BuiltinInStr(Engine&, std::span<Value> a)
{
    // InStr([start,] string1, string2[, compare])
    const SearchArguments search = ReadSearchArguments(a);
    if (search.null)
        return Value::null();
    // The index of string1 among the arguments, which moves by one when a start is given before
    // it.
    const std::size_t first = search.first;
    const std::int32_t start = search.start;
    // The comparison mode is read only from a call with all four arguments.
    const bool textCompare = a.size() == 4 && ToLong(a[3]) == 1;
    const Text text(a[first]);
    const Text what(a[first + 1]);
    if (static_cast<std::size_t>(start) > text->size())
        return Value::lng(0);
    const std::size_t at = TextSearch(*what, textCompare).find(*text, static_cast<std::size_t>(start - 1));
    // The position counts from the beginning of the text, not from start: InStr(3, "banana", "an")
    // searches from index 2, finds index 3 and returns 4.
    return Value::lng(at == std::u16string_view::npos ? 0 : static_cast<std::int32_t>(at + 1));
}

Value BuiltinInStrRev(Engine&, std::span<Value> a)
{
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    const Text textArgument(a[0]);
    const Text whatArgument(a[1]);
    const std::u16string_view text = *textArgument;
    const std::u16string_view what = *whatArgument;
    std::int32_t start = Optional(a, 2) ? ToLong(a[2]) : -1;
    // Positions start at 1, and -1 is the one negative value allowed: it stands for the end of the
    // text.
    if (start == 0 || start < -1)
        throw VbError(InvalidProcedureCall);
    const bool textCompare = Optional(a, 3) && ToLong(a[3]) == 1;
    if (start == -1)
        start = static_cast<std::int32_t>(text.size());
    if (static_cast<std::size_t>(start) > text.size())
        return Value::lng(0);
    // An empty search text is found at the start position itself, which is 0 for an empty text
    // searched from its end.
    if (what.empty())
        return Value::lng(start);
    // Only the first `start` units are searched, and a longer search text can't fit in them.
    if (what.size() > static_cast<std::size_t>(start))
        return Value::lng(0);
    const TextSearch search(what, textCompare, TextSearch::Direction::Backward);
    // InStrRev("banana", "an") searches all 6 units, finds the last match at index 3 and returns
    // 4.
    const std::size_t at = search.findLast(text, static_cast<std::size_t>(start));
    return Value::lng(at == std::u16string_view::npos ? 0 : static_cast<std::int32_t>(at + 1));
}

Value BuiltinReplace(Engine&, std::span<Value> a)
{
    if (a[0].isNull() || a[1].isNull() || a[2].isNull())
        return Value::null();
    const Text textArgument(a[0]);
    const Text findArgument(a[1]);
    const Text withArgument(a[2]);
    const std::u16string_view text = *textArgument;
    const std::u16string_view find = *findArgument;
    const std::u16string_view with = *withArgument;
    const std::int32_t start = Optional(a, 3) ? ToLong(a[3]) : 1;
    std::int32_t count = Optional(a, 4) ? ToLong(a[4]) : -1;
    const bool textCompare = Optional(a, 5) && ToLong(a[5]) == 1;
    if (start < 1 || count < -1)
        throw VbError(InvalidProcedureCall);
    // An empty text ends here too, as start is at least 1.
    if (static_cast<std::size_t>(start) > text.size())
        return Value::string(u"");
    // The result begins at start and what lies before is dropped: Replace("banana", "a", "o", 3)
    // gives "nono".
    const std::size_t from = static_cast<std::size_t>(start - 1);
    // An empty search text must not reach the loops below, where each match has to move the
    // position forward.
    if (find.empty())
        return Value::string(text.substr(from));
    // The replacements are counted first, so that the result is made once at its full length.
    const TextSearch search(find, textCompare);
    std::size_t replacements = 0;
    // A count of -1 sets no limit, and 0 replaces nothing.
    for (std::size_t pos = from; count < 0 || replacements < static_cast<std::size_t>(count); ++replacements) {
        const std::size_t at = search.find(text, pos);
        if (at == std::u16string_view::npos)
            break;
        // Goes on behind the whole match, so matches never overlap: "aa" is found once in "aaa".
        pos = at + find.size();
    }
    // Replace("banana", "an", "x") finds two matches: 6 - 0 - 2 * 2 + 2 * 1 = 4, the length of
    // "bxxa".
    const std::size_t length = text.size() - from - replacements * find.size() + replacements * with.size();
    // One more than the limit is passed on purpose, to raise the usual error when the inserted
    // text alone is too long.
    if (replacements * with.size() > kMaxStringLength)
        CheckStringLength(kMaxStringLength + 1);
    StringData* result = NewText(length);
    char16_t* out = result->data();
    std::size_t pos = from;
    // This pass must find the same matches as the count above, with the same search, start and
    // steps. It relies on that: it has no test for "not found", and the buffer has room for
    // exactly these pieces.
    for (std::size_t i = 0; i < replacements; ++i) {
        const std::size_t at = search.find(text, pos);
        out = std::copy(text.begin() + static_cast<std::ptrdiff_t>(pos), text.begin() + static_cast<std::ptrdiff_t>(at), out);
        out = std::copy(with.begin(), with.end(), out);
        pos = at + find.size();
    }
    std::copy(text.begin() + static_cast<std::ptrdiff_t>(pos), text.end(), out);
    return Value::string(result);
}

Value BuiltinSplit(Engine&, std::span<Value> a)
{
    // Null is read as empty text here and so gives an array without items, where Replace or Left
    // return Null.
    const Text textArgument(a[0], true);
    const std::u16string_view text = *textArgument;
    std::u16string delimiterCopy;
    const std::u16string_view delimiter = OptionalText(a, 1, u" ", delimiterCopy);
    std::int32_t limit = Optional(a, 2) ? ToLong(a[2]) : -1;
    const bool textCompare = Optional(a, 3) && ToLong(a[3]) == 1;
    auto* array = new ArrayData;
    Value result = Value::array(array);
    if (!text.empty()) {
        const TextSearch search(delimiter, textCompare);
        std::size_t pos = 0;
        // A limit of 1 means that the rest stays in one piece: Split("a,b,c", ",", 2) cuts off
        // "a", counts down to 1 and leaves "b,c". A limit of 0 or below is never counted down and
        // so sets none. An empty delimiter leaves the text whole, as it would never move the
        // position forward.
        while (limit != 1 && !delimiter.empty()) {
            const std::size_t at = search.find(text, pos);
            if (at == std::u16string_view::npos)
                break;
            array->items.push_back(Value::string(text.substr(pos, at - pos)));
            pos = at + delimiter.size();
            if (limit > 0)
                --limit;
        }
        // Always added, even when empty: "a," gives "a" and "".
        array->items.push_back(Value::string(text.substr(pos)));
    }
    // Set last, when the number of items is known. The second value is that number, 3 for "a,b,c",
    // not the highest index.
    array->bounds.push_back({0, static_cast<std::int32_t>(array->items.size())});
    return result;
}

Value BuiltinJoin(Engine&, std::span<Value> a)
{
    // Only an array of one dimension can be joined. The order of the tests matters, since the
    // bounds can be read only from an array.
    if (!a[0].isArray() || a[0].asArray()->bounds.size() != 1)
        throw VbError(TypeMismatch);
    std::u16string delimiterCopy;
    const std::u16string_view delimiter = OptionalText(a, 1, u" ", delimiterCopy);
    const std::vector<Value>& items = a[0].asArray()->items;
    // An array without items passes this test as well and gives an empty string.
    if (std::all_of(items.begin(), items.end(), [](const Value& item) { return item.isString(); })) {
        // All strings (as Split makes them): the result is made once at its full length.
        std::size_t length = items.empty() ? 0 : delimiter.size() * (items.size() - 1);
        for (const Value& item : items)
            length += item.asString().size();
        // Tests the sizes apart from the sum, so that many items or a long delimiter are refused
        // before the buffer is made.
        if (items.size() > kMaxStringLength || delimiter.size() * items.size() > kMaxStringLength)
            CheckStringLength(kMaxStringLength + 1);
        StringData* result = NewText(length);
        char16_t* out = result->data();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i > 0)
                out = std::copy(delimiter.begin(), delimiter.end(), out);
            const std::u16string_view item = items[i].asString();
            out = std::copy(item.begin(), item.end(), out);
        }
        return Value::string(result);
    }
    // Items of other types have no known length until they are converted, so the result grows step
    // by step and is checked after each item, which stops an oversized one early. ToText reads a
    // Null item as "".
    std::u16string result;
    bool first = true;
    for (const Value& item : items) {
        if (!first) {
            CheckStringLength(result.size() + delimiter.size());
            result += delimiter;
        }
        first = false;
        result += ToText(item);
        CheckStringLength(result.size());
    }
    return Value::string(std::move(result));
}

Value BuiltinSpace(Engine&, std::span<Value> a)
{
    // Checked here because the string is built directly, without NewText.
    CheckStringLength(static_cast<std::size_t>(Count(a[0])));
    return Value::string(std::u16string(static_cast<std::size_t>(Count(a[0])), u' '));
}

Value BuiltinString(Engine&, std::span<Value> a)
{
    // The count is checked before the Null test, so String(-1, Null) is an error, not Null.
    const auto n = static_cast<std::size_t>(Count(a[0]));
    CheckStringLength(n);
    if (a[1].isNull())
        return Value::null();
    char16_t c;
    // A string gives its first character, a number is taken as a character code: String(3, "5") is
    // "555", while String(3, 65) is "AAA".
    if (a[1].isString()) {
        if (a[1].asString().empty())
            throw VbError(InvalidProcedureCall);
        c = a[1].asString()[0];
    } else {
        // Only the lower 16 bits count, so 65601 gives "A" just as 65 does.
        c = static_cast<char16_t>(ToLong(a[1]) & 0xFFFF);
    }
    return Value::string(std::u16string(n, c));
}

Value BuiltinStrComp(Engine&, std::span<Value> a)
{
    if (a[0].isNull() || a[1].isNull())
        return Value::null();
    // Any mode other than 1 compares as binary.
    const bool textCompare = Optional(a, 2) && ToLong(a[2]) == 1;
    return Value::integer(static_cast<std::int16_t>(CompareStrings(ToString(a[0]), ToString(a[1]), textCompare)));
}

Value BuiltinStrReverse(Engine&, std::span<Value> a)
{
    // Null isn't handed back here; it goes through the same conversion as any other value that is
    // no string.
    const Text text(a[0]);
    StringData* reversed = NewText(text->size());
    std::reverse_copy(text->begin(), text->end(), reversed->data());
    return Value::string(reversed);
}

Value BuiltinAsc(Engine&, std::span<Value> a)
{
    const Text text(a[0]);
    if (text->empty())
        throw VbError(InvalidProcedureCall);
    // The result is a signed Integer, so units above 32767 come out negative: 0xFFFD gives -3.
    return Value::integer(static_cast<std::int16_t>((*text)[0]));
}

Value BuiltinChr(Engine&, std::span<Value> a)
{
    const std::int32_t code = ToLong(a[0]);
    // Negative codes are accepted to take back what AscW returns: -3 masked with 0xFFFF is 0xFFFD
    // again.
    if (code < -32768 || code > 65535)
        throw VbError(InvalidProcedureCall);
    return Value::string(std::u16string(1, static_cast<char16_t>(code & 0xFFFF)));
}

// Chr and Asc use the single-byte character set of English (Windows-1252): codes
// 128 to 159 are its letters and signs; ChrW and AscW take any UTF-16 unit.
const char16_t kWindows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

Value BuiltinChrSingleByte(Engine&, std::span<Value> a)
{
    const std::int32_t code = ToLong(a[0]);
    if (code < 0 || code > 255)
        throw VbError(InvalidProcedureCall);
    // Only codes 128 to 159 need the table: 130 takes entry 2, 0x201A. The others equal their
    // UTF-16 unit.
    const char16_t c = code >= 128 && code < 160 ? kWindows1252High[code - 128] : static_cast<char16_t>(code);
    return Value::string(std::u16string(1, c));
}

Value BuiltinAscSingleByte(Engine& engine, std::span<Value> a)
{
    // Shares the error for empty text with AscW; the cast below turns a negative result back into
    // the unit.
    const Value wide = BuiltinAsc(engine, a);
    const auto c = static_cast<char16_t>(wide.asInteger());
    if (c < 128 || (c >= 160 && c < 256))
        return wide;
    // The reverse of the lookup in BuiltinChrSingleByte: 0x201A is found at entry 2 and gives 130.
    for (int i = 0; i < 32; ++i) {
        if (kWindows1252High[i] == c)
            return Value::integer(static_cast<std::int16_t>(128 + i));
    }
    return Value::integer(u'?');   // no single-byte code: what a conversion to the code page gives
}

} // namespace

void RegisterStringBuiltins(Builtins& b)
{
    b.add(u"Len", 1, 1, BuiltinLen);
    b.add(u"Left", 2, 2, BuiltinLeft);
    b.add(u"Right", 2, 2, BuiltinRight);
    b.add(u"Mid", 2, 3, BuiltinMid);
    b.add(u"UCase", 1, 1, BuiltinUCase);
    b.add(u"LCase", 1, 1, BuiltinLCase);
    b.add(u"Trim", 1, 1, BuiltinTrim);
    b.add(u"LTrim", 1, 1, BuiltinLTrim);
    b.add(u"RTrim", 1, 1, BuiltinRTrim);
    b.add(u"InStr", 2, 4, BuiltinInStr);
    b.add(u"InStrRev", 2, 4, BuiltinInStrRev);
    b.add(u"Replace", 3, 6, BuiltinReplace);
    b.add(u"Split", 1, 4, BuiltinSplit);
    b.add(u"Join", 1, 2, BuiltinJoin);
    b.add(u"Space", 1, 1, BuiltinSpace);
    b.add(u"String", 2, 2, BuiltinString);
    b.add(u"StrComp", 2, 3, BuiltinStrComp);
    b.add(u"StrReverse", 1, 1, BuiltinStrReverse);
    // The plain names get the single-byte versions; BuiltinAsc and BuiltinChr serve AscW and ChrW.
    b.add(u"Asc", 1, 1, BuiltinAscSingleByte);
    b.add(u"AscW", 1, 1, BuiltinAsc);
    b.add(u"Chr", 1, 1, BuiltinChrSingleByte);
    b.add(u"ChrW", 1, 1, BuiltinChr);
    b.addConstant(u"vbCrLf", Value::string(u"\r\n"));
    b.addConstant(u"vbNewLine", Value::string(u"\r\n"));
    b.addConstant(u"vbCr", Value::string(u"\r"));
    b.addConstant(u"vbLf", Value::string(u"\n"));
    b.addConstant(u"vbTab", Value::string(u"\t"));
    // Built with an explicit length, because a literal would end at its first zero and give an
    // empty string.
    b.addConstant(u"vbNullChar", Value::string(std::u16string(1, u'\0')));
    b.addConstant(u"vbNullString", Value::string(u""));
    b.addConstant(u"vbBinaryCompare", Value::integer(0));
    b.addConstant(u"vbTextCompare", Value::integer(1));
}

} // namespace vb
