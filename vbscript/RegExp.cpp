/*
 * Implements the script's RegExp object and the results it hands out. invoke() maps member names
 * to properties and methods; the pattern is compiled on first use and kept until the pattern or a
 * flag that affects compilation changes. execute() wraps the matches as MatchObjects in a
 * ResultList, which also serves as the list of submatches, and replace() builds a new string from
 * the same kind of search loop. Captures are pairs of start and end offsets, with the whole match
 * in the first pair.
 */
#include "vbscript/RegExp.h"

#include "vbscript/Builtins.h"
#include "vbscript/Conversions.h"
#include "vbscript/MemberCalls.h"
#include "vbscript/VbError.h"

namespace vb {
namespace {

bool IsGet(Invoke kind) { return kind == Invoke::Get || kind == Invoke::Call; }

// A string argument's text: the string's own characters when it is one, else its conversion
// kept in storage.
std::u16string_view TextArgument(const Value& value, std::u16string& storage)
{
    // The returned view points into the value's own string or into storage, so both must stay
    // alive and unchanged while it is used.
    const Value& text = value.deref();
    if (text.isString())
        return text.asString();
    storage = ToString(text);
    return storage;
}

// Item(index) of a fixed list: index from 0, 5 when out of range.
Value ItemOf(const std::vector<Value>& items, std::vector<Value>& args)
{
    ExpectArguments(args, 1);
    const std::int32_t index = ToLong(args[0]);
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw VbError(InvalidProcedureCall);
    return items[static_cast<std::size_t>(index)];
}

// Property read or Let of a Boolean member.
Value BooleanMember(bool& field, Invoke kind, std::vector<Value>& args)
{
    // A Let brings the new value as its single argument and returns an empty Value. A read takes
    // no arguments, and other kinds of access end in WrongNumberOfArguments.
    if (kind == Invoke::Let) {
        ExpectArguments(args, 1);
        field = ToBoolean(args.back());
        return {};
    }
    if (!IsGet(kind) || !args.empty())
        throw VbError(WrongNumberOfArguments);
    return Value::boolean(field);
}

} // namespace

bool RegExpObject::hasMember(std::u16string_view name) const
{
    return Named(name, u"pattern") || Named(name, u"ignorecase") || Named(name, u"global") || Named(name, u"multiline")
        || Named(name, u"test") || Named(name, u"execute") || Named(name, u"replace");
}

Value RegExpObject::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    if (Named(name, u"pattern")) {
        if (kind == Invoke::Let) {
            ExpectArguments(args, 1);
            pattern_ = ToString(args.back());
            // The old program no longer fits the pattern. The new one is not compiled until test,
            // execute or replace needs it.
            compiled_.reset();
            return {};
        }
        if (!IsGet(kind) || !args.empty())
            throw VbError(WrongNumberOfArguments);
        return Value::string(pattern_);
    }
    const bool ignoreCase = Named(name, u"ignorecase");
    if (ignoreCase || Named(name, u"multiline")) {
        bool& field = ignoreCase ? ignoreCase_ : multiline_;
        const bool before = field;
        Value result = BooleanMember(field, kind, args);
        // Both flags are compiled into the regex, so a real change drops it; assigning the value
        // already held keeps it.
        if (field != before)
            compiled_.reset();
        return result;
    }
    // Global only steers the loops in execute() and replace(), so the compiled regex can stay.
    if (Named(name, u"global"))
        return BooleanMember(global_, kind, args);
    // The names below are methods and can't be assigned to.
    if (!IsGet(kind))
        throw VbError(ObjectDoesNotSupportMember);
    std::u16string storage;
    if (Named(name, u"test")) {
        ExpectArguments(args, 1);
        return Value::boolean(test(TextArgument(args[0], storage)));
    }
    if (Named(name, u"execute")) {
        ExpectArguments(args, 1);
        return execute(TextArgument(args[0], storage));
    }
    if (Named(name, u"replace")) {
        ExpectArguments(args, 2);
        // Needs a buffer of its own: both views are in use at once, and a second conversion into
        // storage would overwrite the first.
        std::u16string replacementStorage;
        const std::u16string_view text = TextArgument(args[0], storage);
        return Value::string(replace(text, TextArgument(args[1], replacementStorage)));
    }
    throw VbError(ObjectDoesNotSupportMember);
}

