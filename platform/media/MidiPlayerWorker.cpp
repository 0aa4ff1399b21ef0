// The worker that plays MIDI files: FluidSynth's MIDI file player on a synthesizer of the worker's
// own, advanced by the samples the worker renders, which go through a GStreamer pipeline to the
// sound device that every other sound reaches.
//
// The worker's thread runs one loop: it carries out the commands posted, then renders a block
// when the pipeline's queue is low, or waits for the next command. A MIDI file reaches FluidSynth
// only as our own reader wrote it again (MidiSequence.h), so the player is never handed what its
// own reader would choke on. Loops are played by the loop, never by FluidSynth's playlist (which
// spins in one call on a file of no length); a pass lasts at least MinimumPassFrames, and a file
// whose rendering costs more processor time than most of the time it plays is stopped with an
// error. The synthesizer, with the General MIDI sound font, is made the first time a MIDI file
// loads and kept for the next: FluidSynth's sample cache holds one copy of the font's samples
// for the whole program, however many synthesizers use it.
#include "platform/media/PlayerWorker.h"

#include "platform/MidiSequence.h"
#include "platform/RegularFile.h"
#include "platform/media/MediaSetUp.h"
#include "platform/media/SoundFont.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QScopeGuard>
#include <QThread>
#include <QWaitCondition>

#include <fluidsynth.h>
#include <gst/gst.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <deque>
#include <vector>

namespace platform::media {

namespace {

constexpr int SampleRate = 44100;
constexpr int Channels = 2;
// One block rendered at a time: about 12 ms.
constexpr int BlockFrames = 512;
// How much the pipeline's queue holds ahead of what plays: about 100 ms.
constexpr guint64 QueueBytes = guint64(SampleRate) * Channels * sizeof(float) / 10;
// A pass through the file lasts at least this long before it plays again: a file of no length
// played in a loop then costs a reading every 100 ms, not every block.
constexpr qint64 MinimumPassFrames = SampleRate / 10;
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

void LogFluidSynth(int level, const char* message, void*)
{
    if (level <= FLUID_ERR)
        qWarning("FluidSynth: %s", message);
}

// What the window thread and the worker's thread share.
struct Shared {
    QMutex mutex;
    QWaitCondition wake;
    std::deque<std::function<void()>> commands; // carried out on the worker's thread, in order
    bool quit = false;
    std::atomic<int> state{PlayStateStopped};
    std::atomic<qint64> position{0};
};

// Everything of the worker that lives on its thread.
class MidiSide {
public:
    MidiSide(std::weak_ptr<WorkerListener> listener, std::shared_ptr<Shared> shared, std::shared_ptr<CommandLedger> ledger)
        : listener_(std::move(listener)), shared_(std::move(shared)), ledger_(std::move(ledger))
    {
    }

    ~MidiSide()
    {
        dropPlayer();
        if (pipeline_) {
            gst_element_set_state(pipeline_, GST_STATE_NULL);
            gst_object_unref(source_);
            gst_object_unref(volume_);
            gst_object_unref(bus_);
            gst_object_unref(pipeline_);
        }
        if (synth_)
            delete_fluid_synth(synth_);
        if (settings_)
            delete_fluid_settings(settings_);
    }

    MidiSide(const MidiSide&) = delete;
    MidiSide& operator=(const MidiSide&) = delete;

