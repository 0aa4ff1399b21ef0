#pragma once
// Questions about the frames of the open project.
#include <QString>

namespace storage {

// 0 when the frame's settings file FramesPath + name + ".fme" exists, 7 when it does not (note
// the sense); its data packs do not count. Missing also when no project is open.
qint16 FrameExists(const QString& frameName);

// The number of visible ".fme" files in FramesPath; 0 when no project is open (ProjectName or
// FramesPath empty).
qint32 CountProjectFrames();

} // namespace storage
