#pragma once
// The editor's boxes for the problems of moving a frame's working files (storage/FramePacking.h)
// and of merging frames (storage/FrameMerging.h).
#include "storage/FrameMerging.h"
#include "storage/FramePacking.h"

namespace storage {

// Shows each problem in its box, in the order they were met.
void ShowFramePackingProblems(const FramePackingProblems& problems);

// OpenProject (storage/ProjectOpening.h) asking its questions with the box, then its boxes, then
// the boxes of packing an older project's frames.
qint16 OpenProjectShowingPackingProblems(const QString& folder);

// MergeFrameWithAssociatedFrames of storage/FrameMerging.h, then the boxes of its failures.
void MergeFrameWithAssociatedFrames(const QString& frame);

} // namespace storage
