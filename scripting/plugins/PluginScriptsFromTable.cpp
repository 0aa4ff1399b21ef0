/*
 * Hands the script host copies made from the plugin table at each call, so a reload shows at the
 * next request.
 */
#include "scripting/plugins/PluginScriptsFromTable.h"

#include "scripting/plugins/PluginsModule.h"

namespace scripting {

QList<host::PluginScripts> PluginScriptsFromTable::EnabledPluginScripts() const
{
    QList<host::PluginScripts> scripts;
    for (const PluginInfo& plugin : LoadedPlugins().Plugins)
        scripts.append({plugin.OnLoadCode, plugin.GlobalProcedures, plugin.Encrypted});
    return scripts;
}

void PluginScriptsFromTable::LoadPlugins()
{
    // The qualifier is needed: unqualified, the name would find this method and recurse.
    scripting::LoadPlugins();
}

} // namespace scripting
