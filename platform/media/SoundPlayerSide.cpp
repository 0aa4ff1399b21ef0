// The side of the player that plays sound files: a GStreamer playbin of its own (sound only),
// used for one file after another.
//
// Loops are played by segment seeks, the way GStreamer loops without a gap: every pass but the last
// is played as a segment, whose end the pipeline announces (SEGMENT_DONE) while the sound device
// still has the end of the pass to play; the next pass is then asked for without flushing, so it
// follows the last sample of the one before. The last pass is played as the rest of the stream, so
// the end (EOS) comes once the device has played it. A pass is queued a good while before it is
// heard: the side keeps the running time at which each queued pass starts, so that a seek (which
// drops what is queued) plays on in the pass that is heard, and a message of a seek that a
// flushing seek has since dropped (by its sequence number) moves nothing on. The pipeline's bus
// wakes the command loop for the messages that move the side on. A stop or the end lets the
// output's stream go and keeps the sound device; a player idle for a second lets the device go, and
// the next play opens it again.
#include "platform/media/PlayerWorker.h"

#include "platform/media/PlayerReport.h"
#include "platform/media/SoundOutput.h"

#include <QUrl>

#include <gst/gst.h>

#include <algorithm>
#include <vector>

namespace platform::media {

namespace {

class SoundPlayerSide : public PlayerSide {
public:
    explicit SoundPlayerSide(PlayerLink& link) : link_(link), output_(link) {}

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
        queued_.clear();
        passesBefore_ = 0;
        currentSeeks_.clear();
        droppedSeeks_.clear();
        if (path.isEmpty())
            return;
        if (!makePipeline())
            return;
        const QByteArray uri = QUrl::fromLocalFile(path).toEncoded();
        g_object_set(playbin_, "uri", uri.constData(), nullptr);
        // Prerolled now, so that a file that cannot play says so and its length is known; the
        // output's stream goes again once it has (restAfterLoad).
        gst_element_set_state(playbin_, GST_STATE_PAUSED);
        output_.idle();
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
        playWhenPrerolled_ = false;
        if (startPending_) {
            // Not started yet: it starts paused.
            startPending_ = false;
            idlePosition_ = startAt_;
            playFrom(startAt_, 0);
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
        playWhenPrerolled_ = false;
        startAt_ = 0;
        idlePosition_ = 0;
        if (phase_ != Phase::Idle) {
            rest();
            phase_ = Phase::Idle;
            output_.idle();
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
        playFrom(at, heardPass());
    }

    void apply(const PlayerSettings& settings) override
    {
        const bool newRate = settings.rate != settings_.rate;
        settings_ = settings;
        if (!playbin_)
            return;
        g_object_set(playbin_, "volume", double(std::clamp(settings.gain, 0.0f, 1.0f)), nullptr);
        if (phase_ == Phase::Idle || startPending_)
            return;
        // A pass queued as the last that more passes now follow is played again as a segment; one
        // queued as a segment that no pass follows now ends the stream when it is done.
        const bool passesFollowNow = !lastQueuedIsSegment_ && morePassesAfter(passesBefore_ + int(queued_.size()) - 1);
        if (newRate || passesFollowNow)
            playFrom(position(), heardPass());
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
        const bool made = output_.make(
            [this](GstElement* sink) -> GstElement* {
                GstElement* playbin = gst_element_factory_make("playbin", nullptr);
                if (!playbin) {
                    gst_object_unref(sink);
                    return nullptr;
                }
                // Sound only, its volume applied to the samples.
                constexpr guint PlayAudio = 1u << 1;
                constexpr guint SoftVolume = 1u << 4;
                g_object_set(playbin, "flags", PlayAudio | SoftVolume, "audio-sink", sink, nullptr);
                g_object_set(playbin, "volume", double(std::clamp(settings_.gain, 0.0f, 1.0f)), nullptr);
                return playbin;
            },
            GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_SEGMENT_DONE | GST_MESSAGE_EOS));
        playbin_ = output_.pipeline();
        prerolled_ = false;
        return made;
    }

    // Closes the sound device once the player has been idle a while; play prerolls the file again.
    int letDeviceGoWhenIdle()
    {
        return output_.letDeviceGoWhenIdle([this] {
            length();
            prerolled_ = false;
        });
    }