// The reference holds only until a property change resets compiled_.
const CompiledRegex& RegExpObject::compiled()
{
    if (!compiled_)
        compiled_ = std::make_unique<CompiledRegex>(pattern_, ignoreCase_, multiline_);
    return *compiled_;
}

// One search from the start settles the answer, whatever Global says.
bool RegExpObject::test(std::u16string_view text)
{
    std::vector<std::ptrdiff_t> captures;
    return compiled().search(text, 0, captures);
}

// Collects the first match, or all of them when Global is set. No match gives an empty list, not
// an error.
Value RegExpObject::execute(std::u16string_view text)
{
    const CompiledRegex& regex = compiled();
    std::vector<Value> matches;
    std::vector<std::ptrdiff_t> captures;
    std::uint64_t steps = 0;
    std::size_t from = 0;
    // from may equal the text's length, so an empty match at the very end is still found.
    while (from <= text.size() && regex.search(text, from, captures, &steps)) {
        const auto start = static_cast<std::size_t>(captures[0]);
        const auto end = static_cast<std::size_t>(captures[1]);
        std::vector<Value> groups;
        for (int g = 1; g <= regex.groupCount(); ++g) {
            // Group g has its offsets at g * 2 and g * 2 + 1. A group with no valid range becomes
            // an empty Value, which keeps the later groups at their index.
            const std::ptrdiff_t s = captures[static_cast<std::size_t>(g * 2)];
            const std::ptrdiff_t e = captures[static_cast<std::size_t>(g * 2 + 1)];
            groups.push_back(s >= 0 && e >= s ? Value::string(text.substr(static_cast<std::size_t>(s), static_cast<std::size_t>(e - s)))
                                              : Value());
        }
        matches.push_back(Value::object(new MatchObject(Value::string(text.substr(start, end - start)),
                                                        static_cast<std::int32_t>(start), std::move(groups))));
        if (!global_)
            break;
        // An empty match moves on by one, or the same spot would match forever. If "x*" is run on
        // "ab", it matches at 0, 1 and 2, then from becomes 3 and the loop ends.
        from = end > start ? end : end + 1;
    }
    return Value::object(new ResultList(u"IMatchCollection2", std::move(matches)));
}

