#pragma once
// The table of loaded plugins and the procedures around it: loading the project's enabled
// plugins (`Config/Plugins`) from their definition files in a test run (".pl1", found by
// internal name through the editor's lookup) or from the compiled copies of a game (".cp" in
// "CPData/"), and turning the plugin parameter data of hotspots and frames into script calls.
// The files are read and written in PluginFile.h.
#include "scripting/plugins/PluginInfo.h"

#include <QList>
#include <QString>
#include <functional>

namespace scripting {

struct PluginsState {
    QList<PluginInfo> Plugins;        // the loaded plugins in the order of Config/Plugins
    int PluginsCount() const { return int(Plugins.size()); }
};

PluginsState& LoadedPlugins();
void ResetLoadedPlugins();

// The editor's lookup of installed plugins: the file name (without extension) of the installed
// ".pl1" plugin whose internal name is the given one, without regard to case; empty when none.
// The game runtime has none, and a test run without it finds no plugin.
struct PluginSeamsState {
    std::function<QString(const QString& internalName)> installedPluginFileName;
};
PluginSeamsState& PluginSeams();

// Rebuilds the table from the project's list. Plugins that are not installed, or whose file is
// missing, are skipped; a damaged file or list ends the loading with a message that names the
// file, keeping what was loaded until then.
void LoadPlugins();

// The code that the loaded plugins run when a frame opens, before the frame's own code
// (OnFrameBeforeCode) or after it (OnFrameAfterCode): each non-empty one followed by CR LF, in
// table order.
QString PluginsOnFrameCode(bool after);

// The plugin calls for a hotspot's (bHotspot True) or a frame's parameter data, whose quotes
// the caller has restored and doubled: one call a line, joined by CR LF.
QString GetPluginsVBScriptCode(const QString& data, bool bHotspot);
// One plugin's call from its part of the data (without the leading "{"); empty when no loaded
// plugin has that internal name (case counts).
QString GetPluginVBScriptCall(const QString& part, bool bHotspot);

} // namespace scripting
