#pragma once
// Script timers: the game window's timer array `TimerObject`, which scripts see as the script
// object "TimerObject" and drive themselves. Element 0 is loaded from the start, enabled with
// interval 0 (so it never fires); LoadElement adds the next one. Any element above 0 can be
// unloaded: its number stays free (a gap in the array) until a later load takes it again. When
// element n fires, the game calls the script procedure "TimerObject" followed by n.
//
// Element numbers stop where every control array's do (storage/ControlArrayBounds.h): a load
// with no free number up to 32767 fails.
//
// Script members of the array: TimerObject(n) / Item(n) (the element; 340 for a number that is
// not loaded), Count (the loaded elements), LBound, UBound (the highest loaded), For Each. Of an
// element: Interval (milliseconds; 0 stops it), Enabled, Index, Tag; an element that was unloaded
// since the script took it raises 424 "Object required".
#include "vbscript/Object.h"

#include "platform/ClockTimer.h"

#include <QList>
#include <memory>
#include <vector>

namespace scripting::host {

using platform::ClockTimer;

class ScriptTimers {
public:
    ScriptTimers();
    ~ScriptTimers();
    ScriptTimers(const ScriptTimers&) = delete;
    ScriptTimers& operator=(const ScriptTimers&) = delete;

    // The script object "TimerObject".
    vb::Object* ScriptObject() const { return array_.get(); }

    // One above the highest loaded element: the numbers that Timer() takes.
    int Count() const { return int(timers_.size()); }
    bool IsLoaded(int n) const { return n >= 0 && n < Count() && slots_[size_t(n)].loaded; }
    // The timer of element n; an unloaded number below Count() has a stopped timer.
    ClockTimer& Timer(int n) { return timers_.at(size_t(n)); }
    // Loads the lowest free number above 0 (a gap an unload left, else the one after the highest)
    // and returns it; -1 when every number is taken.
    int LoadElement();
    // Unloads element n (element 0 stays); false when n is not loaded or is 0.
    bool UnloadElement(int n);
    // Action.LoadControl / UnloadControl given an element of this array: loads the next free
    // element, or unloads the given one (element 0 stays). False when the value is no loaded
    // element of this array or the element can't be unloaded.
    bool LoadControl(const vb::Value& element, bool load);
    // An element whose timer fell due, and the load that made it.
    struct Due {
        int n;
        unsigned generation;
    };
    // The elements whose timers fire now, in number order.
    QList<Due> TakeDue();
    // Whether the element that fell due is still loaded: not unloaded since, nor loaded again
    // under its number by a procedure that ran before it.
    bool IsStillLoaded(const Due& due) const
    {
        return IsLoaded(due.n) && slots_[size_t(due.n)].generation == due.generation;
    }

private:
    struct Slot {
        bool loaded = false;
        QString tag;
        // The load that made the element, so that a script's object of an unloaded element does
        // not reach the element loaded later under the same number.
        unsigned generation = 0;
    };
    unsigned loads_ = 0;
    // The loaded elements, element 0 among them.
    int loaded_ = 1;

    std::vector<ClockTimer> timers_;
    std::vector<Slot> slots_;
    vb::Ref<vb::Object> array_;
    // Tells the script objects that outlive the array that it is gone.
    std::shared_ptr<ScriptTimers*> link_;

    friend class ScriptTimerObjects;
};

} // namespace scripting::host
