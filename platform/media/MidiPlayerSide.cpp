// The side of the player that plays MIDI files: FluidSynth's MIDI file player on a synthesizer of
// the player's own, advanced by the samples the side renders, which go through a GStreamer pipeline
// to the sound device that every other sound reaches.
//
// Between commands the side renders a block whenever the pipeline's queue is low. A pass through
// the file lasts the file's length, counted in rendered samples (the player's own status says
// "playing" while notes ring, and long after); the next pass starts on that sample, within the
// block, from the channels a file starts with; the last one ends when its notes have rung out,
// within TailFrames. A seek flushes what is queued, a stop lets the output's stream go; both keep
// the sound device, and a player idle for a second lets it go. A MIDI file reaches FluidSynth only
// as our own reader wrote it again (MidiSequence.h), so the player is never handed what its own
// reader would choke on. Loops are played by the loop, never by FluidSynth's playlist (which spins
// in one call on a file of no length); a pass lasts at least MinimumPassFrames, and a file whose
// rendering costs more processor time than most of the time it plays is stopped with an error.
// The synthesizer, playing the program's one General MIDI sound font, is made the first time a MIDI
// file loads (or taken from the set-up thread, which loaded the font ahead: SoundFont.h) and kept
// for the next. Its channels take up only the instruments the file plays, so only their samples
// are read; a channel the file plays no note on holds none. Every call on it is made holding the
// synthesizers' lock (SoundFont.h), which the font's shared counts need. FluidSynth itself is loaded
// then (FluidSynthLibrary.h): where it is missing, MIDI files say so, and nothing else is lost.
#include "platform/media/PlayerWorker.h"

#include "platform/MidiSequence.h"
#include "platform/RegularFile.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/PlayerReport.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <vector>

namespace platform::media {

namespace {

constexpr int SampleRate = SynthesizerSampleRate;
constexpr int Channels = 2;
// One block rendered at a time: about 12 ms.
constexpr int BlockFrames = 512;
// FluidSynth renders, and its player plays events, in steps of this many frames: a pass ends, and
// the next begins, between two of them, the one nearest to where the file's own length puts it.
constexpr int StepFrames = 64;
// How much the pipeline's queue holds ahead of what plays: about 100 ms.
constexpr guint64 QueueBytes = guint64(SampleRate) * Channels * sizeof(float) / 10;
// A pass through the file lasts at least this long before it plays again: a file of no length
// played in a loop then costs a reading every 100 ms, not every block.
constexpr qint64 MinimumPassFrames = SampleRate / 10;
// A note may take this many voices (a preset of layered, stereo samples): a synthesizer whose
// voices in use come this near to all it has gets more before the note sounds.
constexpr int VoicesANoteMayTake = 16;
constexpr int VoicesAdded = 64;
// How many voices may start within one step. What a voice's start asks of the synthesizer's mixer
// (some fifty entries) waits in a queue made for the voices the synthesizer starts with, until the
// step renders; entries past its end are lost, and with them the voice's sound. The notes of a
// chord past this wait for the next step, in their order, with every event after them.
constexpr int VoiceStartsAStep = 48;
// The most a file's notes may ring on after its end.
constexpr qint64 TailFrames = 2 * SampleRate;
// The share of the time played that rendering may cost in processor time, over each stretch.
constexpr double ProcessorShareLimit = 0.75;
constexpr qint64 ProcessorStretchFrames = 2 * SampleRate;

qint64 ThreadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

class MidiPlayerSide : public PlayerSide {
public:
    explicit MidiPlayerSide(PlayerLink& link) : link_(link), output_(link) {}

    ~MidiPlayerSide() override
    {
        {
            const auto synthesizers = LockSynthesizers();
            dropPlayer();
            if (rebuilt_)
                fluid_->delete_fluid_midi_event(rebuilt_);
        }
        if (pipeline_) {
            gst_object_unref(source_);
            gst_object_unref(volume_);
        }
        output_.drop();
        if (synth_)
            DropSynthesizer(*fluid_, synth_);
        if (settings_)
            fluid_->delete_fluid_settings(settings_);
    }

    MidiPlayerSide(const MidiPlayerSide&) = delete;
    MidiPlayerSide& operator=(const MidiPlayerSide&) = delete;

