#pragma once
// The dictionary object that scripts create as "Scripting.Dictionary": items by key in the order
// they were added. Members: Add, Exists, Item (the default member; reading a missing key adds it
// with Empty, assigning one adds it), Key (assignment renames a key), Remove, RemoveAll, Count,
// Keys and Items (arrays), CompareMode (0 binary, 1 text; settable while empty); For Each goes
// over the keys. A key that exists already is error 457, a missing one for Key or Remove 32811.
#include "vbscript/Object.h"

#include <list>
#include <string>
#include <unordered_map>

namespace vb {

class Dictionary final : public Object {
public:
    // The class name that CreateObject takes for it (compared without regard to case).
    static constexpr std::u16string_view ProgId = u"Scripting.Dictionary";

    std::u16string typeName() const override { return u"Dictionary"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    void enumerate(std::vector<Value>& items) override;
    bool hasMember(std::u16string_view name) const override;

private:
    struct Entry {
        Value key;
        Value item;
    };
    using Entries = std::list<Entry>;

    // The key's identity: numbers of any subtype by value, strings by their text (folded under
    // text comparison), objects by the object.
    std::u16string identity(const Value& key) const;
    Entries::iterator find(const Value& key);
    Entries::iterator addEntry(const Value& key, Value item);
    Value& itemFor(const Value& key);

    Entries entries_;
    std::unordered_map<std::u16string, Entries::iterator> index_;
    int compareMode_ = 0;
};

} // namespace vb
