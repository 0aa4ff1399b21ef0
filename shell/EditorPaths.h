#pragma once
// The editor's folders: the application folder beside the program and the user data folder
// "Varnholt v4.7/" in the user's documents folder, with the shared folders below it. Every path
// ends with '/'.
#include <QString>

namespace shell {

struct EditorPathState {
    QString AppPath;
    QString UserDataPath;
    QString ProjectsPath;
    QString SharedPath;
    QString SchemesPath;
    QString PresetsPath;
    QString InventoryGraphicsPath;
    QString SoftwareIconsPath;
    QString MessagesPath;
    QString PluginsPath;
    QString TutorialGraphicsPath;
    QString CompiledPluginsPath;
    QString SharedTempPath;
};

EditorPathState& EditorPaths();
void ResetEditorPaths();

// Sets every editor path from the program's folder and the user's documents folder, and hands
// the ones the engine uses to the application paths (and the compiled-plugins folder to the
// project paths until a project is opened). Without a documents folder the home folder is used.
void SetEditorPaths(const QString& applicationFolder, const QString& documentsFolder);

} // namespace shell
