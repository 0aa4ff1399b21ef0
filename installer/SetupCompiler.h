#pragma once
// Our setup compiler: reads an installer script (SetupScript) and writes the installer into the
// folder "Output" beside it: the installer program followed by the payload (SetupPayload), as
// "Setup", or with "DiskSpanning=1" as "SETUP" (the program and the list of files) and the data
// in "SETUP.1", "SETUP.2" ... of at most "DiskSize" bytes each (1,457,664 without the line).
// A wildcard source takes the visible regular files of its folder, leaving out links and the
// editor's kept copies of damaged files (storage/KeptCopies.h); a source named in full is taken
// as named.
#include <QString>
#include <QStringList>
#include <functional>

namespace installer {

struct SetupCompileOptions {
    QString installerProgram;             // the installer program put at the head
    int threads = 0;                      // deflating threads; 0: one per core
    std::function<void(int percent)> progress;
};

// Answers the files written. Throws SetupScriptError ("<script>:<line>: <what>") for a script
// fault or a missing source, SetupPayloadError or FileError for a file that cannot be read or
// written; then no output file is left.
QStringList CompileSetupScript(const QString& scriptPath, const SetupCompileOptions& options);

// The program's main: "/cc <script>"; prints "progress <percent>" lines and then the files
// written on standard output, errors on standard error, and answers the exit code.
int SetupCompilerMain(const QStringList& arguments, const QString& installerProgram);

} // namespace installer
