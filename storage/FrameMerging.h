#pragma once
// Run-time frame merging: the merge list Config/Merge pairs a frame A with a frame B, and A's
// merged packs FramesData/<A>.mr1 to .mr3 hold A's text, appearance and click packs followed by
// B's, which the game reads in place of A's own packs.
//
// Merge list: "RUNTIME FRAMES MERGING", 22 hyphens, the editor version, 0, 0, "", "", #FALSE#,
// #FALSE#, 1, then per pair: A's name, 1, B's name.
#include "platform/MessageBox.h"
#include "platform/SequentialFile.h"

#include <QList>
#include <QString>

namespace storage {

struct MergePair {
    QString frame;    // A
    QString partner;  // B
};

QString MergeListPath();
// Throws FileError.
QList<MergePair> ReadMergeList(const QString& path);
QList<MergePair> ParseMergeList(platform::SequentialReader& reader);
// Pairs whose partner is empty or "-- No Frame --" are not written. Saved through a temporary file;
// throws FileError.
void SaveMergeList(const QString& path, const QList<MergePair>& pairs);

// Writes A's three merged packs from A's and B's packs. False when a name is empty, an old merged
// pack resisted deletion or another error occurred (each adding its box to problems).
bool MergeFrames(const QString& frame, const QString& partner, platform::MessageRequests& problems);

// Rebuilds the merged packs of every pair of the merge list in which the frame takes part; the
// boxes of the failures are added to problems.
void MergeFrameWithAssociatedFrames(const QString& frame, platform::MessageRequests& problems);

// Removes FramesData/<frame>.mr1 to .mr3 (for a frame that has no partner any more).
void DeleteMergedPacks(const QString& frame);

} // namespace storage
