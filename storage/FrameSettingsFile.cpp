/*
 * Reads and writes a frame's settings as a fixed run of unlabelled items, and keeps the hotspot
 * count in a small file of its own. The reader advances group by group and notes in groupsRead how
 * far it came, which videoPlacement consults later. The writers must emit items in the order the
 * reader takes them, since position alone tells what an item is. Counts pass through WriteCount
 * and ReadCount, where only the path decides between the Frames copy and the working copy.
 * Failures there become message boxes, while errors on the settings file go up to the caller.
 */
#include "storage/FrameSettingsFile.h"

#include "platform/AtomicFile.h"
#include "platform/EngineText.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/ProjectPaths.h"
#include "storage/RecordItems.h"
#include "vbscript/VbNumbers.h"

namespace storage {
namespace {

// With checkRanges off every number passes. With it on, 0 and 5 are accepted, while -1 and 6 are
// refused.
void CheckTransition(RecordItems& items, qint16 number, const FrameSettingsRules& rules)
{
    if (rules.checkRanges && (number < 0 || number > 5))
        items.fail(QStringLiteral("Invalid transition number %1").arg(number));
}

} // namespace

double FrameSettings::TimerDelaySeconds() const
{
    try {
        // The text is converted on each call and TimerSeconds stays as written, so "0.5" gives
        // 0.5. Text that makes Val throw counts as a delay of 0.
        return vb::Val(platform::View(TimerSeconds));
    } catch (const vb::VbError&) {
        return 0;
    }
}

FrameSettings::VideoPlacement FrameSettings::videoPlacement() const
{
    // Full screen wins when both flags are set. The groupsRead test also covers a FrameSettings
    // filled in by hand: its groupsRead is still 0, so it is placed full screen whatever
    // VideoAtPosition says.
    if (groupsRead < 3 || VideoFullScreen)
        return VideoPlacement::FullScreen;
    return VideoAtPosition ? VideoPlacement::AtPosition : VideoPlacement::Stretched;
}

bool FrameSettings::TimerQuits() const
{
    return TimerDestination.compare(u"[Quit]", Qt::CaseInsensitive) == 0;
}

bool FrameSettings::TimerGoesBack() const
{
    return TimerDestination.compare(u"[Last visited frame]", Qt::CaseInsensitive) == 0;
}

void ReadFrameSettings(platform::SequentialReader& reader, FrameSettings& s, const FrameSettingsRules& rules)
{
    RecordItems items(reader, RecordSource::WorkingFile);
    // Counts completed groups only, so an error while reading VideoTop leaves 2 here although
    // VideoFullScreen has already been replaced. Fields of groups that are not reached are not
    // reset: they keep what the caller's object held, so pass a fresh one to get the defaults.
    s.groupsRead = 0;
    s.FrameStyle = items.integer();
    s.FrameBackground = items.text();
    s.FrameTiled = items.boolean();
    s.OldStopSound = items.boolean();
    s.OldSoundFile = items.text();
    s.TimerEnabled = items.boolean();
    s.TimerSeconds = items.text();
    s.TimerDestination = items.text();
    s.VideoFile = items.text();
    // Item 10 is read past and its value dropped. Without this step StopAllSounds would take item
    // 10 and everything after it would shift by one.
    items.skip(1);
    s.groupsRead = 1;

    // The end of the file is looked for only between groups. Stopping after item 10 or 13 is a
    // normal end, but inside a group the next item is read without asking.
    if (!items.goesOn())
        return;
    s.StopAllSounds = items.boolean();
    s.OldStopMusic = items.boolean();
    s.OldMusicFile = items.text();
    s.groupsRead = 2;

    if (!items.goesOn())
        return;
    // Items 14 to 16 are passed over, which brings VideoFullScreen to item 17.
    items.skip(3);
    s.VideoFullScreen = items.boolean();
    s.VideoAtPosition = items.boolean();
    s.VideoLeft = items.number();
    s.VideoTop = items.number();
    s.VideoWidth = items.number();
    s.VideoHeight = items.number();
    s.groupsRead = 3;

    if (!items.goesOn())
        return;
    s.OldSoundLoops = items.boolean();
    s.groupsRead = 4;

    if (!items.goesOn())
        return;
    s.UseTransition = items.boolean();
    s.TransitionDuration = items.number();
    s.groupsRead = 5;

    if (!items.goesOn())
        return;
    s.TransitionNumber = items.integer();
    // The number is stored before it is checked, so settings holds it even when the check refuses
    // it.
    CheckTransition(items, s.TransitionNumber, rules);
    s.groupsRead = 6;

    if (!items.goesOn())
        return;
    s.RunScript = items.boolean();
    s.Script = items.text();
    s.groupsRead = 7;

    if (!items.goesOn())
        return;
    // Passes over items 29 to 34, so FadeDuration is item 35. The channel block takes the items
    // after it, up to the last two of the file.
    items.skip(6);
    s.FadeDuration = items.number();
    ReadSoundChannelBlock(items, s.Channels, SoundChannelRules{rules.checkRanges});
    s.groupsRead = 8;
    // When the block reports no records, reading ends here with groupsRead at 8, and
    // VideoBeforeFrame and PluginData keep their earlier values.
    if (!s.Channels.recordsRead())
        return;

    if (!items.goesOn())
        return;
    s.VideoBeforeFrame = items.boolean();
    s.groupsRead = 9;

    if (!items.goesOn())
        return;
    s.PluginData = items.text();
    s.groupsRead = 10;
}

FrameSettings LoadFrameSettingsFile(const QString& path, const FrameSettingsRules& rules)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    // A new object supplies the defaults for groups the file lacks. If reading throws, the caller
    // gets no half-filled settings.
    FrameSettings settings;
    ReadFrameSettings(reader, settings, rules);
    return settings;
}

