/*
 * Carries a dialog's OK through its callbacks, skipping an unset check, write or close; only a
 * platform::Error from the write becomes a result.
 */
#include "properties/PropertiesOk.h"

namespace properties {

OkResult RunOkSteps(const OkSteps& steps)
{
    if (steps.check && !steps.check())
        return {OkOutcome::CheckFailed, std::nullopt};
    // A set question needs a set ask, since calling an empty std::function throws.
    if (steps.question && steps.ask(steps.question->request) != steps.question->goAhead)
        return {OkOutcome::Declined, std::nullopt};
    try {
        if (steps.write)
            steps.write();
    } catch (const platform::Error& error) {
        return {OkOutcome::WriteFailed, error};
    }
    if (steps.close)
        steps.close();
    return {OkOutcome::Saved, std::nullopt};
}

} // namespace properties
