#pragma once
// Script timers: the game window's timer array `TimerObject`, which scripts see as the script
// object "TimerObject" and drive themselves. Element 0 is loaded from the start, enabled with
// interval 0 (so it never fires); LoadElement adds the next one. When element n fires, the game
// calls the script procedure "TimerObject" followed by n.
//
// Script members of the array: TimerObject(n) / Item(n) (the element), Count, LBound, UBound.
// Of an element: Interval (milliseconds; 0 stops it), Enabled, Index, Tag.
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

    int Count() const { return int(timers_.size()); }
    ClockTimer& Timer(int n) { return timers_.at(size_t(n)); }
    // Loads the element after the highest one and returns its number.
    int LoadElement();
    // Unloads the highest element (element 0 stays); false when there is none to unload.
    bool UnloadElement(int n);
    // Action.LoadControl / UnloadControl given an element of this array: loads the next element,
    // or unloads the given one when it is the highest (element 0 stays). False when the value is
    // no element of this array or the element can't be unloaded.
    bool LoadControl(const vb::Value& element, bool load);
    // The elements whose timers fire now, in number order.
    QList<int> TakeDue();

private:
    std::vector<ClockTimer> timers_;
    std::vector<QString> tags_;
    vb::Ref<vb::Object> array_;
    // Tells the script objects that outlive the array that it is gone.
    std::shared_ptr<ScriptTimers*> link_;

    friend class ScriptTimerObjects;
};

} // namespace scripting::host
