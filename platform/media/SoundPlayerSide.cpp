// The side of the player that plays sound files: a GStreamer playbin of its own (sound only),
// used for one file after another.
//
// Loops are played by segment seeks, the way GStreamer loops without a gap: every pass but the last
// is played as a segment, whose end the pipeline announces (SEGMENT_DONE) while the sound device
// still has the end of the pass to play; the next pass is then asked for without flushing, so it
// follows the last sample of the one before. The last pass is played as the rest of the stream, so
// the end (EOS) comes once the device has played it. The pipeline's bus wakes the command loop for
// the messages that move the side on. A player idle for a second lets the sound device go; the
// next play opens it again.
#include "platform/media/PlayerWorker.h"

#include "platform/media/PlayerReport.h"
#include "platform/media/SoundSink.h"

#include <QElapsedTimer>
#include <QUrl>

#include <gst/gst.h>

#include <algorithm>

namespace platform::media {

namespace {

// How long an idle player keeps the sound device, for a play that follows.
constexpr qint64 DeviceHoldMilliseconds = 1000;

class SoundPlayerSide : public PlayerSide {
public:
    explicit SoundPlayerSide(PlayerLink& link) : link_(link) {}

    ~SoundPlayerSide() override { dropPipeline(); }

    SoundPlayerSide(const SoundPlayerSide&) = delete;
    SoundPlayerSide& operator=(const SoundPlayerSide&) = delete;

    void load(const QString& path) override
    {
        // What the pipeline said of the file before is told of that file.
        readBus(previousLoad_);
        previousLoad_ = link_.load();
        dropPipeline();
        phase_ = Phase::Idle;
        idlePosition_ = 0;
        knownLength_ = -1;
        if (path.isEmpty())
            return;
        if (!makePipeline())
            return;
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        g_object_set(playbin_, "uri", uri.constData(), nullptr);
        // Prerolled now, so that play starts at once and a file that cannot play says so.
        gst_element_set_state(playbin_, GST_STATE_PAUSED);
        idleSince_.start();
    }

    void play() override
    {
        if (!playbin_ || phase_ == Phase::Playing)
            return;
        if (phase_ == Phase::Paused) {
            gst_element_set_state(playbin_, GST_STATE_PLAYING);
            phase_ = Phase::Playing;
            return;
        }
        passes_ = 0;
        phase_ = Phase::Playing;
        startPending_ = true;
        if (prerolled_)
            start();
        else
            gst_element_set_state(playbin_, GST_STATE_PAUSED); // again, after an error
    }

    void pause() override
    {
        if (phase_ != Phase::Playing)
            return;
        if (startPending_) {
            // Not started yet: it starts paused.
            startPending_ = false;
            idlePosition_ = startAt_;
            seek(Flush, startAt_);
        } else {
            gst_element_set_state(playbin_, GST_STATE_PAUSED);
        }
        phase_ = Phase::Paused;
    }

    void stop() override
    {
        if (!playbin_)
            return;
        startPending_ = false;
        startAt_ = 0;
        idlePosition_ = 0;
        if (phase_ != Phase::Idle) {
            gst_element_set_state(playbin_, GST_STATE_PAUSED);
            phase_ = Phase::Idle;
            idleSince_.start();
        }
    }

    void setPosition(qint64 milliseconds) override
    {
        if (!playbin_)
            return;
        const qint64 at = clampToLength(std::max<qint64>(milliseconds, 0));
        if (phase_ == Phase::Idle || startPending_) {
            startAt_ = at;
            idlePosition_ = at;
            return;
        }
        seek(Flush, at);
    }

    void apply(const PlayerSettings& settings) override
    {
        const bool newRate = settings.rate != settings_.rate;
        settings_ = settings;
        if (!playbin_)
            return;
        g_object_set(playbin_, "volume", double(std::clamp(settings.gain, 0.0f, 1.0f)), nullptr);
        if (newRate && phase_ != Phase::Idle && !startPending_)
            seek(Flush, position());
    }

