#pragma once
// A game installed as a player gets it: the installer script written for a project folder, its
// runtime staged as the build does, the installer compiled by the setup compiler and run silently
// into a folder, with the desktop entries going to a private data folder.
#include "distribution/InstallerBuildJob.h"

#include <QString>
#include <QStringList>

namespace run_e2e {

// Runs a program with XDG_DATA_HOME set to dataHome; its exit code, -1 when it did not end
// normally within two minutes. *output gets what it wrote.
int RunProgram(const QString& program, const QStringList& arguments, const QString& dataHome, QString* output);

// The script input of the project in projectFolder, with `run` staged under the game's title in
// root + "build/" and the user's data in root + "user/"; the script written. The project paths
// are reset afterwards.
distribution::InstallerScriptInput WriteInstallerScript(const QString& projectFolder, const QString& root,
                                                        const distribution::DistributionOptions& options);

// Compiles the script of input and installs the game silently into folder; empty when that
// worked, else what failed.
QString CompileAndInstall(const distribution::InstallerScriptInput& input, const QString& root, const QString& folder);

} // namespace run_e2e
