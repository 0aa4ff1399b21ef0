#pragma once
// The loaded plugins' code as the script host reads it (PluginScriptsSource): the start-up code,
// the global procedures and the encrypted flag of each plugin in table order; a reload runs
// LoadPlugins.
#include "scripting/host/ScriptHostLinks.h"

namespace scripting {

class PluginScriptsFromTable : public host::PluginScriptsSource {
public:
    QList<host::PluginScripts> EnabledPluginScripts() const override;
    void LoadPlugins() override;
};

} // namespace scripting
