#pragma once
// The enabled plugins at distribution: their compiled copies ("<internal name>.cp" in the open
// project's compiled-plugins folder), the component files that they bring and whether one needs
// DirectX 7. The enabled plugins are the internal names of the project's `Config/Plugins`; each
// is found among the installed plugin files through GetPluginProperty.
#include "platform/MessageBox.h"

#include <QString>

namespace authoring {

// Each of these adds its boxes (its own and the plugin query's) to problems in the order they are
// met, for the window to show.

// Empties the open project's compiled-plugins folder and compiles every enabled plugin that is
// installed into it (one not installed is passed over). False, after adding its box, when no
// project is open, when the folder could not be emptied or when a plugin failed to compile: the
// build that asked must stop.
bool CompilePlugins(platform::MessageRequests& problems);

// The component files of the enabled plugins, each followed by "}", plugin after plugin in list
// order; empty when there are none.
QString GetISSTextForPluginsComponents(platform::MessageRequests& problems);

// True when an enabled, installed plugin needs DirectX 7; one not installed counts as not.
bool IsThereAtLeastOnePluginThatRequiresDirectX7(platform::MessageRequests& problems);

} // namespace authoring
