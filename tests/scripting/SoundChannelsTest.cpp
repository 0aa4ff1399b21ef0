/*
 * Drives sound channels through a bank of recording players and checks what the players were told
 * to do. A test fills channels from an action or a frame, applies them, which loads files and
 * starts fades, and then ticks the fade timer or passes a progress value until the call returns
 * false. Channel state lives in the AudioModule() global, which must be reset between tests, while
 * the players belong to the bank. Channels and players are both numbered from 1 to 7, and a
 * channel reaches its player through MediaIndex, so the two numbers can differ.
 */
#include "ScriptingTestSupport.h"

#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "scripting/AudioFunctions.h"
#include "storage/SoundChannelBlock.h"

#include <QFileInfo>

using namespace scripting;

namespace {

// Adds a fresh channel table to the project folder and bank, and a SoundChannels object whose
// missing-file warnings land in a list instead of waiting for a click.
class SoundChannelsTest : public ScriptingTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it makes the folders that area() writes to. The channel
        // table is global and would otherwise carry the last test's player mapping and pending
        // changes into this one.
        ScriptingTest::SetUp();
        ResetAudioModule();
        InitSoundActionsList();
    }
    SoundChannel& channel(int k) { return AudioModule().SoundChannels[size_t(k)]; }
    // Makes player i play a file, as an earlier action left it.
    void playing(int i, const QString& file, int volume = -800)
    {
        // Setting a file name is enough to start a recording player: the tests expect it to be in
        // the playing state though nothing here calls play. The events are cleared last, so that a
        // test sees just what the code under test did.
        recorder(i).setFileName(area(file));
        recorder(i).setVolume(volume);
        recorder(i).clearEvents();
    }
    // The missing-file warnings, as the game window would show them.
    QList<platform::MessageRequest> warnings;
    // Declared after the list its callback appends to, and built on the base's bank, which exists
    // by then.
    SoundChannels sound{bank, [this](const platform::MessageRequest& box) {
                            warnings.append(box);
                            return platform::AnswerOk;
                        }};
};

// Builds the stored block that a channel fill reads. Entry 0 is for channel 1, so a leading {}
// skips that channel. A record reads as action, fade, repeat, volume and file: {0, true, true, 5,
// "new.wav"} fades in a looping file up to volume 5.
storage::SoundChannelBlock Block(QList<storage::SoundChannelRecord> records)
{
    storage::SoundChannelBlock block;
    block.present = true;
    // Short lists are filled up to seven with default records, which ask for no change to their
    // channels.
    while (records.size() < 7)
        records << storage::SoundChannelRecord{};
    block.records = records;
    return block;
}

} // namespace

TEST(SoundScale, VolumesAndListTexts)
{
    // The scale is linear, 400 for each unit below 10: volume 7 gives (7 - 10) * 400 = -1200. A
    // result too large for 32 bits stops at the largest qint32 instead of wrapping.
    const std::pair<double, qint32> volumes[] = {{10, 0}, {8, -800}, {7, -1200}, {5, -2000}, {0, -4000},
                                                 {1e12, std::numeric_limits<qint32>::max()}};
    for (auto [volume, decibels] : volumes)
        EXPECT_EQ(VolumeToDecibels(volume), decibels) << volume;

    InitSoundActionsList();
    // The lookup ignores case and counts from 1, so Stop Sound, third in the list, is 3. A caption
    // that names a file is not in the list and gives 0.
    EXPECT_EQ(GetSoundActionIndex("STOP SOUND"), 3);
    EXPECT_EQ(GetSoundActionIndex("Play door.wav"), 0);
    EXPECT_EQ(GetSoundActionIndex("change volume"), 4);
    EXPECT_EQ(GetFileNameFromPlayCaption("Play "), "");
    EXPECT_EQ(GetFileNameFromPlayCaption("Play door.wav"), "door.wav");
    // The caption of the current file follows the four fixed entries, so their positions do not
    // move.
    EXPECT_EQ(SoundActionsComboEntries("a.wav"),
              QStringList({"[No Action]", "Play Sound...", "Stop Sound", "Change Volume", "Play a.wav"}));
}