    void report() override
    {
        const MediaPlayState state = phase_ == Phase::Idle     ? PlayStateStopped
                                     : phase_ == Phase::Paused ? PlayStatePaused
                                                               : PlayStatePlaying;
        link_.report().take([state] { return state; }, [this] { return position(); });
    }

    int work() override
    {
        readBus(link_.load());
        // The position is read again while the file plays.
        if (phase_ == Phase::Playing)
            return 50;
        return phase_ == Phase::Idle ? letDeviceGoWhenIdle() : -1;
    }

private:
    enum class Phase { Idle, Playing, Paused };

    bool makePipeline()
    {
        playbin_ = gst_element_factory_make("playbin", nullptr);
        GstElement* sink = NewSoundSink();
        if (!playbin_ || !sink) {
            if (sink)
                gst_object_unref(sink);
            if (playbin_)
                gst_object_unref(playbin_);
            playbin_ = nullptr;
            link_.tellError(QStringLiteral("The sound output cannot be made (GStreamer's playbin or sound sink is missing)."));
            return false;
        }
        // Sound only, its volume applied to the samples.
        constexpr guint PlayAudio = 1u << 1;
        constexpr guint SoftVolume = 1u << 4;
        g_object_set(playbin_, "flags", PlayAudio | SoftVolume, "audio-sink", sink, nullptr);
        g_object_set(playbin_, "volume", double(std::clamp(settings_.gain, 0.0f, 1.0f)), nullptr);
        bus_ = gst_element_get_bus(playbin_);
        gst_bus_set_sync_handler(bus_, &SoundPlayerSide::onMessage, &link_, nullptr);
        prerolled_ = false;
        return true;
    }

    // Closes the sound device once the player has been idle for DeviceHoldMilliseconds; play
    // prerolls the file again.
    int letDeviceGoWhenIdle()
    {
        if (!playbin_ || !idleSince_.isValid())
            return -1;
        const qint64 left = DeviceHoldMilliseconds - idleSince_.elapsed();
        if (left > 0)
            return int(left);
        length();
        gst_element_set_state(playbin_, GST_STATE_NULL);
        prerolled_ = false;
        idleSince_.invalidate();
        return -1;
    }

    void dropPipeline()
    {
        if (!playbin_)
            return;
        gst_element_set_state(playbin_, GST_STATE_NULL);
        gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
        gst_object_unref(bus_);
        gst_object_unref(playbin_);
        bus_ = nullptr;
        playbin_ = nullptr;
        prerolled_ = false;
        idleSince_.invalidate();
        startPending_ = false;
        startAt_ = 0;
    }

    // On a streaming thread: the messages that move the side on wake the command loop (the
    // message stays on the bus for it).
    static GstBusSyncReply onMessage(GstBus*, GstMessage* message, gpointer data)
    {
        switch (GST_MESSAGE_TYPE(message)) {
        case GST_MESSAGE_ASYNC_DONE:
        case GST_MESSAGE_SEGMENT_DONE:
        case GST_MESSAGE_EOS:
        case GST_MESSAGE_ERROR: static_cast<PlayerLink*>(data)->wake(); break;
        default: break;
        }
        return GST_BUS_PASS;
    }

    // Whether a pass follows the one that plays now.
    bool morePasses() const { return settings_.loops < 0 || passes_ + 1 < std::max(settings_.loops, 1); }

    double rate() const { return settings_.rate > 0 ? std::clamp(settings_.rate, 0.01, 100.0) : 1.0; }

