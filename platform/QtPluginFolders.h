#pragma once
// Where our programs let Qt find its plugins: only in Qt's own installed plugin folder and in the
// folders the user names in QT_PLUGIN_PATH for their session; never in the program's own folder,
// and never where a qt.conf beside the program points. `run` is a copy of the game in the game's
// folder (and the uninstaller sits there too), so without this a game's folder would choose the
// native code a program loads: Qt looks for plugins beside the program, and for a qt.conf there.
//
// Each program carries its own qt.conf as the resource :/qt/etc/qt.conf (BuiltInQtConf.in, added
// by vh_carry_built_in_qt_conf), which Qt reads before any file: it names Qt's installed folders,
// so nothing beside the program is read as Qt's configuration.
#include <QStringList>

namespace platform {

// Call first in main, before the application object is made (Qt loads its platform plugin while
// making it). Ends the program if it carries no built-in qt.conf.
void TakeQtPluginsOnlyFromQtsFolders();

// The folders that leaves Qt: QT_PLUGIN_PATH's folders that exist, then Qt's installed plugin
// folder.
QStringList QtPluginFolders();

} // namespace platform