// A cross-fade needs two players at once, the old sound going down while the new one rises.
// Players 1 and 2 are busy, so channel 1 takes player 3, and channel 3 gets player 1 in exchange.
TEST_F(SoundChannelsTest, CrossFadeTakesAnIdlePlayerAndSwapsOwners)
{
    // Channel 1 plays a loop at volume 8 on player 1; player 2 plays too; player 3 is idle.
    playing(1, "old.wav");
    playing(2, "other.wav");
    // The outgoing fade starts from the volume stored in the channel, so it is set to match the
    // player's -800, which is (8 - 10) * 400.
    channel(1).VolumeTo = 8;
    channel(1).Repeat = true;
    area("new.wav");

    FillSoundChannelsFromAction(Block({{0, true, true, 5, "new.wav"}}), 2000);
    sound.ApplySoundChannels();

    EXPECT_EQ(channel(1).MediaIndex, 3);
    // The old player is remembered until the fade ends, so that it can be turned down and then
    // stopped.
    EXPECT_EQ(channel(1).PreviousMediaIndex, 1);
    EXPECT_EQ(channel(3).MediaIndex, 1);
    EXPECT_EQ(recorder(3).PlayState(), platform::PlayStatePlaying);
    EXPECT_TRUE(recorder(3).FileName().endsWith("new.wav"));
    // A play count of 0 is the endless loop that the record's repeat flag asks for. The sound
    // starts at -4000, which is volume 0.
    EXPECT_EQ(recorder(3).PlayCount(), 0);
    EXPECT_EQ(recorder(3).Volume(), -4000);

    // The fade timer: the first tick notes the time, the later ones fade by elapsed time.
    EXPECT_TRUE(sound.TimerAudioFade_Timer());
    clock.advance(1000);
    EXPECT_TRUE(sound.TimerAudioFade_Timer());
    // After 1000 of 2000 ms the progress is 0.5: the new sound is at 5 * 0.5 = 2.5 and the old one
    // at 8 * 0.5 = 4.
    EXPECT_EQ(recorder(3).Volume(), VolumeToDecibels(2.5));
    EXPECT_EQ(recorder(1).Volume(), VolumeToDecibels(4));
    clock.advance(1000);
    // At progress 1 the timer returns false, the old player is stopped and forgotten, and the
    // channel is left with nothing pending.
    EXPECT_FALSE(sound.TimerAudioFade_Timer());
    EXPECT_EQ(recorder(3).Volume(), -2000);
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStateStopped);
    EXPECT_EQ(channel(1).PreviousMediaIndex, 0);
    EXPECT_TRUE(channel(1).File.isEmpty());
    EXPECT_FALSE(channel(1).Fade);

    // The mapping stays a permutation of the players 1 to 7.
    QList<int> owners;
    // A number that appeared twice would let two channels command the same player and leave
    // another player out of reach.
    for (int k = 1; k <= 7; ++k)
        owners << channel(k).MediaIndex;
    std::sort(owners.begin(), owners.end());
    EXPECT_EQ(owners, QList<int>({1, 2, 3, 4, 5, 6, 7}));
}

