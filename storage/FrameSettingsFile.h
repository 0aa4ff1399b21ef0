#pragma once
// The frame settings file Frames/<frame>.fme (75 items in ten groups A to J; files of older
// versions end after a group and readers take defaults for the rest), the hotspot count file
// Frames/<frame>.lks, and the current-frame header that editor and game keep in module state.
#include "platform/MessageBox.h"
#include "storage/SoundChannelBlock.h"

#include <QByteArray>
#include <QString>

namespace storage {

struct FrameSettings {
    // A: items 1 to 10, always present.
    qint16 FrameStyle = 0;            // 0 solid colour, 1 picture
    QString FrameBackground;          // colour as decimal digits, or the picture file name
    bool FrameTiled = false;
    bool OldStopSound = false;        // old format, item 4
    QString OldSoundFile;             // old format, item 5
    bool TimerEnabled = false;
    QString TimerSeconds;             // as written: "4", "0.5"; see TimerDelaySeconds
    QString TimerDestination;         // a frame, "[Last visited frame]" or "[Quit]"
    QString VideoFile;
    // B
    bool StopAllSounds = false;
    bool OldStopMusic = false;
    QString OldMusicFile;
    // C
    bool VideoFullScreen = false;
    bool VideoAtPosition = false;
    double VideoLeft = 0, VideoTop = 0, VideoWidth = 0, VideoHeight = 0;
    // D
    bool OldSoundLoops = true;
    // E
    bool UseTransition = false;
    double TransitionDuration = 0;    // milliseconds
    // F
    qint16 TransitionNumber = 1;      // 1 "Alphablending"
    // G
    bool RunScript = false;
    QString Script;                   // stored form: double quotes as "|"
    // H
    double FadeDuration = 0;          // milliseconds
    SoundChannelBlock Channels;
    // I
    bool VideoBeforeFrame = false;
    // J
    QString PluginData;               // stored form: double quotes as "~"

    // How many groups the file held: 1 (A only) to 10 (A to J).
    int groupsRead = 0;

    // The timer delay: the leading decimal number of item 7, 0 when there is none.
    double TimerDelaySeconds() const;
    enum class VideoPlacement { FullScreen, AtPosition, Stretched };
    // Items 17 and 18. A file that ends before them places the video full screen (1:1), as the
    // frame properties dialog shows such a file, rather than stretching it into an empty rectangle.
    VideoPlacement videoPlacement() const;
    // Item 8 names "[Quit]" / "[Last visited frame]" in any letter case.
    bool TimerQuits() const;
    bool TimerGoesBack() const;
};

struct FrameSettingsRules {
    // The frame properties dialog refuses a transition number outside 0 to 5 and a sound action
    // outside 0 to 4.
    bool checkRanges = false;
};

// Reads a settings file into settings, group by group; throws FileError on a failure, leaving
// the items read before it in settings.
void ReadFrameSettings(platform::SequentialReader& reader, FrameSettings& settings,
                       const FrameSettingsRules& rules = {});
FrameSettings LoadFrameSettingsFile(const QString& path, const FrameSettingsRules& rules = {});

// All 75 items, as the frame properties dialog writes them.
void WriteFrameSettings(platform::SequentialWriter& writer, const FrameSettings& settings);
void SaveFrameSettingsFile(const QString& path, const FrameSettings& settings);

// The ten items of a new frame: style, the background (colour digits or picture name, quoted),
// the tiled flag, then the defaults with a timer of 4 seconds and item 10 #TRUE#.
void SaveNewFrameSettingsFile(const QString& path, qint16 style, const QString& background, bool tiled);

// FramesPath & frame & ".fme" / ".lks", found in any letter case.
QString FrameSettingsPath(const QString& frame);
QString HotspotCountPath(const QString& frame);

// The current-frame header (module state shared by editor and game).
struct CurrentFrameState {
    QString CurrentFrameName;
    qint16 FrameStyle = 0;
    QString FrameBackground;
    bool FrameTiled = false;
    qint16 FrameHotspotCount = 0;
};
CurrentFrameState& CurrentFrame();
void ResetCurrentFrame();

// Sets FrameHotspotCount and writes the current frame's .lks; a failure adds the read-only box
// ("Unable to access project files. ...") to problems.
void SaveHotspotsCount(qint16 count, platform::MessageRequests& problems);
// 0 when the .lks file is missing; a failure adds the box "Error reading the hotspots count ..."
// to problems and gives 0.
qint16 ReadHotspotsCount(const QString& frame, platform::MessageRequests& problems);

// The open frame's count is a working file beside its other working files: unpacking copies
// Frames/<frame>.lks to Temp/<frame>.lks, the frame editor reads and writes only that copy, and
// packing counts by it and writes it back to the Frames folder after the packs. So dropping the
// working files (or a crash) never leaves a count without the files it counts.
QString WorkingHotspotCountPath(const QString& frame);
// The bytes of a hotspots count file holding count, for a writer that puts the count in place
// together with other files.
QByteArray HotspotsCountBytes(qint16 count);
// Like ReadHotspotsCount, from the working copy.
qint16 ReadWorkingHotspotsCount(const QString& frame, platform::MessageRequests& problems);
// Like SaveHotspotsCount, into the working copy of the current frame, or of the frame named.
void SaveWorkingHotspotsCount(qint16 count, platform::MessageRequests& problems);
void SaveWorkingHotspotsCount(const QString& frame, qint16 count, platform::MessageRequests& problems);

} // namespace storage
