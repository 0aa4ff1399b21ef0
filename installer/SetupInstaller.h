#pragma once
// What the installer program does with a checked installer (OpenSetup): installs the game folder,
// its desktop entries and its uninstaller, undoing everything on a failure; and uninstalls from
// the log it left. It writes only in the game folder and the user's applications folder.
//
// Uninstall log "unins000.dat" in the game folder, UTF-8, one "kind<TAB>value" a line:
//   file  <relative path>       installed, removed on uninstall
//   dir   <relative path>       created, removed when empty
//   entry <desktop file name>   in the applications folder
//   delete-files <relative path> / delete-dirifempty <relative path or empty>
#include "installer/SetupPayload.h"

#include <QString>
#include <functional>

namespace installer {

// $XDG_DATA_HOME, else ~/.local/share: where "{pf}" points.
QString UserProgramsFolder();
// Its "applications" folder, where desktop entries go.
QString UserApplicationsFolder();
// "{pf}/<title>" with "{pf}" replaced.
QString ExpandDefaultDir(const QString& defaultDirName);

QString UninstallLogName();
QString UninstallerName();

struct InstallProgress {
    std::function<void(const QString& file, int percent)> file;
};

// Installs into target. Throws SetupPayloadError or FileError after removing what it wrote.
void InstallSetup(const OpenedSetup& setup, const QString& target, const InstallProgress& progress = {});

// Removes what the log in gameFolder lists, the desktop entries, then applies the uninstall
// deletions; files the player added stay with their folders. Throws FileError when the log is
// missing or unreadable.
void UninstallGame(const QString& gameFolder);

// The text of a desktop entry (for tests and the installer).
QString DesktopEntryText(const QString& name, const QString& program, const QStringList& arguments,
                         const QString& workingDir, const QString& icon, bool opensDocument);

} // namespace installer
