/*
 * Passes the script host's component requests on: CreateObject to the registry, the events list
 * and the reset to the run-time components.
 */
#include "vbscript/VbError.h"

#include "platform/Error.h"
#include "scripting/components/HostComponents.h"

#include "scripting/components/RuntimeComponents.h"

namespace scripting {

vb::Value HostComponents::CreateObject(const QString& progId)
{
    try {
        vb::Ref<RuntimeComponent> component = registry_.Create(progId);
        return vb::Value::object(component.get());
    } catch (const ComponentError& error) {
        // Only ComponentError becomes a script error, carrying its own description; other
        // exceptions pass through unchanged.
        throw vb::VbError(vb::CannotCreateObject, platform::ErrorText(error).toStdU16String());
    }
}

void HostComponents::BuildAllEventsList(platform::ScriptControl& componentControl)
{
    components_.BuildAllEventsList(componentControl);
}

void HostComponents::ResetComponents()
{
    components_.ResetComponents();
}

} // namespace scripting
