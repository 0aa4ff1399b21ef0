#pragma once
// The frame lists of the organize, resume and merging modes of the frames operations dialog: one
// row a frame with its folder and, for resume and merging, the frame it points at (or the mode's
// marker for none), read from and written to Config/Frames, Config/Resume and Config/Merge.
#include "platform/MessageBox.h"
#include "storage/FrameFolders.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <utility>

namespace frame_operations {

inline const QString SameFrame = QStringLiteral("-- Same Frame --");
inline const QString NoFrame = QStringLiteral("-- No Frame --");

struct FrameRow {
    QString frame;
    QString folder;
    QString target; // the resume frame or partner; the marker when none
    friend bool operator==(const FrameRow&, const FrameRow&) = default;
};
using FramePairList = QList<std::pair<QString, QString>>;

// The loading and saving functions add the boxes of their failures to `problems` for the window to
// show.

// Every frame of the project with its folder and the marker as target; a failure adds "Error
// loading list of frames." and gives the rows it could not list as none.
QList<FrameRow> ListProjectFrames(const QString& marker, platform::MessageRequests& problems);
// The frame names for the target drop-down: the marker, then every frame alphabetically.
QStringList TargetChoices(const QString& marker);
// The folder drop-down of the organize mode: "Default Folder" and the folders of Config/Folders,
// alphabetical; a read error adds "Error loading list of folders." and keeps the names read.
QStringList FolderChoices(platform::MessageRequests& problems);

// Pairs whose target is empty or the marker are skipped; the others set the target of every row of
// that frame (any letter case); later pairs win; pairs of frames without a row are dropped.
void ApplyPairs(QList<FrameRow>& rows, const FramePairList& pairs, const QString& marker);
// The rows with a target other than the marker or empty, in list order.
FramePairList PairsFromRows(const QList<FrameRow>& rows, const QString& marker);

// What loading a pair list found. A list damaged part-way gives the pairs before the damage; the
// rest of it is kept only in the damaged file's copy, so a pair of any other frame may stand there.
struct PairListLoad {
    bool damaged = false;
    QStringList framesRead; // the frames of the pairs read, in file order
    QString keptCopy;       // the damaged file's copy beside it; empty when none could be made
    // False for a frame whose pair may stand in the part of a damaged list that was not read.
    bool pairKnown(const QString& frame) const;
};

// Config/Resume: loading applies it when it exists ("Error loading resume locations."), saving
// replaces it (false after "Error saving resume locations."). A damaged list applies the pairs
// before the damage and is copied beside itself first; when no copy could be made, saving refuses
// to replace it.
PairListLoad LoadResumeLocations(QList<FrameRow>& rows, platform::MessageRequests& problems);
bool SaveResumeLocations(const QList<FrameRow>& rows, platform::MessageRequests& problems);

// Config/Merge, likewise ("Error loading/saving frames merging information.").
PairListLoad LoadMergeFrames(QList<FrameRow>& rows, platform::MessageRequests& problems);
bool SaveMergeFrames(const QList<FrameRow>& rows, platform::MessageRequests& problems);
// Writes the merged packs of every paired row and deletes those of the unpaired ones whose pair is
// known from `load` (after a damaged list, the merged packs of the other frames stay), in list
// order; at a failed merge adds the merge's problem and "Unable to merge frames. ..." and stops
// (false). `busy` is told true before and false after, also after a stop.
bool ApplyMergeFrames(const QList<FrameRow>& rows, platform::MessageRequests& problems,
                      const std::function<void(bool)>& busy = {}, const PairListLoad& load = {});

// Writes Config/Frames from the organize rows; false after adding its problem.
bool SaveFolderAssignments(const QList<FrameRow>& rows, platform::MessageRequests& problems);

} // namespace frame_operations
