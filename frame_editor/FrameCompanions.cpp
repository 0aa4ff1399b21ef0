/*
 * Looks after the files that accompany a frame and carries the editor from a hotspot to the frame
 * it links to. The deletions resolve a path first and treat a missing file as done, while the
 * orphan sweep compares the two kinds of effect file by base name. Following a link first checks
 * the hotspot's file, its target and the target's frame file, and returns a notice before any
 * window is touched if one is wanting. After that the caller's steps run in a fixed order under a
 * guard that restores the windows and the shared flag.
 */
#include "frame_editor/FrameCompanions.h"

#include "frame_editor/FrameDocument.h"

#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "scripting/RipplingWater.h"
#include "storage/DialogueWizard.h"
#include "storage/GameFolderConfinement.h"
#include "storage/ProjectPaths.h"
#include "storage/RecordItems.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace frame_editor {
namespace {

// One flag for the whole program: FollowHotspotLink raises it before its window steps and the
// Restore guard lowers it.
bool following = false;

// Deletes the file when it exists; throws platform::Error with the system's reason when it stays.
void DeleteExisting(const QString& path)
{
    const QString found = platform::ResolvePath(path);
    if (!QFile::exists(found))
        return;
    // Removal goes through a QFile object so that errorString can give the system's reason
    // afterwards.
    QFile file(found);
    if (!file.remove())
        throw platform::Error(file.errorString(), found);
}

} // namespace

bool HasRipplingWaterEffect(const QString& frame)
{
    return scripting::HasRipplingWaterEffect(frame);
}

bool HasDialogue(const QString& frame)
{
    return storage::HasDialogue(frame);
}

void DeleteRipplingWaterEffect(const QString& frame)
{
    // If the settings file can't be deleted, the exception leaves the mask untouched. If the mask
    // fails instead, it is left without its partner, which RemoveOrphanEffectFiles would later
    // pick up.
    DeleteExisting(scripting::RipplingWaterSettingsPath(frame));
    DeleteExisting(scripting::RipplingWaterMaskPath(frame));
}

void DeleteDialogue(const QString& frame)
{
    DeleteExisting(storage::ProjectPaths().FramesDataPath + frame + QStringLiteral(".dlg"));
}

void RemoveOrphanEffectFiles()
{
    if (storage::LeadsOutsideProject(storage::ProjectPaths().FramesPath))
        return; // the files there are not the project's
    const QDir frames(storage::ProjectPaths().FramesPath);
    const QFileInfoList files = frames.entryInfoList(QDir::Files | QDir::Hidden);
    // Names without their extension, lower-cased, of each kind.
    QSet<QString> settings;
    // Both sets must be complete before the second loop judges any file, since a partner may come
    // later in the listing. "Lake.RWE" and "lake.rwm" both reduce to "lake" and count as a pair.
    QSet<QString> masks;
    for (const QFileInfo& file : files) {
        const QString suffix = file.suffix().toLower();
        if (suffix == QLatin1String("rwe"))
            settings.insert(file.completeBaseName().toLower());
        else if (suffix == QLatin1String("rwm"))
            masks.insert(file.completeBaseName().toLower());
    }
    for (const QFileInfo& file : files) {
        const QString suffix = file.suffix().toLower();
        const QString name = file.completeBaseName().toLower();
        const bool orphan = (suffix == QLatin1String("rwe") && !masks.contains(name))
                         || (suffix == QLatin1String("rwm") && !settings.contains(name));
        // A failed removal is ignored here; the file remains an orphan for the next sweep.
        if (orphan)
            QFile::remove(file.filePath());
    }
}

bool FollowingHotspotLink()
{
    return following;
}

std::optional<LinkNotice> FollowHotspotLink(const FrameDocument& document, int hotspot, const FollowLinkSteps& steps)
{
    const LinkNotice failed{QStringLiteral("Error while trying to follow the link."), QStringLiteral("Error"), true};
    const QString path = document.Folder() + FrameDocument::HotspotFileName(hotspot, 'b');
    if (!platform::FileExists(path))
        return LinkNotice{QStringLiteral("File Not Found: ") + path + QStringLiteral("\n\nClick 'Refresh All' and try again."),
                          QStringLiteral("Error"), true};
    qint16 linked = 0;
    QString target;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
        // Eleven items are passed over, so the next two reads give the twelfth, the link number,
        // and the thirteenth, the frame's name. The target is held in a local because the steps
        // below close the open frame.
        items.skip(11);
        linked = items.integer();
        target = items.text();
    } catch (const std::exception&) {
        return failed;
    }
    if (target.isEmpty() || linked == 0)
        return LinkNotice{QStringLiteral("The selected hotspot is not linked to any frame. To link it to a frame, go "
                                         "to the Hotspot Properties and select 'Go to another frame...'"),
                          QStringLiteral("No Link Found"), false};
    if (!platform::FileExists(storage::ProjectPaths().FramesPath + target + QStringLiteral(".fme")))
        return LinkNotice{QStringLiteral("Frame Not Found: '") + target
                              + QStringLiteral("'.\n\nTo fix the broken link, change the hotspot properties."),
                          QStringLiteral("Frame Not Found"), false};

    // Whatever happens on the way, the windows come back and the flag is cleared.
    struct Restore {
        const FollowLinkSteps& steps;
        bool opened = false;
        ~Restore()
        {
            // During both callbacks FollowingHotspotLink still answers true, because the flag is
            // lowered last. The editor comes to the front only if opened was set, so a failed
            // attempt doesn't raise it.
            if (steps.enableMenuAndFramesWindow)
                steps.enableMenuAndFramesWindow(true);
            if (opened && steps.bringEditorToFront)
                steps.bringEditorToFront();
            following = false;
        }
    };
    if (steps.enableMenuAndFramesWindow)
        steps.enableMenuAndFramesWindow(false);
    following = true;
    Restore restore{steps};
    const auto pause = [&] {
        if (steps.pause)
            steps.pause(0.3);
    };
    // The open frame is left before the target is opened, with a pause around each step. An
    // exception from any of them ends in the general failure notice, and the guard still runs on
    // return.
    try {
        pause();
        if (steps.goBackToMenuScreen)
            steps.goBackToMenuScreen();
        pause();
        if (steps.openFrameInEditor)
            steps.openFrameInEditor(target);
        pause();
    } catch (const std::exception&) {
        return failed;
    }
    // Reached once every step has finished without an exception; the guard's destructor reads it
    // on the way out.
    restore.opened = true;
    return std::nullopt;
}

} // namespace frame_editor