    void load(const QString& path, quint64 loadNumber)
    {
        stopPlaying();
        dropPlayer();
        sequence_.reset();
        load_ = loadNumber;
        path_ = path;
        if (path.isEmpty())
            return;
        HoldPlayerFor(path);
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

    void play()
    {
        if (!sequence_)
            return;
        if (phase_ == Phase::Paused) {
            gst_element_set_state(pipeline_, GST_STATE_PLAYING);
            phase_ = Phase::Playing;
            report(PlayStatePlaying);
            return;
        }
        if (phase_ != Phase::Idle)
            return;
        if (!makePipeline())
            return;
        if (!player_ && !makePlayer())
            return;
        fluid_player_play(player_);
        passes_ = 0;
        passFrames_ = 0;
        pushedFrames_ = 0;
        resetProcessorStretch();
        gst_element_set_state(pipeline_, GST_STATE_PLAYING);
        phase_ = Phase::Playing;
        report(PlayStatePlaying);
    }

    void pause()
    {
        if (phase_ != Phase::Playing && phase_ != Phase::Ending)
            return;
        gst_element_set_state(pipeline_, GST_STATE_PAUSED);
        phase_ = Phase::Paused;
        report(PlayStatePaused);
    }

    void stop()
    {
        stopPlaying();
        dropPlayer();
        shared_->position.store(0);
    }

    void setPosition(qint64 milliseconds)
    {
        if (!sequence_)
            return;
        const int tick = int(sequence_->tick(std::max<qint64>(milliseconds, 0)));
        if (phase_ == Phase::Idle || phase_ == Phase::Ending) {
            stopPlaying();
            dropPlayer();
            if (!makePlayer())
                return;
            fluid_player_seek(player_, tick);
        } else {
            fluid_player_seek(player_, tick);
            // What is queued was rendered before the seek: it is dropped.
            const GstState resume = phase_ == Phase::Paused ? GST_STATE_PAUSED : GST_STATE_PLAYING;
            gst_element_set_state(pipeline_, GST_STATE_READY);
            pushedFrames_ = 0;
            gst_element_set_state(pipeline_, resume);
        }
        shared_->position.store(sequence_->milliseconds(tick));
    }

    void apply(const PlayerSettings& settings)
    {
        settings_of_ = settings;
        if (volume_)
            g_object_set(volume_, "volume", double(std::clamp(settings.gain, 0.0f, 1.0f)), nullptr);
        if (player_)
            fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempoOf(settings.rate));
    }

    // Renders what the pipeline needs, or plays out the end; how long the loop may wait for a
    // command before it comes again (-1: until one comes).
    int work()
    {
        readBus();
        switch (phase_) {
        case Phase::Idle:
        case Phase::Paused: return -1;
        case Phase::Playing: return renderPass();
        case Phase::Ending: return playOutTheEnd();
        }
        return -1;
    }

private:
    enum class Phase { Idle, Playing, Paused, Ending };

    static double tempoOf(double rate) { return std::clamp(rate > 0 ? rate : 1.0, 0.001, 1000.0); }

    bool makeSynth()
    {
        if (synth_)
            return true;
        static const bool logged = [] {
            for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
                fluid_set_log_function(level, LogFluidSynth, nullptr);
            return true;
        }();
        Q_UNUSED(logged);
        const QString font = GeneralMidiSoundFont();
        if (font.isEmpty()) {
            tellError(NoSoundFontError());
            return false;
        }
        settings_ = new_fluid_settings();
        fluid_settings_setnum(settings_, "synth.sample-rate", SampleRate);
        fluid_settings_setstr(settings_, "player.timing-source", "sample");
        fluid_settings_setint(settings_, "synth.cpu-cores", 1);
        fluid_settings_setint(settings_, "synth.lock-memory", 0);
        fluid_settings_setint(settings_, "synth.dynamic-sample-loading", SoundFontSamplesOnDemand ? 1 : 0);
        synth_ = newSynth(font);
        if (!synth_) {
            tellError(QStringLiteral("The sound font \"%1\" could not be loaded, so MIDI files do not play.").arg(font));
            return false;
        }
        font_ = font;
        return true;
    }

