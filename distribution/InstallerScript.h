#pragma once
// The installer script: the distribution options, the project settings and the contents of the
// project's folders turned into the script that the setup compiler reads. Windows-1252, CR LF,
// sections [Setup], [Dirs], [Files], [Icons], [Run], [UninstallDelete] with an empty line between.
//
// Here the game's runtime copy ("<SoftwareTitle>", no ".exe") and "Temp.dat" are staged in a
// private build folder rather than the project folder. There is no system folder to take shared
// system files from, so no line names one, and ".ocx" components go to the game folder.
#include "distribution/DistributionOptionsFile.h"
#include "platform/MessageBox.h"
#include "storage/ProjectPaths.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace distribution {

// The plugin services of the editor that the build and the script need; the editor installs
// them. Without them there are no plugins: the compiled-plugins folder is emptied (created),
// nothing is compiled and the script names no control file.
// Both add their boxes to the problems they are given, in the order they meet them.
struct InstallerPluginSeams {
    // Empties the compiled-plugins folder, compiles the enabled plugins into it; false (after
    // adding its box) stops the build.
    std::function<bool(platform::MessageRequests& problems)> compilePlugins;
    // The enabled plugins' control-file names, each followed by "}" (the editor's
    // GetISSTextForPluginsComponents).
    std::function<QString(platform::MessageRequests& problems)> pluginComponentsText;
};
InstallerPluginSeams& InstallerPlugins();

struct InstallerScriptInput {
    DistributionOptions options;
    // Project settings.
    QString ProjectName;
    QString SoftwareTitle;
    QString SoftwareVersion;
    QString SchemeName;
    bool InventoryCustomGraphics = false;
    QString InventoryButtonPicture;
    QString InventoryBackgroundPicture;
    // Every folder path ends with '/'.
    storage::ProjectPathState project;
    storage::ApplicationPathState application;
    QString BuildFolder;
};

// UserDataPath followed by ProjectName and ".iss".
QString InstallerScriptPath(const InstallerScriptInput& input);

// Writes the whole script, replacing any earlier one. The plugins' control files come from
// InstallerPlugins().pluginComponentsText. Missing files are left out, and their boxes are added to
// problems as they are met for the window to show. Answers false, after adding its box, when the
// script could not be written or a name cannot stand in it (a double quote, a backslash or a
// control character); the build must then stop. The editor's kept copies of damaged files
// (storage::IsKeptCopy) are left out of the installer, and their paths are added to
// keptCopiesLeftOut when given, for the build's report.
bool CreateFiles(const InstallerScriptInput& input, platform::MessageRequests& problems,
                 QStringList* keptCopiesLeftOut = nullptr);

// The script's text without writing it (what CreateFiles writes when it answers true); an empty
// text after adding the box when a name cannot stand in it.
QString InstallerScriptText(const InstallerScriptInput& input, platform::MessageRequests& problems,
                            QStringList* keptCopiesLeftOut = nullptr);

// True when the folder lists at least one visible file matching the pattern ("*.*" when empty).
bool AnyFile(const QString& path, const QString& pattern);
// True when the file exists; otherwise false after adding the "File Not Found" box.
bool IsFile(const QString& path, platform::MessageRequests& problems);

} // namespace distribution
