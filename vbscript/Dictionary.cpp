/*
 * Keeps script values under keys in insertion order and answers member calls made by name. The
 * entries sit in a list, which gives the order, while a hash map leads from a key's identity text
 * to its list node; list iterators stay valid when other nodes come and go, so the map can store
 * them. A call enters through invoke, which picks the member by name and kind, checks the argument
 * count and keeps the list and the map in step. The comparison mode feeds into the identity text,
 * so it must not change while entries exist.
 */
#include "vbscript/Dictionary.h"

#include "vbscript/Conversions.h"
#include "vbscript/MemberCalls.h"
#include "vbscript/VbError.h"

#include <cstring>

namespace vb {
namespace {

constexpr int kKeyExists = 457;
constexpr int kElementNotFound = 32811;

// Methods such as Add and Remove are accepted under either kind, so both count as reads here; Let
// and Set are left for assignments.
bool IsRead(Invoke kind) { return kind == Invoke::Get || kind == Invoke::Call; }

// A value as the dictionary keeps it: an array is copied, so that the script's variable and the
// dictionary do not share one.
Value Stored(const Value& value)
{
    const Value& v = value.deref();
    if (v.isArray())
        return Value::array(v.asArray()->clone());
    return v;
}

Value ArrayOf(std::vector<Value> values)
{
    auto* array = new ArrayData;
    Value result = Value::array(array);
    // No values give bounds {0, 0}, three values give {0, 3}. The size is taken before the vector
    // is moved away.
    array->bounds.push_back({0, static_cast<std::int32_t>(values.size())});
    array->items = std::move(values);
    return result;
}

} // namespace

// The first letter keeps the kinds of key apart: the string "1" becomes s1, while the number 1
// becomes n followed by the bytes of its double, so an integer 1 and a double 1.0 meet in one
// entry. Arrays and errors have no identity and raise a type mismatch.
std::u16string Dictionary::identity(const Value& key) const
{
    const Value& k = key.deref();
    switch (k.type()) {
    case Type::Empty: return u"e";
    case Type::Null: return u"z";
    case Type::String: return u's' + (compareMode_ == 0 ? std::u16string(k.asString()) : FoldCase(k.asString()));
    case Type::Object: {
        const auto address = reinterpret_cast<std::uintptr_t>(k.asObject());
        std::u16string text(1 + sizeof address / sizeof(char16_t), u'o');
        std::memcpy(text.data() + 1, &address, sizeof address);
        return text;
    }
    case Type::Array: case Type::Error: throw VbError(TypeMismatch);
    default: {
        const double number = ToDouble(k);
        std::u16string text(1 + sizeof number / sizeof(char16_t), u'n');
        std::memcpy(text.data() + 1, &number, sizeof number);
        return text;
    }
    }
}

Dictionary::Entries::iterator Dictionary::find(const Value& key)
{
    const auto found = index_.find(identity(key));
    return found == index_.end() ? entries_.end() : found->second;
}

// Does not look for a duplicate: the callers run find first, which also rejects a key without an
// identity before the list is touched.
Dictionary::Entries::iterator Dictionary::addEntry(const Value& key, Value item)
{
    const auto entry = entries_.insert(entries_.end(), Entry{Stored(key), std::move(item)});
    index_.emplace(identity(key), entry);
    return entry;
}

// The reference points into a list node, so it holds until that entry is removed.
Value& Dictionary::itemFor(const Value& key)
{
    auto entry = find(key);
    if (entry == entries_.end())
        entry = addEntry(key, Value());
    return entry->item;
}

Value Dictionary::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    if (name.empty() || Named(name, u"item")) {
        if (IsRead(kind)) {
            ExpectArguments(args, 1);
            return itemFor(args[0]);   // a missing key is added with Empty
        }
        ExpectArguments(args, 2);
        const Value& value = args[1].deref();
        // Checked before itemFor, which would otherwise leave a new key behind when the assignment
        // fails.
        if (kind == Invoke::Set && !value.isObject())
            throw VbError(ObjectRequired);
        itemFor(args[0]) = Stored(value);
        return {};
    }
    if (Named(name, u"add") && IsRead(kind)) {
        ExpectArguments(args, 2);
        if (find(args[0]) != entries_.end())
            throw VbError(kKeyExists);
        addEntry(args[0], Stored(args[1]));
        return {};
    }
    if (Named(name, u"exists") && IsRead(kind)) {
        ExpectArguments(args, 1);
        return Value::boolean(find(args[0]) != entries_.end());
    }
    if (Named(name, u"key") && kind == Invoke::Let) {
        ExpectArguments(args, 2);
        const auto entry = find(args[0]);
        if (entry == entries_.end())
            throw VbError(kElementNotFound);
        // The new identity and the clash check come before the first change, so an array as the
        // new key, or a key in use, leaves the entry as it was.
        const std::u16string renamed = identity(args[1]);
        if (index_.count(renamed))
            throw VbError(kKeyExists);
        // The old identity is worked out from entry->key, so this must run before the key is
        // overwritten. The node itself stays in the list and keeps its place in the order.
        index_.erase(identity(entry->key));
        entry->key = Stored(args[1]);
        index_.emplace(renamed, entry);
        return {};
    }
    if (Named(name, u"remove") && IsRead(kind)) {
        ExpectArguments(args, 1);
        const auto found = index_.find(identity(args[0]));
        if (found == index_.end())
            throw VbError(kElementNotFound);
        // The list iterator is read from the map's element, so that element has to go second.
        entries_.erase(found->second);
        index_.erase(found);
        return {};
    }
    if (Named(name, u"removeall") && IsRead(kind)) {
        ExpectArguments(args, 0);
        index_.clear();
        entries_.clear();
        return {};
    }
    if (Named(name, u"count") && IsRead(kind)) {
        ExpectArguments(args, 0);
        return Value::lng(static_cast<std::int32_t>(entries_.size()));
    }
    if ((Named(name, u"keys") || Named(name, u"items")) && IsRead(kind)) {
        ExpectArguments(args, 0);
        const bool keys = Named(name, u"keys");
        std::vector<Value> values;
        values.reserve(entries_.size());
        for (const Entry& entry : entries_)
            values.push_back(keys ? entry.key : entry.item);
        return ArrayOf(std::move(values));
    }
    if (Named(name, u"comparemode")) {
        if (IsRead(kind)) {
            ExpectArguments(args, 0);
            return Value::lng(compareMode_);
        }
        if (kind == Invoke::Let) {
            ExpectArguments(args, 1);
            const std::int32_t mode = ToLong(args[0]);
            // The mode is set before the first item: keys already in would compare the other way.
            if (mode < 0 || !entries_.empty())
                throw VbError(InvalidProcedureCall);
            compareMode_ = mode == 0 ? 0 : 1;   // database comparison compares as text
            return {};
        }
    }
    // Also reached by a known member used in a way it does not offer, such as reading Key or
    // assigning to Count.
    throw VbError(ObjectDoesNotSupportMember);
}

void Dictionary::enumerate(std::vector<Value>& items)
{
    for (const Entry& entry : entries_)
        items.push_back(entry.key);
}

// The names must match those that invoke handles. The kind of call plays no part, so Key is
// reported although it can only be assigned.
bool Dictionary::hasMember(std::u16string_view name) const
{
    static constexpr std::u16string_view kMembers[] = {u"item", u"add", u"exists", u"key", u"remove",
                                                        u"removeall", u"count", u"keys", u"items", u"comparemode"};
    for (const std::u16string_view member : kMembers) {
        if (Named(name, member))
            return true;
    }
    return false;
}

} // namespace vb