    // A synthesizer with the sound font loaded: a long wait on a busy machine, but a bounded one,
    // on a file of the system's, so the command deadline stands still meanwhile.
    fluid_synth_t* newSynth(const QString& font)
    {
        ledger_->systemWork(true);
        const auto worked = qScopeGuard([this] { ledger_->systemWork(false); });
        // One synthesizer loads the sound font at a time: those that start together would each
        // read a copy of its samples, where the next finds the first one's in FluidSynth's cache.
        static QMutex loading;
        const QMutexLocker lock(&loading);
        fluid_synth_t* synth = new_fluid_synth(settings_);
        if (synth && fluid_synth_sfload(synth, QFile::encodeName(font).constData(), 1) == FLUID_FAILED) {
            delete_fluid_synth(synth);
            synth = nullptr;
        }
        return synth;
    }

    // A file that overran the synthesizer leaves it in a state that no reset clears (the next
    // file's player would never end): the next player gets a new one, made when it is (a stopped
    // worker does no work). It is made before the old one goes, so the sound font's samples stay
    // in the cache they share.
    void renewSynth()
    {
        dropPlayer();
        synthSpent_ = false;
        if (!synth_)
            return;
        if (fluid_synth_t* fresh = newSynth(font_)) {
            delete_fluid_synth(synth_);
            synth_ = fresh;
        }
    }

    bool makePipeline()
    {
        if (pipeline_)
            return true;
        if (!WaitForMediaSetUp(*ledger_)) {
            tellError(QStringLiteral("GStreamer cannot start, so MIDI files do not play."));
            return false;
        }
        GError* error = nullptr;
        const QByteArray description = QByteArrayLiteral("appsrc name=source is-live=false format=time block=false ")
                                       + "max-bytes=" + QByteArray::number(QueueBytes)
                                       + " caps=audio/x-raw,format=F32LE,layout=interleaved,rate="
                                       + QByteArray::number(SampleRate) + ",channels=" + QByteArray::number(Channels)
                                       + " ! audioconvert ! audioresample ! volume name=volume ! autoaudiosink";
        GstElement* pipeline = gst_parse_launch(description.constData(), &error);
        if (!pipeline || error) {
            tellError(QString::fromUtf8(error ? error->message : "The sound output cannot be made."));
            g_clear_error(&error);
            if (pipeline)
                gst_object_unref(pipeline);
            return false;
        }
        pipeline_ = pipeline;
        source_ = gst_bin_get_by_name(GST_BIN(pipeline_), "source");
        volume_ = gst_bin_get_by_name(GST_BIN(pipeline_), "volume");
        bus_ = gst_element_get_bus(pipeline_);
        apply(settings_of_);
        return true;
    }

    bool makePlayer()
    {
        if (synthSpent_)
            renewSynth();
        dropPlayer();
        player_ = new_fluid_player(synth_);
        if (!player_ || fluid_player_add_mem(player_, sequence_->file().constData(), size_t(sequence_->file().size())) != FLUID_OK) {
            tellError(QStringLiteral("The MIDI player cannot be made."));
            dropPlayer();
            return false;
        }
        fluid_player_set_tempo(player_, FLUID_PLAYER_TEMPO_INTERNAL, tempoOf(settings_of_.rate));
        return true;
    }

    void dropPlayer()
    {
        if (player_) {
            fluid_player_stop(player_);
            delete_fluid_player(player_);
            player_ = nullptr;
        }
    }

    // Silences the synthesizer and drops what is queued; the player stays where it is.
    void stopPlaying()
    {
        if (phase_ == Phase::Idle)
            return;
        if (player_)
            fluid_player_stop(player_);
        fluid_synth_system_reset(synth_);
        gst_element_set_state(pipeline_, GST_STATE_READY);
        phase_ = Phase::Idle;
        report(PlayStateStopped);
    }

    int renderPass()
    {
        if (queued() >= QueueBytes)
            return 5;
        renderBlock();
        if (phase_ != Phase::Playing)
            return -1; // stopped by what the block met
        if (fluid_player_get_status(player_) == FLUID_PLAYER_PLAYING) {
            shared_->position.store(sequence_->milliseconds(fluid_player_get_current_tick(player_)));
            return 0;
        }
        if (passFrames_ < MinimumPassFrames)
            return 0;
        ++passes_;
        if (settings_of_.loops < 0 || passes_ < std::max(settings_of_.loops, 1)) {
            if (!makePlayer()) {
                stopPlaying();
                return -1;
            }
            fluid_player_play(player_);
            passFrames_ = 0;
            return 0;
        }
        phase_ = Phase::Ending;
        tailFrames_ = 0;
        endWait_.start();
        return 0;
    }

