// The side of the player that plays MIDI files: it hands a file's events, as their time comes, to a
// synthesizer of the player's own (MidiSynthesizer.h), which renders them; what it renders goes
// through a GStreamer pipeline to the sound device that every other sound reaches.
//
// Between commands the side renders a block whenever the pipeline's queue is low, in steps of
// StepFrames frames. A pass through the file is counted in the file's own time (MidiPassClock.h): an
// event is played in the step nearest to its time, and a pass ends in the step nearest to the
// file's length, once every event of the pass has been played (a note on the last tick sounds in
// every pass); the next pass starts in that step from the channels a file starts with, while the
// notes of the last one ring out, and the last pass ends when its notes have rung out, within
// TailFrames. The notes of a chord past what one step can start wait for the next, in their order,
// with every event after them. A seek flushes what is queued and plays the file's events up to the
// position (not its notes); a stop lets the output's stream go; both keep the sound device, and a
// player idle for a second lets it go, and its instruments. A MIDI file reaches FluidSynth only as
// events of our own reader (MidiSequence.h); a file whose rendering costs more processor time than
// most of the time it plays is stopped with an error.
//
// What a file sets by system-exclusive messages goes with the pass: each pass, seek and play starts
// from the channels of a new synthesizer (MidiSynthesizer::resetChannels). A reset message before
// the file's first note (GM, GS or XG system on) is played as the file first plays; in the passes
// after it and after a seek it is left out where the synthesizer's bank selection is already the one
// it sets, so that it does not cut the notes of the pass before, which ring on.
//
// The synthesizer is made the first time a MIDI file loads (or taken from the set-up thread, which
// loaded the font ahead: SoundFont.h) and kept for the next. No lock is held across a GStreamer call.
#include "platform/media/PlayerWorker.h"

#include "platform/MidiSequence.h"
#include "platform/RegularFile.h"
#include "platform/media/MidiPassClock.h"
#include "platform/media/MidiSynthesizer.h"
#include "platform/media/PlayerReport.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundOutput.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <algorithm>
#include <ctime>
#include <optional>

namespace platform::media {

namespace {

constexpr int SampleRate = MidiPassClock::SampleRate;
constexpr int StepFrames = MidiPassClock::StepFrames;
constexpr int Channels = 2;
// One block rendered at a time: about 12 ms.
constexpr int BlockFrames = 512;
// How much the pipeline's queue holds ahead of what plays: about 100 ms.
constexpr guint64 QueueBytes = guint64(SampleRate) * Channels * sizeof(float) / 10;
// The most a file's notes may ring on after its end.
constexpr qint64 TailFrames = 2 * SampleRate;
// The share of the time played that rendering may cost in processor time, over each stretch.
constexpr double ProcessorShareLimit = 0.75;
constexpr qint64 ProcessorStretchFrames = 2 * SampleRate;
// How many voices may start within one step, and how many a note may take (a preset of layered,
// stereo samples). What a voice's start asks of the synthesizer's mixer (some fifty entries) waits
// in a queue, made for all the synthesizer's voices, until the step renders; entries past its end
// would be lost, and with them the voice's sound. Room is left for the step's other events: a
// seam's controllers reach every voice ringing.
constexpr int VoiceStartsAStep = 80;
constexpr int VoicesANoteMayTake = 16;

static_assert(SampleRate == SynthesizerSampleRate);

qint64 ThreadProcessorNanoseconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

bool IsNoteOn(const MidiEvent& event)
{
    return (event.status & 0xF0) == 0x90 && event.data[1] > 0;
}

bool IsNote(const MidiEvent& event)
{
    return (event.status & 0xF0) == 0x80 || (event.status & 0xF0) == 0x90;
}

class MidiPlayerSide : public PlayerSide {
public:
    explicit MidiPlayerSide(PlayerLink& link) : link_(link), output_(link) {}

    ~MidiPlayerSide() override
    {
        if (pipeline_) {
            gst_object_unref(source_);
            gst_object_unref(volume_);
        }
        output_.drop();
        synthesizer_.reset();
    }

    MidiPlayerSide(const MidiPlayerSide&) = delete;
    MidiPlayerSide& operator=(const MidiPlayerSide&) = delete;

