/*
 * Creates, removes and pauses components, and turns their events into script procedure calls. Each
 * added component gets a row in rows_, looked up by lower-case name, and a holder in slots_, which
 * the row points to by number. An event travels from the component's sink through its holder to
 * Forward, which looks it up in events_ and runs the procedure through link_. BuildAllEventsList
 * must therefore have run before an event can reach a script, and must run again when the
 * procedures change. Failures in adding, getting, removing and resetting are shown in the error
 * box instead of being thrown.
 */
#include "vbscript/Conversions.h"
#include "vbscript/VbError.h"

#include "platform/Error.h"
#include "scripting/components/RuntimeComponents.h"

#include "platform/ScriptControl.h"
#include "storage/GameErrorBox.h"

#include <exception>

namespace scripting {
namespace {

QString Quoted(const QString& name)
{
    return QLatin1Char('"') + name + QLatin1Char('"');
}

// The description of the error being handled, as the messages show it.
QString CurrentErrorDescription()
{
    try {
        // Rethrows the exception being handled to learn its type, so this function may be called
        // only from within a catch block. With no exception in flight, a bare throw ends the
        // program.
        throw;
    } catch (const std::exception& error) {
        return platform::ErrorText(error);
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

void Show(const QString& message)
{
    storage::ReportGameErrorBox(message);
}

// The event's parameters as the event procedure receives them.
vb::Value ParametersCollection(const std::vector<ComponentEventParameter>& parameters)
{
    // The two lists run in parallel: names[i] is the case-folded name of items[i]. The methods
    // below capture copies, so the collection still works after these vectors are gone.
    std::vector<vb::Value> items;
    std::vector<std::u16string> names;
    for (const ComponentEventParameter& parameter : parameters) {
        auto* item = new vb::HostObject(u"EventParameter");
        vb::Value held = vb::Value::object(item);
        item->addValue(u"Name", platform::TextValue(parameter.name));
        item->addValue(u"Value", parameter.value);
        item->setDefaultMember(u"Value");
        items.push_back(held);
        names.push_back(vb::FoldCase(parameter.name.toStdU16String()));
    }
    auto* list = new vb::HostObject(u"EventParameters");
    vb::Value held = vb::Value::object(list);
    list->addMethod(u"Count", [items](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 0);
        return vb::Value::lng(std::int32_t(items.size()));
    });
    list->addMethod(u"Item", [items, names](std::vector<vb::Value>& args) {
        ExpectComponentArguments(args, 1);
        const vb::Value& key = ComponentArgument(args, 0);
        // Text is looked up as a name, not as a number. With Param1 and Param2, Item("PARAM2")
        // matches names[1] and gives the same item as Item(1). Of two equal names the first wins.
        if (key.isString()) {
            const std::u16string wanted = vb::FoldCase(key.asString());
            for (std::size_t i = 0; i < names.size(); ++i) {
                if (names[i] == wanted)
                    return items[i];
            }
            throw vb::VbError(vb::InvalidProcedureCall);
        }
        const std::int32_t index = vb::ToLong(key);
        if (index < 0 || std::size_t(index) >= items.size())
            throw vb::VbError(vb::SubscriptOutOfRange);
        return items[std::size_t(index)];
    });
    list->setDefaultMember(u"Item");
    list->setEnumerator([items](std::vector<vb::Value>& out) { out = items; });
    return held;
}

} // namespace

// The content of one slot. It is shared so that an event sink can watch it through a weak pointer
// and fall silent once the slot has been cleared.
struct RuntimeComponents::Holder {
    vb::Ref<ComponentControl> COMPONENT;   // empty until created, and again once removed

