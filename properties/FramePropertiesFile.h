#pragma once
// The frame properties dialog's side of a frame's settings file Frames/<frame>.fme and of the
// older sound-channel file Frames/<frame>.chn beside it: which item fills which control, how the
// sound data of older versions becomes channels, and the 75 items that saving writes.
//
// Reading fills only the item groups that the file holds; everything after them keeps the dialog's
// defaults. Older sound items (4, 5, 12, 13 and 23) become channels 6 and 7, the ".chn" file sets
// channels 1 to 5 after the ".fme"; saving writes those items empty and deletes the ".chn".
#include "properties/FramePropertiesValues.h"

#include <QString>

namespace storage {
struct FrameSettings;
}

namespace properties {

struct FrameLoadOutcome {
    bool failed = false;          // the ".fme" could not be read whole ("Error loading frame properties.")
    QString error;                // what went wrong, naming the file
    bool obsoleteAudio = false;   // older sound data was converted into channels
    bool legacyFailed = false;    // the ".chn" could not be read ("Unable to load old sound system information.")
};

// Reads Frames/<frame>.fme and then Frames/<frame>.chn (when the first was read without failure)
// into values, which hold the dialog's defaults beforehand.
FrameLoadOutcome LoadFrameValues(const QString& fmePath, const QString& chnPath, FramePropertiesValues& values);

// The same from a settings record already read: `settings.groupsRead` says how far it goes.
void ApplyFrameSettings(const storage::FrameSettings& settings, FramePropertiesValues& values, bool* obsoleteAudio);

// Reads a legacy channel file into channels 1 to 5. Returns false when it could not be read whole
// (what was set before the damage stays); a missing file is no failure.
bool LoadLegacyChannels(const QString& chnPath, FramePropertiesValues& values, bool* obsoleteAudio);

// The settings record that saving writes: all 75 items, the older sound items empty.
storage::FrameSettings FrameSettingsFromValues(const FramePropertiesValues& values);

// Writes the ".fme" whole (through a temporary file) and deletes the ".chn" when there is one.
// Throws platform::FileError when the file cannot be written.
void SaveFrameValues(const QString& fmePath, const QString& chnPath, const FramePropertiesValues& values);

// The category a plugin file parameter picks from: its Tag's number when it lies in 1 to 9, else
// 7 ("External Files").
int PluginParameterCategory(const QString& tag);

} // namespace properties
