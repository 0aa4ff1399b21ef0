// The side of the player that plays MIDI files: a synthesizer of the player's own
// (MidiSynthesizer.h) renders the file, and what it renders goes through a GStreamer pipeline to the
// sound device that every other sound reaches.
//
// Between commands the side renders a block whenever the pipeline's queue is low. A pass through
// the file lasts the file's length, counted in rendered samples (MidiPassClock.h); the next pass
// starts on that sample, within the block, from the channels a file starts with; the last one ends
// when its notes have rung out, within TailFrames. A seek flushes what is queued, a stop lets the
// output's stream go; both keep the sound device, and a player idle for a second lets it go. A MIDI
// file reaches FluidSynth only as our own reader wrote it again (MidiSequence.h), so the player is
// never handed what its own reader would choke on. Loops are played by the side, never by
// FluidSynth's playlist (which spins in one call on a file of no length); a file whose rendering
// costs more processor time than most of the time it plays is stopped with an error.
//
// The synthesizer is made the first time a MIDI file loads (or taken from the set-up thread, which
// loaded the font ahead: SoundFont.h) and kept for the next. The calls on it are made holding the
// synthesizers' lock (SoundFont.h), and no GStreamer call is made holding it.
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

static_assert(SampleRate == SynthesizerSampleRate);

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
        dropFile();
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
        if (!synthesizer_) {
            QString error;
            synthesizer_ = MidiSynthesizer::make(link_.ledger(), &error);
            if (!synthesizer_) {
                tellError(error);
                return;
            }
        }
        sequence_ = std::move(reading.sequence);
    }

    void play() override
    {
        if (!sequence_)
            return;
        if (synthSpent_)
            renewSynthesizer();
        if (phase_ == Phase::Paused) {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            phase_ = pausedIn_;
            return;
        }
        if (phase_ != Phase::Idle || !makePipeline())
            return;
        {
            const auto synthesizers = LockSynthesizers();
            if (!synthesizer_->hasFile()) {
                if (!synthesizer_->startFile(*sequence_, settings_.rate)) {
                    tellError(QStringLiteral("The MIDI player cannot be made."));
                    return;
                }
                passFromSeconds_ = 0;
            }
            // The file starts from the channels a file starts with.
            synthesizer_->resetChannels(&*sequence_);
            synthesizer_->play();
        }
        passes_ = 0;
        clock_.start(*sequence_, passFromSeconds_, settings_.rate);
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
        dropFile();
        position_ = 0;
    }

    // The file goes on from the position on a file player of its own made there (a player that has
    // not started takes any position; one that plays refuses a second seek until it has carried out
    // the first). Playing or ringing out its last notes, it plays on from there, and its end comes
    // when it reaches the end again; paused, it stays paused there.
    void setPosition(qint64 milliseconds) override
    {
        if (!sequence_)
            return;
        if (synthSpent_)
            renewSynthesizer();
        const int tick = int(sequence_->tick(std::max<qint64>(milliseconds, 0)));
        const bool sounding = phase_ != Phase::Idle;
        bool made = false;
        bool moved = false;
        {
            const auto synthesizers = LockSynthesizers();
            made = synthesizer_->startFile(*sequence_, settings_.rate);
            moved = made && synthesizer_->seek(tick);
            if (moved) {
                // The player sets the channels up from the file's start to the position, as the file
                // leaves them there, from where a file starts, not from where the last pass left them.
                synthesizer_->resetChannels(&*sequence_);
                if (sounding) {
                    synthesizer_->releaseNotes();
                    synthesizer_->play();
                }
            }
        }
        if (!made)
            tellError(QStringLiteral("The MIDI player cannot be made."));
        else if (!moved)
            tellError(QStringLiteral("The MIDI file \"%1\" cannot be played from %2 ms.")
                          .arg(QFileInfo(path_).fileName())
                          .arg(milliseconds));
        if (!moved) {
            // Not moved: the file stops, and says why.
            stopPlaying();
            dropFile();
            position_ = 0;
            return;
        }
        position_ = std::min(sequence_->milliseconds(tick), sequence_->durationMilliseconds());
        passFromSeconds_ = sequence_->seconds(tick);
        if (!sounding)
            return;
        // What is queued was rendered before the seek: it goes, the sound device stays. The
        // player moves on only as blocks are rendered, so a paused one stays where it is.
        flushQueued();
        clock_.start(*sequence_, passFromSeconds_, settings_.rate);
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
        if (synthesizer_) {
            const auto synthesizers = LockSynthesizers();
            synthesizer_->setTempo(settings.rate);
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
        readBus(link_.load());
        int next = -1;
        if (phase_ == Phase::Playing)
            next = renderPass();
        else if (phase_ == Phase::Ending)
            next = playOutTheEnd();
        // Stopped now or before (the end, an error, a stop).
        return phase_ == Phase::Idle ? output_.letDeviceGoWhenIdle() : next;
    }

private:
    enum class Phase { Idle, Playing, Paused, Ending };

    // A synthesizer made afresh for one that a file overran.
    void renewSynthesizer()
    {
        synthSpent_ = false;
        if (synthesizer_)
            synthesizer_->renew(link_.ledger());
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

    void dropFile()
    {
        if (!synthesizer_)
            return;
        const auto synthesizers = LockSynthesizers();
        synthesizer_->dropFile();
    }

    // Silences the synthesizer and drops what is queued; the file player stays where it is. The
    // sound device is kept a while, for a play that follows; the output's stream and clock are
    // not: a sound server's stream paused through a stop may start again on a clock run ahead
    // and drop the first half second of the next play as late.
    void stopPlaying()
    {
        if (phase_ == Phase::Idle)
            return;
        {
            const auto synthesizers = LockSynthesizers();
            // Silenced at once; the channels are set afresh as the next play starts.
            synthesizer_->silence();
        }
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
        if (phase_ != Phase::Playing)
            return phase_ == Phase::Ending ? 0 : -1; // stopped by what the block met
        qint64 tick = 0;
        {
            const auto synthesizers = LockSynthesizers();
            tick = synthesizer_->currentTick();
        }
        position_ = std::min(sequence_->milliseconds(tick), sequence_->durationMilliseconds());
        return 0;
    }

    // The next pass starts here, or, after the last, its notes ring out. What the file player has
    // not played of the file's last moment is let go with the pass: its notes are released, and
    // the channels are set afresh. With the synthesizers' lock held.
    void endPass()
    {
        // The notes still sounding are let go, and ring on.
        synthesizer_->releaseNotes();
        if (AnotherPassFollows(settings_, passes_++)) {
            synthesizer_->resetChannels(&*sequence_);
            if (!synthesizer_->startFile(*sequence_, settings_.rate)) {
                tellError(QStringLiteral("The MIDI player cannot be made."));
                stopAfterTheBlock_ = true;
                return;
            }
            synthesizer_->play();
            clock_.startNext();
            position_ = 0;
            return;
        }
        synthesizer_->dropFile();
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
        int voices = 0;
        {
            const auto synthesizers = LockSynthesizers();
            voices = synthesizer_->activeVoices();
        }
        if (tailFrames_ < TailFrames && voices > 0) {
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
        dropFile();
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
        stopAfterTheBlock_ = false;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            auto* samples = reinterpret_cast<float*>(map.data);
            {
                const auto synthesizers = LockSynthesizers();
                for (int done = 0; done < BlockFrames && !stopAfterTheBlock_; done += StepFrames) {
                    if (phase_ == Phase::Playing && clock_.endsHere(synthesizer_->currentTick()))
                        endPass();
                    if (stopAfterTheBlock_)
                        break;
                    synthesizer_->renderStep(samples + std::ptrdiff_t(done) * Channels);
                    clock_.stepped();
                }
            }
            gst_buffer_unmap(buffer, &map);
            // A pass that could not follow stops the player: nothing more is queued.
            if (stopAfterTheBlock_) {
                stopPlaying();
                dropFile();
            } else {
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
            dropFile();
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
            dropFile();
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
    PlayerSettings settings_;
    QString path_;
    // The load of the file before this one, whose errors the sound output may still hold.
    quint64 previousLoad_ = 0;
    Phase phase_ = Phase::Idle;
    // The phase a pause interrupted, which play takes up again.
    Phase pausedIn_ = Phase::Playing;
    qint64 position_ = 0;
    int passes_ = 0;
    MidiPassClock clock_;
    // Where in the file the pass started (a seek's position, else 0).
    double passFromSeconds_ = 0;
    // A pass could not follow within the block rendering: the player stops after it.
    bool stopAfterTheBlock_ = false;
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
