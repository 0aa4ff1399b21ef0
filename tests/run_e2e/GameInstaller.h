#pragma once
// A game as a player gets it. Installed: the installer script written for a project folder, its
// runtime staged as the build does, the installer compiled by the setup compiler and run silently
// into a folder, with the desktop entries going to a private data folder. As a package: built from
// the project folder, then handed to the editor program, which unpacks and plays it.
#include "distribution/InstallerBuildJob.h"

#include <QProcess>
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

// Builds the package of the project in projectFolder into packagePath, with the project's name and
// title as given, version "1.0", the editor's settings below root; its questions answered No and
// its pauses taking no time. Empty when it was built, else what failed.
QString BuildPackage(const QString& projectFolder, const QString& root, const QString& packagePath,
                     const QString& projectName, const QString& title);
// Starts editorProgram on the package on display, its HOME (and so its shared temporary folder)
// and its settings below root; environment adds to the system's. False when it did not start.
bool StartEditorOnPackage(QProcess& editor, const QString& editorProgram, const QString& package, const QString& root,
                          const QString& display, const QProcessEnvironment& environment = {});
// The shared temporary folder into which that editor unpacks a package.
QString EditorSharedTemp(const QString& root);

} // namespace run_e2e
