#pragma once
// A property of a script object: read as a member that takes no arguments, and, given a writer,
// set by assignment.
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <functional>
#include <string_view>
#include <vector>

namespace scripting::host {

inline void Property(vb::HostObject& object, std::u16string_view name, std::function<vb::Value()> read,
                     std::function<void(const vb::Value&)> write = {})
{
    object.addMethod(name, [read](std::vector<vb::Value>& args) {
        if (!args.empty())
            throw vb::VbError(vb::WrongNumberOfArguments);
        return read();
    });
    if (write) {
        object.addSetter(name, [write](std::vector<vb::Value>& args, const vb::Value& value) {
            if (!args.empty())
                throw vb::VbError(vb::WrongNumberOfArguments);
            write(value);
        });
    }
}

} // namespace scripting::host
