#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "scripting/host/ScriptTimers.h"

namespace scripting::host {

// An element of the array as scripts hold it.
class ScriptTimerElement : public vb::HostObject {
public:
    ScriptTimerElement(std::shared_ptr<ScriptTimers*> link, int index)
        : vb::HostObject(u"Timer"), link(std::move(link)), index(index) {}
    std::shared_ptr<ScriptTimers*> link;
    int index;
};

// The script objects of the array and its elements. They hold the array through a link that the
// array clears when it goes, so a script that kept one gets 424 "Object required" afterwards.
class ScriptTimerObjects {
public:
    using Link = std::shared_ptr<ScriptTimers*>;

    static ScriptTimers& Timers(const Link& link)
    {
        if (!*link)
            throw vb::VbError(vb::ObjectRequired);
        return **link;
    }

    static int Element(const Link& link, const vb::Value& index)
    {
        const int n = vb::ToLong(index);
        if (n < 0 || n >= Timers(link).Count())
            throw vb::VbError(340, u"Control array element '" + vb::ToText(index) + u"' doesn't exist");
        return n;
    }

    static vb::Value MakeElement(const Link& link, int n)
    {
        auto* element = new ScriptTimerElement(link, n);
        element->addMethod(u"Interval", [link, n](std::vector<vb::Value>&) {
            return vb::Value::lng(Timers(link).Timer(n).Interval());
        });
        element->addSetter(u"Interval", [link, n](std::vector<vb::Value>&, const vb::Value& value) {
            const std::int32_t milliseconds = vb::ToLong(value);
            if (milliseconds < 0 || milliseconds > 65535)
                throw vb::VbError(380, u"Invalid property value");
            Timers(link).Timer(n).setInterval(milliseconds);
        });
        element->addMethod(u"Enabled", [link, n](std::vector<vb::Value>&) {
            return vb::Value::boolean(Timers(link).Timer(n).Enabled());
        });
        element->addSetter(u"Enabled", [link, n](std::vector<vb::Value>&, const vb::Value& value) {
            Timers(link).Timer(n).setEnabled(vb::ToBoolean(value));
        });
        element->addMethod(u"Index", [n](std::vector<vb::Value>&) { return vb::Value::integer(std::int16_t(n)); });
        element->addMethod(u"Tag", [link, n](std::vector<vb::Value>&) {
            return platform::TextValue(Timers(link).tags_.at(size_t(n)));
        });
        element->addSetter(u"Tag", [link, n](std::vector<vb::Value>&, const vb::Value& value) {
            Timers(link).tags_.at(size_t(n)) = platform::TextOfValue(value);
        });
        return vb::Value::object(element);
    }

    static vb::Object* MakeArray(const Link& link)
    {
        auto* array = new vb::HostObject(u"Object");
        auto item = [link](std::vector<vb::Value>& args) {
            if (args.size() != 1)
                throw vb::VbError(vb::WrongNumberOfArguments);
            const int n = Element(link, args[0]);
            return MakeElement(link, n);
        };
        array->addMethod(u"Item", item);
        array->setDefaultMember(u"Item");
        array->addMethod(u"Count", [link](std::vector<vb::Value>&) {
            return vb::Value::integer(std::int16_t(Timers(link).Count()));
        });
        array->addMethod(u"LBound", [](std::vector<vb::Value>&) { return vb::Value::integer(0); });
        array->addMethod(u"UBound", [link](std::vector<vb::Value>&) {
            return vb::Value::integer(std::int16_t(Timers(link).Count() - 1));
        });
        array->setEnumerator([link](std::vector<vb::Value>& items) {
            for (int n = 0; n < Timers(link).Count(); ++n)
                items.push_back(MakeElement(link, n));
        });
        return array;
    }
};

ScriptTimers::ScriptTimers()
    : link_(std::make_shared<ScriptTimers*>(this))
{
    timers_.emplace_back();
    tags_.emplace_back();
    timers_.front().setEnabled(true);
    array_ = ScriptTimerObjects::MakeArray(link_);
}

ScriptTimers::~ScriptTimers()
{
    *link_ = nullptr;
}

int ScriptTimers::LoadElement()
{
    timers_.emplace_back();
    tags_.emplace_back();
    // A loaded element copies the template's settings: enabled, interval 0.
    timers_.back().setEnabled(true);
    return Count() - 1;
}

bool ScriptTimers::UnloadElement(int n)
{
    if (n < 1 || n != Count() - 1)
        return false;
    timers_.pop_back();
    tags_.pop_back();
    return true;
}

bool ScriptTimers::LoadControl(const vb::Value& value, bool load)
{
    const vb::Value& element = value.deref();
    if (!element.isObject() || !element.asObject())
        return false;
    const auto* timer = dynamic_cast<const ScriptTimerElement*>(element.asObject());
    if (!timer || timer->link != link_)
        return false;
    // Loading goes through element 0; an element that is loaded already cannot be loaded again.
    if (load) {
        if (timer->index != 0)
            return false;
        LoadElement();
        return true;
    }
    return UnloadElement(timer->index);
}

QList<int> ScriptTimers::TakeDue()
{
    return platform::TakeDueTimers(timers_, 0);
}

} // namespace scripting::host
