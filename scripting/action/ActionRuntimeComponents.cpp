/*
 * Adapts RuntimeComponents to the ActionComponents interface, so that the members of "Action"
 * depend on the interface alone. Calls are forwarded unchanged and errors pass straight through to
 * the caller; only ComponentNames does work of its own.
 */
#include "vbscript/Value.h"

#include "scripting/action/ActionRuntimeComponents.h"
#include "scripting/components/RuntimeComponents.h"

namespace scripting {

void ActionRuntimeComponents::AddAdditionalComponent(const QString& progId, const QString& componentName,
                                                     bool appearDuringTransitions, bool disappearBeforeAlphablending)
{
    components_.AddAdditionalComponent(progId, componentName, appearDuringTransitions, disappearBeforeAlphablending);
}

void ActionRuntimeComponents::RemoveAdditionalComponent(const QString& componentName)
{
    components_.RemoveAdditionalComponent(componentName);
}

vb::Value ActionRuntimeComponents::GetComponentRef(const QString& componentName)
{
    return components_.GetComponentRef(componentName);
}

QStringList ActionRuntimeComponents::ComponentNames() const
{
    // Copies the names out of the rows, so the caller's list is not affected when components are
    // added or removed later.
    QStringList names;
    for (const ComponentRow& row : components_.ComponentsList())
        names.append(row.name);
    return names;
}

bool ActionRuntimeComponents::DoesProgIDExist(const QString& progId) const
{
    return components_.DoesProgIDExist(progId);
}

} // namespace scripting