    // Renders the notes still ringing after the end, then waits for the device to play what is
    // queued, then stops and tells the end.
    int playOutTheEnd()
    {
        if (tailFrames_ < TailFrames && fluid_synth_get_active_voice_count(synth_) > 0) {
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
        // The device's position, or as long as what is queued could take to play.
        if ((known && played + 30 * GST_MSECOND < pushed) && !endWait_.hasExpired(1000))
            return 10;
        stopPlaying();
        dropPlayer();
        shared_->position.store(sequence_ ? sequence_->durationMilliseconds() : 0);
        TellWindowThread(listener_, load_, [](WorkerListener& heard) {
            if (heard.end)
                heard.end();
        });
        return -1;
    }

    void renderBlock()
    {
        const qint64 before = ThreadProcessorNanoseconds();
        GstBuffer* buffer = gst_buffer_new_allocate(nullptr, gsize(BlockFrames) * Channels * sizeof(float), nullptr);
        GstMapInfo map;
        GstFlowReturn flow = buffer ? GST_FLOW_OK : GST_FLOW_ERROR;
        if (buffer && gst_buffer_map(buffer, &map, GST_MAP_WRITE)) {
            auto* samples = reinterpret_cast<float*>(map.data);
            fluid_synth_write_float(synth_, BlockFrames, samples, 0, Channels, samples, 1, Channels);
            gst_buffer_unmap(buffer, &map);
            GST_BUFFER_PTS(buffer) = gst_util_uint64_scale(guint64(pushedFrames_), GST_SECOND, SampleRate);
            GST_BUFFER_DURATION(buffer) = gst_util_uint64_scale(BlockFrames, GST_SECOND, SampleRate);
            g_signal_emit_by_name(source_, "push-buffer", buffer, &flow);
        }
        if (buffer)
            gst_buffer_unref(buffer);
        pushedFrames_ += BlockFrames;
        passFrames_ += BlockFrames;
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

    void readBus()
    {
        if (!bus_)
            return;
        while (GstMessage* message = gst_bus_pop_filtered(bus_, GST_MESSAGE_ERROR)) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = QString::fromUtf8(error ? error->message : "The sound output failed.");
            g_clear_error(&error);
            gst_message_unref(message);
            stopPlaying();
            tellError(text);
        }
    }

    void report(MediaPlayState state) { shared_->state.store(state); }

    void tellError(const QString& text)
    {
        TellWindowThread(listener_, load_, [text](WorkerListener& heard) {
            if (heard.error)
                heard.error(text);
        });
    }

    std::weak_ptr<WorkerListener> listener_;
    std::shared_ptr<Shared> shared_;
    std::shared_ptr<CommandLedger> ledger_;
    fluid_settings_t* settings_ = nullptr;
    fluid_synth_t* synth_ = nullptr;
    // The synthesizer was overrun by the last file: the next player gets a new one.
    bool synthSpent_ = false;
    QString font_;
    fluid_player_t* player_ = nullptr;
    GstElement* pipeline_ = nullptr;
    GstElement* source_ = nullptr;
    GstElement* volume_ = nullptr;
    GstBus* bus_ = nullptr;
    std::optional<MidiSequence> sequence_;
    PlayerSettings settings_of_;
    QString path_;
    quint64 load_ = 0;
    Phase phase_ = Phase::Idle;
    int passes_ = 0;
    qint64 passFrames_ = 0;
    qint64 pushedFrames_ = 0; // since the pipeline last started from its beginning
    qint64 tailFrames_ = 0;
    QElapsedTimer endWait_;
    qint64 stretchFrames_ = 0;
    qint64 stretchNanoseconds_ = 0;
};

class MidiPlayerWorker : public PlayerWorker {
public:
    MidiPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings)
        : shared_(std::make_shared<Shared>())
    {
        QThread* thread = QThread::create([shared = shared_, ledger = ledger_, listener = std::move(listener)] {
            MidiSide side(listener, shared, ledger);
            // The commands reach the side through this pointer, set for the loop's life.
            current() = &side;
            QMutexLocker lock(&shared->mutex);
            for (;;) {
                while (!shared->commands.empty()) {
                    std::function<void()> command = std::move(shared->commands.front());
                    shared->commands.pop_front();
                    lock.unlock();
                    command();
                    ledger->carriedOut();
                    lock.relock();
                }
                if (shared->quit)
                    break;
                lock.unlock();
                const int wait = side.work();
                lock.relock();
                if (!shared->commands.empty() || shared->quit)
                    continue;
                if (wait < 0)
                    shared->wake.wait(&shared->mutex);
                else if (wait > 0)
                    shared->wake.wait(&shared->mutex, QDeadlineTimer(wait));
            }
            lock.unlock();
            current() = nullptr;
        });
        thread->setObjectName(QStringLiteral("MIDI player"));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        KeepUntilExit(thread);
        thread->start();
        apply(settings);
    }

