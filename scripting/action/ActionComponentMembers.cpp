// The members of "Action" for controls, object creation and the run-time components that plugins
// and scripts create (through the components the program itself offers).
#include "vbscript/VbError.h"

#include "platform/FileLookup.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "scripting/action/ActionGameLink.h"
#include "scripting/action/ActionMembers.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectPaths.h"

namespace scripting::members {
namespace {

ActionComponents& Components(ActionCall& call)
{
    // For members that cannot work without the component set. DoesComponentExist and
    // IsComponentInstalled test the pointer themselves, because for them a missing set simply
    // means False.
    ActionComponents* components = call.module.components();
    if (!components)
        throw vb::VbError(vb::ObjectDoesNotSupportAction);
    return *components;
}

} // namespace

vb::Value CreateObject(ActionCall& call)
{
    // Creates nothing: the argument is taken and ignored. Only the notice depends on the project.
    (void)call.any(0);
    const QString more = platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, QStringLiteral("More"));
    // Only the exact value 1 silences the notice; the script gets no object either way.
    if (platform::ReadINIValue(more, QStringLiteral("General"), QStringLiteral("AllowCreateObject")) != QLatin1String("1")) {
        platform::ShowMessage(
            QStringLiteral("For security reasons, the \"CreateObject\" function is disabled in this version of VBScript."),
            platform::MessageIcon::Information, QStringLiteral("Unavailable Function"));
    }
    return {};
}

vb::Value LoadControl(ActionCall& call)
{
    try {
        // The argument is read inside the try, so its type check falls under the same catch as the
        // load itself.
        return vb::Value::boolean(call.link.LoadControl(call.object(0)));
    } catch (const std::exception&) {
        // Errors are ignored: the answer is that the control did not load.
    }
    return vb::Value::boolean(false);
}

vb::Value UnloadControl(ActionCall& call)
{
    try {
        // As in LoadControl, reading the argument belongs to the guarded part, not only the
        // unloading.
        return vb::Value::boolean(call.link.UnloadControl(call.object(0)));
    } catch (const std::exception&) {
        // Errors are ignored: the answer is that the control did not unload.
    }
    return vb::Value::boolean(false);
}

vb::Value AddComponent(ActionCall& call)
{
    // The component set is fetched before the arguments convert, so a module without components
    // fails with that error even when an argument is bad too.
    Components(call).AddAdditionalComponent(call.text(0), call.text(1), call.boolean(2), call.boolean(3));
    return {};
}

vb::Value RemoveComponent(ActionCall& call)
{
    Components(call).RemoveAdditionalComponent(call.text(0));
    return {};
}

vb::Value COMPONENT(ActionCall& call)
{
    return Components(call).GetComponentRef(call.text(0));
}

vb::Value DoesComponentExist(ActionCall& call)
{
    // Converted outside the try: a bad name raises an error in the script, while a failure in
    // listing the components is shown in a box and answers False.
    const QString name = call.text(0);
    try {
        const ActionComponents* components = call.module.components();
        if (!components)
            return vb::Value::boolean(false);
        const QStringList names = components->ComponentNames();
        // The signed counter lets the walk end at -1; an empty list starts there and falls through
        // to False.
        for (qsizetype row = names.size() - 1; row >= 0; --row) {
            if (names.at(row).compare(name, Qt::CaseInsensitive) == 0)
                return vb::Value::boolean(true);
        }
    } catch (const std::exception& failure) {
        ShowActionFailure(QStringLiteral(" Error in DoesComponentExist. ") + platform::ErrorText(failure));
    }
    return vb::Value::boolean(false);
}

vb::Value InterceptComponentEvents(ActionCall& call)
{
    (void)call.text(0);
    // The argument is converted only so that a bad one still raises its error. The notice needs
    // both the Editor program and a run started from the editor; in other cases the call has no
    // effect.
    if (call.module.program() == VBScriptActionModule::Program::Editor && storage::IsRunningFromEditor()) {
        platform::ShowMessage(
            QStringLiteral("Warning: The \"InterceptComponentEvents\" function is obsolete. It is recommended that you "
                           "remove it from the source code.\n\n(This message is not displayed in the compiled version "
                           "of the project)"),
            platform::MessageIcon::Information, QStringLiteral("Obsolete function"));
    }
    return {};
}

vb::Value IsComponentInstalled(ActionCall& call)
{
    const QString progId = call.text(0);
    const ActionComponents* components = call.module.components();
    // The pointer is tested first, so without a component set the answer is False and no lookup is
    // made.
    return vb::Value::boolean(components && components->DoesProgIDExist(progId));
}

vb::Value DoComponentsEvents(ActionCall& call)
{
    call.link.DoComponentsEvents();
    return {};
}

} // namespace scripting::members
