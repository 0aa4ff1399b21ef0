#pragma once
// The run-time components of the game (RuntimeComponents) as the script object "Action" uses
// them: AddComponent, RemoveComponent, COMPONENT, DoesComponentExist and IsComponentInstalled.
#include "scripting/action/ActionGameLink.h"

namespace scripting {

class RuntimeComponents;

class ActionRuntimeComponents : public ActionComponents {
public:
    // The components must outlive this object.
    explicit ActionRuntimeComponents(RuntimeComponents& components) : components_(components) {}

    void AddAdditionalComponent(const QString& progId, const QString& componentName,
                                bool appearDuringTransitions, bool disappearBeforeAlphablending) override;
    void RemoveAdditionalComponent(const QString& componentName) override;
    vb::Value GetComponentRef(const QString& componentName) override;
    QStringList ComponentNames() const override;
    bool DoesProgIDExist(const QString& progId) const override;

private:
    RuntimeComponents& components_;
};

} // namespace scripting
