#pragma once
// Variant values of the VBScript engine: a small tagged union whose strings,
// arrays and objects are reference counted, so that object lifetime is deterministic.
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vb {

// Type numbers as VarType reports them (Array is or-ed with the element type).
enum class Type : std::uint16_t {
    Empty = 0,
    Null = 1,
    Integer = 2,
    Long = 3,
    Single = 4,
    Double = 5,
    Currency = 6,
    Date = 7,
    String = 8,
    Object = 9,
    Error = 10,
    Boolean = 11,
    Variant = 12,
    Byte = 17,
    Array = 8204,          // array of Variants
    Reference = 0xF000,         // internal: a ByRef argument pointing at another Value
    ElementReference = 0xF001,  // internal: the same for an array element (the array is locked)
};

class RefCounted {
public:
    virtual ~RefCounted() = default;
    void retain() { ++references_; }
    void release()
    {
        if (--references_ == 0)
            lastReleased();
    }
    int references() const { return references_; }

protected:
    // Called when the last reference goes; frees by default.
    virtual void lastReleased() { free(this); }
    // Deletes the object. A free that happens while another one runs (an array's
    // elements, an object's fields) waits in a queue that the outermost free empties,
    // so releasing deeply nested arrays and objects never recurses per level.
    static void free(RefCounted* object);
    int references_ = 0;
};

// A string's characters live in the same block as its reference count, right after the
// header, so that a string costs one allocation. The block may hold more characters than the
// string's length: appending to a string nothing else refers to then needs no new block.
class StringData final : public RefCounted {
public:
    // A new string of `length` characters, left for the caller to fill, with room for at least
    // `capacity` of them. Throws std::bad_alloc when out of memory.
    static StringData* create(std::size_t length, std::size_t capacity = 0);
    static StringData* create(std::u16string_view text);

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    const char16_t* data() const { return reinterpret_cast<const char16_t*>(this + 1); }
    char16_t* data() { return reinterpret_cast<char16_t*>(this + 1); }
    std::u16string_view view() const { return {data(), size_}; }

    // Blocks come from create(); delete hands them back whole.
    static void operator delete(void* block) { ::operator delete(block); }

private:
    StringData(std::uint32_t size, std::uint32_t capacity) : size_(size), capacity_(capacity) {}
    void lastReleased() override { delete this; }   // holds no references: nothing to queue
    friend class Value;
    std::uint32_t size_;
    std::uint32_t capacity_;
};

class Object;
class ArrayData;

// The setters below put the small types in the low bytes of the 64-bit word.
static_assert(std::endian::native == std::endian::little);

class Value {
public:
    Value() : type_(Type::Empty) { data_.int64 = 0; }
    Value(const Value& other) : type_(other.type_), data_(other.data_) { retainData(); }
    Value(Value&& other) noexcept : type_(other.type_), data_(other.data_) { other.type_ = Type::Empty; }
    Value& operator=(const Value& other)
    {
        if (this != &other) {
            Value copy(other);
            swap(copy);
        }
        return *this;
    }
    Value& operator=(Value&& other) noexcept
    {
        if (this != &other) {
            // The old value goes last: releasing it may run Class_Terminate, which
            // must find this slot already holding its new value.
            Value old;
            old.type_ = type_;
            old.data_ = data_;
            type_ = other.type_;
            data_ = other.data_;
            other.type_ = Type::Empty;
        }
        return *this;
    }
    ~Value() { releaseData(); }

    static Value null() { return Value(Type::Null); }
    static Value boolean(bool value) { return Value(Type::Boolean, value ? 1 : 0); }
    static Value byte(std::uint8_t value) { return Value(Type::Byte, value); }
    // An Integer is held sign-extended to 32 bits, so that integral() reads Integer and Long alike.
    static Value integer(std::int16_t value) { return Value(Type::Integer, static_cast<std::uint32_t>(std::int32_t {value})); }
    static Value lng(std::int32_t value) { return Value(Type::Long, static_cast<std::uint32_t>(value)); }
    static Value single(float value) { Value v(Type::Single); v.data_.single = value; return v; }
    static Value dbl(double value) { Value v(Type::Double); v.data_.dbl = value; return v; }
    // Currency is held scaled by 10000.
    static Value currency(std::int64_t scaled) { Value v(Type::Currency); v.data_.int64 = scaled; return v; }
    static Value date(double value) { Value v(Type::Date); v.data_.dbl = value; return v; }
    static Value error(std::int32_t code) { return Value(Type::Error, static_cast<std::uint32_t>(code)); }
    static Value string(std::u16string_view text);
    static Value string(const std::u16string& text) { return string(std::u16string_view(text)); }
    static Value string(const char16_t* text) { return string(std::u16string_view(text)); }
    static Value string(StringData* data);
    static Value object(Object* object);   // nullptr gives Nothing
    static Value nothing();
    static Value array(ArrayData* array);
    static Value reference(Value* target) { Value v(Type::Reference); v.data_.target = target; return v; }
    static Value elementReference(Value* target) { Value v(Type::ElementReference); v.data_.target = target; return v; }

    Type type() const { return type_; }
    bool isEmpty() const { return type_ == Type::Empty; }
    bool isNull() const { return type_ == Type::Null; }
    bool isString() const { return type_ == Type::String; }
    bool isObject() const { return type_ == Type::Object; }
    bool isNothing() const { return type_ == Type::Object && data_.object == nullptr; }
    bool isArray() const { return type_ == Type::Array; }
    bool isReference() const { return type_ == Type::Reference || type_ == Type::ElementReference; }
    bool isNumeric() const;   // Byte, Integer, Long, Single, Double, Currency, Boolean, Date

    bool asBoolean() const { return data_.boolean; }
    std::uint8_t asByte() const { return data_.byte; }
    std::int16_t asInteger() const { return data_.integer; }
    std::int32_t asLong() const { return data_.lng; }
    // The value of an Integer or a Long.
    std::int32_t integral() const { return data_.lng; }
    float asSingle() const { return data_.single; }
    double asDouble() const { return data_.dbl; }
    std::int64_t asCurrency() const { return data_.int64; }
    std::u16string_view asString() const { return data_.string->view(); }
    StringData* stringData() const { return data_.string; }
    // Appends to a String value: in place when nothing else refers to its text and there is
    // room (the block grows by doubling otherwise); a shared text is copied first.
    void appendString(std::u16string_view tail);
    Object* asObject() const { return data_.object; }
    ArrayData* asArray() const { return data_.array; }
    Value* target() const { return data_.target; }

    // The value itself, or the one a Reference points at.
    const Value& deref() const { return isReference() ? *data_.target : *this; }
    Value& deref() { return isReference() ? *data_.target : *this; }

    // In-place setters for results of the dispatch loop's fast paths, on values known to
    // hold no reference-counted data (numbers and references).
    // The small types are written as one 64-bit store: a narrow store over a wide one makes
    // the next whole copy of the value wait until both reach memory.
    void setInteger(std::int16_t value) { type_ = Type::Integer; data_.int64 = static_cast<std::uint32_t>(std::int32_t {value}); }
    void setLong(std::int32_t value) { type_ = Type::Long; data_.int64 = static_cast<std::uint32_t>(value); }
    // An Integer (when `integer`, and the value fits) or a Long: the bits are the same.
    void setIntegral(std::int32_t value, bool integer)
    {
        type_ = integer ? Type::Integer : Type::Long;
        data_.int64 = static_cast<std::uint32_t>(value);
    }
    void setDouble(double value) { type_ = Type::Double; data_.dbl = value; }
    void setBoolean(bool value) { type_ = Type::Boolean; data_.int64 = value ? 1 : 0; }
    // Copies into a slot known to be Empty (the free part of the VM stack).
    void initializeFrom(const Value& other)
    {
        type_ = other.type_;
        data_ = other.data_;
        retainData();
    }
    // Drops a value known to hold no reference-counted data.
    void clearTrivial() { type_ = Type::Empty; }
    bool isCounted() const { return type_ == Type::String || type_ == Type::Object || type_ == Type::Array; }

    void swap(Value& other) noexcept
    {
        std::swap(type_, other.type_);
        std::swap(data_, other.data_);
    }

private:
    explicit Value(Type type) : type_(type) { data_.int64 = 0; }
    Value(Type type, std::int64_t bits) : type_(type) { data_.int64 = bits; }
    void retainData()
    {
        if (type_ == Type::String || type_ == Type::Object || type_ == Type::Array) {
            if (data_.counted)
                data_.counted->retain();
        }
    }
    void releaseData()
    {
        if (type_ == Type::String || type_ == Type::Object || type_ == Type::Array)
            releaseCounted();
    }
    void releaseCounted();   // out of line: keeps the release path out of every caller

    Type type_;
    union {
        bool boolean;
        std::uint8_t byte;
        std::int16_t integer;
        std::int32_t lng;
        float single;
        double dbl;
        std::int64_t int64;
        RefCounted* counted;
        StringData* string;
        Object* object;
        ArrayData* array;
        Value* target;
    } data_;
};

// A Variant array with any number of dimensions and any lower bounds.
class ArrayData final : public RefCounted {
public:
    struct Bound {
        std::int32_t lower = 0;
        std::int32_t count = 0;
    };
    std::vector<Bound> bounds;
    std::vector<Value> items;
    bool fixedSize = false;   // declared with Dim a(n): ReDim is not allowed
    int locks = 0;            // For Each or a ByRef element in use

    // Index of the element for the given subscripts; throws Subscript out of range.
    std::size_t offsetOf(const Value* subscripts, std::size_t count) const;
    ArrayData* clone() const;
};

} // namespace vb
