#pragma once
// Objects as scripts see them: members got, set and called by name without regard
// to case, an optional default member (the empty name) and enumeration for For Each.
#include "vbscript/Value.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vb {

class ClassInstance;

enum class Invoke : std::uint8_t {
    Get,    // property read or function call; the result is used
    Call,   // statement call; the result is dropped
    Let,    // property assignment: the value is the last argument
    Set,    // object assignment: the value is the last argument
};

// Lower-cases a name the way the engine compares identifiers.
std::u16string FoldCase(std::u16string_view name);
// The same for one character.
inline char16_t FoldChar(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) ? static_cast<char16_t>(c + 32) : c;
}

class Object : public RefCounted {
public:
    // The name TypeName reports.
    virtual std::u16string typeName() const = 0;
    // Invokes a member by name (already any case); an empty name is the default member.
    // Throws VbError 438 when the member does not exist.
    virtual Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) = 0;
    // Fills items for For Each; throws 451 "Object not a collection" by default.
    virtual void enumerate(std::vector<Value>& items);
    // True when the object has a member of that name (for global members of host objects).
    virtual bool hasMember(std::u16string_view name) const;
    virtual ClassInstance* asClassInstance() { return nullptr; }
};

// A host object built from a table of members: the host gives each a getter,
// a setter or a method as a function over the arguments.
class HostObject : public Object {
public:
    using Method = std::function<Value(std::vector<Value>& args)>;
    using Setter = std::function<void(std::vector<Value>& args, const Value& value)>;
    using Enumerator = std::function<void(std::vector<Value>& items)>;

    explicit HostObject(std::u16string typeName) : typeName_(std::move(typeName)) {}

    // A property read, or a method called with arguments (both go through Get/Call).
    void addMethod(std::u16string_view name, Method method);
    void addSetter(std::u16string_view name, Setter setter);
    // A plain read/write property stored in the object.
    void addValue(std::u16string_view name, Value initial);
    Value value(std::u16string_view name) const;
    void setDefaultMember(std::u16string_view name) { defaultMember_ = FoldCase(name); }
    void setEnumerator(Enumerator enumerator) { enumerator_ = std::move(enumerator); }

    std::u16string typeName() const override { return typeName_; }
    Value invoke(std::u16string_view name, Invoke kind, std::vector<Value>& args) override;
    void enumerate(std::vector<Value>& items) override;
    bool hasMember(std::u16string_view name) const override;

private:
    std::u16string typeName_;
    std::u16string defaultMember_;
    std::unordered_map<std::u16string, Method> methods_;
    std::unordered_map<std::u16string, Setter> setters_;
    std::unordered_map<std::u16string, Value> values_;
    Enumerator enumerator_;
};

// Holds a reference on an object for C++ code.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(T* object) : object_(object) { if (object_) object_->retain(); }
    Ref(const Ref& other) : Ref(other.object_) {}
    Ref& operator=(const Ref& other)
    {
        Ref copy(other);
        std::swap(object_, copy.object_);
        return *this;
    }
    ~Ref() { if (object_) object_->release(); }
    T* get() const { return object_; }
    T* operator->() const { return object_; }
    explicit operator bool() const { return object_ != nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace vb