// A frame that opens while the fade of the last one runs (a quick click) keeps its changes: the
// end of the last fade neither drops them nor fades them, and they start with the frame.
TEST_F(SoundChannelsTest, AChangeMadeWhileTheLastFadeRunsWaitsForItsOwnStart)
{
    area("first.wav");
    area("next.wav");
    area("faded.wav");
    FillSoundChannelsFromFrame(Block({{0, true, true, 8, "first.wav"}}), 1000);
    sound.ApplySoundChannels();
    EXPECT_TRUE(sound.TimerAudioFade_Timer()); // the first tick notes the time

    // The next frame: channel 2 without a fade, channel 3 with one.
    FillSoundChannelsFromFrame(Block({{}, {0, false, true, 6, "next.wav"}, {0, true, true, 5, "faded.wav"}}), 1000);
    clock.advance(1000);
    // The elapsed second belongs to the first fade alone. Channel 1 reaches volume 8, while the
    // players of channels 2 and 3 have seen no event and their files still wait for an apply.
    EXPECT_FALSE(sound.TimerAudioFade_Timer());
    EXPECT_EQ(recorder(1).Volume(), VolumeToDecibels(8));
    EXPECT_FALSE(channel(2).File.isEmpty());
    EXPECT_FALSE(channel(3).File.isEmpty());
    EXPECT_TRUE(recorder(2).events().isEmpty());
    EXPECT_TRUE(recorder(3).events().isEmpty());

    sound.ApplySoundChannels();
    // The apply starts both changes together: channel 2 goes straight to (6 - 10) * 400 = -1600,
    // and channel 3 begins silent.
    EXPECT_TRUE(recorder(2).FileName().endsWith("next.wav"));
    EXPECT_EQ(recorder(2).Volume(), VolumeToDecibels(6));
    EXPECT_TRUE(recorder(3).FileName().endsWith("faded.wav"));
    EXPECT_EQ(recorder(3).Volume(), -4000); // its own fade starts from silence
    // The start time of the finished fade is not reused: this tick notes the time again, so the
    // new fade gets its full second.
    EXPECT_TRUE(sound.TimerAudioFade_Timer());
    clock.advance(1000);
    EXPECT_FALSE(sound.TimerAudioFade_Timer());
    EXPECT_EQ(recorder(3).Volume(), VolumeToDecibels(5));
    EXPECT_TRUE(channel(3).File.isEmpty());
}

// A hotspot's changes wait for the frame it opens; when that frame cannot open, nothing applies
// them. Completing the fades (before a click's action, at the frame timer, after a video, at a
// transition's end) ends them as their fades would have ended, a faded stop stopped and a faded
// volume set, but loads no file; the next frame plays its own sounds.
TEST_F(SoundChannelsTest, CompletingTheFadesEndsTheChangesNoApplyStartedWithoutLoadingAFile)
{
    // These three players sound before the fill, so that a stop, a volume change and a file left
    // alone can be told apart.
    playing(3, "rain.wav");
    playing(4, "birds.wav");
    playing(5, "sea.wav");
    area("door.wav");
    area("bell.wav");
    area("wind.wav");
    FillSoundChannelsFromAction(Block({{},
                                       {0, false, false, 7, "door.wav"}, // a file at once
                                       {3, true, false, 0, ""},          // a faded stop
                                       {4, true, false, 3, ""},          // a faded volume
                                       {0, true, false, 9, "bell.wav"}}), // a faded file
                                1000);

    // No apply comes before this call, so progress 1 meets changes that are still pending.
    EXPECT_FALSE(sound.FadeSoundChannels(1));
    EXPECT_EQ(recorder(3).PlayState(), platform::PlayStateStopped) << "the stop asked for is done";
    EXPECT_EQ(recorder(4).PlayState(), platform::PlayStatePlaying);
    EXPECT_EQ(recorder(4).Volume(), VolumeToDecibels(3));
    // Channels 2 and 5 had files waiting. The empty action lists show that neither player was
    // touched, and player 5 goes on with its old file at its old volume.
    for (int i : {2, 5})
        EXPECT_EQ(recorder(i).actions(), QStringList()) << i << ": no file is loaded";
    EXPECT_TRUE(recorder(5).FileName().endsWith("sea.wav"));
    EXPECT_EQ(recorder(5).Volume(), -800);
    // Anything left in a channel would be started by the next apply, in a frame that never asked
    // for it.
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(channel(k).SoundAction, 0) << k;
        EXPECT_TRUE(channel(k).File.isEmpty()) << k;
        EXPECT_FALSE(channel(k).Fade) << k;
    }

    // The channels are empty again, so the frame's files are accepted. Without a fade no second
    // player is needed, and channel 5 replaces the file on its own busy player.
    FillSoundChannelsFromFrame(Block({{}, {0, false, false, 6, "wind.wav"}, {}, {}, {0, false, false, 6, "bell.wav"}}), 0);
    sound.ApplySoundChannels();
    EXPECT_TRUE(recorder(2).FileName().endsWith("wind.wav")) << recorder(2).FileName().toStdString();
    EXPECT_EQ(recorder(2).Volume(), VolumeToDecibels(6));
    EXPECT_TRUE(recorder(5).FileName().endsWith("bell.wav")) << recorder(5).FileName().toStdString();
}

