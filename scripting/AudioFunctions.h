#pragma once
// The game's seven sound channels: the channel table and its fade state, the volume scale, the
// pending changes that hotspot clicks, item drops and frames leave, how they are applied and
// faded (cross-fades swap players), and the reader of the legacy channel lists of older projects.
// The players are those of a MediaPlayerBank; players 1 to 7 serve the channels.
#include "scripting/MediaPlayerBank.h"

#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <utility>

namespace platform { class SequentialReader; }
namespace storage { struct SoundChannelBlock; }

namespace scripting {

// Sound action numbers as channel settings store them.
enum SoundActionNumber : qint16 { SoundActionNone = 0, SoundActionNoAction = 1, SoundActionPlaySound = 2,
                                  SoundActionStop = 3, SoundActionChangeVolume = 4 };

struct SoundChannel {
    qint16 SoundAction = 0;        // pending action
    QString File;                  // pending file, relative to the Areas folder
    bool Fade = false;             // the pending change fades over AudioFadeDuration
    bool Repeat = false;           // the file loops without end
    qint16 MediaIndex = 0;         // the player 1 to 7 the channel owns
    qint16 PreviousMediaIndex = 0; // during a cross-fade, the player that fades out
    double VolumeFrom = 0;         // 0 to 10
    double VolumeTo = 0;           // 0 to 10; stays as the channel's volume
    bool KeepIfPlaying = false;    // a file already playing is not started again
    bool Fading = false;           // the change has been started and fades now

    void clearPendingChange()
    {
        SoundAction = 0;
        File.clear();
        Fade = false;
        Fading = false;
        PreviousMediaIndex = 0;
    }
};

struct AudioModuleState {
    std::array<SoundChannel, 8> SoundChannels{}; // 0 to 7; channels 1 to 7 are used
    double AudioFadeDuration = 0;                // seconds
    double AudioFadeStartTime = 0;               // seconds on the program clock; 0 = not started
    QStringList SoundActions;                    // 0 to SoundActionsCount
    qint16 SoundActionsCount = 0;
};

AudioModuleState& AudioModule();
// The state of a program that has played nothing: channel k owns player k.
void ResetAudioModule();

// Hundredths of a decibel for a volume 0 to 10: (v - 10) x 400, rounded half to even
// (10 gives 0, 7 gives -1200, 0 gives -4000). Values beyond 32 bits are clamped.
qint32 VolumeToDecibels(double volume);

// The sound-action list of the property dialogs.
void InitSoundActionsList();
// The entries the dialogs' list shows: actions 1 to SoundActionsCount, then "Play <file>" when a
// file is given.
QStringList SoundActionsComboEntries(const QString& fileName = QString());
// The action whose text equals name without regard to case (the last match); 0 when none.
qint16 GetSoundActionIndex(const QString& name);
// The caption without its first five characters ("Play "); empty when it is not longer.
QString GetFileNameFromPlayCaption(const QString& caption);

// Fill the channels from stored settings: a hotspot click or an item drop sets every channel
// (not keeping playing files) and the fade duration; a frame sets only the channels where no
// change from a hotspot is pending, keeping files that already play.
void FillSoundChannelsFromAction(const storage::SoundChannelBlock& block, double fadeMilliseconds);
void FillSoundChannelsFromFrame(const storage::SoundChannelBlock& block, double fadeMilliseconds);

class SoundChannels {
public:
    // warn shows the warning of a sound file that is missing, at once, before the channel goes on
    // without it: the game window passes platform::AskWithBox().
    SoundChannels(MediaPlayerBank& players, platform::AskQuestion warn)
        : players_(players), warn_(std::move(warn))
    {
    }

    void ApplySoundChannels();
    // One step of the fades that have started, at progress 0..1; 1 or more completes them and
    // ends the changes no apply has started (no apply will: the game completes fades before a
    // click's action, at the frame timer, after a video and at a transition's end): a faded stop
    // stops and a faded volume is set at once, a file is dropped unloaded, and a change without a
    // fade is dropped. Returns whether the fade timer stays on (false at 1 or more, or when no
    // channel fades).
    bool FadeSoundChannels(double progress);
    // One tick of the 100 ms fade timer; returns whether the timer stays on. Its end completes
    // the fades that have started and leaves later changes for their own apply.
    bool TimerAudioFade_Timer();

    // The first player 1 to 7 that is not playing, or -1.
    qint16 GetFreeMediaPlayer();
    // Loads the channel's file into player playerIndex (re-created when it refuses the play count).
    void LoadSoundIntoPlayer(int playerIndex, int channel, double volume);
    void StopAllSoundChannels();
    void StopOtherMidiFiles(int channel);
    bool IsFileAlreadyPlaying(const QString& path);
    void StopAnyWavOrMP3();
    // Plays a legacy channel list read from its start (22 items, then up to five groups). A
    // failure hands the game's error box "Unable to load old sound system information." to the
    // game's box host (storage/GameErrorBox.h); what
    // was already played keeps playing.
    void PlaySoundChannels(platform::SequentialReader& reader);
    // The same for a legacy channel file read whole (a frame's ".chn"); a file that cannot be
    // read gives the same box.
    void PlaySoundChannelsFile(const QString& path);

    MediaPlayerBank& players() { return players_; }

private:
    enum class UnstartedChanges { Drop, Keep };
    bool StepFades(double progress, UnstartedChanges unstarted);
    // A completion meets a change no apply started: a faded stop or volume change is done at
    // once, the rest is dropped.
    void CompleteUnstartedChange(SoundChannel& channel);
    // A channel filled again while its cross-fade ran: the outgoing player stops and the incoming
    // one takes the volume that fade was heading for.
    void EndInterruptedCrossFade(SoundChannel& channel);
    platform::MediaPlayer& player(int index) { return players_.GetMediaPlayerControlRef(index); }
    // The path of a media file as storage::ResolveMediaFilePath finds it; its warning goes to warn_.
    QString mediaFile(const QString& path);
    // The path a channel file plays from: the Areas folder and the file, resolved as media files are.
    QString channelFile(const QString& file);

    MediaPlayerBank& players_;
    platform::AskQuestion warn_;
};

// One channel group of a legacy channel list.
struct LegacyChannelGroup {
    bool stop = false;
    bool play = false;
    QString file;
    qint16 loop = 0; // 0 once, 1 loop
};

// Reads a legacy channel list for the editor's dialogs: the 22 leading items, then groups until
// the end of the file or the record, at most maxGroups. Without `failed` a damaged list throws
// platform::FileError; with it, the groups read before the damage are returned and *failed is set.
QList<LegacyChannelGroup> ReadLegacyChannelBlock(platform::SequentialReader& reader, int maxGroups = 8,
                                                 bool* failed = nullptr);

} // namespace scripting
