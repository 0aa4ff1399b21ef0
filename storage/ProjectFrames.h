#pragma once
// Questions about the frames of the open project.
#include <QString>

namespace storage {

// 0 when the frame's settings file FramesPath + name + ".fme" exists, 7 when it does not (note
// the sense); its data packs do not count. Missing also when no project is open.
qint16 FrameExists(const QString& frameName);

// The number of visible ".fme" files in the frames folder; 0 when no project is open (the
// project name or the frames folder empty).
qint32 CountProjectFrames(const QString& framesPath, const QString& projectName);

} // namespace storage
