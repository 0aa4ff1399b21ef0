#pragma once
// Run-time frame merging: the merge list Config/Merge pairs a frame A with a frame B, and A's
// merged packs FramesData/<A>.mr1 to .mr3 hold A's text, appearance and click packs followed by
// B's, which the game reads in place of A's own packs.
//
// Merge list: "RUNTIME FRAMES MERGING", 22 hyphens, the editor version, 0, 0, "", "", #FALSE#,
// #FALSE#, 1, then per pair: A's name, 1, B's name.
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"

#include <QList>
#include <QString>
#include <optional>

namespace storage {

struct MergePair {
    QString frame;    // A
    QString partner;  // B
};

// The pairs of a merge list as far as they could be read: a list cut or damaged part-way gives the
// pairs before the damage with the error met there (a file that can't be read gives none with its
// error).
struct MergeList {
    QList<MergePair> pairs;
    std::optional<platform::FileError> problem;
};

QString MergeListPath();
MergeList ReadMergeList(const QString& path);
MergeList ParseMergeList(platform::SequentialReader& reader);
// Pairs whose partner is empty or "-- No Frame --" are not written. Saved through a temporary file;
// throws FileError, also when the list failed to load in this session and was not set aside
// (storage/LoadFailures.h).
void SaveMergeList(const QString& path, const QList<MergePair>& pairs);

// Writes A's three merged packs from A's and B's packs. False when a name is empty, an old merged
// pack resisted deletion or another error occurred (each adding its box to problems).
bool MergeFrames(const QString& frame, const QString& partner, platform::MessageRequests& problems);

// Rebuilds the merged packs of every pair of the merge list in which the frame takes part, up to
// a damaged item of the list; the boxes of the failures are added to problems.
void MergeFrameWithAssociatedFrames(const QString& frame, platform::MessageRequests& problems);

// Removes FramesData/<frame>.mr1 to .mr3 (for a frame that has no partner any more).
void DeleteMergedPacks(const QString& frame);

} // namespace storage