    void dropPipeline()
    {
        output_.drop();
        playbin_ = nullptr;
        prerolled_ = false;
        startPending_ = false;
        playWhenPrerolled_ = false;
        startAt_ = 0;
    }

    // Whether a pass follows the pass of that number (0 the first).
    bool morePassesAfter(int pass) const { return AnotherPassFollows(settings_, pass); }

    // Playable: the worker gives no other (PlayableRate).
    double rate() const { return settings_.rate; }

    // Sends a seek from the position, one that drops what is queued (flush) or one that follows
    // it (the next pass); a pass that another follows plays as a segment.
    void seek(bool flush, qint64 milliseconds, bool segment)
    {
        const int flags = GST_SEEK_FLAG_ACCURATE | (flush ? GST_SEEK_FLAG_FLUSH : 0) | (segment ? GST_SEEK_FLAG_SEGMENT : 0);
        GstEvent* event = gst_event_new_seek(rate(), GST_FORMAT_TIME, GstSeekFlags(flags), GST_SEEK_TYPE_SET,
                                             milliseconds * GST_MSECOND, GST_SEEK_TYPE_NONE, GST_CLOCK_TIME_NONE);
        const guint32 number = gst_event_get_seqnum(event);
        if (flush) {
            droppedSeeks_.insert(droppedSeeks_.end(), currentSeeks_.begin(), currentSeeks_.end());
            currentSeeks_.clear();
            if (droppedSeeks_.size() > 64)
                droppedSeeks_.erase(droppedSeeks_.begin(), droppedSeeks_.end() - 64);
        }
        // A seek's messages come while the pass it queued plays: a few are enough to know.
        currentSeeks_.push_back(number);
        if (currentSeeks_.size() > 8)
            currentSeeks_.erase(currentSeeks_.begin());
        lastQueuedIsSegment_ = segment;
        gst_element_send_event(playbin_, event);
    }

    // Whether the message is of a seek that a flushing seek has dropped since.
    bool ofDroppedSeek(GstMessage* message) const
    {
        const guint32 number = gst_message_get_seqnum(message);
        return std::find(droppedSeeks_.begin(), droppedSeeks_.end(), number) != droppedSeeks_.end();
    }

    // Drops what is queued and plays the pass of that number from the position.
    void playFrom(qint64 milliseconds, int pass)
    {
        passesBefore_ = pass;
        // A flushing seek starts the running time again.
        queued_ = {{0, milliseconds * GST_MSECOND}};
        seek(true, milliseconds, morePassesAfter(pass));
    }

    // Starts the first pass at startAt_, once the pipeline has prerolled; it plays once it has
    // prerolled there, so that the device starts with its first samples, however busy the machine.
    void start()
    {
        startPending_ = false;
        playFrom(clampToLength(startAt_), 0);
        startAt_ = 0;
        playWhenPrerolled_ = true;
    }

    // The running time of what the device plays now.
    GstClockTime heardRunningTime() const
    {
        GstState state = GST_STATE_NULL;
        gst_element_get_state(playbin_, &state, nullptr, 0);
        if (state == GST_STATE_PLAYING) {
            if (GstClock* clock = gst_element_get_clock(playbin_)) {
                const GstClockTime now = gst_clock_get_time(clock);
                gst_object_unref(clock);
                const GstClockTime base = gst_element_get_base_time(playbin_);
                return now > base ? now - base : 0;
            }
        }
        const GstClockTime paused = gst_element_get_start_time(playbin_);
        return GST_CLOCK_TIME_IS_VALID(paused) ? paused : 0;
    }

    // The number of the pass heard now (0 the first); forgets the passes heard before it.
    int heardPass()
    {
        const GstClockTime now = heardRunningTime();
        while (queued_.size() > 1 && queued_[1].startsAt <= now) {
            queued_.erase(queued_.begin());
            ++passesBefore_;
        }
        return passesBefore_;
    }

    // The last pass queued has been handed over to its end (at the stream position given): the
    // next follows it, or the stream ends after it.
    void passDone(gint64 endedAt)
    {
        if (phase_ == Phase::Idle || queued_.empty())
            return;
        heardPass();
        const int done = passesBefore_ + int(queued_.size()) - 1;
        if (!morePassesAfter(done)) {
            gst_element_send_event(playbin_, gst_event_new_eos());
            return;
        }
        const QueuedPass last = queued_.back();
        if (endedAt < 0 || endedAt < last.from)
            endedAt = std::max<qint64>(length(), 0) * GST_MSECOND;
        const auto played = GstClockTime(double(std::max<gint64>(endedAt - last.from, 0)) / rate());
        queued_.push_back({last.startsAt + played, 0});
        seek(false, 0, morePassesAfter(done + 1));
    }

