#pragma once
// What the sides that play through a GStreamer pipeline of their own (sound files, MIDI files)
// share: the pipeline with the sound sink and its bus, the sound device kept a while after the
// player stops (a play that follows starts at once) and let go when the player stays idle, the
// errors the pipeline posts, each charged to the file it is of, and which pass follows which.
// Made and used on the worker's thread only.
#include "platform/media/PlayerWorker.h"

#include <QElapsedTimer>

#include <gst/gst.h>

#include <deque>
#include <functional>
#include <mutex>

namespace platform::media {

// Whether another pass follows the pass of that number (0 the first), for a file played as the
// settings ask (loops: -1 without end, else that many passes, at least one).
bool AnotherPassFollows(const PlayerSettings& settings, int pass);

class SoundOutput {
public:
    explicit SoundOutput(PlayerLink& link) : link_(link) {}
    ~SoundOutput() { drop(); }
    SoundOutput(const SoundOutput&) = delete;
    SoundOutput& operator=(const SoundOutput&) = delete;

    // Makes the pipeline: make builds it around the sound sink it is given (floating, and make's
    // to keep or let go) and returns it, or nullptr. The bus's messages of the types in wakeOn wake the
    // command loop. Where no pipeline can be made, the file's error says so and false comes back.
    bool make(const std::function<GstElement*(GstElement* sink)>& make, GstMessageType wakeOn);
    // Closes the sound device and lets the pipeline go.
    void drop();
    GstElement* pipeline() const { return pipeline_; }
    explicit operator bool() const { return pipeline_ != nullptr; }

    // The player is idle from now (stopped, ended, failed): the device is kept for a while.
    void idle() { idleSince_.start(); }
    // The player plays again: the device is not let go.
    void busy() { idleSince_.invalidate(); }
    // Closes the sound device (the pipeline goes to NULL) once the player has been idle for a
    // second, after beforeClosing; how long until it is to be asked again, in milliseconds, or -1.
    int letDeviceGoWhenIdle(const std::function<void()>& beforeClosing = {});

    // Takes the messages the pipeline has posted since (those of the types make was given; errors
    // always), as messages of the file of the load given: handle sees each one of the types given
    // but the errors; an error of the file now loaded runs stopOnError first, then every error is
    // told, as an error of its own file.
    void readBus(quint64 of, GstMessageType types, const std::function<void(GstMessage*, bool ofThisFile)>& handle,
                 const std::function<void()>& stopOnError);

private:
    static GstBusSyncReply onMessage(GstBus* bus, GstMessage* message, gpointer data);
    void dropMessages();

    PlayerLink& link_;
    GstElement* pipeline_ = nullptr;
    GstBus* bus_ = nullptr;
    GstMessageType wakeOn_ = GST_MESSAGE_UNKNOWN;
    // What the bus was given of those types, in order, taken as it is posted (on a streaming
    // thread): a bus hands its message to the queue that pops it only after its handler returns,
    // so the loop that the handler woke could look too soon and find nothing.
    std::mutex messagesMutex_;
    std::deque<GstMessage*> messages_;
    // Since when the player is idle with the sound device open.
    QElapsedTimer idleSince_;
};

} // namespace platform::media
