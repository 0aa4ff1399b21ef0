/*
 * Drives seven sound channels over a pool of media players, with immediate changes, fades and
 * cross-fades. The fill functions write the wanted changes into module-wide state,
 * ApplySoundChannels carries out the immediate ones and starts the faded ones, and timer ticks
 * step the volumes until the fade duration has passed. A channel is not tied to one player:
 * MediaIndex names the player it owns now, PreviousMediaIndex the one it is fading out. An
 * action's block must be filled before the frame's, which only adds to what the action left open.
 * The old record format near the end is played at once, without fades.
 */
#include "scripting/AudioFunctions.h"

#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "storage/FramePacks.h"
#include "storage/GameErrorBox.h"
#include "storage/MediaNames.h"
#include "storage/ProjectPaths.h"
#include "storage/SoundChannelBlock.h"
#include "vbscript/VbNumbers.h"

#include <QFileInfo>
#include <cmath>
#include <limits>

namespace scripting {

namespace {

// Channels and players both run from 1 to 7. Slot 0 of the state array stays out of the loops,
// which lets a PreviousMediaIndex of 0 mean that no player is fading out.
constexpr int FirstChannel = 1;
constexpr int LastChannel = 7;

// Compares the last three letters in either case. A name of four characters or fewer, such as a
// bare ".mid", does not count.
bool EndsInMid(const QString& name)
{
    return name.size() > 4 && name.right(3).compare(QLatin1String("mid"), Qt::CaseInsensitive) == 0;
}

// Stored names may use either separator.
QString Normalised(const QString& file)
{
    QString result = file;
    result.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return result;
}

bool FileExists(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

double NowSeconds()
{
    return platform::CurrentClock().milliseconds() / 1000.0;
}

// Turns a stored record into the channel's pending change. MediaIndex and PreviousMediaIndex are
// left alone, so a cross-fade cut off by this change can still be found and ended by
// EndInterruptedCrossFade.
void SetChannelFromRecord(SoundChannel& channel, const storage::SoundChannelRecord& record)
{
    channel.SoundAction = record.action;
    channel.Fade = record.fade;
    channel.Repeat = record.loop;
    // Must come before VolumeTo is overwritten: the old target becomes the start of the next fade.
    // With a target of 8 and a record of 3, the fade runs from 8 to 3.
    channel.VolumeFrom = channel.VolumeTo;
    channel.VolumeTo = record.volume;
    channel.File = Normalised(record.file);
    // Marks the change as not yet started; ApplySoundChannels skips channels that are already
    // fading.
    channel.Fading = false;
}

} // namespace

// The one state shared by all functions here, built on first use with channel k owning player k.
AudioModuleState& AudioModule()
{
    static AudioModuleState state = [] {
        AudioModuleState initial;
        for (int k = 0; k < 8; ++k)
            initial.SoundChannels[size_t(k)].MediaIndex = qint16(k);
        return initial;
    }();
    return state;
}

void ResetAudioModule()
{
    AudioModuleState& state = AudioModule();
    // Puts the list of sound actions back to its default as well, not only the channels.
    state = AudioModuleState();
    for (int k = 0; k < 8; ++k)
        state.SoundChannels[size_t(k)].MediaIndex = qint16(k);
}

// Maps the 0 to 10 volume scale linearly onto the player's scale: 10 gives 0, 8 gives -800 and 0
// gives -4000. Results are kept within the range of qint32.
qint32 VolumeToDecibels(double volume)
{
    // A damaged volume (NaN) is silence.
    return vb::RoundHalfEvenWithin((volume - 10.0) * 400.0, std::numeric_limits<qint32>::min(),
                                   std::numeric_limits<qint32>::max());
}

void InitSoundActionsList()
{
    AudioModuleState& state = AudioModule();
    // The count leaves out the empty entry at index 0, so valid actions have the indices 1 to 4.
    state.SoundActionsCount = 4;
    state.SoundActions = {QString(), QStringLiteral("[No Action]"), QStringLiteral("Play Sound..."),
                          QStringLiteral("Stop Sound"), QStringLiteral("Change Volume")};
}

QStringList SoundActionsComboEntries(const QString& fileName)
{
    const AudioModuleState& state = AudioModule();
    QStringList entries = state.SoundActions.mid(1, state.SoundActionsCount);
    // Tests for null, not for empty: an empty but non-null name still adds an entry reading "Play
    // ".
    if (!fileName.isNull())
        entries << QStringLiteral("Play ") + fileName;
    return entries;
}

// Returns 0 for a name that is not in the list, which includes the "Play " entries that
// SoundActionsComboEntries adds for a file.
qint16 GetSoundActionIndex(const QString& name)
{
    const AudioModuleState& state = AudioModule();
    qint16 found = 0;
    for (int i = 0; i <= state.SoundActionsCount && i < state.SoundActions.size(); ++i) {
        if (state.SoundActions[i].compare(name, Qt::CaseInsensitive) == 0)
            found = qint16(i);
    }
    return found;
}

// Cuts off the five characters of "Play ", so "Play door.wav" gives "door.wav". The prefix itself
// is not checked, and a caption of five characters or fewer gives a null string.
QString GetFileNameFromPlayCaption(const QString& caption)
{
    return caption.size() > 5 ? caption.mid(5) : QString();
}

// Replaces the pending change of each channel that has a record; channel k reads record k - 1.
// KeepIfPlaying is off, so an action starts its sound again even when the same file is already
// playing.
void FillSoundChannelsFromAction(const storage::SoundChannelBlock& block, double fadeMilliseconds)
{
    AudioModuleState& state = AudioModule();
    for (int k = FirstChannel; k <= LastChannel && k <= block.records.size(); ++k) {
        SoundChannel& channel = state.SoundChannels[size_t(k)];
        SetChannelFromRecord(channel, block.records[k - 1]);
        channel.KeepIfPlaying = false;
    }
    state.AudioFadeDuration = fadeMilliseconds / 1000.0;
}

void FillSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fadeMilliseconds)
{
    AudioModuleState& state = AudioModule();
    bool anyFade = false;
    for (int k = FirstChannel; k <= LastChannel && k <= block.records.size(); ++k) {
        const storage::SoundChannelRecord& record = block.records[k - 1];
        SoundChannel& channel = state.SoundChannels[size_t(k)];
        // The frame's record is used when it brings an action or a file that the channel lacks.
        // Example: a channel left at action 1 without a file takes a record with action 3, while a
        // channel already at action 3 with a file keeps its own. The winning record replaces the
        // whole change.
        const bool actionWins = record.action > 1 && channel.SoundAction < 2;
        const bool fileWins = !record.file.isEmpty() && channel.File.isEmpty();
        if (!actionWins && !fileWins)
            continue;
        SetChannelFromRecord(channel, record);
        channel.KeepIfPlaying = true;
        anyFade = anyFade || channel.Fade;
    }
    // Without a fading channel from the frame, the duration set by the action stays in force.
    if (anyFade)
        state.AudioFadeDuration = fadeMilliseconds / 1000.0;
}

// Resolves the path and passes the warnings gathered on the way to warn_, one at a time.
QString SoundChannels::mediaFile(const QString& path)
{
    platform::MessageRequests warnings;
    const QString found = storage::ResolveMediaFilePath(path, warnings);
    for (const platform::MessageRequest& box : warnings)
        warn_(box);
    return found;
}

QString SoundChannels::channelFile(const QString& file)
{
    return mediaFile(storage::ProjectPaths().AreasPath + Normalised(file));
}

void SoundChannels::ApplySoundChannels()
{
    AudioModuleState& state = AudioModule();
    for (int i = FirstChannel; i <= LastChannel; ++i) {
        SoundChannel& channel = state.SoundChannels[size_t(i)];
        // A fade that has started goes on to its end; starting it again would leave its outgoing
        // player to no one.
        if (channel.Fading)
            continue;
        // Settles the players left over from a cut-off cross-fade before the new change looks at
        // their play states or picks a free one.
        EndInterruptedCrossFade(channel);
        if (!channel.Fade) {
            if (channel.SoundAction == SoundActionStop)
                player(channel.MediaIndex).Stop();
            if (!channel.File.isEmpty()) {
                const QString path = channelFile(channel.File);
                if (FileExists(path)) {
                    if (!(channel.KeepIfPlaying && IsFileAlreadyPlaying(path))) {
                        StopOtherMidiFiles(i);
                        LoadSoundIntoPlayer(channel.MediaIndex, i, channel.VolumeTo);
                    }
                } else {
                    // A missing file is dropped, but a stop or volume change on the same channel
                    // still takes effect.
                    channel.File.clear();
                }
            }
            if (channel.SoundAction == SoundActionChangeVolume)
                player(channel.MediaIndex).setVolume(VolumeToDecibels(channel.VolumeTo));
            channel.clearPendingChange();
            continue;
        }

        // From here StepFades moves this channel. A fade without a file needs nothing more now,
        // since it works on the player already owned.
        channel.Fading = true;
        if (channel.File.isEmpty()) {
            continue;
        }
        const QString path = channelFile(channel.File);
        if (!FileExists(path)) {
            // With the name left in place, StepFades would ramp the current sound up from silence
            // as if the file had been loaded.
            channel.File.clear();
            continue;
        }
        if (channel.KeepIfPlaying && IsFileAlreadyPlaying(path)) {
            channel.clearPendingChange();
            continue;
        }
        // Has to precede the play state test below: it can stop this channel's own player, which
        // then takes the new file without a cross-fade.
        StopOtherMidiFiles(i);
        const qint16 free = player(channel.MediaIndex).PlayState() != platform::PlayStatePlaying
                                ? qint16(-1)
                                : GetFreeMediaPlayer();
        // Reached when the own player is idle or all seven are busy. The new sound then fades in
        // on the own player, and a sound still playing there is cut off.
        if (free == -1) {
            channel.PreviousMediaIndex = 0;
            LoadSoundIntoPlayer(channel.MediaIndex, i, 0);
            continue;
        }
        channel.PreviousMediaIndex = channel.MediaIndex;
        channel.MediaIndex = free;
        LoadSoundIntoPlayer(free, i, 0);
        // The channel that owned the free player takes the old one in exchange, so no two channels
        // share a player. If channel 2 on player 2 moves to player 5, channel 5 now owns player 2.
        for (int j = FirstChannel; j <= LastChannel; ++j) {
            if (j != i && state.SoundChannels[size_t(j)].MediaIndex == free)
                state.SoundChannels[size_t(j)].MediaIndex = channel.PreviousMediaIndex;
        }
    }
    // Lets the next timer tick set the start time, so time spent loading files here does not
    // shorten the fade.
    state.AudioFadeStartTime = 0;
}

bool SoundChannels::FadeSoundChannels(double progress)
{
    return StepFades(progress, UnstartedChanges::Drop);
}

// Sets the volumes for a progress from 0 to 1 and finishes the fades at 1 or above. Returns true
// only while a started fade still needs further steps.
bool SoundChannels::StepFades(double progress, UnstartedChanges unstarted)
{
    AudioModuleState& state = AudioModule();
    bool anyFade = false;
    const bool complete = progress >= 1;
    for (int i = FirstChannel; i <= LastChannel; ++i) {
        SoundChannel& channel = state.SoundChannels[size_t(i)];
        // Only the fades that have started are stepped.
        if (!channel.Fade || !channel.Fading) {
            if (complete && unstarted == UnstartedChanges::Drop)
                CompleteUnstartedChange(channel);
            continue;
        }
        anyFade = true;
        platform::MediaPlayer& owned = player(channel.MediaIndex);
        if (!complete) {
            if (channel.SoundAction == SoundActionStop)
                owned.setVolume(VolumeToDecibels((1 - progress) * channel.VolumeFrom));
            // From 8 to 4 at progress 0.25 gives 8 + 0.25 * -4 = 7, which the player receives as
            // -1200.
            if (channel.SoundAction == SoundActionChangeVolume)
                owned.setVolume(VolumeToDecibels(channel.VolumeFrom + progress * (channel.VolumeTo - channel.VolumeFrom)));
            // Comes after the action's volume and overrides it on the same player. At progress
            // 0.25 with both volumes 8, the new sound stands at 2 and the outgoing one at 6.
            if (!channel.File.isEmpty()) {
                owned.setVolume(VolumeToDecibels(progress * channel.VolumeTo));
                if (channel.PreviousMediaIndex != 0)
                    player(channel.PreviousMediaIndex).setVolume(VolumeToDecibels((1 - progress) * channel.VolumeFrom));
            }
            continue;
        }
        if (channel.SoundAction == SoundActionStop)
            owned.Stop();
        if (channel.SoundAction == SoundActionChangeVolume)
            owned.setVolume(VolumeToDecibels(channel.VolumeTo));
        if (!channel.File.isEmpty()) {
            owned.setVolume(VolumeToDecibels(channel.VolumeTo));
            if (channel.PreviousMediaIndex != 0) {
                player(channel.PreviousMediaIndex).Stop();
                channel.PreviousMediaIndex = 0;
            }
        }
        channel.clearPendingChange();
    }
    return !complete && anyFade;
}

// Returns whether the timer should go on. The first tick after an apply only notes the time and
// changes no volume.
bool SoundChannels::TimerAudioFade_Timer()
{
    AudioModuleState& state = AudioModule();
    const double now = NowSeconds();
    if (state.AudioFadeStartTime == 0) {
        // 0 means "not started", so a clock that reads exactly 0 is noted as just after it.
        state.AudioFadeStartTime = now > 0 ? now : std::numeric_limits<double>::min();
        return true;
    }
    // Started at 10.0 s with a duration of 2 s, a tick at 10.5 s gives a progress of 0.25. A clock
    // set back makes this negative and ends the fade, and a duration of 0 ends it without being
    // divided by.
    const double elapsed = now - state.AudioFadeStartTime;
    // The timer's own end keeps the changes made since its fade started: a frame that opens while
    // it runs (its video or script lets the timer tick) applies them after it.
    if (elapsed >= 0 && elapsed < state.AudioFadeDuration)
        return StepFades(elapsed / state.AudioFadeDuration, UnstartedChanges::Keep);
    StepFades(1, UnstartedChanges::Keep);
    return false;
}

void SoundChannels::CompleteUnstartedChange(SoundChannel& channel)
{
    EndInterruptedCrossFade(channel);
    // A faded stop or volume ends where its fade would have: the sound stops, or takes the
    // volume. A file is not loaded by a completion, and a change without a fade waited for an
    // apply that did not come.
    if (channel.Fade) {
        platform::MediaPlayer& owned = player(channel.MediaIndex);
        if (channel.SoundAction == SoundActionStop)
            owned.Stop();
        if (channel.SoundAction == SoundActionChangeVolume)
            owned.setVolume(VolumeToDecibels(channel.VolumeTo));
    }
    channel.clearPendingChange();
}

// Stops the outgoing player and brings the incoming one to its full target, so that the next
// change starts from a settled volume.
void SoundChannels::EndInterruptedCrossFade(SoundChannel& channel)
{
    if (channel.PreviousMediaIndex == 0)
        return;
    player(channel.PreviousMediaIndex).Stop();
    // Filling the channel moved the target of the interrupted fade into VolumeFrom.
    player(channel.MediaIndex).setVolume(VolumeToDecibels(channel.VolumeFrom));
    channel.PreviousMediaIndex = 0;
}

// Searches players, not channels, and returns the lowest one that is not playing, or -1 when all
// are busy.
qint16 SoundChannels::GetFreeMediaPlayer()
{
    for (int i = FirstChannel; i <= LastChannel; ++i) {
        if (player(i).PlayState() != platform::PlayStatePlaying)
            return qint16(i);
    }
    return -1;
}

// The channel's MediaIndex must already equal playerIndex, because the replacement control below
// is created under MediaIndex.
void SoundChannels::LoadSoundIntoPlayer(int playerIndex, int channel, double volume)
{
    const SoundChannel& settings = AudioModule().SoundChannels[size_t(channel)];
    platform::MediaPlayer* target = &player(playerIndex);
    target->Stop();
    target->setFileName(QString());
    // A play count of 0 repeats without end; 1 plays once.
    const int count = settings.Repeat ? 0 : 1;
    target->setPlayCount(count);
    // Reading the count back shows whether the control accepted it. If not, a newly initialised
    // control takes its place and gets the count again.
    if (target->PlayCount() != count) {
        target = &players_.InitializeMediaPlayerControl(settings.MediaIndex);
        target->setPlayCount(count);
    }
    target->setFileName(channelFile(settings.File));
    target->setVolume(VolumeToDecibels(volume));
    // The sound a cross-fade let fade out in this player is gone: that fade no longer drives it.
    for (int k = FirstChannel; k <= LastChannel; ++k) {
        SoundChannel& other = AudioModule().SoundChannels[size_t(k)];
        if (k != channel && other.PreviousMediaIndex == playerIndex)
            other.PreviousMediaIndex = 0;
    }
}

void SoundChannels::StopAllSoundChannels()
{
    AudioModuleState& state = AudioModule();
    for (int k = FirstChannel; k <= LastChannel; ++k) {
        player(k).Stop();
        // Undoes the exchanges made by cross-fades, so channel k owns player k again.
        state.SoundChannels[size_t(k)].MediaIndex = qint16(k);
    }
}

// Does nothing unless the channel's new file is a MIDI file. Otherwise it stops every player
// holding one, the channel's own included, so it must run before the new file is loaded.
void SoundChannels::StopOtherMidiFiles(int channel)
{
    if (!EndsInMid(AudioModule().SoundChannels[size_t(channel)].File))
        return;
    for (int k = FirstChannel; k <= LastChannel; ++k) {
        if (EndsInMid(player(k).FileName()))
            player(k).Stop();
    }
}

// Looks at all players, whichever channel owns them. The comparison is exact and case-sensitive,
// so the path must come from channelFile, as the loaded names do.
bool SoundChannels::IsFileAlreadyPlaying(const QString& path)
{
    for (int k = FirstChannel; k <= LastChannel; ++k) {
        if (player(k).FileName() == path && player(k).PlayState() == platform::PlayStatePlaying)
            return true;
    }
    return false;
}

void SoundChannels::StopAnyWavOrMP3()
{
    for (int k = FirstChannel; k <= LastChannel; ++k) {
        platform::MediaPlayer& p = player(k);
        // Goes by the length of the name, not by its type, so a playing MIDI file is stopped too.
        if (p.PlayState() == platform::PlayStatePlaying && p.FileName().size() > 4)
            p.Stop();
    }
}

// Reads up to five groups of the old format and acts on each as it is read. After a read error,
// the groups before it have already taken effect.
void SoundChannels::PlaySoundChannels(platform::SequentialReader& reader)
{
    try {
        reader.skipItems(22);
        AudioModuleState& state = AudioModule();
        for (int k = 1; k <= 5; ++k) {
            reader.skipItems(1);
            const bool stop = reader.readBoolean();
            const bool play = reader.readBoolean();
            const QString file = Normalised(reader.readString());
            const qint16 loop = reader.readInteger();
            platform::MediaPlayer& p = player(state.SoundChannels[size_t(k)].MediaIndex);
            if (stop)
                p.Stop();
            if (play && !file.isEmpty()) {
                p.Stop();
                p.setFileName(mediaFile(storage::ProjectPaths().AreasPath + file));
                // The stored value is turned round: 0 means play once, anything else repeats.
                p.setPlayCount(loop == 0 ? 1 : 0);
                p.setVolume(VolumeToDecibels(8));
                p.Play();
            }
            if (storage::IsEndOfRecord(reader))
                break;
        }
    } catch (const std::exception&) {
        storage::ReportGameErrorBox(QStringLiteral(" Unable to load old sound system information."));
    }
}

// Catches a failure to open the file; errors while reading are already reported inside
// PlaySoundChannels, so one failure shows one box.
void SoundChannels::PlaySoundChannelsFile(const QString& path)
{
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        PlaySoundChannels(reader);
    } catch (const std::exception&) {
        storage::ReportGameErrorBox(QStringLiteral(" Unable to load old sound system information."));
    }
}

// Reads the groups that PlaySoundChannels would play, without playing them. The end is tested
// before each group, so the list can be empty.
QList<LegacyChannelGroup> ReadLegacyChannelBlock(platform::SequentialReader& reader, int maxGroups, bool* failed)
{
    QList<LegacyChannelGroup> groups;
    if (failed)
        *failed = false;
    try {
        reader.skipItems(22);
        while (groups.size() < maxGroups && !storage::IsEndOfRecord(reader)) {
            LegacyChannelGroup group;
            reader.skipItems(1);
            group.stop = reader.readBoolean();
            group.play = reader.readBoolean();
            group.file = Normalised(reader.readString());
            group.loop = reader.readInteger();
            groups << group;
        }
    } catch (const platform::FileError&) {
        // Without a failed flag the error goes to the caller. With one, the complete groups read
        // so far are returned and the broken one is left out.
        if (!failed)
            throw;
        *failed = true;
    }
    return groups;
}

} // namespace scripting
