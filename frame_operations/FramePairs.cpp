/*
 * Moves frame lists between the project's Config files and editable rows. A list is loaded by
 * making one row per frame with the mode's marker as target and laying the stored pairs over it;
 * saving filters the rows back to real pairs. Resume and merging share the load and save helpers,
 * and pass in their own marker, file name, reader and writer. Loading also returns a record of the
 * pairs it could read, which must be handed on to the merge step so that it does not delete packs
 * because of an incomplete list.
 */
#include "frame_operations/FramePairs.h"

#include "frame_operations/FramesOperations.h"
#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "storage/FrameMerging.h"
#include "storage/LoadFailures.h"
#include "storage/PathHelpers.h"
#include "storage/ProjectPaths.h"
#include "storage/SavedGames.h"

#include <algorithm>
#include <optional>

namespace frame_operations {
namespace {

QString ConfigFile(const QString& name)
{
    return platform::ResolveInFolder(storage::ProjectPaths().ConfigPath, name);
}

bool LessIgnoringCase(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

QList<FrameRow> ListProjectFrames(const QString& marker, platform::MessageRequests& problems)
{
    QList<FrameRow> rows;
    try {
        // The whole list is fetched before the first row is appended, so an error from the fetch
        // gives no rows at all.
        for (const storage::FrameAssignment& frame : storage::ListFramesOfFolder(storage::AllFramesFolderName()))
            rows.append({frame.frame, frame.folder, marker});
    } catch (const platform::Error& error) {
        problems.append({QStringLiteral("Error"), QStringLiteral("Error loading list of frames.\r\n\r\n") + error.words(),
                         platform::MessageIcon::Warning, platform::MessageButtons::Ok});
    }
    return rows;
}

QStringList TargetChoices(const QString& marker)
{
    QStringList choices{marker};
    for (const QString& file : platform::VisibleFiles(storage::ProjectPaths().FramesPath, QStringLiteral("*.fme")))
        choices.append(storage::RemoveExtension(file));
    return choices;
}

QStringList FolderChoices(platform::MessageRequests& problems)
{
    QStringList folders{storage::DefaultFolderName()};
    const QString path = ConfigFile(QStringLiteral("Folders"));
    if (platform::FileExists(path)) {
        // Read item by item, so that the names before a damaged item stay.
        try {
            platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
            // The reader is sequential, so the three items before the count have to be passed over
            // to reach it. A count of 0 or less adds no names.
            reader.skipItems(3);
            const qint16 count = reader.readInteger();
            for (int i = 0; i < count; ++i)
                folders.append(reader.readString());
        } catch (const platform::Error& error) {
            problems.append(FileStepError(QStringLiteral("Error loading list of folders."), error.words()));
        }
    }
    // Stands after the catch so that a partly read list is sorted too. The default folder is
    // sorted in among the others, not kept at the top.
    std::sort(folders.begin(), folders.end(), LessIgnoringCase);
    return folders;
}

void ApplyPairs(QList<FrameRow>& rows, const FramePairList& pairs, const QString& marker)
{
    for (const auto& [frame, target] : pairs) {
        // Such a pair does not clear anything: a target set by an earlier pair of the same frame
        // stays.
        if (target.isEmpty() || target == marker)
            continue;
        for (FrameRow& row : rows) {
            // With the pairs (Hall, Cave) and (HALL, Attic), the row "Hall" ends with the target
            // "Attic". The target is stored as read, without a check that such a frame exists.
            if (row.frame.compare(frame, Qt::CaseInsensitive) == 0)
                row.target = target;
        }
    }
}

FramePairList PairsFromRows(const QList<FrameRow>& rows, const QString& marker)
{
    FramePairList pairs;
    for (const FrameRow& row : rows) {
        // Keeps the marker, which is only display text, out of the stored file; a frame without a
        // pair is recorded by its absence.
        if (!row.target.isEmpty() && row.target != marker)
            pairs.append({row.frame, row.target});
    }
    return pairs;
}

bool PairListLoad::pairKnown(const QString& frame) const
{
    // In an undamaged list, finding no pair means there is none, so every frame is known. If a
    // damaged list gave only "Hall", then "HALL" is known and "Cave" is not.
    return !damaged || framesRead.contains(frame, Qt::CaseInsensitive);
}

namespace {

// Applies the pairs of Config/<name> when it exists. A damaged list adds `failure` with its error
// and gives the pairs read before the damage; the file is copied beside itself so that saving the
// rows loses none of the pairs after it (without a copy it stays marked as failed to load, and
// its writer refuses to replace it).
PairListLoad LoadPairs(QList<FrameRow>& rows, const QString& name, const QString& marker,
                       const std::function<std::pair<FramePairList, std::optional<platform::FileError>>(const QString&)>& read,
                       const QString& failure, platform::MessageRequests& problems)
{
    PairListLoad load;
    const QString path = ConfigFile(name);
    // The default result is undamaged, so a missing file counts as a complete list without pairs
    // and every frame is known.
    if (!platform::FileExists(path))
        return load;
    // The reader hands back its problem beside the pairs, which is what lets the pairs before the
    // damage be applied.
    const auto [pairs, problem] = read(path);
    ApplyPairs(rows, pairs, marker);
    // Taken from the pairs, not the rows: a pair that ApplyPairs skipped, such as one with an
    // empty target, was still read and counts as known.
    for (const auto& pair : pairs)
        load.framesRead.append(pair.first);
    if (problem) {
        load.damaged = true;
        // Marked before the copy is tried, so that a failed copy leaves the mark in place and the
        // damaged file is not replaced.
        storage::MarkLoadFailed(path, *problem);
        load.keptCopy = storage::KeepDamagedCopy(path);
        QString text = problem->words();
        if (!load.keptCopy.isEmpty())
            text += QStringLiteral("\r\n\r\nA copy of the damaged file is kept beside it:\r\n") + load.keptCopy;
        problems.append(FileStepError(failure, text));
    } else {
        storage::MarkLoaded(path);
    }
    return load;
}

// Writes Config/<name> through `write`; false after adding `failure`.
bool SavePairs(const QString& name, const std::function<void(const QString&)>& write, const QString& failure,
               platform::MessageRequests& problems)
{
    // The writer runs inside the try, so a refusal it throws as platform::Error also ends as a box
    // and false.
    try {
        write(ConfigFile(name));
        return true;
    } catch (const platform::Error& error) {
        problems.append(FileStepError(failure, error.words()));
        return false;
    }
}

} // namespace

// The rows must have been listed with SameFrame. With another marker, saving would take the marker
// text of unpaired rows for a real target.
PairListLoad LoadResumeLocations(QList<FrameRow>& rows, platform::MessageRequests& problems)
{
    const auto read = [](const QString& path) {
        storage::ResumeList list = storage::ReadResumeList(path);
        return std::pair{list.pairs, list.problem};
    };
    return LoadPairs(rows, QStringLiteral("Resume"), SameFrame, read, QStringLiteral("Error loading resume locations."),
                     problems);
}

bool SaveResumeLocations(const QList<FrameRow>& rows, platform::MessageRequests& problems)
{
    return SavePairs(
        QStringLiteral("Resume"),
        [&](const QString& path) { storage::WriteResumeList(path, PairsFromRows(rows, SameFrame)); },
        QStringLiteral("Error saving resume locations."), problems);
}

PairListLoad LoadMergeFrames(QList<FrameRow>& rows, platform::MessageRequests& problems)
{
    const auto read = [](const QString& path) {
        const storage::MergeList list = storage::ReadMergeList(path);
        // The merge list has its own pair type, so it is converted to the form the shared helper
        // takes; SaveMergeFrames converts back.
        FramePairList pairs;
        for (const storage::MergePair& pair : list.pairs)
            pairs.append({pair.frame, pair.partner});
        return std::pair{pairs, list.problem};
    };
    return LoadPairs(rows, QStringLiteral("Merge"), NoFrame, read,
                     QStringLiteral("Error loading frames merging information."), problems);
}

bool SaveMergeFrames(const QList<FrameRow>& rows, platform::MessageRequests& problems)
{
    QList<storage::MergePair> pairs;
    for (const auto& [frame, partner] : PairsFromRows(rows, NoFrame))
        pairs.append({frame, partner});
    // The writer is called even when no pair is left; skipping it would leave the old pairs in the
    // file to be loaded again.
    return SavePairs(
        QStringLiteral("Merge"), [&](const QString& path) { storage::SaveMergeList(path, pairs); },
        QStringLiteral("Error saving frames merging information."), problems);
}

// The default `load` counts as undamaged, so leaving it out after a damaged list would delete
// packs whose pairs were merely not read.
bool ApplyMergeFrames(const QList<FrameRow>& rows, platform::MessageRequests& problems,
                      const std::function<void(bool)>& busy, const PairListLoad& load)
{
    if (busy)
        busy(true);
    bool merged = true;
    for (const FrameRow& row : rows) {
        if (row.target.isEmpty() || row.target == NoFrame) {
            // A row without a target may only have lost its pair to the damage, so its packs are
            // deleted only when the list is known to hold none or the pair was read and since
            // removed.
            if (load.pairKnown(row.frame))
                storage::DeleteMergedPacks(row.frame);
            continue;
        }
        if (!storage::MergeFrames(row.frame, row.target, problems)) {
            problems.append({QStringLiteral("Error"),
                             QStringLiteral("Unable to merge frames. Open the \"Runtime Frames Merging\" window and "
                                            "click \"OK\" to try again."),
                             platform::MessageIcon::Critical, platform::MessageButtons::Ok});
            merged = false;
            // Leaves the loop, not the function, so that busy(false) is still called. Rows before
            // this one stay merged or cleared, and later ones are not touched.
            break;
        }
    }
    if (busy)
        busy(false);
    return merged;
}

bool SaveFolderAssignments(const QList<FrameRow>& rows, platform::MessageRequests& problems)
{
    QList<storage::FrameAssignment> assignments;
    // Every row is passed on, with its target dropped, since only the folder matters here.
    for (const FrameRow& row : rows)
        assignments.append({row.frame, row.folder});
    return storage::SaveFramesListFolders(assignments, problems);
}

} // namespace frame_operations
