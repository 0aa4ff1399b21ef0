#include "vbscript/Value.h"

#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

namespace vb {

namespace {

thread_local bool freeing = false;
// Kept between frees, so that freeing an array of strings or objects allocates nothing.
thread_local std::vector<RefCounted*> pendingFrees;

} // namespace

void RefCounted::free(RefCounted* object)
{
    if (freeing) {
        pendingFrees.push_back(object);
        return;
    }
    freeing = true;
    struct Done {
        ~Done()
        {
            // Empty unless a destructor threw: what is left then leaks rather than being freed twice.
            pendingFrees.clear();
            freeing = false;
        }
    } done;
    delete object;
    while (!pendingFrees.empty()) {
        RefCounted* next = pendingFrees.back();
        pendingFrees.pop_back();
        delete next;
    }
}

StringData* StringData::create(std::size_t length, std::size_t capacity)
{
    capacity = std::max(capacity, length);
    if (capacity > UINT32_MAX / 2)
        throw std::bad_alloc();
    void* block = ::operator new(sizeof(StringData) + capacity * sizeof(char16_t));
    return new (block) StringData(static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(capacity));
}

StringData* StringData::create(std::u16string_view text)
{
    StringData* data = create(text.size());
    if (!text.empty())
        std::memcpy(data->data(), text.data(), text.size() * sizeof(char16_t));
    return data;
}

Value Value::string(std::u16string_view text)
{
    return string(StringData::create(text));
}

void Value::appendString(std::u16string_view tail)
{
    StringData* text = data_.string;
    const std::size_t size = text->size() + tail.size();
    if (text->references() == 1 && size <= text->capacity()) {
        if (!tail.empty())
            std::memcpy(text->data() + text->size(), tail.data(), tail.size() * sizeof(char16_t));
        text->size_ = static_cast<std::uint32_t>(size);
        return;
    }
    // A text that is appended to is likely to be appended to again: room to double.
    StringData* grown = StringData::create(size, text->references() == 1 ? size * 2 : size);
    std::memcpy(grown->data(), text->data(), text->size() * sizeof(char16_t));
    if (!tail.empty())
        std::memcpy(grown->data() + text->size(), tail.data(), tail.size() * sizeof(char16_t));
    *this = string(grown);
}

Value Value::string(StringData* data)
{
    Value v(Type::String);
    v.data_.string = data;
    data->retain();
    return v;
}

Value Value::object(Object* object)
{
    Value v(Type::Object);
    v.data_.counted = object;
    if (object)
        object->retain();
    return v;
}

void Value::releaseCounted()
{
    if (type_ == Type::String) {
        // A string refers to nothing else: it is freed at once, without the queue.
        StringData* text = data_.string;
        if (--text->references_ == 0)
            delete text;
        return;
    }
    if (data_.counted)
        data_.counted->release();
}

Value Value::nothing()
{
    return object(nullptr);
}

Value Value::array(ArrayData* array)
{
    Value v(Type::Array);
    v.data_.array = array;
    array->retain();
    return v;
}

bool Value::isNumeric() const
{
    switch (type_) {
    case Type::Byte: case Type::Integer: case Type::Long: case Type::Single: case Type::Double:
    case Type::Currency: case Type::Boolean: case Type::Date:
        return true;
    default:
        return false;
    }
}

std::size_t ArrayData::offsetOf(const Value* subscripts, std::size_t count) const
{
    if (count != bounds.size())
        throw VbError(SubscriptOutOfRange);
    // Column-major like VB: the first subscript varies fastest, so For Each walks in
    // VB's order and ReDim Preserve of the last dimension keeps every element in place.
    std::size_t offset = 0;
    for (std::size_t i = count; i-- > 0;) {
        const Value& subscript = subscripts[i];
        std::int64_t index = 0;
        switch (subscript.type()) {
        case Type::Integer: index = subscript.asInteger(); break;
        case Type::Long: index = subscript.asLong(); break;
        case Type::Byte: index = subscript.asByte(); break;
        default: throw VbError(TypeMismatch);   // the caller converts other types first
        }
        const Bound& bound = bounds[i];
        index -= bound.lower;
        if (index < 0 || index >= bound.count)
            throw VbError(SubscriptOutOfRange);
        offset = offset * static_cast<std::size_t>(bound.count) + static_cast<std::size_t>(index);
    }
    return offset;
}

ArrayData* ArrayData::clone() const
{
    auto* copy = new ArrayData;
    copy->bounds = bounds;
    copy->items = items;
    return copy;
}

} // namespace vb