    // A seek that drops what is queued, or one that follows it (the next pass); a pass that another
    // follows plays as a segment.
    enum SeekKind { Flush, FollowOn };
    bool seek(SeekKind kind, qint64 milliseconds)
    {
        const int flags = GST_SEEK_FLAG_ACCURATE | (kind == Flush ? GST_SEEK_FLAG_FLUSH : 0)
                          | (morePasses() ? GST_SEEK_FLAG_SEGMENT : 0);
        return gst_element_seek(playbin_, rate(), GST_FORMAT_TIME, GstSeekFlags(flags),
                                GST_SEEK_TYPE_SET, milliseconds * GST_MSECOND, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
    }

    // Starts the first pass at startAt_, once the pipeline has prerolled.
    void start()
    {
        startPending_ = false;
        seek(Flush, clampToLength(startAt_));
        startAt_ = 0;
        gst_element_set_state(playbin_, GST_STATE_PLAYING);
    }

    // A pass has been handed to the device: the next follows it, or the stream ends after it.
    void passDone()
    {
        if (phase_ == Phase::Idle)
            return;
        ++passes_;
        if (passes_ < std::max(settings_.loops, 1) || settings_.loops < 0)
            seek(FollowOn, 0);
        else
            gst_element_send_event(playbin_, gst_event_new_eos());
    }

    void ended()
    {
        if (phase_ == Phase::Idle)
            return;
        gst_element_set_state(playbin_, GST_STATE_PAUSED);
        phase_ = Phase::Idle;
        idlePosition_ = length();
        idleSince_.start();
        link_.tellEnd();
    }

    void readBus(quint64 of)
    {
        if (!bus_)
            return;
        while (GstMessage* message = gst_bus_pop_filtered(
                   bus_, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_SEGMENT_DONE | GST_MESSAGE_EOS | GST_MESSAGE_ERROR))) {
            const bool ofThisFile = of == link_.load();
            switch (GST_MESSAGE_TYPE(message)) {
            case GST_MESSAGE_ASYNC_DONE:
                prerolled_ = true;
                if (ofThisFile && startPending_ && phase_ == Phase::Playing)
                    start();
                break;
            case GST_MESSAGE_SEGMENT_DONE:
                if (ofThisFile)
                    passDone();
                break;
            case GST_MESSAGE_EOS:
                if (ofThisFile)
                    ended();
                break;
            case GST_MESSAGE_ERROR: {
                GError* error = nullptr;
                gst_message_parse_error(message, &error, nullptr);
                const QString text = QString::fromUtf8(error ? error->message : "The sound file cannot be played.");
                g_clear_error(&error);
                if (ofThisFile) {
                    gst_element_set_state(playbin_, GST_STATE_READY);
                    prerolled_ = false;
                    startPending_ = false;
                    phase_ = Phase::Idle;
                    idlePosition_ = 0;
                    idleSince_.start();
                }
                link_.tellError(text, of);
                break;
            }
            default: break;
            }
            gst_message_unref(message);
        }
    }

    // The file's length, as the pipeline last told it (-1 until it has).
    qint64 length() const
    {
        gint64 duration = 0;
        if (playbin_ && gst_element_query_duration(playbin_, GST_FORMAT_TIME, &duration) && duration > 0)
            knownLength_ = duration / GST_MSECOND;
        return knownLength_;
    }

    qint64 clampToLength(qint64 milliseconds) const
    {
        const qint64 end = length();
        return end >= 0 ? std::min(milliseconds, end) : milliseconds;
    }

    qint64 position() const
    {
        if (phase_ == Phase::Idle || startPending_ || !playbin_)
            return clampToLength(std::max<qint64>(idlePosition_, 0));
        gint64 at = 0;
        if (!gst_element_query_position(playbin_, GST_FORMAT_TIME, &at) || at < 0)
            return idlePosition_;
        return clampToLength(at / GST_MSECOND);
    }

    PlayerLink& link_;
    GstElement* playbin_ = nullptr;
    GstBus* bus_ = nullptr;
    PlayerSettings settings_;
    quint64 previousLoad_ = 0;
    Phase phase_ = Phase::Idle;
    bool prerolled_ = false;
    // Play was asked before the pipeline had prerolled: the first pass starts once it has.
    bool startPending_ = false;
    // Where the first pass starts.
    qint64 startAt_ = 0;
    // The position told while no pass plays.
    qint64 idlePosition_ = 0;
    mutable qint64 knownLength_ = -1;
    // Since when the player is idle with the sound device open.
    QElapsedTimer idleSince_;
    int passes_ = 0;
};

} // namespace

std::unique_ptr<PlayerSide> NewSoundPlayerSide(PlayerLink& link)
{
    return std::make_unique<SoundPlayerSide>(link);
}

} // namespace platform::media
