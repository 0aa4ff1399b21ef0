/*
 * Converts between the stored settings record of a frame and the values its dialog shows, in both
 * directions. Loading reads the ".fme" into a record, lets ApplyFrameSettings copy the groups that
 * were read, and then lays the ".chn" over the first five channels; saving builds a complete
 * record and removes the ".chn". The helpers at the top translate colours, transition numbers and
 * sound actions. Where an action and a file compete for the same channel, the file wins because it
 * is applied last.
 */
#include "properties/FramePropertiesFile.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "storage/FileHelpers.h"
#include "storage/FrameSettingsFile.h"
#include "storage/MediaNames.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <limits>

namespace properties {
namespace {

// Group numbers of storage::FrameSettings::groupsRead: the items each one starts with.
enum Group { ItemsTo10 = 1, ItemsTo13 = 2, ItemsTo22 = 3, Item23 = 4, ItemsTo25 = 5, Item26 = 6,
             // The values must rise in file order, because ApplyFrameSettings compares them with
             // >=. A record that stopped at group 6 fills everything up to the transition number
             // and leaves the script and all later items alone.
             ItemsTo28 = 7, ItemsTo73 = 8, Item74 = 9, Item75 = 10 };

// The range is tested before the cast because converting a double that does not fit into qint32 is
// undefined behaviour. Text without a number and numbers out of range both give 0, which is black.
qint32 ColourFromText(const QString& text)
{
    const double value = NumberValue(text);
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        return 0;
    return qint32(value);
}

// The transition list is filled on first use. A number outside it gives an empty name, which
// CheckFrameValues refuses when timer and transition are both on.
QString TransitionName(int number)
{
    if (scripting::TransitionsModule().TransitionsCount == 0)
        scripting::InitTransitionsList();
    const QStringList& names = scripting::TransitionsModule().TransitionNames;
    return number >= 0 && number < names.size() ? names[number] : QString();
}

// The list has to be filled before the lookup, since a save may come before anything else has
// needed it.
int TransitionNumber(const QString& name)
{
    if (scripting::TransitionsModule().TransitionsCount == 0)
        scripting::InitTransitionsList();
    return scripting::GetTransitionIndex(name);
}

// A stored sound action as the row's selection. "Play Sound..." is only ever a passing choice in
// the dialog (it opens the picker); a stored one selects nothing rather than opening the picker
// while the dialog loads.
int EntryOfAction(int action)
{
    switch (action) {
    case scripting::SoundActionNoAction:
        return FrameChannel::NoAction;
    case scripting::SoundActionStop:
        return FrameChannel::StopSound;
    case scripting::SoundActionChangeVolume:
        return FrameChannel::ChangeVolume;
    default:
        return FrameChannel::NoSelection;
    }
}

// Not an exact inverse of EntryOfAction: entry 1 ("Play Sound...") is stored as an action, but
// loads back as no selection. A row that plays a file stores no action, because the file name in
// its record says enough.
qint16 ActionOfEntry(int entry)
{
    switch (entry) {
    case FrameChannel::NoAction:
        return scripting::SoundActionNoAction;
    case 1:
        return scripting::SoundActionPlaySound;
    case FrameChannel::StopSound:
        return scripting::SoundActionStop;
    case FrameChannel::ChangeVolume:
        return scripting::SoundActionChangeVolume;
    default:
        return scripting::SoundActionNone; // nothing selected, or a file
    }
}

// The action is set first and the file last, so a record holding both a stop action and a file
// ends up playing the file. A volume outside the scale is pulled to its nearest end, so 12 becomes
// 10.
void ApplyChannelRecord(const storage::SoundChannelRecord& record, FrameChannel& channel)
{
    channel.entry = EntryOfAction(record.action);
    channel.fade = record.fade;
    channel.loop = record.loop;
    channel.volume = std::clamp<int>(record.volume, 0, 10);
    if (!record.file.isEmpty())
        channel.play(record.file);
}

} // namespace

void ApplyFrameSettings(const storage::FrameSettings& s, FramePropertiesValues& v, bool* obsoleteAudio)
{
    bool obsolete = false;
    if (s.groupsRead >= ItemsTo10) {
        v.picture = s.FrameStyle != 0;
        // One stored text serves two purposes: a file name in picture mode, otherwise the colour
        // as a decimal number.
        if (v.picture)
            v.pictureFile = s.FrameBackground;
        else
            v.colour = ColourFromText(s.FrameBackground);
        v.tiled = s.FrameTiled;
        // Index 5 is channel 6. The stop flag is applied before the file, so play() replaces the
        // stop entry when the record holds both.
        FrameChannel& six = v.channels[5];
        if (s.OldStopSound) {
            six.entry = FrameChannel::StopSound;
            obsolete = true;
        }
        if (!s.OldSoundFile.isEmpty()) {
            six.play(s.OldSoundFile);
            obsolete = true;
        }
        v.timer = s.TimerEnabled;
        v.seconds = s.TimerSeconds;
        v.destination = s.TimerDestination;
        // The record has no flag of its own for the video: a file name means it is on, and saving
        // writes an empty name when it is off.
        v.video = !s.VideoFile.isEmpty();
        if (v.video)
            v.videoFile = s.VideoFile;
    }
    if (s.groupsRead >= ItemsTo13) {
        v.stopAllSounds = s.StopAllSounds;
        FrameChannel& seven = v.channels[6];
        if (s.OldStopMusic) {
            seven.entry = FrameChannel::StopSound;
            obsolete = true;
        }
        if (!s.OldMusicFile.isEmpty()) {
            seven.play(s.OldMusicFile);
            obsolete = true;
        }
    }
    if (s.groupsRead >= ItemsTo22) {
        // Full screen takes precedence if both flags are set; neither flag means stretched.
        v.placement = s.VideoFullScreen  ? VideoPlacement::FullScreen
                      : s.VideoAtPosition ? VideoPlacement::AtCoordinates
                                          : VideoPlacement::Stretched;
        v.videoBox = {NumberText(s.VideoLeft), NumberText(s.VideoTop), NumberText(s.VideoWidth), NumberText(s.VideoHeight)};
    }
    if (s.groupsRead >= Item23 && s.OldSoundLoops && !s.OldSoundFile.isEmpty()) {
        v.channels[5].loop = true;
        obsolete = true;
    }
    if (s.groupsRead >= ItemsTo25) {
        v.transition = s.UseTransition;
        v.transitionDuration = NumberText(s.TransitionDuration / 1000);
    }
    if (s.groupsRead >= Item26)
        v.transitionName = TransitionName(s.TransitionNumber);
    if (s.groupsRead >= ItemsTo28) {
        v.runScript = s.RunScript;
        v.script = storage::BarsToQuotes(s.Script);
    }
    if (s.groupsRead >= ItemsTo73) {
        v.fadeDuration = NumberText(s.FadeDuration / 1000);
        // Records are matched to channels by position and overrule the entry that older items gave
        // channels 6 and 7. Surplus records are ignored, and channels without a record stay as
        // they are.
        if (s.Channels.recordsRead()) {
            const int count = std::min<int>(int(s.Channels.records.size()), FramePropertiesValues::ChannelCount);
            for (int i = 0; i < count; ++i)
                ApplyChannelRecord(s.Channels.records[i], v.channels[std::size_t(i)]);
        }
    }
    if (s.groupsRead >= Item74)
        v.videoBeforeFrame = s.VideoBeforeFrame;
    if (s.groupsRead >= Item75)
        v.pluginData = storage::DecodeQuotes(s.PluginData);
    // Combined with the old value, so a flag the caller has already raised is kept. The pointer
    // may be null.
    if (obsoleteAudio)
        *obsoleteAudio = *obsoleteAudio || obsolete;
}

// Up to eight groups are requested, but only the first five map to channels; a later group that
// plays a file merely raises the obsolete-audio flag. Within a group, a file overrides a stop.
bool LoadLegacyChannels(const QString& chnPath, FramePropertiesValues& v, bool* obsoleteAudio)
{
    if (!platform::FileExists(chnPath))
        return true;
    bool failed = false;
    QList<scripting::LegacyChannelGroup> groups;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(chnPath);
        groups = scripting::ReadLegacyChannelBlock(reader, 8, &failed);
    } catch (const platform::FileError&) {
        return false;
    }
    for (int r = 0; r < groups.size(); ++r) {
        const scripting::LegacyChannelGroup& group = groups[r];
        const bool firstFive = r < 5;
        if (group.stop && firstFive)
            v.channels[std::size_t(r)].entry = FrameChannel::StopSound;
        if (group.play && !group.file.isEmpty()) {
            if (obsoleteAudio)
                *obsoleteAudio = true;
            if (firstFive) {
                // The loop box takes 0 or 1 only; any other value ends the reading as damage.
                if (group.loop != 0 && group.loop != 1)
                    return false;
                FrameChannel& channel = v.channels[std::size_t(r)];
                channel.play(group.file);
                channel.loop = group.loop == 1;
            }
        }
    }
    // The groups read before the damage have been applied by now, so a failure still leaves their
    // channels changed.
    return !failed;
}

