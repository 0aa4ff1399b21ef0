#include "platform/media/MediaSetUp.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <gst/gst.h>

#include <condition_variable>
#include <mutex>

namespace platform::media {

namespace {

struct SetUp {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool done = false;
    bool gstreamerStarted = false;
    // Lives for the program's run: the sound devices' watch is attached to its event loop.
    QThread* thread = nullptr;
};

SetUp& State()
{
    static SetUp state;
    return state;
}

// MIDI files play through the library's own MIDI player: GStreamer's MIDI elements never take a
// file, even one that is no MIDI file by its first bytes but that GStreamer would take for one.
void KeepGStreamersMidiElementsOut()
{
    for (const char* name : {"midiparse", "fluiddec", "wildmididec", "timidity"}) {
        if (GstPluginFeature* feature = gst_registry_lookup_feature(gst_registry_get(), name)) {
            gst_plugin_feature_set_rank(feature, GST_RANK_NONE);
            gst_object_unref(feature);
        }
    }
}

void SetUpNow()
{
    const bool started = gst_init_check(nullptr, nullptr, nullptr);
    if (started) {
        KeepGStreamersMidiElementsOut();
        // The devices are looked up before any player's thread makes a sound output: what they set
        // up belongs to the program, not to a player's thread that ends.
        QMediaDevices::defaultAudioOutput();
    }
    SetUp& state = State();
    {
        const std::lock_guard lock(state.mutex);
        state.gstreamerStarted = started;
        state.done = true;
    }
    state.ended.notify_all();
}

// At the program's end the set-up's thread ends, after a moment for a set-up still under way.
void EndSetUpThread()
{
    SetUp& state = State();
    if (!state.thread)
        return;
    state.thread->quit();
    state.thread->wait(QDeadlineTimer(3000));
}

} // namespace

void StartMediaSetUp()
{
    SetUp& state = State();
    {
        const std::lock_guard lock(state.mutex);
        if (state.started)
            return;
        state.started = true;
    }
    if (!QCoreApplication::instance()) {
        SetUpNow();
        return;
    }
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("Media set-up"));
    auto* context = new QObject;
    context->moveToThread(thread);
    QObject::connect(thread, &QThread::finished, context, &QObject::deleteLater);
    state.thread = thread;
    qAddPostRoutine(EndSetUpThread);
    thread->start();
    QMetaObject::invokeMethod(context, SetUpNow, Qt::QueuedConnection);
}

bool WaitForMediaSetUp(CommandLedger& ledger)
{
    SetUp& state = State();
    std::unique_lock lock(state.mutex);
    if (!state.done) {
        ledger.systemWork(true);
        state.ended.wait(lock, [&state] { return state.done; });
        ledger.systemWork(false);
    }
    return state.gstreamerStarted;
}

} // namespace platform::media