    void load(const QString& path) override
    {
        {
            const auto synthesizers = LockSynthesizers();
            // What the sound output said of the file before is told of that file.
            readBus(previousLoad_);
            previousLoad_ = link_.load();
            stopPlaying();
            dropPlayer();
        }
        sequence_.reset();
        position_ = 0;
        path_ = path;
        if (path.isEmpty())
            return;
        QFile file;
        QString reason;
        if (!OpenRegularFileForReading(file, path, &reason)) {
            tellError(reason);
            return;
        }
        const QByteArray bytes = file.read(MidiFileLimitBytes + 1);
        MidiReading reading = ReadMidiSequence(bytes);
        if (!reading.sequence) {
            tellError(reading.error);
            return;
        }
        if (!makeSynth())
            return;
        sequence_ = std::move(reading.sequence);
    }

    void play() override
    {
        if (!sequence_)
            return;
        if (synthSpent_)
            renewSynth();
        const auto synthesizers = LockSynthesizers();
        if (phase_ == Phase::Paused) {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            phase_ = pausedIn_;
            return;
        }
        if (phase_ != Phase::Idle)
            return;
        if (!makePipeline())
            return;
        if (!player_) {
            if (!makePlayer())
                return;
            passFromSeconds_ = 0;
        }
        // The file starts from the channels a file starts with.
        resetChannels();
        fluid_->fluid_player_play(player_);
        passes_ = 0;
        passFrames_ = 0;
        passLateFrames_ = 0;
        resetProcessorStretch();
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        phase_ = Phase::Playing;
    }

    void pause() override
    {
        if (phase_ != Phase::Playing && phase_ != Phase::Ending)
            return;
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        pausedIn_ = phase_;
        phase_ = Phase::Paused;
    }

    void stop() override
    {
        const auto synthesizers = LockSynthesizers();
        stopPlaying();
        dropPlayer();
        position_ = 0;
    }

    // The file goes on from the position on a player of its own made there (a player that has
    // not started takes any position; one that plays refuses a second seek until it has carried out
    // the first). Playing or ringing out its last notes, it plays on from there, and its end comes
    // when it reaches the end again; paused, it stays paused there.
    void setPosition(qint64 milliseconds) override
    {
        if (!sequence_)
            return;
        if (synthSpent_)
            renewSynth();
        const auto synthesizers = LockSynthesizers();
        const int tick = int(sequence_->tick(std::max<qint64>(milliseconds, 0)));
        const bool sounding = phase_ != Phase::Idle;
        if (!makePlayer() || fluid_->fluid_player_seek(player_, tick) != FLUID_OK) {
            // Not moved: the file stops, and says why.
            if (player_)
                tellError(QStringLiteral("The MIDI file \"%1\" cannot be played from %2 ms.")
                              .arg(QFileInfo(path_).fileName())
                              .arg(milliseconds));
            stopPlaying();
            dropPlayer();
            position_ = 0;
            return;
        }
        position_ = std::min(sequence_->milliseconds(tick), sequence_->durationMilliseconds());
        passFromSeconds_ = sequence_->seconds(tick);
        // The player sets the channels up from the file's start to the position, as the file
        // leaves them there, from where a file starts, not from where the last pass left them.
        resetChannels();
        if (!sounding)
            return;
        waiting_.clear();
        // What is queued was rendered before the seek: it goes, the sound device stays. The
        // player moves on only as blocks are rendered, so a paused one stays where it is.
        fluid_->fluid_synth_all_notes_off(synth_, -1);
        flushQueued();
        fluid_->fluid_player_play(player_);
        passFrames_ = 0;
        passLateFrames_ = 0;
        if (phase_ == Phase::Paused)
            pausedIn_ = Phase::Playing;
        else
            phase_ = Phase::Playing;
    }

    void apply(const PlayerSettings& settings) override
    {
        settings_of_ = settings;
        if (volume_)
            g_object_set(volume_, "volume", double(std::clamp(settings.gain, 0.0f, 1.0f)), nullptr);
        // Setting the tempo restarts the player's clock from its last whole tick, so it is set only
        // when it changes: a fade's gain, given every frame, would slow the tune.
        if (player_ && tempoOf(settings.rate) != playerTempo_) {
            const auto synthesizers = LockSynthesizers();
            setTempo();
        }
    }