void WriteFrameSettings(platform::SequentialWriter& w, const FrameSettings& s)
{
    // Any style other than 0 is stored as 1, so a style of 7 comes back as 1.
    w.writeInteger(s.FrameStyle == 0 ? 0 : 1);
    if (s.FrameStyle == 0) {
        // A solid colour goes out as a number, so the text "255" is written as 255, and text that
        // Val rejects becomes 0. A picture name stays a string.
        double colour = 0;
        try {
            colour = vb::Val(platform::View(s.FrameBackground));
        } catch (const vb::VbError&) {
        }
        w.writeDouble(colour);
    } else {
        w.writeString(s.FrameBackground);
    }
    w.writeBoolean(s.FrameStyle != 0 && s.FrameTiled);
    w.writeBoolean(s.OldStopSound).writeString(s.OldSoundFile);
    w.writeBoolean(s.TimerEnabled).writeString(s.TimerSeconds).writeString(s.TimerDestination);
    // The closing false fills item 10, which ReadFrameSettings skips.
    w.writeString(s.VideoFile).writeBoolean(false);
    w.writeBoolean(s.StopAllSounds).writeBoolean(s.OldStopMusic).writeString(s.OldMusicFile);
    // Three empty strings hold the places of items 14 to 16.
    w.writeString(QString()).writeString(QString()).writeString(QString());
    w.writeBoolean(s.VideoFullScreen).writeBoolean(s.VideoAtPosition);
    w.writeDouble(s.VideoLeft).writeDouble(s.VideoTop).writeDouble(s.VideoWidth).writeDouble(s.VideoHeight);
    w.writeBoolean(s.OldSoundLoops);
    w.writeBoolean(s.UseTransition).writeDouble(s.TransitionDuration);
    w.writeInteger(s.TransitionNumber);
    w.writeBoolean(s.RunScript).writeString(s.Script);
    // These six values, ending with the two booleans on the next line, fill items 29 to 34. The
    // reader skips them by count, so adding or dropping one would make it take the wrong item for
    // FadeDuration.
    w.writeString(QString()).writeString(QString()).writeInteger(0).writeInteger(0);
    w.writeBoolean(false).writeBoolean(false);
    w.writeDouble(s.FadeDuration);
    WriteSoundChannelBlock(w, s.Channels);
    w.writeBoolean(s.VideoBeforeFrame);
    w.writeString(s.PluginData);
}

