#pragma once
// Shared by the component and plugin tests: readable QString values in failure messages, and the
// part of "Action" that reaches the run-time components.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"

#include "scripting/components/RuntimeComponents.h"

#include <QString>
#include <ostream>

// Internal linkage: each test file has its own copy, found through the argument's namespace.
[[maybe_unused]] static void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

// The script object "Action" with the members that reach the components: AddComponent,
// RemoveComponent, COMPONENT and ResetComponents.
[[maybe_unused]] static vb::Ref<vb::HostObject> ComponentActions(scripting::RuntimeComponents& components)
{
    const auto text = [](const vb::Value& value) { return QString::fromStdU16String(vb::ToString(value)); };
    vb::Ref<vb::HostObject> action(new vb::HostObject(u"VBScriptActionModule"));
    action->addMethod(u"AddComponent", [&components, text](std::vector<vb::Value>& args) {
        components.AddAdditionalComponent(text(args.at(0)), text(args.at(1)), vb::ToBoolean(args.at(2).deref()),
                                          vb::ToBoolean(args.at(3).deref()));
        return vb::Value();
    });
    action->addMethod(u"RemoveComponent", [&components, text](std::vector<vb::Value>& args) {
        components.RemoveAdditionalComponent(text(args.at(0)));
        return vb::Value();
    });
    action->addMethod(u"COMPONENT", [&components, text](std::vector<vb::Value>& args) {
        return components.GetComponentRef(text(args.at(0)));
    });
    action->addMethod(u"ResetComponents", [&components](std::vector<vb::Value>&) {
        components.ResetComponents();
        return vb::Value();
    });
    return action;
}