    void report() override
    {
        const MediaPlayState state = phase_ == Phase::Idle     ? PlayStateStopped
                                     : phase_ == Phase::Paused ? PlayStatePaused
                                                               : PlayStatePlaying;
        link_.report().take([state] { return state; }, [this] { return position_; });
    }

    // Renders what the pipeline needs, or plays out the end; a player idle for a while lets the
    // sound device go.
    int work() override
    {
        int next = -1;
        {
            const auto synthesizers = LockSynthesizers();
            readBus(link_.load());
            if (phase_ == Phase::Playing)
                next = renderPass();
            else if (phase_ == Phase::Ending)
                next = playOutTheEnd();
        }
        // Stopped now or before (the end, an error, a stop).
        return phase_ == Phase::Idle ? letDeviceGoWhenIdle() : next;
    }

private:
    enum class Phase { Idle, Playing, Paused, Ending };

    // The player's tempo: the rate, playable as the worker gives it (PlayableRate).
    static double tempoOf(double rate) { return rate; }

    bool makeSynth()
    {
        if (synth_)
            return true;
        if (!fluid_)
            fluid_ = LoadFluidSynth();
        if (!fluid_) {
            tellError(FluidSynthError());
            return false;
        }
        const QString font = GeneralMidiSoundFont();
        if (font.isEmpty()) {
            tellError(NoSoundFontError());
            return false;
        }
        if (const std::optional<Synthesizer> ahead = TakeSynthesizerReadAhead(*fluid_, font, link_.ledger())) {
            if (settings_)
                fluid_->delete_fluid_settings(settings_);
            settings_ = ahead->settings;
            synth_ = ahead->synth;
            voices_ = SynthesizerStartingVoices;
        } else {
            if (!settings_)
                settings_ = NewSynthesizerSettings(*fluid_);
            synth_ = LoadSoundFont(*fluid_, settings_, font, &link_.ledger());
            voices_ = SynthesizerStartingVoices;
        }
        if (!synth_) {
            tellError(QStringLiteral("The sound font \"%1\" could not be loaded, so MIDI files do not play.").arg(font));
            return false;
        }
        font_ = font;
        return true;
    }

    // A file that overran the synthesizer leaves it in a state that no reset clears (the next
    // file's player would never end): the next play or seek gets a new one (a stopped worker does
    // no work). Made without the synthesizers' lock held.
    void renewSynth()
    {
        {
            const auto synthesizers = LockSynthesizers();
            dropPlayer();
        }
        synthSpent_ = false;
        if (!synth_)
            return;
        if (fluid_synth_t* fresh = LoadSoundFont(*fluid_, settings_, font_, &link_.ledger())) {
            DropSynthesizer(*fluid_, synth_);
            synth_ = fresh;
            voices_ = SynthesizerStartingVoices;
        }
    }

    bool makePipeline()
    {
        if (pipeline_)
            return true;
        const bool made = output_.make(
            [this](GstElement* sink) -> GstElement* {
                GError* error = nullptr;
                const QByteArray description = QByteArrayLiteral("appsrc name=source is-live=false format=time block=false ")
                                               + "max-bytes=" + QByteArray::number(QueueBytes)
                                               + " caps=audio/x-raw,format=F32LE,layout=interleaved,rate="
                                               + QByteArray::number(SampleRate) + ",channels=" + QByteArray::number(Channels)
                                               + " ! audioconvert ! audioresample ! volume name=volume";
                GstElement* pipeline = gst_parse_launch(description.constData(), &error);
                if (!pipeline || error) {
                    g_clear_error(&error);
                    if (pipeline)
                        gst_object_unref(pipeline);
                    gst_object_unref(sink);
                    return nullptr;
                }
                gst_bin_add(GST_BIN(pipeline), sink);
                GstElement* volume = gst_bin_get_by_name(GST_BIN(pipeline), "volume");
                gst_element_link(volume, sink);
                gst_object_unref(volume);
                return pipeline;
            },
            GST_MESSAGE_ERROR);
        if (!made)
            return false;
        pipeline_ = output_.pipeline();
        source_ = gst_bin_get_by_name(GST_BIN(pipeline_), "source");
        volume_ = gst_bin_get_by_name(GST_BIN(pipeline_), "volume");
        apply(settings_of_);
        return true;
    }