    void load(const QString& path) override
    {
        // What the sound output said of the file before is told of that file.
        readBus(previousLoad_);
        previousLoad_ = link_.load();
        stopPlaying();
        events_.reset();
        sequence_.reset();
        position_ = 0;
        startSeconds_ = 0;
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
        if (!synthesizer_ && !makeSynthesizer())
            return;
        sequence_ = std::move(reading.sequence);
        resetsAtStart_ = false;
        MidiEventReader reader(*sequence_);
        for (MidiEvent event; reader.next(event) && startsTheFile(event);)
            resetsAtStart_ = resetsAtStart_ || (event.status == 0xF0 && MidiSynthesizer::IsReset(event.systemExclusive));
    }

    void play() override
    {
        if (!sequence_)
            return;
        if (synthSpent_ && !makeSynthesizer())
            return;
        if (phase_ == Phase::Paused) {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            phase_ = pausedIn_;
            return;
        }
        if (phase_ != Phase::Idle || !makePipeline())
            return;
        output_.busy();
        // Nothing rings: a file that sets no bank selection of its own starts from a new
        // synthesizer's, and its own resets are played.
        if (!resetsAtStart_ && !synthesizer_->selectsBanksAsNew())
            synthesizer_->selectBanksAsNew();
        passes_ = 0;
        startEvents(startSeconds_, true);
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
        stopPlaying();
        position_ = 0;
        startSeconds_ = 0;
    }

    // The file goes on from the position, its channels as the file leaves them there. Playing or
    // ringing out its last notes, it plays on from there, and its end comes when it reaches the end
    // again; paused, it stays paused there; stopped, it starts there.
    void setPosition(qint64 milliseconds) override
    {
        if (!sequence_)
            return;
        if (synthSpent_ && !makeSynthesizer())
            return;
        const qint64 tick = sequence_->tick(std::max<qint64>(milliseconds, 0));
        position_ = std::min(sequence_->milliseconds(tick), sequence_->durationMilliseconds());
        startSeconds_ = sequence_->seconds(tick);
        if (phase_ == Phase::Idle)
            return;
        // What is queued was rendered before the seek: it goes, the sound device stays. The notes
        // sounding are released and ring out.
        synthesizer_->releaseNotes();
        flushQueued();
        startEvents(startSeconds_, false);
        startSeconds_ = 0;
        if (phase_ == Phase::Paused)
            pausedIn_ = Phase::Playing;
        else
            phase_ = Phase::Playing;
    }

    void apply(const PlayerSettings& settings) override
    {
        settings_ = settings;
        if (volume_)
            g_object_set(volume_, "volume", double(std::clamp(settings.gain, 0.0f, 1.0f)), nullptr);
        clock_.setRate(settings.rate);
    }

    void report() override
    {
        const MediaPlayState state = phase_ == Phase::Idle     ? PlayStateStopped
                                     : phase_ == Phase::Paused ? PlayStatePaused
                                                               : PlayStatePlaying;
        link_.report().take([state] { return state; }, [this] { return position_; });
    }

    // Renders what the pipeline needs, or plays out the end; a player idle for a while lets the
    // sound device go, and its instruments.
    int work() override
    {
        readBus(link_.load());
        int next = -1;
        if (phase_ == Phase::Playing)
            next = renderPass();
        else if (phase_ == Phase::Ending)
            next = playOutTheEnd();
        if (synthesizer_)
            synthesizer_->letGoOfRungOutInstruments();
        if (phase_ != Phase::Idle)
            return next;
        // Stopped now or before (the end, an error, a stop).
        const int idle = output_.letDeviceGoWhenIdle([this] {
            if (synthesizer_)
                synthesizer_->letGoOfInstruments();
        });
        if (synthesizer_ && synthesizer_->lingers())
            return idle < 0 ? 100 : std::min(idle, 100);
        return idle;
    }

private:
    enum class Phase { Idle, Playing, Paused, Ending };

    bool makeSynthesizer()
    {
        synthSpent_ = false;
        synthesizer_.reset();
        QString error;
        synthesizer_ = MidiSynthesizer::make(link_.ledger(), &error);
        if (!synthesizer_)
            tellError(error);
        return synthesizer_ != nullptr;
    }

