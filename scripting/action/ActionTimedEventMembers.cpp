// The members of "Action" that create and remove timed events; the script host keeps the events
// and runs them (ActionTimedEvents).
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include "storage/ControlArrayBounds.h"

#include "scripting/action/ActionGameLink.h"
#include "scripting/action/ActionMembers.h"


namespace scripting::members {
namespace {

// The error number given to the script error for a negative interval, together with its text.
constexpr int kInvalidPropertyValue = 380;

} // namespace

// Returns the new event's number, or 0 after showing a failure box. Zero cannot be mistaken for an
// event, because element 0 is the template.
vb::Value CreateTimedEvent(ActionCall& call)
{
    const QString code = call.text(1);
    const bool repeatForever = call.boolean(2);
    int number = 0;
    try {
        // Converted inside the try block, so a duration that is no number ends in the failure box,
        // naming event #0, and not in a script error.
        const double duration = vb::ToDouble(call.any(0));
        if (duration > 65) {
            ShowActionFailure(QStringLiteral(" The duration of a timed event cannot be greater than 65 seconds."));
            return vb::Value::integer(0);
        }
        ActionTimedEvents* events = call.module.timedEvents();
        if (!events)
            throw vb::VbError(vb::ObjectDoesNotSupportAction);
        // Numbers only grow: a removed event stays loaded and still counts towards the highest
        // number.
        const int next = events->HighestTimedEventNumber() + 1;
        if (!storage::ControlArrayCanLoadAt(size_t(next)))
            throw vb::VbError(vb::Overflow);
        // Set only once the number is known to be loadable, so that a failure from here on names
        // the real event in the box.
        number = next;
        events->LoadTimedEvent(number);
        // A timer takes no negative interval.
        const double milliseconds = vb::RoundHalfEven(duration * 1000);
        if (milliseconds < 0)
            throw vb::VbError(kInvalidPropertyValue, u"Invalid property value");
        events->SetTimedEventInterval(number, static_cast<int>(milliseconds));
        events->SetTimedEventRecord(number, code, true, repeatForever);
        return vb::Value::integer(static_cast<std::int16_t>(number));
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Unable to create the timed event #") + QString::number(number)
                          + QStringLiteral(". ") + platform::ErrorText(failure));
    }
    return vb::Value::integer(0);
}

vb::Value RemoveTimedEvent(ActionCall& call)
{
    const std::int16_t index = call.integer(0);
    try {
        ActionTimedEvents* events = call.module.timedEvents();
        // With no event host the highest number is 0, so a positive index returns below and a
        // negative one throws. The pointer is therefore never null when DeactivateTimedEvent is
        // reached.
        const int highest = events ? events->HighestTimedEventNumber() : 0;
        // The template and numbers past the end are ignored without a box, so a script may remove
        // an event that was never created.
        if (index == 0 || index > highest)
            return {};
        // The records are numbered from 0: a negative number names none.
        if (index < 0)
            throw vb::VbError(vb::SubscriptOutOfRange);
        events->DeactivateTimedEvent(index);
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Unable to remove the timed event #") + QString::number(index)
                          + QStringLiteral(". ") + platform::ErrorText(failure));
    }
    return {};
}

} // namespace scripting::members