    bool makePlayer()
    {
        dropPlayer();
        player_ = fluid_->new_fluid_player(synth_);
        if (!player_ || fluid_->fluid_player_set_playback_callback(player_, &MidiPlayerSide::playEvent, this) != FLUID_OK
            || fluid_->fluid_player_add_mem(player_, sequence_->file().constData(), size_t(sequence_->file().size())) != FLUID_OK) {
            tellError(QStringLiteral("The MIDI player cannot be made."));
            dropPlayer();
            return false;
        }
        setTempo();
        return true;
    }

    // A channel event of the file kept for a later step: its type, channel and two values.
    struct WaitingEvent {
        int type = 0;
        int channel = 0;
        int first = 0;
        int second = 0;
    };

    // Each event the player plays, as it renders. A note that would start more voices in this step
    // than may start in one waits for the next, and so does every event after it; a system event
    // (which cannot be kept) has the events waiting played first.
    static int playEvent(void* data, fluid_midi_event_t* event)
    {
        auto* side = static_cast<MidiPlayerSide*>(data);
        const FluidSynth& fluid = *side->fluid_;
        const int type = fluid.fluid_midi_event_get_type(event);
        if (type < 0x80 || type >= 0xF0) {
            side->playWaiting(false);
            return fluid.fluid_synth_handle_midi_event(side->synth_, event);
        }
        const WaitingEvent taken{type, fluid.fluid_midi_event_get_channel(event), fluid.fluid_midi_event_get_key(event),
                                 fluid.fluid_midi_event_get_value(event)};
        if (!side->waiting_.empty() || !side->mayStartNow(taken)) {
            side->waiting_.push_back(taken);
            return FLUID_OK;
        }
        return side->play(taken, event);
    }

    static bool isNoteOn(const WaitingEvent& event) { return event.type == 0x90 && event.second > 0; }

    bool mayStartNow(const WaitingEvent& event) const
    {
        return !isNoteOn(event) || startedThisStep_ + VoicesANoteMayTake <= VoiceStartsAStep;
    }

    // Plays an event now (the player's own, else rebuilt from what was kept), counting the voices
    // a note starts.
    int play(const WaitingEvent& taken, fluid_midi_event_t* event)
    {
        if (!event) {
            if (!rebuilt_ && !(rebuilt_ = fluid_->new_fluid_midi_event()))
                return FLUID_FAILED;
            event = rebuilt_;
            fluid_->fluid_midi_event_set_type(event, taken.type);
            fluid_->fluid_midi_event_set_channel(event, taken.channel);
            if (taken.type == 0xE0) {
                fluid_->fluid_midi_event_set_pitch(event, taken.first);
            } else {
                fluid_->fluid_midi_event_set_key(event, taken.first);
                fluid_->fluid_midi_event_set_value(event, taken.second);
            }
        }
        if (!isNoteOn(taken))
            return fluid_->fluid_synth_handle_midi_event(synth_, event);
        makeRoomForANote();
        const int before = fluid_->fluid_synth_get_active_voice_count(synth_);
        const int result = fluid_->fluid_synth_handle_midi_event(synth_, event);
        startedThisStep_ += std::max(fluid_->fluid_synth_get_active_voice_count(synth_) - before, 0);
        return result;
    }

    // Plays the events waiting, in their order: as many as may start in this step, or all.
    void playWaiting(bool asMayStart)
    {
        std::size_t played = 0;
        for (; played < waiting_.size(); ++played) {
            if (asMayStart && !mayStartNow(waiting_[played]))
                break;
            play(waiting_[played], nullptr);
        }
        waiting_.erase(waiting_.begin(), waiting_.begin() + std::ptrdiff_t(played));
    }

    void makeRoomForANote()
    {
        if (voices_ >= SynthesizerMostVoices
            || fluid_->fluid_synth_get_active_voice_count(synth_) + VoicesANoteMayTake <= voices_)
            return;
        const int more = std::min(voices_ + VoicesAdded, SynthesizerMostVoices);
        if (fluid_->fluid_synth_set_polyphony(synth_, more) == FLUID_OK)
            voices_ = more;
    }

