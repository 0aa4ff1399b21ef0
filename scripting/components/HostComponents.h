#pragma once
// The run-time components as the script host uses them (ScriptComponents): the events list read
// from the component-event control, the reset of every component, and the language's
// CreateObject, which (when the project allows it) makes a component of the program's registry
// that lives outside the scene and sends no events.
#include "scripting/host/ScriptHostLinks.h"

namespace scripting {

class ComponentRegistry;
class RuntimeComponents;

class HostComponents : public host::ScriptComponents {
public:
    // Both must outlive this object.
    HostComponents(const ComponentRegistry& registry, RuntimeComponents& components)
        : registry_(registry), components_(components) {}

    vb::Value CreateObject(const QString& progId) override;
    void BuildAllEventsList(platform::ScriptControl& componentControl) override;
    void ResetComponents() override;

private:
    const ComponentRegistry& registry_;
    RuntimeComponents& components_;
};

} // namespace scripting