    // Lets the output's stream go and keeps the sound device (READY, where an ALSA device stays
    // open): a sound server's stream paused through a stop may start again on a clock that has run
    // ahead and drop the first part of the next play as late. The next play prerolls again.
    void rest()
    {
        gst_element_set_state(playbin_, GST_STATE_READY);
        prerolled_ = false;
    }

    // The file loaded has prerolled with nothing to play: its length is kept and the output's
    // stream goes. A stream that waits prerolled runs its clock on: a play long after the load
    // would wait as long again before its first sample sounds.
    void restAfterLoad()
    {
        length();
        rest();
    }

    void ended()
    {
        if (phase_ == Phase::Idle)
            return;
        idlePosition_ = length();
        rest();
        phase_ = Phase::Idle;
        output_.idle();
        link_.tellEnd();
    }

    void readBus(quint64 of)
    {
        output_.readBus(
            of, GstMessageType(GST_MESSAGE_ASYNC_DONE | GST_MESSAGE_SEGMENT_DONE | GST_MESSAGE_EOS),
            [this](GstMessage* message, bool ofThisFile) {
                switch (GST_MESSAGE_TYPE(message)) {
                case GST_MESSAGE_ASYNC_DONE:
                    prerolled_ = true;
                    if (ofThisFile && startPending_ && phase_ == Phase::Playing) {
                        start();
                    } else if (ofThisFile && playWhenPrerolled_ && phase_ == Phase::Playing && !ofDroppedSeek(message)) {
                        playWhenPrerolled_ = false;
                        gst_element_set_state(playbin_, GST_STATE_PLAYING);
                    } else if (phase_ == Phase::Idle) {
                        restAfterLoad();
                    }
                    break;
                case GST_MESSAGE_SEGMENT_DONE:
                    // What a play before the last stop queued moves nothing on.
                    if (ofThisFile && !startPending_ && !ofDroppedSeek(message)) {
                        GstFormat format = GST_FORMAT_TIME;
                        gint64 at = -1;
                        gst_message_parse_segment_done(message, &format, &at);
                        passDone(format == GST_FORMAT_TIME ? at : -1);
                    }
                    break;
                case GST_MESSAGE_EOS:
                    if (ofThisFile && !startPending_ && !ofDroppedSeek(message))
                        ended();
                    break;
                default: break;
                }
            },
            [this] {
                gst_element_set_state(playbin_, GST_STATE_READY);
                prerolled_ = false;
                startPending_ = false;
                phase_ = Phase::Idle;
                idlePosition_ = 0;
                output_.idle();
            });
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
    SoundOutput output_;
    // The output's pipeline.
    GstElement* playbin_ = nullptr;
    PlayerSettings settings_;
    quint64 previousLoad_ = 0;
    Phase phase_ = Phase::Idle;
    bool prerolled_ = false;
    // Play was asked before the pipeline had prerolled: the first pass starts once it has.
    bool startPending_ = false;
    // Where the first pass starts.
    qint64 startAt_ = 0;
    // The first pass has been asked for: the device starts once the pipeline has prerolled it.
    bool playWhenPrerolled_ = false;
    // The position told while no pass plays.
    qint64 idlePosition_ = 0;
    mutable qint64 knownLength_ = -1;
    // The passes queued since the last flushing seek and not yet passed by the one heard: the
    // running time at which each starts, and the stream position it starts from.
    struct QueuedPass {
        GstClockTime startsAt;
        gint64 from;
    };
    std::vector<QueuedPass> queued_;
    // The number of the first pass in queued_ (0 the first pass of a play).
    int passesBefore_ = 0;
    bool lastQueuedIsSegment_ = false;
    // The sequence numbers of the seeks since the last flushing seek, and of those it dropped.
    std::vector<guint32> currentSeeks_;
    std::vector<guint32> droppedSeeks_;
};

} // namespace

std::unique_ptr<PlayerSide> NewSoundPlayerSide(PlayerLink& link)
{
    return std::make_unique<SoundPlayerSide>(link);
}

} // namespace platform::media