    void setTempo()
    {
        playerTempo_ = tempoOf(settings_of_.rate);
        fluid_->fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, playerTempo_);
    }

    // Puts every channel back to what a file starts from, the General MIDI defaults a new
    // synthesizer has, as controller and program messages would: the voices still ringing take
    // the new values and ring on, where a reset of the synthesizer would cut them. A channel takes
    // up the instrument its first note plays at once, where the file sets it before that note (no
    // note sounds between), and one the file plays no note on takes up none: the samples read are
    // those of the instruments the file plays, ready before it plays them.
    void resetChannels()
    {
        const int channels = fluid_->fluid_synth_count_midi_channels(synth_);
        // Every controller but the volume, pan, balance, bank, effects and sound controllers: the
        // pitch wheel, pressure, modulation, expression, the pedals, the parameter numbers.
        for (int channel = 0; channel < channels; ++channel)
            fluid_->fluid_synth_cc(synth_, channel, 121, 0);
        for (int channel = 0; channel < channels; ++channel) {
            const auto cc = [&](int controller, int value) { fluid_->fluid_synth_cc(synth_, channel, controller, value); };
            cc(7, 100); // volume
            cc(39, 0);
            cc(10, 64); // pan
            cc(42, 0);
            cc(8, 64); // balance
            cc(40, 0);
            for (int sound = 70; sound <= 79; ++sound)
                cc(sound, 64);
            for (int effect = 91; effect <= 95; ++effect)
                cc(effect, 0);
            fluid_->fluid_synth_pitch_wheel_sens(synth_, channel, 2);
            const MidiChannelStart start = sequence_ && channel < MidiChannels ? sequence_->channelStarts()[size_t(channel)]
                                                                                : MidiChannelStart();
            cc(0, start.bankMsb);
            cc(32, start.bankLsb);
            if (start.sounds)
                fluid_->fluid_synth_program_change(synth_, channel, start.program);
            else
                fluid_->fluid_synth_unset_program(synth_, channel);
            // The bank the file starts with is bank 0.
            cc(0, 0);
            cc(32, 0);
        }
    }

    void dropPlayer()
    {
        waiting_.clear();
        if (player_) {
            fluid_->fluid_player_stop(player_);
            fluid_->delete_fluid_player(player_);
            player_ = nullptr;
        }
    }

    // Silences the synthesizer and drops what is queued; the player stays where it is. The
    // sound device is kept a while, for a play that follows; the output's stream and clock are
    // not: a sound server's stream paused through a stop may start again on a clock run ahead
    // and drop the first half second of the next play as late.
    void stopPlaying()
    {
        if (phase_ == Phase::Idle)
            return;
        if (player_)
            fluid_->fluid_player_stop(player_);
        // Silenced at once; the channels are set afresh as the next play starts.
        waiting_.clear();
        fluid_->fluid_synth_all_sounds_off(synth_, -1);
        gst_element_set_state(pipeline_, GST_STATE_READY);
        pushedFrames_ = 0;
        phase_ = Phase::Idle;
        output_.idle();
    }

    // Drops what the pipeline holds, in the output's queue and in the sink, without closing the
    // sound device; what is rendered next is stamped from the start again.
    void flushQueued()
    {
        if (!source_)
            return;
        gst_element_send_event(source_, gst_event_new_flush_start());
        gst_element_send_event(source_, gst_event_new_flush_stop(TRUE));
        pushedFrames_ = 0;
    }

    // Closes the sound device once the player has been idle a while.
    int letDeviceGoWhenIdle() { return output_.letDeviceGoWhenIdle(); }

    int renderPass()
    {
        if (queued() >= QueueBytes)
            return 5;
        renderBlock();
        if (phase_ != Phase::Playing)
            return phase_ == Phase::Ending ? 0 : -1; // stopped by what the block met
        position_ = std::min(sequence_->milliseconds(fluid_->fluid_player_get_current_tick(player_)),
                             sequence_->durationMilliseconds());
        return 0;
    }

    // How many frames this pass lasts by the file: from where it started in the file to its last
    // event, at the rate.
    double passLengthFrames() const
    {
        const double seconds = sequence_->seconds(sequence_->lastTick()) - passFromSeconds_;
        return std::max(seconds * SampleRate / tempoOf(settings_of_.rate), double(MinimumPassFrames));
    }

