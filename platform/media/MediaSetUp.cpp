#include "platform/media/MediaSetUp.h"

#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <QThread>
#include <gst/gst.h>

#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform::media {

namespace {

struct SetUp {
    std::mutex mutex;
    std::condition_variable ended;
    bool started = false;
    bool done = false;
    // A set-up thread runs: it reads the sound font before it ends, when that is asked.
    bool threadRunning = false;
    bool gstreamerStarted = false;
    // Qt Multimedia's sound devices have been looked up (on the window thread).
    bool devicesLookedUp = false;
    // The application object is going: the set-up thread no longer reaches it.
    bool applicationGone = false;
    bool threadFinished = false;
    std::function<void()> hold;
};

// Never destroyed: a set-up thread still starting GStreamer at the program's end reaches it after.
SetUp& State()
{
    static SetUp& state = *new SetUp;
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

// Once GStreamer has started (on the set-up thread, or on the window thread when there is no
// application): sounds and MIDI files may play from then on.
void EndSetUp(bool started)
{
    if (started)
        KeepGStreamersMidiElementsOut();
    SetUp& state = State();
    {
        const std::lock_guard lock(state.mutex);
        state.gstreamerStarted = started;
        state.done = true;
    }
    state.ended.notify_all();
}

// On the window thread: Qt Multimedia's devices are looked up there before a video player's
// thread makes a sound output, so that what they set up belongs to the program, not to a player's
// thread that ends. Only videos wait for it.
void LookUpDevices(bool lookUp)
{
    if (lookUp)
        QMediaDevices::defaultAudioOutput();
    SetUp& state = State();
    {
        const std::lock_guard lock(state.mutex);
        state.devicesLookedUp = true;
    }
    state.ended.notify_all();
}

// At the program's end (the application object still there): the set-up thread, which may still
// be starting GStreamer, is not waited for, and no longer reaches the application; players waiting
// for the set-up give up (ProgramEnding).
void LeaveSetUpThread()
{
    SetUp& state = State();
    const std::lock_guard lock(state.mutex);
    state.applicationGone = true;
    state.ended.notify_all();
}

// The set-up thread's last work: the sound font, when it is to be read ahead (also when that is
// asked while the thread reads it, or just before it ends).
void ReadAheadWhatIsAsked()
{
    SetUp& state = State();
    for (;;) {
        ReadSoundFontAhead();
        const std::lock_guard lock(state.mutex);
        if (!SoundFontReadAheadComing()) {
            state.threadRunning = false;
            return;
        }
    }
}

QThread* NewSetUpThread(std::function<void()> work)
{
    QThread* thread = QThread::create(std::move(work));
    thread->setObjectName(QStringLiteral("Media set-up"));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    return thread;
}

// Starts GStreamer, its sound sinks chosen safely.
bool StartGStreamer()
{
    if (!gst_init_check(nullptr, nullptr, nullptr))
        return false;
    LeaveOutUnsafeSoundSinks();
    return true;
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
    QCoreApplication* application = QCoreApplication::instance();
    if (!application) {
        EndSetUp(StartGStreamer());
        LookUpDevices(false);
        return;
    }
    // GStreamer starts on a thread of its own (on a first start it scans its plug-ins, for
    // seconds on a busy machine): sounds play once it has, whatever the window thread does.
    QThread* thread = NewSetUpThread([application] {
        SetUp& state = State();
        std::function<void()> hold;
        {
            const std::lock_guard lock(state.mutex);
            hold = state.hold;
        }
        if (hold)
            hold();
        const bool started = StartGStreamer();
        EndSetUp(started);
        {
            // Posted while the lock keeps the application from going.
            const std::lock_guard lock(state.mutex);
            if (!state.applicationGone)
                QMetaObject::invokeMethod(application, [started] { LookUpDevices(started); }, Qt::QueuedConnection);
            state.threadFinished = true;
        }
        ReadAheadWhatIsAsked();
    });
    {
        const std::lock_guard lock(state.mutex);
        state.threadRunning = true;
    }
    qAddPostRoutine(LeaveSetUpThread);
    thread->start();
}

void PrepareMidiOnSetUpThread()
{
    if (!AskSoundFontReadAhead())
        return;
    StartMediaSetUp();
    SetUp& state = State();
    {
        const std::lock_guard lock(state.mutex);
        if (state.threadRunning)
            return;
        state.threadRunning = true;
    }
    NewSetUpThread(ReadAheadWhatIsAsked)->start();
}

bool WaitForMediaSetUp(CommandLedger& ledger)
{
    SetUp& state = State();
    std::unique_lock lock(state.mutex);
    if (!state.done) {
        // Once the program is ending, the window thread no longer ends the set-up; past the limit
        // of the system's work, the player gives up.
        WaitAsSystemWork(ledger, lock, state.ended, [&state] { return !state.done && !state.applicationGone; });
    }
    return state.done && state.gstreamerStarted && !state.applicationGone && !ProgramEnding();
}

bool WaitForMediaDevices(CommandLedger& ledger)
{
    SetUp& state = State();
    std::unique_lock lock(state.mutex);
    if (!state.devicesLookedUp)
        WaitAsSystemWork(ledger, lock, state.ended, [&state] { return !state.devicesLookedUp && !state.applicationGone; });
    return state.devicesLookedUp && !state.applicationGone && !ProgramEnding();
}

void SetMediaSetUpHold(std::function<void()> hold)
{
    SetUp& state = State();
    const std::lock_guard lock(state.mutex);
    state.hold = std::move(hold);
}

bool MediaSetUpThreadFinished()
{
    SetUp& state = State();
    const std::lock_guard lock(state.mutex);
    return state.threadFinished;
}

} // namespace platform::media
