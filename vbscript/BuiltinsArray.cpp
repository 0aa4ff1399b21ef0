// Array built-ins: Array, UBound, LBound.
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

namespace vb {
namespace {

Value BuiltinArray(Engine&, std::span<Value> a)
{
    auto* array = new ArrayData;
    Value result = Value::array(array);
    array->items.assign(a.begin(), a.end());
    array->bounds.push_back({0, static_cast<std::int32_t>(a.size())});
    return result;
}

const ArrayData::Bound& Dimension(std::span<Value> a)
{
    if (!a[0].isArray())
        throw VbError(TypeMismatch);
    const ArrayData* array = a[0].asArray();
    const std::int32_t dimension = a.size() > 1 && !IsMissing(a[1]) ? ToLong(a[1]) : 1;
    if (dimension < 1 || static_cast<std::size_t>(dimension) > array->bounds.size())
        throw VbError(SubscriptOutOfRange);
    return array->bounds[static_cast<std::size_t>(dimension - 1)];
}

Value BuiltinUBound(Engine&, std::span<Value> a)
{
    const ArrayData::Bound& bound = Dimension(a);
    return Value::lng(bound.lower + bound.count - 1);
}

Value BuiltinLBound(Engine&, std::span<Value> a)
{
    return Value::lng(Dimension(a).lower);
}

} // namespace

void RegisterArrayBuiltins(Builtins& b)
{
    b.add(u"Array", 0, 10000, BuiltinArray);
    b.add(u"UBound", 1, 2, BuiltinUBound);
    b.add(u"LBound", 1, 2, BuiltinLBound);
}

} // namespace vb
