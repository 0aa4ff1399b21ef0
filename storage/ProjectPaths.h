#pragma once
// Where a project's files are: the project paths, set when a project is opened, created or
// initialised for play, and the application paths set at start-up. Every folder path ends with
// '/'. Subfolder names already on disk are found in any letter case.
#include <QString>

namespace storage {

// The layout of a project folder: the names of its subfolders, set here only. A game played from
// its own folder has the frame folders, "External", "CPData" for its compiled plugins, and its
// "Schemes" and "Inventory" folders stand in for the editor's shared ones.
namespace ProjectLayout {
inline constexpr char Frames[] = "Frames";
inline constexpr char FramesData[] = "FramesData";
inline constexpr char Areas[] = "Areas";
inline constexpr char Icons[] = "Icons";
inline constexpr char Config[] = "Config";
inline constexpr char External[] = "External";
inline constexpr char Thumbnails[] = "Thumbnails";
inline constexpr char Root[] = "Root";
inline constexpr char Components[] = "Components";
inline constexpr char Temp[] = "Temp";
inline constexpr char TempBackup[] = "TempBackup";
inline constexpr char TempCompiledPlugins[] = "TempCompiledPlugins";
inline constexpr char GameCompiledPlugins[] = "CPData";
inline constexpr char GameSchemes[] = "Schemes";
inline constexpr char GameInventoryGraphics[] = "Inventory";
} // namespace ProjectLayout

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
// A game that the editor plays from the folder its package was unpacked into: the game's own
// folders below that folder, as a game played from its own folder has them ("External", and Root
// and Components the folder itself), so that its scripts find and keep their files there. The
// editor's compiled plugins and thumbnails folders stay as they are.
void SetUnpackedGamePaths(const QString& unpackedFolder);
void ResetProjectPaths();
// The folders that a project in the editor and a game played from its own folder both have: frames,
// frame data, areas, icons, configuration and the temporary folder, under paths.ProjectPath.
void SetFrameFolders(ProjectPathState& paths);

// The named subfolder of a project folder, as it is spelled on disk when it exists, with '/'.
QString ProjectSubfolder(const QString& projectPath, const QString& name);

// A folder path with exactly one trailing '/', backslashes read as separators.
QString FolderPathWithSeparator(const QString& folder);

} // namespace storage
