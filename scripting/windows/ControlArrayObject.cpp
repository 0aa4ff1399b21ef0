#include "scripting/windows/ControlArrayObject.h"

#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "storage/ControlArrayBounds.h"

#include <cstdint>

namespace scripting {
namespace {

using vb::Value;
using Args = std::vector<Value>;

constexpr int kControlArrayElementMissing = 340;

} // namespace

vb::Object* MakeControlArray(ControlArrayElements elements, ControlArrayElementObject elementObject)
{
    auto* array = new vb::HostObject(u"Object");
    array->addMethod(u"Item", [elements, elementObject](Args& args) {
        if (args.size() != 1)
            throw vb::VbError(vb::WrongNumberOfArguments);
        const std::vector<QWidget*> list = elements();
        const std::int32_t n = vb::ToLong(args[0]);
        if (n < 0 || size_t(n) >= list.size() || !list[size_t(n)])
            throw vb::VbError(kControlArrayElementMissing, u"Control array element '" + vb::ToText(args[0]) + u"' doesn't exist");
        return elementObject(list[size_t(n)], n);
    });
    array->setDefaultMember(u"Item");
    array->addMethod(u"Count", [elements](Args&) {
        int count = 0;
        for (QWidget* widget : elements())
            count += widget ? 1 : 0;
        return storage::ControlArrayCount(count);
    });
    array->addMethod(u"LBound", [elements](Args&) {
        const std::vector<QWidget*> list = elements();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i])
                return Value::integer(std::int16_t(i));
        }
        return Value::integer(0);
    });
    array->addMethod(u"UBound", [elements](Args&) {
        const std::vector<QWidget*> list = elements();
        for (size_t i = list.size(); i > 0; --i) {
            if (list[i - 1])
                return storage::ControlArrayUpperBound(int(i - 1));
        }
        return Value::integer(0);
    });
    array->setEnumerator([elements, elementObject](std::vector<Value>& items) {
        const std::vector<QWidget*> list = elements();
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i])
                items.push_back(elementObject(list[i], int(i)));
        }
    });
    return array;
}

} // namespace scripting