    ~MidiPlayerWorker() override
    {
        QMutexLocker lock(&shared_->mutex);
        shared_->quit = true;
        shared_->wake.wakeOne();
    }

    MidiPlayerWorker(const MidiPlayerWorker&) = delete;
    MidiPlayerWorker& operator=(const MidiPlayerWorker&) = delete;

    void load(const QString& path, quint64 loadNumber) override
    {
        path_ = path;
        loadPosted(loadNumber);
        post([path, loadNumber](MidiSide& side) { side.load(path, loadNumber); }, PlayStateStopped);
        position_ = 0;
    }

    void play() override { post([](MidiSide& side) { side.play(); }, PlayStatePlaying); }
    void pause() override { post([](MidiSide& side) { side.pause(); }, PlayStatePaused); }

    void stop() override
    {
        post([](MidiSide& side) { side.stop(); }, PlayStateStopped);
        position_ = 0;
    }

    void setPosition(qint64 milliseconds) override
    {
        post([milliseconds](MidiSide& side) { side.setPosition(milliseconds); }, state());
        position_ = milliseconds;
    }

    void apply(const PlayerSettings& settings) override
    {
        post([settings](MidiSide& side) { side.apply(settings); }, state(), Always);
    }

    MediaPlayState state() const override
    {
        return ledger_->caughtUp() ? MediaPlayState(shared_->state.load()) : state_;
    }

    qint64 position() const override { return ledger_->caughtUp() ? shared_->position.load() : position_; }

private:
    // The side of the thread's loop; set there, read there.
    static MidiSide*& current()
    {
        static thread_local MidiSide* side = nullptr;
        return side;
    }

    // Posts a command; until the thread has carried it out, the worker tells the state it asks.
    void post(std::function<void(MidiSide&)> command, MediaPlayState asked, Skip skip = WhenSuperseded)
    {
        position_ = position();
        ledger_->posted(path_);
        QMutexLocker lock(&shared_->mutex);
        shared_->commands.push_back([command = std::move(command), latest = latestLoad_, load = postingLoad(),
                                     skippable = skip == WhenSuperseded] {
            if (skippable && superseded(latest, load))
                return;
            if (MidiSide* side = current())
                command(*side);
        });
        shared_->wake.wakeOne();
        state_ = asked;
    }

    std::shared_ptr<Shared> shared_;
    MediaPlayState state_ = PlayStateStopped;
    qint64 position_ = 0;
};

} // namespace

std::unique_ptr<PlayerWorker> NewMidiPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings)
{
    return std::make_unique<MidiPlayerWorker>(std::move(listener), settings);
}

} // namespace platform::media
