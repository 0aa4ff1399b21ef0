/*
 * Asks Qt for the user's folders and gives each result one separator rule: shell folders end
 * without a separator, the temporary folder with one.
 */
#include "storage/SpecialFolders.h"

#include "storage/PathHelpers.h"

#include <QDir>
#include <QStandardPaths>

namespace storage {

QString GetWindowsFolder()
{
    return QString();
}

QString GetSystemFolder()
{
    return QString();
}

QString GetSpecialFolder(qint32 folderNumber)
{
    QString folder;
    switch (folderNumber) {
    case SpecialFolderDesktop:
        folder = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
        break;
    case SpecialFolderDocuments:
        folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        break;
    default:
        return QString();
    }
    // The size test keeps a root path "/" whole and stops back() from running on an empty
    // location.
    while (folder.size() > 1 && IsPathSeparator(folder.back()))
        folder.chop(1);
    return folder;
}

QString GetTempFolder()
{
    return EnsureTrailingBackslash(QDir::tempPath());
}

} // namespace storage
