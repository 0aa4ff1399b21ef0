#pragma once
// The game window's run-time components: the components list (`Game.ComponentsList`), the
// holders that receive each component's events (`AdditionalComponents`), the list of component
// event procedures (`ComponentEventsList`), the licence collection, and the operations the
// "Action" object, the transition steps and the script host call: add, get, remove, reset, probe,
// pause and resume, and the rebuilding of the events list.
//
// Messages are the game's error box (interface texts 29 to 31) with the texts of the operations.
// Event procedures are named `<component>_<event>` and take one argument, the event's parameters:
// a collection with Count, Item(index from 0, or the parameter's name) as its default member and
// For Each, whose items have Name and Value (the default member).
#include "scripting/components/ComponentControl.h"
#include "scripting/components/ComponentRegistry.h"
#include "scripting/components/ComponentScriptLink.h"
#include "scripting/components/ComponentSite.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace platform {
class ScriptControl;
}

namespace scripting {

// A row of the components list.
struct ComponentRow {
    QString name;                         // lower case
    int holderIndex = 0;                  // slot in AdditionalComponents
    bool bAppearDuringTransitions = false;
    bool bDisappearBeforeAlphablending = false;
};

// A row of the component events list: a ScriptControl2 procedure split at its first underscore.
struct ComponentEventRow {
    QString component;                    // lower case
    QString event;                        // lower case
};

class RuntimeComponents {
public:
    // The registry and the site must outlive this object.
    RuntimeComponents(const ComponentRegistry& registry, ComponentSite& site);
    ~RuntimeComponents();
    RuntimeComponents(const RuntimeComponents&) = delete;
    RuntimeComponents& operator=(const RuntimeComponents&) = delete;

    // The script host; without one, events find no procedure.
    void setScriptLink(ComponentScriptLink* link) { link_ = link; }

    void AddAdditionalComponent(const QString& sProgID, const QString& sComponentName,
                                bool bAppearDuringTransitions, bool bDisappearBeforeAlphablending);
    // The component's control, or Nothing.
    vb::Value GetComponentRef(const QString& sComponentName);
    void RemoveAdditionalComponent(const QString& sComponentName);
    void ResetComponents();
    void AddLicense(const QString& sLicenseName);
    bool DoesProgIDExist(const QString& sProgID);
    void PauseComponents();
    void ResumeComponents();
    // Rebuilds the events list from the procedures of the component-event script control.
    void BuildAllEventsList(const platform::ScriptControl& scriptControl2);
    void BuildAllEventsList(const QStringList& procedureNames);
    // Action.DoesComponentExist: a row of that name, without regard to case.
    bool DoesComponentExist(const QString& sComponentName) const;

    const QList<ComponentRow>& ComponentsList() const { return rows_; }
    const QList<ComponentEventRow>& ComponentEventsList() const { return events_; }
    const QStringList& Licenses() const { return licenses_; }
    // The number of slots of AdditionalComponents (slot 0 included).
    int SlotCount() const { return int(slots_.size()); }
    // The control held in a slot; nullptr when the slot is empty or its creation failed.
    ComponentControl* ControlInSlot(int index) const;

private:
    struct Holder;
    void Forward(const std::shared_ptr<Holder>& holder, const QString& eventName,
                 const std::vector<ComponentEventParameter>& parameters);
    void CallOnEach(const char16_t* method);

    const ComponentRegistry& registry_;
    ComponentSite& site_;
    ComponentScriptLink* link_ = nullptr;
    QList<ComponentRow> rows_;
    std::vector<std::shared_ptr<Holder>> slots_;
    QList<ComponentEventRow> events_;
    QStringList licenses_;
};

} // namespace scripting