// A channel filled again while its cross-fade runs: whether the new change fades, plays at once
// or is dropped, the player that was fading out stops and no player is left at part volume.
TEST_F(SoundChannelsTest, AChannelFilledAgainDuringItsCrossFadeStopsTheOutgoingPlayer)
{
    enum class Then { FadeInAnother, PlayAnotherAtOnce, DropTheChange };
    for (Then then : {Then::FadeInAnother, Then::PlayAnotherAtOnce, Then::DropTheChange}) {
        SCOPED_TRACE(int(then));
        ResetAudioModule();
        // The recorders live in the bank and outlast ResetAudioModule(), so sounds from the last
        // round are stopped by hand. Otherwise the search for an idle player would start from a
        // different state in each round.
        for (int i = 1; i <= 7; ++i)
            recorder(i).Stop();
        playing(1, "old.wav");
        channel(1).VolumeTo = 8;
        area("new.wav");
        area("next.wav");
        FillSoundChannelsFromAction(Block({{0, true, true, 6, "new.wav"}}), 2000);
        sound.ApplySoundChannels();
        // The later checks mean nothing unless a cross-fade really runs with player 1 as the
        // outgoing one.
        ASSERT_EQ(channel(1).PreviousMediaIndex, 1);
        EXPECT_TRUE(sound.TimerAudioFade_Timer());
        clock.advance(1000);
        EXPECT_TRUE(sound.TimerAudioFade_Timer());
        ASSERT_EQ(recorder(1).Volume(), VolumeToDecibels(4)); // half faded out

        // The first two cases differ in this flag alone; the third never reaches a second apply.
        const bool fades = then == Then::FadeInAnother;
        // An item drop or a dialogue's answer fills every channel without completing the fades.
        FillSoundChannelsFromAction(Block({{0, fades, true, 5, "next.wav"}}), 2000);
        if (then == Then::DropTheChange) {
            // Completing in place of an apply discards next.wav, while new.wav, already loaded,
            // jumps to its target of 6, which is -1600.
            EXPECT_FALSE(sound.FadeSoundChannels(1));
        } else {
            sound.ApplySoundChannels();
            // The first tick returns true even when the change played at once and no fade is
            // running, because it just notes the time.
            EXPECT_TRUE(sound.TimerAudioFade_Timer());
            clock.advance(2000);
            EXPECT_FALSE(sound.TimerAudioFade_Timer());
        }
        EXPECT_EQ(channel(1).PreviousMediaIndex, 0);
        // Collects the name and volume of whatever still plays. A single entry at its target
        // volume shows both that the other players stopped and that none is stuck halfway.
        QStringList sounding;
        for (int i = 1; i <= 7; ++i) {
            if (recorder(i).PlayState() == platform::PlayStatePlaying)
                sounding << QFileInfo(recorder(i).FileName()).fileName() + QString(" at %1").arg(recorder(i).Volume());
        }
        // A dropped change leaves the incoming sound where its cut fade was going.
        const QString expected = then == Then::DropTheChange ? QString("new.wav at %1").arg(VolumeToDecibels(6))
                                                             : QString("next.wav at %1").arg(VolumeToDecibels(5));
        EXPECT_EQ(sounding, QStringList{expected}) << sounding.join(", ").toStdString();
    }
}

