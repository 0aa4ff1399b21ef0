/*
 * Answers questions about frames by looking at the files on disk. FrameExists and
 * CountProjectFrames use the open project's shared paths, while AnyFrameRecordAnswersYes works
 * only on the folders it is given. It walks the visible frame files, puts each one's settings to
 * the question first and its two packs after that, and stops at the first yes.
 */
#include "storage/ProjectFrames.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameFolderConfinement.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/RecordItems.h"

#include <QFileInfo>

namespace storage {

namespace {

// Called only when question.settings is set. On a file error the question sees whatever
// ReadFrameSettings had filled in, with the other fields as FrameSettings starts them.
bool SettingsAnswerYes(const QString& path, const FrameRecordQuestion& question)
{
    FrameSettings settings;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        ReadFrameSettings(reader, settings);
    } catch (const platform::FileError&) {
        // what was read before the damage still counts
    }
    return question.settings(settings);
}

bool PackAnswersYes(const QString& path, const FrameRecordQuestion& question)
{
    // A frame without this pack answers no; that is not an error.
    if (!QFileInfo(path).isFile())
        return false;
    bool found = false;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        FramePack::scan(reader, [&found, &question](const FramePack::Record&, platform::SequentialReader& content) {
            // The scan is not broken off after a yes; the remaining records are passed over
            // unasked.
            if (found)
                return;
            RecordItems items(content, RecordSource::Pack);
            HotspotAction action;
            // Caught per record, so a damaged action does not end the scan of the whole pack.
            try {
                ReadHotspotAction(items, action);
            } catch (const platform::FileError&) {
                // what was read before the damage still counts
            }
            found = question.action(action);
        });
    } catch (const platform::FileError&) {
        // a pack that cannot be read: the records found before count
    }
    return found;
}

} // namespace

qint16 FrameExists(const QString& frameName)
{
    const QString& framesPath = ProjectPaths().FramesPath;
    // A frame name never holds a wildcard; such a name must not find some other frame.
    if (framesPath.isEmpty() || frameName.contains(u'*') || frameName.contains(u'?'))
        return platform::AnswerNo;
    // Plain joining: framesPath must end in a separator.
    const QString path = framesPath + frameName + QStringLiteral(".fme");
    // A path that IsInsideGameFolder refuses counts as missing, even if a file is there.
    return IsInsideGameFolder(path) && platform::FileExists(path) ? 0 : platform::AnswerNo;
}

qint32 CountProjectFrames()
{
    const QString& framesPath = ProjectPaths().FramesPath;
    // Both are tested because either one being empty means that no project is open.
    if (ProjectSettings().ProjectName.isEmpty() || framesPath.isEmpty())
        return 0;
    return static_cast<qint32>(platform::VisibleFiles(framesPath, QStringLiteral("*.fme")).size());
}

bool AnyFrameRecordAnswersYes(const QString& framesFolder, const QString& framesDataFolder,
                              const FrameRecordQuestion& question, const std::atomic<bool>* cancelled)
{
    if (framesFolder.isEmpty())
        return false;
    // Without a flag the search cannot be cancelled.
    const auto givenUp = [cancelled] { return cancelled && cancelled->load(); };
    for (const QString& file : platform::VisibleFiles(framesFolder, QStringLiteral("*.fme"))) {
        // Checked once per frame, so a frame already begun is finished before the search gives up.
        if (givenUp())
            return false;
        if (question.settings && SettingsAnswerYes(platform::ResolveInFolder(framesFolder, file), question))
            return true;
        // Without an action question or a data folder only the settings files are searched.
        if (!question.action || framesDataFolder.isEmpty())
            continue;
        // Only the last suffix is cut: "hall.left.fme" gives "hall.left", and its packs are
        // "hall.left.fm" followed by the number of the kind.
        const QString frame = QFileInfo(file).completeBaseName();
        for (const int kind : {ClickPack, ItemDropPack}) {
            const QString pack = platform::ResolveInFolder(framesDataFolder, frame + QStringLiteral(".fm%1").arg(kind));
            if (PackAnswersYes(pack, question))
                return true;
        }
    }
    return false;
}

} // namespace storage