    // Whether the pass ends before the next step: this is the step nearest to the frame where the
    // file's length ends the pass (counted from where the pass would have started had the one
    // before ended on its frame, so that the steps' rounding never adds up), and the player has
    // come that far. It tells its tick as of the step before, rounded down to a whole tick: it has
    // come as far as the end when the tick after lies within two steps of it. What it has not
    // played of the file's last moment is let go with the pass: its notes are released, and the
    // channels are set afresh.
    bool passEndsHere() const
    {
        if (passFrames_ < MinimumPassFrames
            || double(passFrames_ + StepFrames / 2) < passLengthFrames() - passLateFrames_)
            return false;
        const qint64 lastTick = sequence_->lastTick();
        const qint64 reached = std::min<qint64>(fluid_->fluid_player_get_current_tick(player_) + 1, lastTick);
        const double stepsSeconds = 2.0 * StepFrames * tempoOf(settings_of_.rate) / SampleRate;
        return sequence_->seconds(reached) >= sequence_->seconds(lastTick) - stepsSeconds;
    }

    // The next pass starts here, or, after the last, its notes ring out.
    void endPass()
    {
        // A pass that ran long (its player slowed by a change of rate) is no rounding to make up.
        passLateFrames_ = std::clamp(double(passFrames_) - (passLengthFrames() - passLateFrames_), -double(StepFrames),
                                     double(StepFrames));
        // The notes still sounding are let go, and ring on.
        fluid_->fluid_synth_all_notes_off(synth_, -1);
        if (AnotherPassFollows(settings_of_, passes_++)) {
            resetChannels();
            if (!makePlayer()) {
                stopPlaying();
                return;
            }
            fluid_->fluid_player_play(player_);
            passFromSeconds_ = 0;
            passFrames_ = 0;
            position_ = 0;
            return;
        }
        dropPlayer();
        position_ = sequence_->durationMilliseconds();
        phase_ = Phase::Ending;
        tailFrames_ = 0;
        endWait_.start();
    }

    // Renders the notes still ringing after the end (for TailFrames at most: a note held by the
    // sustain pedal would ring for good), then waits for the device to play what is queued, then
    // stops and tells the end.
    int playOutTheEnd()
    {
        if (tailFrames_ < TailFrames && fluid_->fluid_synth_get_active_voice_count(synth_) > 0) {
            if (queued() >= QueueBytes)
                return 5;
            renderBlock();
            if (phase_ != Phase::Ending)
                return -1;
            tailFrames_ += BlockFrames;
            endWait_.start();
            return 0;
        }
        gint64 played = 0;
        const gint64 pushed = gint64(pushedFrames_) * GST_SECOND / SampleRate;
        const bool known = gst_element_query_position(pipeline_, GST_FORMAT_TIME, &played);
        // What is queued reaches the sink, and the device plays it (as far as it tells its position).
        const bool playing = queued() > 0 || (known && played + 30 * GST_MSECOND < pushed);
        if (playing && !endWait_.hasExpired(1000))
            return 10;
        stopPlaying();
        dropPlayer();
        position_ = sequence_ ? sequence_->durationMilliseconds() : 0;
        link_.tellEnd();
        return -1;
    }

