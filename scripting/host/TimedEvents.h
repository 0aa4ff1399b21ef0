#pragma once
// Timed events: pieces of code that the game runs once, or again and again, after a delay of up
// to 65 seconds. Record n belongs to timer n; record 0 and timer 0 are the never-used template.
// Elements are loaded by the "Action" member CreateTimedEvent (through ActionTimedEvents) and
// unloaded by a reset; a removed event keeps its element and its number is not given again
// until the next reset. The timers run on the one clock.
#include "scripting/action/ActionGameLink.h"

#include "platform/ClockTimer.h"

#include <QList>
#include <QString>
#include <vector>

namespace scripting::host {

using platform::ClockTimer;

struct TimedEventRecord {
    bool Active = false;
    bool RepeatForever = false;
    QString Code;
};

class TimedEvents : public ActionTimedEvents {
public:
    TimedEvents();

    // Game.ResetTimedEvents: record 0 alone, every other element unloaded.
    void ResetTimedEvents();
    // Game.StartTimedEvents: every armed event whose timer is off is enabled (its delay starts anew).
    void StartTimedEvents();
    // Game.PauseTimedEvents: every timer off; the records stay.
    void PauseTimedEvents();

    const TimedEventRecord& Record(int n) const { return records_.at(size_t(n)); }
    const ClockTimer& Timer(int n) const { return timers_.at(size_t(n)); }
    // The event stops: inactive, its timer off with interval 0.
    void Deactivate(int n);
    // The events whose timers fire now, in number order.
    QList<int> TakeDue();

    // ActionTimedEvents
    int HighestTimedEventNumber() const override { return int(timers_.size()) - 1; }
    void LoadTimedEvent(int number) override;
    void SetTimedEventInterval(int number, int milliseconds) override;
    void SetTimedEventRecord(int number, const QString& code, bool active, bool repeatForever) override;
    void DeactivateTimedEvent(int number) override;

private:
    std::vector<TimedEventRecord> records_;
    std::vector<ClockTimer> timers_;
};

} // namespace scripting::host
