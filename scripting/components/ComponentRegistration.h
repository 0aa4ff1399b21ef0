#pragma once
// Registration of the component files that plugins ship ("*.ocx"). Such a file is never loaded
// or run: the program provides its components itself, so registering a file answers whether the
// program provides the component of that file name. The answers keep the shape that callers
// rely on: True when the registration went through, False for a missing file or a file whose
// component the program lacks.
#include "storage/EngineSeams.h"

#include <QString>

namespace scripting {

class ComponentRegistry;

// RegisterServer with the path and "register".
bool RegisterComponent(const ComponentRegistry& registry, const QString& filePath);
// False when no visible file exists at the path (hidden files count as missing), or when the
// program provides no component of that file name; True otherwise. Unregistering answers alike.
bool RegisterServer(const ComponentRegistry& registry, const QString& filePath, bool unregister);

// The registrar that project initialisation calls for every "*.ocx" file of the plugins' folder.
class BuiltInComponentRegistrar : public storage::ComponentRegistrar {
public:
    // The registry must outlive the registrar.
    explicit BuiltInComponentRegistrar(const ComponentRegistry& registry) : registry_(registry) {}
    bool RegisterComponent(const QString& filePath) override;

private:
    const ComponentRegistry& registry_;
};

// Installs, for the rest of the program, a registrar over the program's own components as the one
// that project initialisation calls. The programs call it once before they initialise a project.
void InstallBuiltInComponentRegistrar();

} // namespace scripting