    bool makePipeline()
    {
        if (pipeline_)
            return true;
        const bool made = output_.make(
            [](GstElement* sink) -> GstElement* {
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
        g_object_set(volume_, "volume", double(std::clamp(settings_.gain, 0.0f, 1.0f)), nullptr);
        return true;
    }

    // Whether an event lies at the file's start, before its first note.
    bool startsTheFile(const MidiEvent& event) const
    {
        return sequence_->firstNoteTick() < 0 || event.tick < sequence_->firstNoteTick()
               || (event.tick == sequence_->firstNoteTick() && !IsNoteOn(event) && !notePlayed_);
    }

    // The file's events from that time in it, from the channels a file starts with: those before it
    // that are not notes are played now. Played as the file starts playing (its resets at its start
    // played too), or within the file.
    void startEvents(double fromSeconds, bool asTheFileStarts)
    {
        firstPlay_ = asTheFileStarts;
        notePlayed_ = false;
        resetPlayed_ = false;
        synthesizer_->resetChannels(&*sequence_);
        events_.emplace(*sequence_);
        readNextEvent();
        while (nextEvent_ && nextSeconds_ < fromSeconds) {
            if (!IsNote(*nextEvent_))
                playEvent(*nextEvent_);
            readNextEvent();
        }
        settleChannels();
        clock_.start(sequence_->seconds(sequence_->lastTick()), fromSeconds);
        clock_.setRate(settings_.rate);
        position_ = std::min(qint64(fromSeconds * 1000), sequence_->durationMilliseconds());
    }

    void readNextEvent()
    {
        nextEvent_.reset();
        MidiEvent event;
        if (events_ && events_->next(event)) {
            nextEvent_ = event;
            nextSeconds_ = sequence_->seconds(event.tick);
        }
    }

    // Plays an event of the file; how many voices it started. A reset at the file's start is left
    // out within the file where it would change nothing but cut the notes ringing.
    int playEvent(const MidiEvent& event)
    {
        if (event.status == 0xF0 && MidiSynthesizer::IsReset(event.systemExclusive) && startsTheFile(event)) {
            if (!firstPlay_ && synthesizer_->keepsBankSelection(event.systemExclusive))
                return 0;
            synthesizer_->play(event);
            resetPlayed_ = true;
            return 0;
        }
        settleChannels();
        notePlayed_ = notePlayed_ || IsNoteOn(event);
        return synthesizer_->play(event);
    }

    // After the resets at the file's start (one or many), the channels start from the file's start
    // again, as they did before them: the reset gave every channel the piano, which the file may
    // never play.
    void settleChannels()
    {
        if (!resetPlayed_)
            return;
        resetPlayed_ = false;
        synthesizer_->resetChannels(&*sequence_);
    }

    // Plays the events due in the step about to be rendered, in their order, as many notes as may
    // start in one step.
    void playDueEvents()
    {
        int started = 0;
        while (nextEvent_ && clock_.due(nextSeconds_)) {
            if (IsNoteOn(*nextEvent_) && started + VoicesANoteMayTake > VoiceStartsAStep)
                return;
            started += playEvent(*nextEvent_);
            readNextEvent();
        }
        settleChannels();
    }

    // Silences the synthesizer and drops what is queued. The sound device is kept a while, for a
    // play that follows; the output's stream and clock are not: a sound server's stream paused
    // through a stop may start again on a clock run ahead and drop the first half second of the next
    // play as late.
    void stopPlaying()
    {
        if (phase_ == Phase::Idle)
            return;
        // Silenced at once; the channels are set afresh as the next play starts.
        synthesizer_->silence();
        events_.reset();
        nextEvent_.reset();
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

    int renderPass()
    {
        if (queued() >= QueueBytes)
            return 5;
        renderBlock();
        if (phase_ == Phase::Playing)
            position_ = std::clamp(qint64(clock_.position() * 1000), qint64(0), sequence_->durationMilliseconds());
        if (phase_ != Phase::Playing)
            return phase_ == Phase::Ending ? 0 : -1; // stopped by what the block met
        return 0;
    }

    // The next pass starts in this step, or, after the last, its notes ring out.
    void endPass()
    {
        // The notes still sounding are let go, and ring on.
        synthesizer_->releaseNotes();
        if (AnotherPassFollows(settings_, passes_++)) {
            synthesizer_->resetChannels(&*sequence_);
            clock_.startNext();
            firstPlay_ = false;
            notePlayed_ = false;
            resetPlayed_ = false;
            events_.emplace(*sequence_);
            readNextEvent();
            position_ = 0;
            return;
        }
        events_.reset();
        nextEvent_.reset();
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
        if (tailFrames_ < TailFrames && synthesizer_->activeVoices() > 0) {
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
        position_ = sequence_ ? sequence_->durationMilliseconds() : 0;
        startSeconds_ = 0;
        link_.tellEnd();
        return -1;
    }

    // Renders a block, step by step, and queues it: the events of each step are played first, and
    // a pass that ends in a step ends there.
    void renderBlock()
    {
        const qint64 before = ThreadProcessorNanoseconds();
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(BlockFrames) * Channels * sizeof(float), nullptr);
        GstMapInfo map;
        GstFlowReturn flow = buffer ? GST_FLOW_OK : GST_FLOW_ERROR;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            auto* samples = reinterpret_cast<float*>(map.data);
            for (int done = 0; done < BlockFrames; done += StepFrames) {
                if (phase_ == Phase::Playing) {
                    playDueEvents();
                    // Its last events played, the pass ends; the next one's first events may be due.
                    if (!nextEvent_ && clock_.ends()) {
                        endPass();
                        if (phase_ == Phase::Playing)
                            playDueEvents();
                    }
                }
                synthesizer_->render(samples + std::ptrdiff_t(done) * Channels, StepFrames);
                clock_.stepped();
            }
            gst_buffer_unmap(buffer, &map);
            GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(pushedFrames_), GST_SECOND, SampleRate);
            GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(BlockFrames, GST_SECOND, SampleRate);
            g_signal_emit_by_name(source_, "push-buffer", buffer, &flow);
            pushedFrames_ += BlockFrames;
        }
        if (buffer)
            gst_buffer_unref(buffer);
        countProcessorTime(ThreadProcessorNanoseconds() - before);
        // A queue that takes nothing never fills: the loop would render without a pause.
        if (flow != GST_FLOW_OK && phase_ != Phase::Idle) {
            stopPlaying();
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

    // A file that costs more processor time than most of the time it plays is stopped, and its
    // synthesizer, which it may have overrun, is made afresh for the next.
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
            startSeconds_ = 0;
            synthSpent_ = true;
        }
    }

    // Tells the errors the sound output has posted, as errors of the file of that load.
    void readBus(quint64 of) { output_.readBus(of, GST_MESSAGE_ERROR, {}, [this] { stopPlaying(); }); }

    void tellError(const QString& text) { link_.tellError(text); }

    PlayerLink& link_;
    // Made as the first MIDI file loads, and kept for the next.
    std::unique_ptr<MidiSynthesizer> synthesizer_;
    // The synthesizer was overrun by the last file: the next play or seek gets a new one.
    bool synthSpent_ = false;
    SoundOutput output_;
    // The output's pipeline, its source and its volume.
    GstElement* pipeline_ = nullptr;
    GstElement* source_ = nullptr;
    GstElement* volume_ = nullptr;
    std::optional<MidiSequence> sequence_;
    // Whether the file resets the synthesizer before its first note.
    bool resetsAtStart_ = false;
    // The file's events from where the pass is, and the next one with its time in the file.
    std::optional<MidiEventReader> events_;
    std::optional<MidiEvent> nextEvent_;
    double nextSeconds_ = 0;
    // The pass is the one a play started (nothing rang before it); a note has been played in it.
    bool firstPlay_ = false;
    bool notePlayed_ = false;
    // A reset at the file's start was played: the channels start from the file's start again.
    bool resetPlayed_ = false;
    PlayerSettings settings_;
    QString path_;
    // The load of the file before this one, whose errors the sound output may still hold.
    quint64 previousLoad_ = 0;
    Phase phase_ = Phase::Idle;
    // The phase a pause interrupted, which play takes up again.
    Phase pausedIn_ = Phase::Playing;
    qint64 position_ = 0;
    // Where in the file the next play starts (a seek's, while stopped), in seconds.
    double startSeconds_ = 0;
    int passes_ = 0;
    MidiPassClock clock_;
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