    // Renders a block and queues it; a pass that ends within it ends on its frame.
    void renderBlock()
    {
        const qint64 before = ThreadProcessorNanoseconds();
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(BlockFrames) * Channels * sizeof(float), nullptr);
        GstMapInfo map;
        GstFlowReturn flow = buffer ? GST_FLOW_OK : GST_FLOW_ERROR;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            auto* samples = reinterpret_cast<float*>(map.data);
            for (int done = 0; done < BlockFrames && phase_ != Phase::Idle; done += StepFrames) {
                if (phase_ == Phase::Playing && passEndsHere())
                    endPass();
                if (phase_ == Phase::Idle)
                    break;
                float* step = samples + std::ptrdiff_t(done) * Channels;
                startedThisStep_ = 0;
                if (player_)
                    playWaiting(true);
                fluid_->fluid_synth_write_float(synth_, StepFrames, step, 0, Channels, step, 1, Channels);
                passFrames_ += StepFrames;
            }
            gst_buffer_unmap(buffer, &map);
            // A pass that could not follow stopped the player: nothing more is queued.
            if (phase_ != Phase::Idle) {
                GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(pushedFrames_), GST_SECOND, SampleRate);
                GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(BlockFrames, GST_SECOND, SampleRate);
                g_signal_emit_by_name(source_, "push-buffer", buffer, &flow);
                pushedFrames_ += BlockFrames;
            }
        }
        if (buffer)
            gst_buffer_unref(buffer);
        countProcessorTime(ThreadProcessorNanoseconds() - before);
        // A queue that takes nothing never fills: the loop would render without a pause.
        if (flow != GST_FLOW_OK && phase_ != Phase::Idle) {
            stopPlaying();
            dropPlayer();
            tellError(QStringLiteral("The sound output does not take the MIDI file's sound."));
        }
    }

    guint64 queued() const
    {
        guint64 level = 0;
        g_object_get(source_, "current-level-bytes", &level, nullptr);
        return level;
    }

    void resetProcessorStretch()
    {
        stretchFrames_ = 0;
        stretchNanoseconds_ = 0;
    }

    // A file that costs more processor time than most of the time it plays is stopped.
    void countProcessorTime(qint64 nanoseconds)
    {
        stretchNanoseconds_ += nanoseconds;
        stretchFrames_ += BlockFrames;
        if (stretchFrames_ < ProcessorStretchFrames)
            return;
        const double played = double(stretchFrames_) * 1e9 / SampleRate;
        const bool tooDemanding = double(stretchNanoseconds_) > ProcessorShareLimit * played;
        resetProcessorStretch();
        if (tooDemanding) {
            tellError(QStringLiteral("The MIDI file \"%1\" holds more events than can be played; it is stopped.")
                          .arg(QFileInfo(path_).fileName()));
            stopPlaying();
            dropPlayer();
            synthSpent_ = true;
        }
    }

    // Tells the errors the sound output has posted, as errors of the file of that load.
    void readBus(quint64 of) { output_.readBus(of, GST_MESSAGE_ERROR, {}, [this] { stopPlaying(); }); }

    void tellError(const QString& text) { link_.tellError(text); }

    PlayerLink& link_;
    // FluidSynth, loaded as the first MIDI file loads; the synthesizer and players are its.
    const FluidSynth* fluid_ = nullptr;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    // The synthesizer was overrun by the last file: the next player gets a new one.
    bool synthSpent_ = false;
    // The voices the synthesizer has, and how many started in the step rendering.
    int voices_ = SynthesizerStartingVoices;
    int startedThisStep_ = 0;
    // The player's events waiting for a step in which their voices may start, and the event they
    // are played again through.
    std::vector<WaitingEvent> waiting_;
    fluid_midi_event_t* rebuilt_ = nullptr;
    QString font_;
    fluid_player_t* player_ = nullptr;
    SoundOutput output_;
    // The output's pipeline, its source and its volume.
    GstElement* pipeline_ = nullptr;
    GstElement* source_ = nullptr;
    GstElement* volume_ = nullptr;
    std::optional<MidiSequence> sequence_;
    PlayerSettings settings_of_;
    QString path_;
    // The load of the file before this one, whose errors the sound output may still hold.
    quint64 previousLoad_ = 0;
    Phase phase_ = Phase::Idle;
    // The phase a pause interrupted, which play takes up again.
    Phase pausedIn_ = Phase::Playing;
    qint64 position_ = 0;
    int passes_ = 0;
    qint64 passFrames_ = 0;
    // How many frames the pass started after the frame where the file's length put its start.
    double passLateFrames_ = 0;
    // Where in the file the pass started (a seek's position, else 0).
    double passFromSeconds_ = 0;
    // The tempo the player was last given.
    double playerTempo_ = 1;
    qint64 pushedFrames_ = 0; // since the pipeline last started from its beginning
    qint64 tailFrames_ = 0;
    QElapsedTimer endWait_;
    qint64 stretchFrames_ = 0;
    qint64 stretchNanoseconds_ = 0;
};

} // namespace

std::unique_ptr<PlayerSide> NewMidiPlayerSide(PlayerLink& link)
{
    return std::make_unique<MidiPlayerSide>(link);
}

} // namespace platform::media
