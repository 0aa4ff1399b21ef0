#pragma once
// Small helpers for the members of the language's own objects (RegExp, the dictionary).
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <string_view>
#include <vector>

namespace vb {

// Throws "Wrong number of arguments" unless a call passed exactly `count`.
inline void ExpectArguments(const std::vector<Value>& args, std::size_t count)
{
    if (args.size() != count)
        throw VbError(WrongNumberOfArguments);
}

// True when name is `lower` in any case; member names are compared without building a folded copy.
inline bool Named(std::u16string_view name, std::u16string_view lower)
{
    if (name.size() != lower.size())
        return false;
    for (std::size_t i = 0; i < name.size(); ++i) {
        if (FoldChar(name[i]) != lower[i])
            return false;
    }
    return true;
}

} // namespace vb
