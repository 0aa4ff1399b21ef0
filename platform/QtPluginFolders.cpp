#include "platform/QtPluginFolders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTemporaryDir>
#include <QtGlobal>

#include <optional>

namespace platform {

namespace {

const char PluginPathVariable[] = "QT_PLUGIN_PATH";

// The folder of the program file, as Qt finds it when it makes the application object.
QString ProgramFolder()
{
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath()).canonicalPath();
}

// Set again as the application object is made, in case Qt has added a folder after all.
void KeepQtPluginFolders()
{
    const QStringList folders = QtPluginFolders();
    if (QCoreApplication::libraryPaths() == folders)
        return;
    qWarning("Qt's plugin folders were %s; they are set again to Qt's own.",
             qPrintable(QCoreApplication::libraryPaths().join(QStringLiteral(", "))));
    QCoreApplication::setLibraryPaths(folders);
}

} // namespace

QStringList QtPluginFolders()
{
    QStringList folders;
    const QString userFolders = qEnvironmentVariable(PluginPathVariable);
    for (const QString& folder : userFolders.split(QDir::listSeparator(), Qt::SkipEmptyParts)) {
        const QString canonical = QDir(folder).canonicalPath();
        if (!canonical.isEmpty() && !folders.contains(canonical))
            folders.append(canonical);
    }
    const QString installed = QDir(QLibraryInfo::path(QLibraryInfo::PluginsPath)).canonicalPath();
    if (!installed.isEmpty() && !folders.contains(installed))
        folders.append(installed);
    return folders;
}

void TakeQtPluginsOnlyFromQtsFolders()
{
    // Without it, Qt would read a qt.conf beside the program once the application object exists.
    if (!QFile::exists(QStringLiteral(":/qt/etc/qt.conf")))
        qFatal("This program was built without its own qt.conf.");
    // Folders set before the application object is made are kept as changes to Qt's first list
    // of folders: when it makes the object, Qt adds the program's folder to that list and then
    // replays the changes, so it takes out only a folder that was in the first list. The program's
    // folder is put into the first list through QT_PLUGIN_PATH, which Qt reads for it, and left out
    // of the folders set; the user's own QT_PLUGIN_PATH is restored at once.
    const bool userSetPath = qEnvironmentVariableIsSet(PluginPathVariable);
    const QByteArray userPath = qgetenv(PluginPathVariable);
    // A folder whose name holds the list separator would be cut in two there; it goes in through a
    // link of another name, which Qt resolves to the folder. The link's own folder is private and
    // goes once Qt has read the list.
    const QString folder = ProgramFolder();
    std::optional<QTemporaryDir> linkFolder;
    QString listed = folder;
    if (folder.contains(QDir::listSeparator())) {
        linkFolder.emplace();
        const QString link = linkFolder->filePath(QStringLiteral("program"));
        if (linkFolder->isValid() && !link.contains(QDir::listSeparator()) && QFile::link(folder, link))
            listed = link;
        else
            qWarning("The program's folder could not be kept out of Qt's plugin folders.");
    }
    const QByteArray programFolder = QFile::encodeName(listed);
    qputenv(PluginPathVariable, userPath.isEmpty() ? programFolder : programFolder + ':' + userPath);
    QCoreApplication::libraryPaths();
    linkFolder.reset();
    if (userSetPath)
        qputenv(PluginPathVariable, userPath);
    else
        qunsetenv(PluginPathVariable);
    QCoreApplication::setLibraryPaths(QtPluginFolders());
    qAddPreRoutine(KeepQtPluginFolders);
}

} // namespace platform