FrameLoadOutcome LoadFrameValues(const QString& fmePath, const QString& chnPath, FramePropertiesValues& values)
{
    FrameLoadOutcome outcome;
    // Declared outside the try so that the groups read before an error survive it and can still be
    // shown.
    storage::FrameSettings settings;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(fmePath);
        storage::ReadFrameSettings(reader, settings, storage::FrameSettingsRules{true});
    } catch (const platform::Error& error) {
        outcome.failed = true;
        outcome.error = error.words();
    }
    ApplyFrameSettings(settings, values, &outcome.obsoleteAudio);
    if (outcome.failed) {
        // What a damaged file converted is shown, but the author is not told about old sound data.
        outcome.obsoleteAudio = false;
        return outcome;
    }
    outcome.legacyFailed = !LoadLegacyChannels(chnPath, values, &outcome.obsoleteAudio);
    return outcome;
}

storage::FrameSettings FrameSettingsFromValues(const FramePropertiesValues& v)
{
    storage::FrameSettings s;
    s.FrameStyle = v.picture ? 1 : 0;
    // Only the background in use is stored, so the name of a picture that is not selected is lost
    // on saving.
    s.FrameBackground = v.picture ? v.pictureFile : QString::number(v.colour);
    s.FrameTiled = v.picture && v.tiled;
    s.OldStopSound = false;
    s.OldSoundFile.clear();
    s.TimerEnabled = v.timer;
    s.TimerSeconds = v.seconds;
    s.TimerDestination = v.destination;
    s.VideoFile = v.video ? v.videoFile : QString();
    s.StopAllSounds = v.stopAllSounds;
    s.OldStopMusic = false;
    s.OldMusicFile.clear();
    s.VideoFullScreen = v.placement == VideoPlacement::FullScreen;
    s.VideoAtPosition = v.placement == VideoPlacement::AtCoordinates;
    s.VideoLeft = NumberValue(v.videoBox[0]);
    s.VideoTop = NumberValue(v.videoBox[1]);
    s.VideoWidth = NumberValue(v.videoBox[2]);
    s.VideoHeight = NumberValue(v.videoBox[3]);
    s.OldSoundLoops = false;
    s.UseTransition = v.transition;
    // The record holds milliseconds and the dialog seconds: "0.8" is stored as 800, and loading
    // divides by 1000 again.
    s.TransitionDuration = MillisecondsFromText(v.transitionDuration);
    s.TransitionNumber = qint16(TransitionNumber(v.transitionName));
    s.RunScript = v.runScript;
    s.Script = storage::QuotesToBars(v.script);
    s.FadeDuration = MillisecondsFromText(v.fadeDuration);
    s.Channels.present = true;
    s.Channels.records.clear();
    for (const FrameChannel& channel : v.channels) {
        storage::SoundChannelRecord record;
        record.action = ActionOfEntry(channel.entry);
        record.fade = channel.fade;
        record.loop = channel.loop;
        record.volume = std::clamp(channel.volume, 0, 10);
        // The file is written only while its entry is selected. A row switched to "Stop Sound" may
        // still hold a name, and storing it would make ApplyChannelRecord turn the row back into a
        // playing one.
        if (channel.playsFile())
            record.file = channel.file;
        s.Channels.records << record;
    }
    s.VideoBeforeFrame = v.videoBeforeFrame;
    s.PluginData = storage::EncodeQuotes(v.pluginData);
    // Marks the record as complete, so that ApplyFrameSettings would take every group from it.
    s.groupsRead = Item75;
    return s;
}

// Runs no checks itself. The ".chn" is deleted only after the ".fme" is written, so a failed write
// leaves the old sound data in place; if it stayed after a good save, the next load would lay it
// over channels 1 to 5 again.
void SaveFrameValues(const QString& fmePath, const QString& chnPath, const FramePropertiesValues& values)
{
    storage::SaveFrameSettingsFile(fmePath, FrameSettingsFromValues(values));
    storage::DeleteFileIfExists(chnPath);
}

// The limits apply before rounding: "9.2" gives 7, not 9. A small fraction such as "0.3" rounds to
// 0 and is lifted to 1, and text without a number reads as 0 and gives 7.
int PluginParameterCategory(const QString& tag)
{
    const double number = NumberValue(tag);
    if (number <= 0 || number > 9)
        return 7;
    return std::max(1, int(std::nearbyint(number)));
}

} // namespace properties