// With no idle player to borrow, channel 2 reuses player 2. That cuts p2.wav off, so there is no
// outgoing player to remember.
TEST_F(SoundChannelsTest, WithEveryPlayerBusyTheOwnPlayerIsReloadedAndNothingFadesOut)
{
    for (int i = 1; i <= 7; ++i)
        playing(i, QString("p%1.wav").arg(i));
    area("new.wav");
    FillSoundChannelsFromAction(Block({{}, {0, true, false, 6, "new.wav"}}), 1000);
    sound.ApplySoundChannels();
    EXPECT_EQ(channel(2).MediaIndex, 2);
    EXPECT_EQ(channel(2).PreviousMediaIndex, 0);
    // The order matters: the old file is stopped and unloaded first, and the new file is named
    // after the play count, since naming it starts it. Count 1 is a single play, and -4000 lets
    // the fade rise from silence.
    EXPECT_EQ(recorder(2).actions(), QStringList({"stop", "file:", "count:1", QString("file:") + recorder(2).FileName(),
                                                  "volume:-4000"}));
}

TEST_F(SoundChannelsTest, KeepIfPlayingLeavesThePlayingFileAndDropsItsFade)
{
    playing(5, "music.mid", -1200);
    // Both indexes are swapped together, so that each player still has one channel.
    channel(1).MediaIndex = 5;
    channel(5).MediaIndex = 1;
    // The frame names the file that is already on the channel's player. Its fade and its volume of
    // 9 are both ignored, and the music goes on at -1200 without a restart.
    FillSoundChannelsFromFrame(Block({{0, true, true, 9, "music.mid"}}), 500);
    EXPECT_TRUE(channel(1).KeepIfPlaying);
    // The fill takes milliseconds and the module holds seconds: 500 becomes 0.5.
    EXPECT_DOUBLE_EQ(AudioModule().AudioFadeDuration, 0.5);
    sound.ApplySoundChannels();
    EXPECT_TRUE(recorder(5).events().isEmpty());
    EXPECT_FALSE(channel(1).Fade);
    EXPECT_TRUE(channel(1).File.isEmpty());
}

TEST_F(SoundChannelsTest, AFrameDoesNotOverrideAPendingHotspotChange)
{
    FillSoundChannelsFromAction(Block({{}, {3, false, false, 10, ""}}), 0);
    // Action 3 is the stop and 4 the volume change. The hotspot's stop on channel 2 is still
    // pending, so the frame's volume change there is passed over; channel 3 has nothing pending
    // and accepts its own. The fade time comes from this later fill.
    FillSoundChannelsFromFrame(Block({{}, {4, false, false, 2, ""}, {4, true, false, 3, ""}}), 700);
    EXPECT_EQ(channel(2).SoundAction, 3);
    EXPECT_EQ(channel(3).SoundAction, 4);
    EXPECT_DOUBLE_EQ(AudioModule().AudioFadeDuration, 0.7);

    // A file named by the frame replaces the pending stop.
    FillSoundChannelsFromFrame(Block({{}, {0, false, true, 6, "rain.wav"}}), 0);
    EXPECT_EQ(channel(2).SoundAction, 0);
    EXPECT_EQ(channel(2).File, "rain.wav");
}

TEST_F(SoundChannelsTest, MidiStartStopsEveryMidiAndStopAllSoundsSparesShortNames)
{
    playing(4, "theme.MID");
    playing(6, "ambient.wav");
    area("song.mid");
    FillSoundChannelsFromAction(Block({{0, false, false, 10, "song.mid"}}), 0);
    sound.ApplySoundChannels();
    // Starting a MIDI file stops the one on player 4 although another channel owns it, and the
    // extension is matched without regard to case. The wave file on player 6 plays on.
    EXPECT_EQ(recorder(4).PlayState(), platform::PlayStateStopped);
    EXPECT_EQ(recorder(6).PlayState(), platform::PlayStatePlaying);
    EXPECT_EQ(recorder(1).Volume(), 0);

    // A bare name of four characters is left playing, while the MIDI file on player 1 is stopped
    // along with the wave file.
    recorder(7).setFileName("a.wa");
    sound.StopAnyWavOrMP3();
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStateStopped);
    EXPECT_EQ(recorder(6).PlayState(), platform::PlayStateStopped);
    EXPECT_EQ(recorder(7).PlayState(), platform::PlayStatePlaying);
}