    void Release()
    {
        // Detached before it is let go, because a script that got the control from GetComponentRef
        // may still hold it.
        if (COMPONENT)
            COMPONENT->Detach();
        COMPONENT = vb::Ref<ComponentControl>();
    }
};

RuntimeComponents::RuntimeComponents(const ComponentRegistry& registry, ComponentSite& site)
    : registry_(registry), site_(site)
{
    // Slot 0 stays empty for good, so the first component gets slot 1.
    slots_.resize(1);
}

RuntimeComponents::~RuntimeComponents()
{
    // The event sinks keep a bare pointer to this object. Once the holders are gone their weak
    // pointers no longer lock, so a component that lives on can't call back into it.
    for (const std::shared_ptr<Holder>& holder : slots_) {
        if (holder)
            holder->Release();
    }
}

void RuntimeComponents::AddAdditionalComponent(const QString& sProgID, const QString& sComponentName,
                                               bool bAppearDuringTransitions, bool bDisappearBeforeAlphablending)
{
    // Rows store lower-case names, so "Clock" is refused when "clock" is there already.
    const QString name = sComponentName.toLower();
    for (const ComponentRow& row : rows_) {
        if (row.name == name) {
            Show(QStringLiteral(" A component named ") + Quoted(sComponentName)
                 + QStringLiteral(" already exists. Please use a different name."));
            return;
        }
    }
    if (sComponentName.contains(QLatin1Char(' '))) {
        Show(QStringLiteral(" The component name must not contain spaces or other special characters."));
        return;
    }
    try {
        // The slot and the row are made before the steps that can fail. A component that can't be
        // created therefore keeps its name: DoesComponentExist answers true for it, while its slot
        // holds no control.
        slots_.emplace_back();
        const int index = int(slots_.size()) - 1;
        rows_.append({name, index, bAppearDuringTransitions, bDisappearBeforeAlphablending});
        AddLicense(sProgID);
        auto holder = std::make_shared<Holder>();
        slots_[std::size_t(index)] = holder;
        vb::Ref<RuntimeComponent> inner = registry_.Create(sProgID);
        std::shared_ptr<ComponentView> view = site_.AddControl(name, *inner.get());
        holder->COMPONENT = vb::Ref<ComponentControl>(new ComponentControl(name, view, inner));
        std::weak_ptr<Holder> weak = holder;
        // The sink is set last, when the holder has its control, because Forward drops events from
        // an empty holder. The pointer is weak because the holder keeps the control, which leads
        // to the component and its sink; a strong one would close a ring that keeps them all
        // alive.
        inner->setEventSink([this, weak](const QString& eventName, const std::vector<ComponentEventParameter>& parameters) {
            if (std::shared_ptr<Holder> heard = weak.lock())
                Forward(heard, eventName, parameters);
        });
    } catch (...) {
        Show(QStringLiteral(" Error in Game.AddAdditionalComponent. The component is probably not installed properly.  ")
             + CurrentErrorDescription());
    }
}

vb::Value RuntimeComponents::GetComponentRef(const QString& sComponentName)
{
    try {
        const QString name = sComponentName.toLower();
        int found = -1;
        for (int i = 0; i < rows_.size(); ++i) {
            if (rows_[i].name == name)
                found = i;
        }
        if (found < 0) {
            Show(QStringLiteral(" The component named ") + Quoted(sComponentName) + QStringLiteral(" could not be found."));
            return vb::Value::nothing();
        }
        // A row whose creation failed is found but has no control, which gives Nothing without a
        // message.
        ComponentControl* control = ControlInSlot(rows_[found].holderIndex);
        return control ? vb::Value::object(control) : vb::Value::nothing();
    } catch (...) {
        Show(QStringLiteral(" Error in Game.GetComponentRef\". ") + CurrentErrorDescription());
        return vb::Value::nothing();
    }
}

void RuntimeComponents::RemoveAdditionalComponent(const QString& sComponentName)
{
    const QString name = sComponentName.toLower();
    int found = -1;
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        if (rows_[i].name == name)
            found = i;
    }
    if (found < 0) {
        Show(QStringLiteral(" The component named ") + Quoted(sComponentName)
             + QStringLiteral(" could not be removed because it could not be found."));
        return;
    }
    try {
        site_.RemoveControl(name);
        const int index = rows_[found].holderIndex;
        if (index >= 0 && std::size_t(index) < slots_.size() && slots_[std::size_t(index)]) {
            // The slot is emptied but not erased, since other rows refer to their slots by number.
            // With slots 1 and 2 in use, removing the first component leaves the second in slot 2,
            // and the next one added gets slot 3.
            slots_[std::size_t(index)]->Release();
            slots_[std::size_t(index)].reset();
        }
        rows_.removeAt(found);
    } catch (...) {
        Show(QStringLiteral(" Error in Game.RemoveAdditionalComponent. ") + CurrentErrorDescription());
    }
}

void RuntimeComponents::ResetComponents()
{
    try {
        // The row is removed outside the inner try, so a control that fails to go neither stops
        // the loop nor keeps it running forever.
        while (!rows_.isEmpty()) {
            try {
                site_.RemoveControl(rows_.last().name);
            } catch (...) {
                // A control that was never created, or is gone already.
            }
            rows_.removeLast();
        }
        // The test comes before the decrement: with three slots, i takes the values 2 and 1, and
        // slot 0 is left alone.
        for (std::size_t i = slots_.size(); i-- > 1;) {
            if (slots_[i])
                slots_[i]->Release();
            slots_[i].reset();
        }
        slots_.resize(1);
        licenses_.clear();
    } catch (...) {
        Show(QStringLiteral("Error in \"ResetComponents\". ") + CurrentErrorDescription());
    }
}

void RuntimeComponents::AddLicense(const QString& sLicenseName)
{
    // The collection refuses a licence it holds already, and the refusal is ignored.
    if (!licenses_.contains(sLicenseName, Qt::CaseInsensitive))
        licenses_.append(sLicenseName);
}

bool RuntimeComponents::DoesProgIDExist(const QString& sProgID)
{
    // The licence is added before the attempt and stays in the list even when the answer is false.
    AddLicense(sProgID);
    try {
        vb::Ref<RuntimeComponent> probe = registry_.Create(sProgID);
        const QString name = QStringLiteral("ProgIDTestComponent");
        // The probe must be hosted as well as created to count as existing. It gets no row or
        // slot, so the components list doesn't change.
        site_.AddControl(name, *probe.get());
        site_.RemoveControl(name);
        return true;
    } catch (...) {
        return false;
    }
}

void RuntimeComponents::CallOnEach(const char16_t* method)
{
    // A copy: a component's method may change the list.
    const QList<ComponentRow> rows = rows_;
    for (const ComponentRow& row : rows) {
        try {
            ComponentControl* control = ControlInSlot(row.holderIndex);
            if (!control)
                continue;
            // Holds the component for the length of the call, as its own method may remove it.
            vb::Ref<RuntimeComponent> inner(control->inner());
            std::vector<vb::Value> none;
            inner->invoke(method, vb::Invoke::Call, none);
        } catch (...) {
            // Components without the method are passed over.
        }
    }
}

void RuntimeComponents::PauseComponents()
{
    CallOnEach(u"PauseComponent");
}

void RuntimeComponents::ResumeComponents()
{
    CallOnEach(u"ResumeComponent");
}

void RuntimeComponents::BuildAllEventsList(const platform::ScriptControl& scriptControl2)
{
    QStringList names;
    try {
        for (const platform::ScriptProcedure& procedure : scriptControl2.Procedures())
            names.append(procedure.name);
    } catch (...) {
        // An empty list is left behind rather than the old one, so no event is matched against
        // procedures that could not be read.
        events_.clear();
        Show(QStringLiteral(" Error in BuildAllEventsList. ") + CurrentErrorDescription());
        return;
    }
    BuildAllEventsList(names);
}

void RuntimeComponents::BuildAllEventsList(const QStringList& procedureNames)
{
    events_.clear();
    for (const QString& procedure : procedureNames) {
        const qsizetype underscore = procedure.indexOf(QLatin1Char('_'));
        if (underscore < 0)
            continue;
        // Only the first underscore splits the name, so an event name may contain more:
        // "Clock_Time_Up" gives "clock" and "time_up". A procedure without an underscore is no
        // event procedure and is passed over.
        events_.append({procedure.left(underscore).toLower(), procedure.mid(underscore + 1).toLower()});
    }
}

bool RuntimeComponents::DoesComponentExist(const QString& sComponentName) const
{
    for (int i = int(rows_.size()) - 1; i >= 0; --i) {
        if (rows_[i].name.compare(sComponentName, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

ComponentControl* RuntimeComponents::ControlInSlot(int index) const
{
    if (index < 0 || std::size_t(index) >= slots_.size() || !slots_[std::size_t(index)])
        return nullptr;
    return slots_[std::size_t(index)]->COMPONENT.get();
}

void RuntimeComponents::Forward(const std::shared_ptr<Holder>& holder, const QString& eventName,
                                const std::vector<ComponentEventParameter>& parameters)
{
    // The component and its control stay alive while its procedure runs, even when the
    // procedure removes the component or resets them all.
    const vb::Ref<ComponentControl> control = holder->COMPONENT;
    if (!control || !control->attached() || eventName.isEmpty())
        return;
    const QString component = control->name().toLower();
    const QString event = eventName.toLower();
    bool listed = false;
    for (const ComponentEventRow& row : events_) {
        if (row.component == component && row.event == event) {
            listed = true;
            break;
        }
    }
    // An event that has no procedure ends here, before the action requests are touched.
    if (!listed || !link_)
        return;
    try {
        // Old requests are cleared first, so that the consequences come from this procedure alone.
        // If the procedure throws, no consequences are carried out.
        link_->ResetActionRequests();
        link_->RunComponentProcedure(component + QLatin1Char('_') + event, {ParametersCollection(parameters)});
        link_->ExecuteConsequences();
    } catch (...) {
        Show(QStringLiteral("Error in Component_ObjectEvent. ") + CurrentErrorDescription());
    }
}

} // namespace scripting
