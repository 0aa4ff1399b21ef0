/*
 * Finds and runs the members of host objects by lower-cased name. Registration folds each name
 * into one of three tables (functions, setters, stored values), and invoke folds the requested
 * name the same way, so a script's spelling does not matter. Reads and calls try functions before
 * stored values; assignments try setters before stored values. The base class versions serve
 * objects that offer no enumeration or member lookup.
 */
#include "vbscript/Object.h"

#include "vbscript/VbError.h"

namespace vb {

std::u16string FoldCase(std::u16string_view name)
{
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = FoldChar(c);
    return folded;
}

void Object::enumerate(std::vector<Value>&)
{
    throw VbError(ObjectNotACollection);
}

bool Object::hasMember(std::u16string_view) const
{
    return false;
}

void HostObject::addMethod(std::u16string_view name, Method method)
{
    methods_[FoldCase(name)] = std::move(method);
}

void HostObject::addSetter(std::u16string_view name, Setter setter)
{
    setters_[FoldCase(name)] = std::move(setter);
}

void HostObject::addValue(std::u16string_view name, Value initial)
{
    values_[FoldCase(name)] = std::move(initial);
}

Value HostObject::value(std::u16string_view name) const
{
    const auto found = values_.find(FoldCase(name));
    return found != values_.end() ? found->second : Value();
}

Value HostObject::invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    // An empty name becomes the default member, already folded by setDefaultMember; with none set
    // the key stays empty and the call fails.
    const std::u16string key = name.empty() ? defaultMember_ : FoldCase(name);
    if (key.empty())
        throw VbError(ObjectDoesNotSupportMember);
    if (kind == Invoke::Let || kind == Invoke::Set) {
        if (const auto setter = setters_.find(key); setter != setters_.end()) {
            // Copied out before pop_back destroys it; the setter then gets only the remaining
            // arguments, such as an index.
            const Value assigned = args.back();
            args.pop_back();
            setter->second(args, assigned);
            return {};
        }
        if (const auto stored = values_.find(key); stored != values_.end() && args.size() == 1) {
            stored->second = args.back();
            return {};
        }
        throw VbError(ObjectDoesNotSupportMember);
    }
    if (const auto method = methods_.find(key); method != methods_.end())
        return method->second(args);
    if (const auto stored = values_.find(key); stored != values_.end()) {
        if (!args.empty())
            throw VbError(WrongNumberOfArguments);
        return stored->second;
    }
    throw VbError(ObjectDoesNotSupportMember);
}

void HostObject::enumerate(std::vector<Value>& items)
{
    if (!enumerator_)
        throw VbError(ObjectNotACollection);
    enumerator_(items);
}

bool HostObject::hasMember(std::u16string_view name) const
{
    const std::u16string key = FoldCase(name);
    return methods_.count(key) || setters_.count(key) || values_.count(key);
}

} // namespace vb
