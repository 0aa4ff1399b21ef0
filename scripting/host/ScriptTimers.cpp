/*
 * Keeps the script timer array in two parallel vectors, clock timers and slots, which grow and
 * shrink together and share their index. Element objects given to scripts hold no pointer into
 * these vectors; they carry the shared link, an element number and the generation of its load, and
 * look the timer up again on every member call. LoadElement stamps a slot with a fresh generation,
 * so an object or a due entry left from an earlier load under the same number can be told apart. A
 * caller of TakeDue tests an entry with IsStillLoaded just before running its procedure, since a
 * procedure run earlier may have unloaded it.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/EngineText.h"
#include "scripting/host/ScriptTimers.h"
#include "storage/ControlArrayBounds.h"

namespace scripting::host {

// An element of the array as scripts hold it.
class ScriptTimerElement : public vb::HostObject {
public:
    ScriptTimerElement(std::shared_ptr<ScriptTimers*> link, int index, unsigned generation)
        : vb::HostObject(u"Timer"), link(std::move(link)), index(index), generation(generation) {}
    std::shared_ptr<ScriptTimers*> link;
    int index;
    unsigned generation;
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
        // IsLoaded also rejects negative numbers and numbers past the end, so the result can index
        // the vectors directly.
        if (!Timers(link).IsLoaded(n))
            throw vb::VbError(340, u"Control array element '" + vb::ToText(index) + u"' doesn't exist");
        return n;
    }

    // The array while element n is still the one the script took.
    static ScriptTimers& Loaded(const Link& link, int n, unsigned generation)
    {
        ScriptTimers& timers = Timers(link);
        // The loaded test has to come first: unloading trims the vectors, so n may lie past their
        // end by now.
        if (!timers.IsLoaded(n) || timers.slots_[size_t(n)].generation != generation)
            throw vb::VbError(vb::ObjectRequired);
        return timers;
    }

    static vb::Value MakeElement(const Link& link, int n)
    {
        // The generation is captured by value with the number. If a script keeps element 2 from
        // load 5, and 2 is then unloaded and loaded again as load 6, the kept object raises 424
        // instead of driving the new timer.
        const unsigned g = Timers(link).slots_.at(size_t(n)).generation;
        auto* element = new ScriptTimerElement(link, n, g);
        element->addMethod(u"Interval", [link, n, g](std::vector<vb::Value>&) {
            return vb::Value::lng(Loaded(link, n, g).Timer(n).Interval());
        });
        element->addSetter(u"Interval", [link, n, g](std::vector<vb::Value>&, const vb::Value& value) {
            ScriptTimers& timers = Loaded(link, n, g);
            const std::int32_t milliseconds = vb::ToLong(value);
            // A value outside 0 to 65535 raises 380 before the timer is touched, so the old
            // interval stays.
            if (milliseconds < 0 || milliseconds > 65535)
                throw vb::VbError(380, u"Invalid property value");
            timers.Timer(n).setInterval(milliseconds);
        });
        element->addMethod(u"Enabled", [link, n, g](std::vector<vb::Value>&) {
            return vb::Value::boolean(Loaded(link, n, g).Timer(n).Enabled());
        });
        element->addSetter(u"Enabled", [link, n, g](std::vector<vb::Value>&, const vb::Value& value) {
            Loaded(link, n, g).Timer(n).setEnabled(vb::ToBoolean(value));
        });
        element->addMethod(u"Index", [link, n, g](std::vector<vb::Value>&) {
            // Called for its check alone, so that even the index of an unloaded element raises
            // 424. The cast below fits because loading stops at 32767.
            Loaded(link, n, g);
            return vb::Value::integer(std::int16_t(n));
        });
        element->addMethod(u"Tag", [link, n, g](std::vector<vb::Value>&) {
            return platform::TextValue(Loaded(link, n, g).slots_[size_t(n)].tag);
        });
        element->addSetter(u"Tag", [link, n, g](std::vector<vb::Value>&, const vb::Value& value) {
            Loaded(link, n, g).slots_[size_t(n)].tag = platform::TextOfValue(value);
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
        // This counts loaded elements, while the class's own Count() is the vector size. With 0, 1
        // and 3 loaded, scripts see Count 3 and UBound 3, though Count() is 4.
        array->addMethod(u"Count", [link](std::vector<vb::Value>&) { return storage::ControlArrayCount(Timers(link).loaded_); });
        array->addMethod(u"LBound", [](std::vector<vb::Value>&) { return vb::Value::integer(0); });
        array->addMethod(u"UBound", [link](std::vector<vb::Value>&) {
            return storage::ControlArrayUpperBound(Timers(link).Count() - 1);
        });
        // The list is filled in one go, gaps left out. An element unloaded later in the loop is
        // still handed out, but its members then raise 424.
        array->setEnumerator([link](std::vector<vb::Value>& items) {
            for (int n = 0; n < Timers(link).Count(); ++n) {
                if (Timers(link).IsLoaded(n))
                    items.push_back(MakeElement(link, n));
            }
        });
        return array;
    }
};

ScriptTimers::ScriptTimers()
    : link_(std::make_shared<ScriptTimers*>(this))
{
    // Element 0 gets generation 0; LoadElement increments loads_ before using it, so later loads
    // start at 1.
    timers_.emplace_back();
    slots_.push_back(Slot{true, {}, 0});
    timers_.front().setEnabled(true);
    array_ = ScriptTimerObjects::MakeArray(link_);
}

// The closures share ownership of the cell that link_ points to, so it outlives the array and a
// late call finds null there rather than a dangling address.
ScriptTimers::~ScriptTimers()
{
    *link_ = nullptr;
}

int ScriptTimers::LoadElement()
{
    // Without a gap the next number is the one after the highest.
    int n = loaded_ == Count() ? Count() : 1;
    // Slot 0 is skipped because it stays loaded. With 0, 1 and 3 loaded, loaded_ is 3 and Count()
    // 4, so the search starts at 1 and stops at the gap, 2.
    while (n < Count() && slots_[size_t(n)].loaded)
        ++n;
    // Tested before anything grows, so a refused load leaves the array unchanged.
    if (!storage::ControlArrayCanLoadAt(size_t(n)))
        return -1;
    if (n == Count()) {
        timers_.emplace_back();
        slots_.emplace_back();
    }
    // The reference is taken after the vectors have grown, as growth may move the slots.
    Slot& slot = slots_[size_t(n)];
    slot.loaded = true;
    slot.tag.clear();
    slot.generation = ++loads_;
    ++loaded_;
    // A loaded element copies the template's settings: enabled, interval 0.
    timers_[size_t(n)] = ClockTimer();
    timers_[size_t(n)].setEnabled(true);
    return n;
}

bool ScriptTimers::UnloadElement(int n)
{
    if (n < 1 || !IsLoaded(n))
        return false;
    slots_[size_t(n)].loaded = false;
    slots_[size_t(n)].tag.clear();
    --loaded_;
    // A stopped timer keeps the free number from firing.
    timers_[size_t(n)] = ClockTimer();
    // Trailing gaps are dropped so that the last slot is a loaded one, which UBound relies on.
    // With 0, 1 and 3 loaded, unloading 3 removes slots 3 and 2 and leaves Count() at 2.
    while (Count() > 1 && !slots_.back().loaded) {
        timers_.pop_back();
        slots_.pop_back();
    }
    return true;
}

bool ScriptTimers::LoadControl(const vb::Value& value, bool load)
{
    const vb::Value& element = value.deref();
    if (!element.isObject() || !element.asObject())
        return false;
    const auto* timer = dynamic_cast<const ScriptTimerElement*>(element.asObject());
    // Comparing the links rejects an element of another timer array, and comparing the generations
    // rejects an object kept from an earlier load of the same number.
    if (!timer || timer->link != link_ || !IsLoaded(timer->index) || slots_[size_t(timer->index)].generation != timer->generation)
        return false;
    // Loading goes through element 0; an element that is loaded already cannot be loaded again.
    if (load)
        return timer->index == 0 && LoadElement() >= 0;
    return UnloadElement(timer->index);
}

QList<ScriptTimers::Due> ScriptTimers::TakeDue()
{
    QList<Due> due;
    for (const int n : platform::TakeDueTimers(timers_, 0))
        due.append(Due{n, slots_[size_t(n)].generation});
    return due;
}

} // namespace scripting::host
