#pragma once
// Unpacked packages left behind by an editor that did not end its play (killed by a signal, or
// crashed). Each playing editor claims its unpack folder (platform/FolderOwnership.h) for as long
// as it runs; at start-up the editor removes the folders below the shared temporary folder that
// no running editor claims.
#include <QString>
#include <QStringList>

namespace distribution {

// Removes every unclaimed five-digit unpack folder directly in sharedTempPath, with its lock
// file, and lock files left without a folder. Folders another running editor claims are kept;
// other names are never touched. Returns the folders removed. Nothing is shown.
QStringList RemoveLeftOverUnpackFolders(const QString& sharedTempPath);

} // namespace distribution
