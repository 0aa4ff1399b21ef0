#pragma once
// The RegExp object and its results: Pattern, IgnoreCase, Global, Multiline, Test,
// Execute (a Matches collection of Match objects with FirstIndex, Length, Value and
// SubMatches) and Replace with $1..$99, $&, $`, $' and $$ in the replacement.
#include "vbscript/Object.h"
#include "vbscript/RegExpEngine.h"

#include <memory>

namespace vb {

class RegExpObject final : public Object {
public:
    std::u16string typeName() const override { return u"IRegExp2"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    bool hasMember(std::u16string_view name) const override;

    bool test(std::u16string_view text);
    Value execute(std::u16string_view text);
    std::u16string replace(std::u16string_view text, std::u16string_view replacement);

private:
    const CompiledRegex& compiled();

    std::u16string pattern_;
    bool ignoreCase_ = false;
    bool global_ = false;
    bool multiline_ = false;
    std::unique_ptr<CompiledRegex> compiled_;
};

// A match: Value (default), FirstIndex, Length, SubMatches.
class MatchObject final : public Object {
public:
    // value is a String.
    MatchObject(Value value, std::int32_t firstIndex, std::vector<Value> subMatches)
        : value_(std::move(value)), firstIndex_(firstIndex), subMatches_(std::move(subMatches)) {}
    std::u16string typeName() const override { return u"IMatch2"; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    bool hasMember(std::u16string_view name) const override;

private:
    Value value_;
    std::int32_t firstIndex_;
    std::vector<Value> subMatches_;   // strings, Empty for groups that took no part
};

// Matches and SubMatches: Count, Item (default) and For Each over a fixed list.
class ResultList final : public Object {
public:
    ResultList(std::u16string typeName, std::vector<Value> items) : typeName_(std::move(typeName)), items_(std::move(items)) {}
    std::u16string typeName() const override { return typeName_; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    void enumerate(std::vector<Value>& items) override;
    bool hasMember(std::u16string_view name) const override;

private:
    std::u16string typeName_;
    std::vector<Value> items_;
};

} // namespace vb