TEST_F(SoundChannelsTest, FadedStopAndVolumeChangeFollowTheCurve)
{
    playing(1, "a.wav");
    playing(2, "b.wav");
    channel(1).VolumeTo = 8;
    // The fades start from these stored volumes, not from the players' -800. Channel 2 shows it: 2
    // + (10 - 2) * 0.5 = 6, whereas a start from 8 would give 9.
    channel(2).VolumeTo = 2;
    FillSoundChannelsFromAction(Block({{3, true, false, 8, ""}, {4, true, false, 10, ""}}), 1000);
    sound.ApplySoundChannels();
    EXPECT_TRUE(sound.FadeSoundChannels(0.5));
    EXPECT_EQ(recorder(1).Volume(), VolumeToDecibels(4));
    EXPECT_EQ(recorder(2).Volume(), VolumeToDecibels(6));
    // At 0.999 the fades still count as running. A progress beyond 1 completes them on the target
    // without overshooting: player 2 ends at 0, which is volume 10.
    EXPECT_TRUE(sound.FadeSoundChannels(0.999));
    EXPECT_FALSE(sound.FadeSoundChannels(1.2));
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStateStopped);
    EXPECT_EQ(recorder(2).Volume(), 0);
    EXPECT_EQ(channel(1).SoundAction, 0);
}

TEST_F(SoundChannelsTest, ZeroDurationCompletesAtTheSecondTickAndMissingFilesAreDropped)
{
    playing(1, "a.wav");
    FillSoundChannelsFromAction(Block({{3, true, false, 0, ""}, {0, false, false, 5, "missing.wav"}}), 0);
    sound.ApplySoundChannels();
    // The request is emptied along with the warning, so a later apply has no missing file to look
    // for.
    EXPECT_TRUE(channel(2).File.isEmpty());
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_EQ(warnings[0].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(warnings[0].text.contains(folder.file("Areas/missing.wav")));
    // The warning went to the callback given to SoundChannels, so the shared message list stays
    // empty.
    EXPECT_TRUE(messages.shown().isEmpty());
    // Even with a zero duration the first tick just notes the time. The stop comes at the second
    // tick, without the clock having moved.
    EXPECT_TRUE(sound.TimerAudioFade_Timer());
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStatePlaying);
    EXPECT_FALSE(sound.TimerAudioFade_Timer());
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStateStopped);
}

TEST_F(SoundChannelsTest, APlayerThatRefusesThePlayCountIsRecreated)
{
    area("loop.wav");
    recorder(1).refusePlayCount(true);
    FillSoundChannelsFromAction(Block({{0, false, true, 10, "loop.wav"}}), 0);
    sound.ApplySoundChannels();
    // The first creation is the player that refuses, the second its replacement, on which the file
    // then loops. recorder(1) is looked up afresh each time, because a reference kept from before
    // would name the replaced player.
    EXPECT_EQ(bank.creations(1), 2);
    EXPECT_EQ(recorder(1).PlayCount(), 0);
    EXPECT_EQ(recorder(1).PlayState(), platform::PlayStatePlaying);

    sound.StopAllSoundChannels();
    // Stopping all channels also gives channel k its player k back.
    for (int k = 1; k <= 7; ++k)
        EXPECT_EQ(channel(k).MediaIndex, k);
}

