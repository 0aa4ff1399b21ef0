/*
 * Holds the timed events in two vectors of equal length, records and timers, from whose size the
 * highest event number is derived. An event must be loaded before its interval and record are set,
 * because the setters ignore numbers that have no element. Setting a record as active only arms
 * it; StartTimedEvents is what switches its timer on.
 */
#include "scripting/host/TimedEvents.h"

namespace scripting::host {

TimedEvents::TimedEvents()
{
    // Creates the template at index 0. With empty vectors the highest number would be -1 and the
    // first load would fill index 0.
    ResetTimedEvents();
}

void TimedEvents::LoadTimedEvent(int number)
{
    // Elements are loaded in order: the number asked for is the next one.
    while (HighestTimedEventNumber() < number) {
        timers_.emplace_back();
        records_.resize(timers_.size());
    }
}

void TimedEvents::SetTimedEventInterval(int number, int milliseconds)
{
    if (number >= 1 && number <= HighestTimedEventNumber())
        timers_[size_t(number)].setInterval(milliseconds);
}

void TimedEvents::SetTimedEventRecord(int number, const QString& code, bool active, bool repeatForever)
{
    if (number < 1 || number > HighestTimedEventNumber())
        return;
    TimedEventRecord& record = records_[size_t(number)];
    record.Code = code;
    record.Active = active;
    record.RepeatForever = repeatForever;
}

void TimedEvents::DeactivateTimedEvent(int number)
{
    if (number < 1 || number > HighestTimedEventNumber())
        return;
    records_[size_t(number)].Active = false;
    // The interval is kept here, whereas Deactivate also sets it to 0.
    timers_[size_t(number)].setEnabled(false);
}

void TimedEvents::ResetTimedEvents()
{
    records_.assign(1, TimedEventRecord());
    timers_.assign(1, ClockTimer());
}

void TimedEvents::StartTimedEvents()
{
    for (int n = 1; n <= HighestTimedEventNumber(); ++n) {
        // Timers that are already on are left alone, so calling this again does not disturb delays
        // in progress.
        if (records_[size_t(n)].Active && !timers_[size_t(n)].Enabled())
            timers_[size_t(n)].setEnabled(true);
    }
}

void TimedEvents::PauseTimedEvents()
{
    for (ClockTimer& timer : timers_)
        timer.setEnabled(false);
}

void TimedEvents::Deactivate(int n)
{
    if (n < 1 || n > HighestTimedEventNumber())
        return;
    records_[size_t(n)].Active = false;
    timers_[size_t(n)].setEnabled(false);
    timers_[size_t(n)].setInterval(0);
}

QList<int> TimedEvents::TakeDue()
{
    return platform::TakeDueTimers(timers_, 1);
}

} // namespace scripting::host
