#include "shell/FirstUse.h"

#include "imaging/StatusDisplay.h"
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/SettingsStore.h"
#include "platform/Version.h"
#include "shell/EditorPaths.h"
#include "storage/FolderCopy.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace shell {
namespace {

QString WithoutSeparator(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

bool FolderExists(const QString& path)
{
    return QFileInfo(WithoutSeparator(path)).isDir();
}

bool FolderIsEmpty(const QString& path)
{
    return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

void MakeFolder(const QString& path)
{
    QDir().mkpath(WithoutSeparator(path)); // errors ignored: the next steps meet them
}

} // namespace

QList<ResourceFolder> FirstUseCopyList()
{
    const EditorPathState& paths = EditorPaths();
    const auto from = [&paths](const char* name) { return paths.AppPath + QString::fromUtf8(name); };
    return {
        {from("Projects"), paths.ProjectsPath},
        {from("Sprites"), paths.SharedPath + QStringLiteral("Sprites/")},
        {from("Schemes"), paths.SchemesPath},
        {from("Presets"), paths.PresetsPath},
        {from("Inventory"), paths.InventoryGraphicsPath},
        {from("SoftwareIcons"), paths.SoftwareIconsPath},
        {from("Messages"), paths.MessagesPath},
        {from("Plugins"), paths.PluginsPath},
        {from("Tutorial graphics"), paths.TutorialGraphicsPath},
        {from("TempCompiledPlugins"), paths.CompiledPluginsPath},
        {from("Temp"), paths.SharedTempPath},
    };
}

QString IncompleteCopyFolder(const QString& destination)
{
    const QFileInfo folder(WithoutSeparator(destination));
    return folder.path() + QStringLiteral("/.") + folder.fileName() + QStringLiteral(".incomplete");
}

void PrepareFirstUse()
{
    const EditorPathState& paths = EditorPaths();
    const bool firstUse = !FolderExists(paths.SharedPath) || !FolderExists(paths.ProjectsPath)
                          || !FolderExists(paths.UserDataPath);
    const QList<ResourceFolder> copies = FirstUseCopyList();
    if (firstUse)
        imaging::StatusWindow().ShowWindow(FirstUseMessage, FirstUseTitle, 0, int(copies.size()), 0);
    if (!FolderExists(paths.UserDataPath))
        MakeFolder(paths.UserDataPath);
    if (!FolderExists(paths.SharedPath))
        MakeFolder(paths.SharedPath);
    QList<ResourceFolder> staged;
    for (qsizetype i = 0; i < copies.size(); ++i) {
        if (StageResourceFolder(copies[i].source, copies[i].destination))
            staged.append(copies[i]);
        if (firstUse)
            imaging::StatusWindow().UpdateWindow(int(i + 1));
    }
    PutStagedFoldersInPlace(staged);
    if (firstUse)
        imaging::StatusWindow().HideWindow();
}

bool StageResourceFolder(const QString& source, const QString& destination)
{
    const QString target = WithoutSeparator(destination);
    const QString incomplete = IncompleteCopyFolder(destination);
    const bool interrupted = QFileInfo(incomplete).isDir();
    // A folder that exists is left as it is, except the empty one that the main menu re-creates in
    // place of a copy that was interrupted: that copy is finished now.
    bool copy = !FolderExists(target);
    if (!copy && interrupted && FolderIsEmpty(target) && QDir().rmdir(target))
        copy = true;
    if (!copy)
        return false;
    if (!QFileInfo(source).isDir()) {
        MakeFolder(target);
        return false;
    }
    // Only the program's own unfinished copy goes; nothing of the user's.
    if (interrupted)
        QDir(incomplete).removeRecursively();
    // Nothing looks into the hidden sibling before it is renamed, so its files are not synced one
    // by one: PutStagedFoldersInPlace makes them all durable at once.
    const bool complete = storage::CopyFolder(source, incomplete, storage::CopySync::Deferred)
                          == storage::CopyFolderResult::Copied;
    platform::LetEventsRun();
    return complete;
}

void PutStagedFoldersInPlace(const QList<ResourceFolder>& staged)
{
    QStringList incomplete;
    for (const ResourceFolder& folder : staged)
        incomplete.append(IncompleteCopyFolder(folder.destination));
    try {
        platform::SyncFileSystemsOf(incomplete);
    } catch (const platform::FileError&) {
        return; // left hidden: the next start copies them again
    }
    // A rename lost in a crash only makes the next start copy that folder again.
    for (qsizetype i = 0; i < staged.size(); ++i)
        QDir().rename(incomplete[i], WithoutSeparator(staged[i].destination));
}

void RecordApplicationFolder()
{
    platform::SettingsStore store;
    const QString key = platform::VersionCaptionText();
    for (const QString& section : {QStringLiteral("VH"), QStringLiteral("VP")})
        store.SaveSetting(QStringLiteral("Settings"), section, key, EditorPaths().AppPath);
}

} // namespace shell