void SaveFrameSettingsFile(const QString& path, const FrameSettings& settings)
{
    platform::SequentialWriter writer;
    WriteFrameSettings(writer, settings);
    writer.save(path);
}

void SaveNewFrameSettingsFile(const QString& path, qint16 style, const QString& background, bool tiled)
{
    platform::SequentialWriter w;
    // The ten items are group A alone, so reading the file back ends with groupsRead at 1. The
    // timer starts disabled, yet its 4 seconds are already filled in.
    w.writeInteger(style == 0 ? 0 : 1).writeString(background).writeBoolean(style != 0 && tiled);
    w.writeBoolean(false).writeString(QString()).writeBoolean(false).writeInteger(4);
    w.writeString(QString()).writeString(QString()).writeBoolean(true);
    w.save(path);
}

QString FrameSettingsPath(const QString& frame)
{
    return platform::ResolveInFolder(ProjectPaths().FramesPath, frame + QStringLiteral(".fme"));
}

QString HotspotCountPath(const QString& frame)
{
    return platform::ResolveInFolder(ProjectPaths().FramesPath, frame + QStringLiteral(".lks"));
}

CurrentFrameState& CurrentFrame()
{
    // Created on first use and shared by all callers. ResetCurrentFrame assigns into this same
    // object, so references taken earlier stay valid and see the cleared values.
    static CurrentFrameState state;
    return state;
}

void ResetCurrentFrame()
{
    CurrentFrame() = CurrentFrameState();
}

namespace {

void WriteCount(const QString& path, qint16 count, platform::MessageRequests& problems)
{
    // Set before the write, so the count in memory is the new one even when the file could not be
    // written.
    CurrentFrame().FrameHotspotCount = count;
    try {
        platform::WriteFileAtomically(path, HotspotsCountBytes(count));
    } catch (const platform::FileError&) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("Unable to access project files. The project folder may be Read-Only."),
                         platform::MessageIcon::Critical});
    }
}

qint16 ReadCount(const QString& path, platform::MessageRequests& problems)
{
    // A missing file means no hotspots, so it is answered before the try block and adds no box.
    if (!platform::FileExists(path))
        return 0;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        return reader.readInteger();
    } catch (const platform::FileError& error) {
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("Error reading the hotspots count from the file \"") + path
                             + QStringLiteral("\".\n\n") + error.message(),
                         platform::MessageIcon::Warning});
        return 0;
    }
}

} // namespace

void SaveHotspotsCount(qint16 count, platform::MessageRequests& problems)
{
    // CurrentFrameName must be set by now; with an empty name the file would be called just
    // ".lks".
    WriteCount(HotspotCountPath(CurrentFrame().CurrentFrameName), count, problems);
}

qint16 ReadHotspotsCount(const QString& frame, platform::MessageRequests& problems)
{
    return ReadCount(HotspotCountPath(frame), problems);
}

QByteArray HotspotsCountBytes(qint16 count)
{
    platform::SequentialWriter writer;
    writer.writeInteger(count);
    return writer.bytes();
}

QString WorkingHotspotCountPath(const QString& frame)
{
    return platform::ResolveInFolder(ProjectPaths().ProjectTempPath, frame + QStringLiteral(".lks"));
}

qint16 ReadWorkingHotspotsCount(const QString& frame, platform::MessageRequests& problems)
{
    return ReadCount(WorkingHotspotCountPath(frame), problems);
}

void SaveWorkingHotspotsCount(qint16 count, platform::MessageRequests& problems)
{
    SaveWorkingHotspotsCount(CurrentFrame().CurrentFrameName, count, problems);
}

void SaveWorkingHotspotsCount(const QString& frame, qint16 count, platform::MessageRequests& problems)
{
    WriteCount(WorkingHotspotCountPath(frame), count, problems);
}

} // namespace storage
