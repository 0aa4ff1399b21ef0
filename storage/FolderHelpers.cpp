/*
 * Makes and removes folders, with the path checks done before the disk is touched.
 * RemoveFolderTree settles the special cases (refused path, link, missing folder, plain file) and
 * leaves real folders to the recursive RemoveTree, which works from the innermost level outwards.
 * RemoveTree carries two spellings of each path in step: the resolved one for the disk and the
 * caller's one for the boxes.
 */
#include "storage/FolderHelpers.h"

#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/DeletionGuard.h"
#include "storage/GameFolderConfinement.h"
#include "storage/PathHelpers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtDebug>

namespace storage {
namespace {

platform::MessageRequest FolderNotRemovedBox(const QString& path)
{
    return {
        QStringLiteral("Error Removing Temporary Folder"),
        QStringLiteral("Unable to remove the following temporary folder:\n") + path
            + QStringLiteral("\n\nThe folder may be in use by another program, or it may be set to \"Read-Only\". "
                             "Please close all the open programs, and then try again. If the error persists, "
                             "please remove the folder manually from Explorer.\n\n"
                             "If you still have problems, please contact the authors of Varnholt."),
        platform::MessageIcon::Warning};
}

// shownPath is the path as the caller spelled it, for the message.
qint16 RemoveTree(const QString& folder, const QString& shownPath, platform::MessageRequests& problems)
{
    QDir directory(folder);
    // Hidden entries are not seen, so a folder holding one stays and is reported.
    const QFileInfoList entries = directory.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QString entryPath = folder + u'/' + entry.fileName();
        if (entry.isDir() && !entry.isSymLink()) {
            // One subfolder that stays ends the sweep of this level, as the folder can no longer
            // become empty. The rmdir below then fails too and adds this level's box: with a
            // hidden file in a/b/c, the boxes name c, then b, then a.
            if (RemoveTree(entryPath, shownPath + u'/' + entry.fileName(), problems) == FolderTreeNotRemoved)
                break;
        } else {
            // The result is not checked here: a file that stays makes the rmdir below fail, and
            // that is reported.
            QFile::remove(entryPath); // a link goes, never what it points to
        }
    }
    // A folder that vanished meanwhile counts as removed.
    if (QFileInfo::exists(folder) && !QDir().rmdir(folder)) {
        problems.append(FolderNotRemovedBox(shownPath));
        return FolderTreeNotRemoved;
    }
    return FolderTreeRemoved;
}

} // namespace

void MakeFolder(const QString& path)
{
    const QString resolved = platform::ResolvePath(path);
    if (!resolved.isEmpty() && !LeadsOutsideProject(RemoveTrailingBackslash(resolved)))
        QDir().mkdir(resolved);
}

void RemoveFolder(const QString& path)
{
    if (!IsDeletablePath(path))
        return;
    const QString resolved = RemoveTrailingBackslash(platform::ResolvePath(path));
    // A link is left in place here, while RemoveFolderTree removes it. The trailing separator is
    // cut first because a path ending in one means the folder behind the link.
    if (QFileInfo(resolved).isSymLink())
        return;
    QDir().rmdir(resolved);
}

qint16 RemoveFolderTree(const QString& path, platform::MessageRequests& problems)
{
    const QString shown = RemoveTrailingBackslash(path);
    if (!IsDeletablePath(shown)) {
        // A refused path is only logged; no box is added to problems.
        qWarning("RemoveFolderTree refused the path \"%s\": not a full folder path", qUtf8Printable(path));
        return FolderTreeNotRemoved;
    }
    const QString folder = QDir::cleanPath(platform::ResolvePath(shown));
    const QFileInfo info(folder);
    // This comes before the exists() test, which follows links and would report a dangling link as
    // already gone.
    if (info.isSymLink())
        return QFile::remove(folder) ? FolderTreeRemoved : FolderTreeNotRemoved;
    if (!info.exists()) // already gone
        return FolderTreeRemoved;
    if (!info.isDir()) {
        problems.append(FolderNotRemovedBox(shown));
        return FolderTreeNotRemoved;
    }
    return RemoveTree(folder, shown, problems);
}

} // namespace storage
