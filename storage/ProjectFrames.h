#pragma once
// Questions about the frames of the open project.
#include <QString>

#include <atomic>
#include <functional>

namespace storage {

struct FrameSettings;
struct HotspotAction;

// 0 when the frame's settings file FramesPath + name + ".fme" exists, 7 when it does not (note
// the sense); its data packs do not count. Missing also when no project is open.
qint16 FrameExists(const QString& frameName);

// The number of visible ".fme" files in FramesPath; 0 when no project is open (ProjectName or
// FramesPath empty).
qint32 CountProjectFrames();

// A question put to every record of the frames that the game acts on: a frame's settings, and a
// hotspot's click or item-drop action.
struct FrameRecordQuestion {
    std::function<bool(const FrameSettings&)> settings;
    std::function<bool(const HotspotAction&)> action;
};
// Whether a record answers yes: the settings files (".fme") in the frames folder, and the records
// of those frames' own click and item-drop packs in the frames data folder. A damaged file or
// record is asked about what was read before the damage (the game reports the damage where it
// reads it); one that cannot be read tells nothing. Reads only the folders given, so it may run on
// any thread; gives up (false) once cancelled is set.
bool AnyFrameRecordAnswersYes(const QString& framesFolder, const QString& framesDataFolder,
                              const FrameRecordQuestion& question, const std::atomic<bool>* cancelled = nullptr);

} // namespace storage
