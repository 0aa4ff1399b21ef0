#pragma once
// The installer script: the distribution options, the project settings and the contents of the
// project's folders turned into the script that the setup compiler reads. Windows-1252, CR LF,
// sections [Setup], [Dirs], [Files], [Icons], [Run], [UninstallDelete] with an empty line between.
//
// Here the game's runtime copy ("<SoftwareTitle>", no ".exe") and "Temp.dat" are staged in a
// private build folder rather than the project folder. There is no system folder to take shared
// system files from, so no line names one, and ".ocx" components go to the game folder.
#include "distribution/DistributionOptionsFile.h"
#include "storage/ProjectPaths.h"

#include <QString>

namespace distribution {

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
    // The enabled plugins' control-file names, each followed by "}".
    QString PluginsText;
};

// UserDataPath followed by ProjectName and ".iss".
QString InstallerScriptPath(const InstallerScriptInput& input);

// Writes the whole script, replacing any earlier one. Missing files are reported as they are met
// and left out. Answers false, after a box, when the script could not be written or a name cannot
// stand in it (a double quote, a backslash or a control character); the build must then stop.
bool CreateFiles(const InstallerScriptInput& input);

// The script's text without writing it (what CreateFiles writes when it answers true); an empty
// text after the box when a name cannot stand in it.
QString InstallerScriptText(const InstallerScriptInput& input);

// True when the folder lists at least one visible file matching the pattern ("*.*" when empty).
bool AnyFile(const QString& path, const QString& pattern);
// True when the file exists; otherwise the "File Not Found" box and false.
bool IsFile(const QString& path);

} // namespace distribution
