/*
 * Wraps one GStreamer pipeline so that its messages reach the command loop without a bus queue.
 * The sync handler, on whichever thread posts, keeps the wanted messages in a deque under a mutex
 * and wakes the loop; readBus later takes them out on the worker's thread. The deque is the only
 * state both sides change. Dropping the pipeline also discards messages not yet read, so a caller
 * that wants them told reads the bus first.
 */
#include "platform/media/SoundOutput.h"

#include "platform/media/SoundSink.h"

#include <algorithm>

namespace platform::media {

namespace {

// How long an idle player keeps the sound device, for a play that follows.
constexpr qint64 DeviceHoldMilliseconds = 1000;

} // namespace

bool AnotherPassFollows(const PlayerSettings& settings, int pass)
{
    // With loops 3, passes 0 and 1 are followed and pass 2 is not (3 < 3 fails); loops 0 counts as
    // one pass.
    return settings.loops < 0 || pass + 1 < std::max(settings.loops, 1);
}

bool SoundOutput::make(const std::function<GstElement*(GstElement* sink)>& make, GstMessageType wakeOn)
{
    drop();
    GstElement* sink = NewSoundSink();
    GstElement* pipeline = sink ? make(sink) : nullptr;
    if (!pipeline) {
        link_.tellError(QStringLiteral("The sound output cannot be made (a GStreamer element or the sound sink is missing)."));
        return false;
    }
    pipeline_ = pipeline;
    bus_ = gst_element_get_bus(pipeline_);
    wakeOn_ = GstMessageType(wakeOn | GST_MESSAGE_ERROR);
    gst_bus_set_sync_handler(bus_, &SoundOutput::onMessage, this, nullptr);
    return true;
}

void SoundOutput::drop()
{
    if (!pipeline_)
        return;
    // The state change comes before the handler is removed, so what it still posts lands in the
    // deque, which dropMessages then empties.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    gst_bus_set_sync_handler(bus_, nullptr, nullptr, nullptr);
    gst_object_unref(bus_);
    gst_object_unref(pipeline_);
    bus_ = nullptr;
    pipeline_ = nullptr;
    idleSince_.invalidate();
    dropMessages();
}

void SoundOutput::dropMessages()
{
    // Swapped out so that the unrefs run without the lock.
    std::deque<GstMessage*> dropped;
    {
        const std::lock_guard lock(messagesMutex_);
        dropped.swap(messages_);
    }
    for (GstMessage* message : dropped)
        gst_message_unref(message);
}

int SoundOutput::letDeviceGoWhenIdle(const std::function<void()>& beforeClosing)
{
    if (!pipeline_ || !idleSince_.isValid())
        return -1;
    // After 400 ms idle this returns 600, the wait until the next call is due.
    const qint64 left = DeviceHoldMilliseconds - idleSince_.elapsed();
    if (left > 0)
        return int(left);
    // Run while the pipeline is still open, so that the callback can query it, for its length say.
    if (beforeClosing)
        beforeClosing();
    // READY would keep an ALSA device open.
    gst_element_set_state(pipeline_, GST_STATE_NULL);
    idleSince_.invalidate();
    return -1;
}

// On a streaming thread: the messages that move the side on are kept for the command loop, which
// they wake; no other message is read.
GstBusSyncReply SoundOutput::onMessage(GstBus*, GstMessage* message, gpointer data)
{
    auto* output = static_cast<SoundOutput*>(data);
    if (GST_MESSAGE_TYPE(message) & output->wakeOn_) {
        {
            const std::lock_guard lock(output->messagesMutex_);
            output->messages_.push_back(gst_message_ref(message));
        }
        output->link_.wake();
    }
    return GST_BUS_DROP;
}

void SoundOutput::readBus(quint64 of, GstMessageType types, const std::function<void(GstMessage*, bool ofThisFile)>& handle,
                          const std::function<void()>& stopOnError)
{
    const bool ofThisFile = of == link_.load();
    for (;;) {
        GstMessage* message = nullptr;
        {
            // Held for the pop only: handle and stopOnError may change the pipeline's state, and a
            // message posted meanwhile needs this same mutex in onMessage.
            const std::lock_guard lock(messagesMutex_);
            if (messages_.empty())
                return;
            message = messages_.front();
            messages_.pop_front();
        }
        if (GST_MESSAGE_TYPE(message) == GST_MESSAGE_ERROR) {
            GError* error = nullptr;
            gst_message_parse_error(message, &error, nullptr);
            const QString text = QString::fromUtf8(error ? error->message : "The sound output failed.");
            g_clear_error(&error);
            if (ofThisFile)
                stopOnError();
            link_.tellError(text, of);
        } else if (handle && (GST_MESSAGE_TYPE(message) & types)) {
            handle(message, ofThisFile);
        }
        gst_message_unref(message);
    }
}

} // namespace platform::media