TEST_F(SoundChannelsTest, LegacyBlocksPlayUntilTheRecordEndsAndGarbledOnesReportOnce)
{
    area("door.wav");
    area("Sub/bell.wav");
    QByteArray items;
    // The reader passes over 22 lines before the first channel group. A group is then five lines,
    // with the file name on the fourth.
    for (int i = 0; i < 22; ++i)
        items += "0\r\n";
    items += "0\r\n#TRUE#\r\n#TRUE#\r\n\"door.wav\"\r\n1\r\n";
    items += "0\r\n#FALSE#\r\n#TRUE#\r\n\"Sub\\bell.wav\"\r\n0\r\n";
    // The separator ends the list after two groups, so player 3 gets no event.
    items += "\"----- SEPARATOR -----\"\r\n";
    platform::SequentialReader reader(items, "3.fm5");
    sound.PlaySoundChannels(reader);
    EXPECT_TRUE(recorder(1).FileName().endsWith("door.wav"));
    EXPECT_EQ(recorder(1).PlayCount(), 0);
    EXPECT_EQ(recorder(1).Volume(), -800);
    // The stored path uses a backslash, and the file is still found in the subfolder.
    EXPECT_TRUE(recorder(2).FileName().endsWith("Sub/bell.wav"));
    EXPECT_EQ(recorder(2).PlayCount(), 1);
    EXPECT_TRUE(recorder(3).events().isEmpty());

    platform::SequentialReader again(items, "3.fm5");
    EXPECT_EQ(ReadLegacyChannelBlock(again).size(), 2);

    // A list cut inside its second group keeps the first group and says it was damaged.
    const QByteArray cut = items.left(items.indexOf("\"Sub") + 3);
    platform::SequentialReader cutReader(cut, "Hall.chn");
    bool failed = false;
    // Given a flag to set, the reader returns the groups it completed. Without one, the same
    // damage throws a FileError.
    const QList<LegacyChannelGroup> kept = ReadLegacyChannelBlock(cutReader, 8, &failed);
    EXPECT_TRUE(failed);
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0].file, QStringLiteral("door.wav"));
    platform::SequentialReader cutAgain(cut, "Hall.chn");
    EXPECT_THROW(ReadLegacyChannelBlock(cutAgain), platform::FileError);

    messages.clear();
    recorder(1).clearEvents();
    // An empty list, one cut at byte 82 of 164, inside the third line of the first group, and one
    // whose 72 bytes end three characters into #TRUE# before stray strings follow.
    const QByteArray garbled[] = {QByteArray(), items.left(items.size() / 2), items.left(24 * 3) + "\"x\"\r\n\"y\"\r\n"};
    for (const QByteArray& bytes : garbled) {
        platform::SequentialReader broken(bytes, "Hall.chn");
        sound.PlaySoundChannels(broken);
    }
    sound.PlaySoundChannelsFile(folder.file("Frames/Missing.chn"));
    // Three garbled lists and one missing file make four reports, one for each call however many
    // lines are wrong.
    ASSERT_EQ(messages.shown().size(), 4);
    EXPECT_TRUE(messages.shown()[0].text.contains("Unable to load old sound system information."));

    sound.PlaySoundChannelsFile(folder.write("Frames/Hall.chn", items));
    EXPECT_EQ(messages.shown().size(), 4);
    EXPECT_TRUE(recorder(1).FileName().endsWith("door.wav"));
}

TEST_F(SoundChannelsTest, RecreatingAPlayerLeavesTheOthersAlone)
{
    // The address is kept to show that recreating player 3 does not replace player 2 as well.
    platform::MediaPlayer& before = bank.GetMediaPlayerControlRef(2);
    bank.GetMediaPlayerControlRef(3);
    bank.InitializeMediaPlayerControl(3);
    EXPECT_EQ(bank.creations(3), 2);
    EXPECT_EQ(bank.creations(2), 1);
    EXPECT_EQ(&bank.GetMediaPlayerControlRef(2), &before);
    // The menu setting holds for the recreated player too, and an index past the seven players
    // throws.
    EXPECT_FALSE(bank.GetMediaPlayerControlRef(3).EnableContextMenu());
    EXPECT_THROW(bank.GetMediaPlayerControlRef(8), std::out_of_range);
}
