#pragma once
// The editor's one query on the installed plugin files (".pl1" in the plugins folder): the
// property of the first file whose search field equals a value, or of every such file. The files
// are listed and read afresh on every call, in the order of the main menu's plugin list.
//
// Search fields: 0 none (warns once per file read), 1 file name (without ".pl1"), 2 name,
// 3 description as stored, 4 internal name, 5 compiled flag, 6 encrypted flag, 7 configuration
// utility; texts compare without regard to case, flags after the value is read as a truth value.
// Properties: 0 format version, 1 file name, 2 name, 3 readable description, 4 internal name,
// 5 compiled, 6 encrypted ("True"/"False"), 7 configuration utility, 10 component files each
// followed by "}", 11 "True" when the plugin needs DirectX 7; any other an empty text.
#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>

namespace authoring {

namespace plugin_query {
enum SearchField { SearchNone = 0, ByFileName = 1, ByName = 2, ByDescription = 3, ByInternalName = 4,
                   ByCompiled = 5, ByEncrypted = 6, ByConfigurationUtility = 7 };
enum Property { FormatVersion = 0, FileName = 1, Name = 2, Description = 3, InternalName = 4, IsCompiled = 5,
                IsEncrypted = 6, ConfigurationUtility = 7, ComponentFiles = 10, UsesDirectX7 = 11 };
}

// No match gives "False" for properties 5 and 6 and an empty text for the others; with
// bAllMatches each match appends "{" and its value to that text. A file that can't be read, or a
// flag value that is no truth value, adds the box "Error in GetPluginProperty." to problems and
// answers what was found until then; search field 0 adds its warning once per file read. The
// caller's window shows the boxes, in the order they were added.
QString GetPluginProperty(int iSearchBy, int iProperty, const QString& sValue, bool bAllMatches,
                          platform::MessageRequests& problems);

// The plugin files of the plugins folder (with ".pl1"), in the main menu list's order; a folder
// that can't be listed adds its box to problems.
QStringList InstalledPluginFiles(platform::MessageRequests& problems);

} // namespace authoring