std::u16string RegExpObject::replace(std::u16string_view text, std::u16string_view replacement)
{
    const CompiledRegex& regex = compiled();
    std::u16string result;
    std::vector<std::ptrdiff_t> captures;
    std::uint64_t steps = 0;
    std::size_t from = 0;
    // Offset up to which text has been dealt with. Replacing digits by "#" in "a1b2" appends "a"
    // and "#", sets copied to 2, then appends "b" and "#". Without Global the rest, "b2", is added
    // after the loop.
    std::size_t copied = 0;
    while (from <= text.size() && regex.search(text, from, captures, &steps)) {
        const auto start = static_cast<std::size_t>(captures[0]);
        const auto end = static_cast<std::size_t>(captures[1]);
        result.append(text, copied, start - copied);
        auto group = [&](int g) {
            const std::ptrdiff_t s = captures[static_cast<std::size_t>(g * 2)];
            const std::ptrdiff_t e = captures[static_cast<std::size_t>(g * 2 + 1)];
            if (s >= 0 && e >= s)
                result.append(text, static_cast<std::size_t>(s), static_cast<std::size_t>(e - s));
        };
        for (std::size_t i = 0; i < replacement.size(); ++i) {
            const char16_t c = replacement[i];
            const char16_t next = i + 1 < replacement.size() ? replacement[i + 1] : u'\0';
            // A "$" at the very end of the replacement stands for itself.
            if (c != u'$' || next == u'\0') {
                result += c;
            } else if (next == u'$') {
                result += u'$';
                ++i;
            } else if (next == u'&') {
                result.append(text, start, end - start);
                ++i;
            } else if (next == u'`') {
                result.append(text, 0, start);
                ++i;
            } else if (next == u'\'') {
                result.append(text, end);
                ++i;
            } else if (next >= u'0' && next <= u'9') {
                int number = next - u'0';
                std::size_t used = 1;
                const char16_t third = i + 2 < replacement.size() ? replacement[i + 2] : u'\0';
                // A second digit counts only if that group exists: "$12" is group 12 when there
                // are at least 12 groups, and otherwise group 1 followed by "2". "$01" is group 1.
                if (third >= u'0' && third <= u'9' && number * 10 + (third - u'0') <= regex.groupCount()
                    && number * 10 + (third - u'0') > 0) {
                    number = number * 10 + (third - u'0');
                    used = 2;
                }
                if (number >= 1 && number <= regex.groupCount()) {
                    group(number);
                    i += used;
                } else {
                    // No such group, as with "$0": only the "$" is written, and the digits follow
                    // as plain text in the next rounds.
                    result += c;
                }
            } else {
                result += c;
            }
            // Checked after each piece, because "$`" and "$'" can add most of the text again and
            // again.
            CheckStringLength(result.size());
        }
        copied = end;
        if (!global_)
            break;
        // After an empty match the next character is copied and stepped over. With "x*" replaced
        // by "-", "ab" becomes "-a-b-".
        if (end == start) {
            if (end < text.size())
                result += text[end];
            copied = end + 1;
            from = end + 1;
        } else {
            from = end;
        }
    }
    // copied can be one past the end after an empty match there, so this test also guards the
    // append.
    if (copied < text.size())
        result.append(text, copied);
    return result;
}

bool MatchObject::hasMember(std::u16string_view name) const
{
    return Named(name, u"value") || Named(name, u"firstindex") || Named(name, u"length") || Named(name, u"submatches");
}

Value MatchObject::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    if (!IsGet(kind))
        throw VbError(ObjectDoesNotSupportMember);
    const bool subMatches = Named(name, u"submatches");
    // SubMatches(0) goes straight to the item. This must come before the check that refuses
    // arguments for the other members.
    if (subMatches && !args.empty())
        return ItemOf(subMatches_, args);
    ExpectArguments(args, 0);
    // An empty name stands for the default member, here Value.
    if (name.empty() || Named(name, u"value"))
        return value_;
    if (Named(name, u"firstindex"))
        return Value::lng(firstIndex_);
    if (Named(name, u"length"))
        return Value::lng(static_cast<std::int32_t>(value_.asString().size()));
    if (subMatches)
        return Value::object(new ResultList(u"ISubMatches", subMatches_));
    throw VbError(ObjectDoesNotSupportMember);
}

bool ResultList::hasMember(std::u16string_view name) const
{
    return Named(name, u"count") || Named(name, u"item");
}

Value ResultList::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    if (!IsGet(kind))
        throw VbError(ObjectDoesNotSupportMember);
    if (Named(name, u"count")) {
        ExpectArguments(args, 0);
        return Value::lng(static_cast<std::int32_t>(items_.size()));
    }
    // The default member is Item, so an index can be applied to the list directly.
    if (name.empty() || Named(name, u"item"))
        return ItemOf(items_, args);
    throw VbError(ObjectDoesNotSupportMember);
}

void ResultList::enumerate(std::vector<Value>& items)
{
    // Replaces whatever the caller's vector held; nothing is appended.
    items = items_;
}

namespace {

Value NewRegExp(Engine&) { return Value::object(new RegExpObject); }

} // namespace

void RegisterRegExpBuiltins(Builtins& builtins)
{
    builtins.addClass(u"RegExp", NewRegExp);
}

} // namespace vb
