/*
 * Decides whether a component file counts as registered: its path is resolved, it must be a
 * visible ordinary file, and its bare name must be known to the registry. Both the free function
 * and the installed registrar end in RegisterServer.
 */
#include "scripting/components/ComponentRegistration.h"

#include "platform/FileLookup.h"
#include "scripting/components/ComponentRegistry.h"

#include <QFileInfo>

namespace scripting {

bool RegisterComponent(const ComponentRegistry& registry, const QString& filePath)
{
    return RegisterServer(registry, filePath, false);
}

bool RegisterServer(const ComponentRegistry& registry, const QString& filePath, bool)
{
    if (filePath.isEmpty())
        return false;
    const QString path = platform::ResolvePath(filePath);
    const QFileInfo file(path);
    if (!file.isFile() || platform::IsHiddenName(file.fileName()))
        return false;
    return registry.ProvidesFile(file.fileName());
}

void InstallBuiltInComponentRegistrar()
{
    // Registration only looks at file names: the registry's players are never made here.
    static const ComponentRegistry registry = BuiltInComponentRegistry();
    // Keeps a reference to the registry, which is declared first and therefore destroyed last.
    // Calling the function again installs the same object.
    static BuiltInComponentRegistrar registrar(registry);
    storage::SetComponentRegistrar(&registrar);
}

bool BuiltInComponentRegistrar::RegisterComponent(const QString& filePath)
{
    // The namespace is needed: the bare name would find this member, not the free function.
    return scripting::RegisterComponent(registry_, filePath);
}

} // namespace scripting
