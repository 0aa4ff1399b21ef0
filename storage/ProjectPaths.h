#pragma once
// Where a project's files are: the project paths, set when a project is opened, created or
// initialised for play, and the application paths set at start-up. Every folder path ends with
// '/'. Subfolder names already on disk are found in any letter case.
#include <QString>

namespace storage {

struct ProjectPathState {
    QString ProjectPath;
    QString FramesPath;
    QString FramesDataPath;
    QString AreasPath;
    QString IconsPath;
    QString ConfigPath;
    QString ExternalPath;
    QString ThumbnailsPath;
    QString RootPath;
    QString ComponentsPath;
    QString ProjectTempPath;
    QString CompiledPluginsPath;
};

// Folders of the program itself and of its user data; empty until start-up sets them.
struct ApplicationPathState {
    QString AppPath;
    QString UserDataPath;
    QString SchemesPath;
    QString InventoryGraphicsPath;
    QString PluginsPath;
    QString SoftwareIconsPath;
    QString MessagesPath;
    QString SharedTempPath;
};

ProjectPathState& ProjectPaths();
ApplicationPathState& ApplicationPaths();

// The editor's layout: every subfolder below the project folder.
void SetProjectPaths(const QString& projectFolder);
// A game's layout: Root and Components are the game folder itself, the compiled plugins sit in
// "CPData/", and thumbnails come from the application folder.
void SetGamePaths(const QString& gameFolder, const QString& applicationFolder);
void ResetProjectPaths();

// The named subfolder of a project folder, as it is spelled on disk when it exists, with '/'.
QString ProjectSubfolder(const QString& projectPath, const QString& name);

// A folder path with exactly one trailing '/', backslashes read as separators.
QString FolderPathWithSeparator(const QString& folder);

} // namespace storage
