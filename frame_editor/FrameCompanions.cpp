#include "frame_editor/FrameCompanions.h"

#include "platform/Error.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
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

bool following = false;

bool Confirmed(const QString& question, const QString& frame)
{
    return platform::ShowMessage(question + u'"' + frame + QStringLiteral("\"?"), platform::MessageIcon::Question,
                                 QStringLiteral("Confirm?"), platform::MessageButtons::YesNo)
        == platform::AnswerYes;
}

// Deletes the file when it exists; throws platform::Error with the system's reason when it stays.
void DeleteExisting(const QString& path)
{
    const QString found = platform::ResolvePath(path);
    if (!QFile::exists(found))
        return;
    QFile file(found);
    if (!file.remove())
        throw platform::Error(file.errorString(), found);
}

void ShowRemovalFailure(const QString& what, const std::exception& error)
{
    platform::ShowMessage(what + QStringLiteral("\n\n") + platform::ErrorText(error), platform::MessageIcon::Critical,
                          QStringLiteral("Error"));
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

void RemoveRipplingWaterEffect(const QString& frame)
{
    if (!Confirmed(QStringLiteral("Do you really want to remove the Rippling Water Effect from the frame named "), frame))
        return;
    try {
        DeleteExisting(scripting::RipplingWaterSettingsPath(frame));
        DeleteExisting(scripting::RipplingWaterMaskPath(frame));
    } catch (const std::exception& error) {
        ShowRemovalFailure(QStringLiteral("Error removing Rippling Water Effect."), error);
    }
}

void RemoveDialogue(const QString& frame)
{
    if (!Confirmed(QStringLiteral("Do you really want to remove the dialogue from the frame named "), frame))
        return;
    try {
        DeleteExisting(storage::ProjectPaths().FramesDataPath + frame + QStringLiteral(".dlg"));
    } catch (const std::exception& error) {
        ShowRemovalFailure(QStringLiteral("Error removing Dialogue."), error);
    }
}

void RemoveOrphanEffectFiles()
{
    if (storage::LeadsOutsideProject(storage::ProjectPaths().FramesPath))
        return; // the files there are not the project's
    const QDir frames(storage::ProjectPaths().FramesPath);
    const QFileInfoList files = frames.entryInfoList(QDir::Files | QDir::Hidden);
    // Names without their extension, lower-cased, of each kind.
    QSet<QString> settings;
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
        if (orphan)
            QFile::remove(file.filePath());
    }
}

bool FollowingHotspotLink()
{
    return following;
}

void FollowHotspotLink(int hotspot, const FollowLinkSteps& steps)
{
    const QString path = storage::ProjectPaths().ProjectTempPath + QString::number(hotspot) + QStringLiteral("b.dat");
    if (!platform::FileExists(path)) {
        platform::ShowMessage(QStringLiteral("File Not Found: ") + path + QStringLiteral("\n\nClick 'Refresh All' and try again."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        return;
    }
    qint16 linked = 0;
    QString target;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
        items.skip(11);
        linked = items.integer();
        target = items.text();
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("Error while trying to follow the link."), platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
        return;
    }
    if (target.isEmpty() || linked == 0) {
        platform::ShowMessage(QStringLiteral("The selected hotspot is not linked to any frame. To link it to a frame, go "
                                             "to the Hotspot Properties and select 'Go to another frame...'"),
                              platform::MessageIcon::Information, QStringLiteral("No Link Found"));
        return;
    }
    if (!platform::FileExists(storage::ProjectPaths().FramesPath + target + QStringLiteral(".fme"))) {
        platform::ShowMessage(QStringLiteral("Frame Not Found: '") + target
                                  + QStringLiteral("'.\n\nTo fix the broken link, change the hotspot properties."),
                              platform::MessageIcon::Information, QStringLiteral("Frame Not Found"));
        return;
    }

    // Whatever happens on the way, the windows come back and the flag is cleared.
    struct Restore {
        const FollowLinkSteps& steps;
        bool opened = false;
        ~Restore()
        {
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
    try {
        pause();
        if (steps.goBackToMenuScreen)
            steps.goBackToMenuScreen();
        pause();
        if (steps.openFrameInEditor)
            steps.openFrameInEditor(target);
        pause();
    } catch (const std::exception&) {
        platform::ShowMessage(QStringLiteral("Error while trying to follow the link."), platform::MessageIcon::Warning,
                              QStringLiteral("Error"));
        return;
    }
    restore.opened = true;
}

} // namespace frame_editor
