/*
 * Picks a kind of player for each file and hands the work to that kind's PlayerWorker, made on
 * first need and then kept. setSource chooses the current kind; play, pause, stop and seeking go
 * to that worker alone, while settings and the video output reach every worker made so far. State,
 * position and size come from the current worker, or are stopped, 0 and no size when there is
 * none. While commands wait, a timer looks at the workers' ledgers, abandons a worker that is
 * overdue and gives the last file to a new one if that file was not the cause.
 */
#include "platform/media/ThreadedMediaEngine.h"

#include "platform/SoundFileCheck.h"
#include "platform/media/MediaSetUp.h"
#include "platform/media/PlayerWorker.h"

#include <QTimer>
#include <QVideoSink>

#include <array>
#include <iterator>

namespace platform {

namespace {

using media::PlayerWorker;

// The kinds of player, the first that plays a file taking it; adding a kind takes its side's file
// and its line here.
struct PlayerKind {
    const char* threadName;
    bool (*plays)(const QString& path, bool showsPictures);
    media::SideMaker makeSide;
};

// The order decides. With an output set, a sound-only file falls past the video entry to the last
// one, which takes whatever is left and so must stay at the end. A video given without an output
// also ends there, and plays as sound.
const PlayerKind Kinds[] = {
    {"MIDI player", [](const QString& path, bool) { return IsMidiFile(path); }, media::NewMidiPlayerSide},
    // A sound given to a video player plays as every sound does (its loops seamless).
    {"Video player", [](const QString& path, bool showsPictures) { return showsPictures && !IsSoundOnlyFile(path); },
     media::NewVideoPlayerSide},
    {"Sound player", [](const QString&, bool) { return true; }, media::NewSoundPlayerSide},
};
constexpr int KindCount = int(std::size(Kinds));
// No kind: nothing loaded.
constexpr int None = -1;

int KindOf(const QString& path, bool showsPictures)
{
    // The last kind accepts any path, so an empty one has to be caught before the loop.
    if (path.isEmpty())
        return None;
    for (int kind = 0; kind < KindCount; ++kind) {
        if (Kinds[kind].plays(path, showsPictures))
            return kind;
    }
    return None;
}

class ThreadedMediaEngine : public MediaEngine {
public:
    ThreadedMediaEngine() : listener_(std::make_shared<media::WorkerListener>())
    {
        media::EngineMade();
        media::StartMediaSetUp();
        // The handler is looked up at each call, so one set after construction is used too. The
        // function holds a bare pointer to the engine, so it must not be called once the engine is
        // gone.
        listener_->error = [this](const QString& text) {
            if (onError_)
                onError_(text);
        };
        listener_->end = [this] {
            if (onEnd_)
                onEnd_();
        };
        watch_.setInterval(250);
        QObject::connect(&watch_, &QTimer::timeout, [this] { watch(); });
    }

    // The workers' threads end on their own: nothing here waits for them.
    ~ThreadedMediaEngine() override
    {
        // The engine lets go of the listener before its workers are destroyed. A video picture
        // still queued for the window thread holds it only weakly, and does nothing once the last
        // reference is gone.
        listener_.reset();
        media::EngineEnded();
    }

    void setSource(const QString& path) override
    {
        path_ = path;
        asked_ = PlayStateStopped;
        // The number rises before any worker hears of the new file, so a picture still queued from
        // load 4 no longer matches once this is 5, and is dropped.
        listener_->load = ++load_;
        const int kind = KindOf(path, listener_->output != nullptr);
        // A player of another kind is emptied, or it would sound on beside the new file. One of
        // the same kind needs no such call, since its next load replaces the file.
        if (current_ != None && current_ != kind) {
            if (PlayerWorker* playing = worker(current_))
                playing->load(QString(), load_);
        }
        current_ = None;
        if (kind == None) {
            watchCommands();
            return;
        }
        // A file that has held up a player before is refused without being tried again. The worker
        // of its own kind was passed over above, so it is emptied here, and with current_ left at
        // None a later play() reaches nobody.
        if (media::IsStuckFile(path)) {
            if (PlayerWorker* playing = worker(kind))
                playing->load(QString(), load_);
            tellError(media::StuckFileError(path));
            return;
        }
        std::unique_ptr<PlayerWorker>& slot = workers_[kind];
        if (!slot) {
            if (!media::MayMakePlayer()) {
                tellError(media::NoPlayerError(path));
                return;
            }
            slot = std::make_unique<PlayerWorker>(Kinds[kind].threadName, Kinds[kind].makeSide, listener_, settings_);
            // The output may have been set before this worker existed, when setVideoOutput had no
            // one to tell.
            slot->outputChanged();
        }
        slot->load(path, load_);
        current_ = kind;
        watchCommands();
    }

    void play() override
    {
        // Noted even when no player is current, because giveAgain() reads it to carry on with a
        // new worker.
        asked_ = PlayStatePlaying;
        command([](PlayerWorker& worker) { worker.play(); });
    }

    void pause() override
    {
        asked_ = PlayStatePaused;
        command([](PlayerWorker& worker) { worker.pause(); });
    }

    void stop() override
    {
        asked_ = PlayStateStopped;
        command([](PlayerWorker& worker) { worker.stop(); });
    }

    void setLoops(int count) override
    {
        // Every negative count becomes -1, so -5 also means looping without end.
        settings_.loops = count < 0 ? -1 : count;
        applySettings();
    }

    void setRewindAtEnd(bool rewind) override
    {
        settings_.rewind = rewind;
        applySettings();
    }

    void setGain(float gain) override
    {
        settings_.gain = gain;
        applySettings();
    }

    MediaPlayState state() const override
    {
        const PlayerWorker* playing = worker(current_);
        return playing ? playing->state() : PlayStateStopped;
    }

    qint64 positionMilliseconds() const override
    {
        const PlayerWorker* playing = worker(current_);
        return playing ? playing->position() : 0;
    }

    void setPositionMilliseconds(qint64 milliseconds) override
    {
        command([milliseconds](PlayerWorker& worker) { worker.setPosition(milliseconds); });
    }

    double rate() const override { return settings_.rate; }

    void setRate(double rate) override
    {
        settings_.rate = rate;
        applySettings();
    }

    std::optional<QSize> videoSize() const override
    {
        const PlayerWorker* playing = worker(current_);
        return playing ? playing->videoSize() : std::nullopt;
    }

    void setVideoOutput(QObject* output) override
    {
        QVideoSink* sink = qobject_cast<QVideoSink*>(output);
        // An output that is not itself a sink, such as the QVideoWidget the library makes, is
        // asked for its own. If it has no such method, sink stays null and the engine counts as
        // having no output.
        if (!sink && output)
            QMetaObject::invokeMethod(output, "videoSink", Qt::DirectConnection, Q_RETURN_ARG(QVideoSink*, sink));
        // The kind is not chosen again here: a video loaded while there was no output stays with
        // the sound player until the next setSource, so the output should be set first.
        listener_->output = sink;
        for (const std::unique_ptr<PlayerWorker>& each : workers_) {
            if (each)
                each->outputChanged();
        }
    }

    void setErrorHandler(std::function<void(const QString&)> handler) override { onError_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { onEnd_ = std::move(handler); }

private:
    PlayerWorker* worker(int kind) const { return kind == None ? nullptr : workers_[kind].get(); }

    void command(const std::function<void(PlayerWorker&)>& asked)
    {
        if (PlayerWorker* playing = worker(current_)) {
            asked(*playing);
            watchCommands();
        }
    }

    void applySettings()
    {
        // Idle workers are told too, so a kept one is up to date when its kind is next needed. A
        // worker made later gets the same settings in its constructor.
        for (const std::unique_ptr<PlayerWorker>& each : workers_) {
            if (each)
                each->apply(settings_);
        }
        watchCommands();
    }

    void tellError(const QString& text)
    {
        if (onError_)
            onError_(text);
    }

    // Looks at the workers while they have commands to carry out.
    void watchCommands()
    {
        if (!watch_.isActive())
            watch_.start();
    }

    // A worker that has not carried out a command within the deadline is abandoned with the file
    // it had then. A file given to it after that one is given again, to a new worker.
    void watch()
    {
        bool waiting = false;
        for (int kind = 0; kind < KindCount; ++kind) {
            std::unique_ptr<PlayerWorker>& slot = workers_[kind];
            if (!slot)
                continue;
            if (slot->ledger().overdue()) {
                // Held by the system's work, the player is given up, but its file is not to blame.
                const bool system = slot->ledger().systemWorkOverdue();
                // Say A hangs and B is given meanwhile: the oldest waiting file is A, so A is
                // blamed and B goes to a new worker. Had A still been the last file given, it
                // would not be tried again. Under system work the name stays empty, so any file
                // last given is retried.
                const QString stuck = system ? QString() : slot->ledger().oldestWaitingFile();
                // The ledger and the thread are taken from the worker here, before the slot is
                // reset and the worker destroyed.
                media::AbandonPlayerOf(stuck, slot->sharedLedger(), slot->thread());
                tellError(system ? media::SystemWorkError(slot->path()) : media::StuckFileError(stuck));
                slot.reset();
                if (current_ == kind) {
                    current_ = None;
                    if (!path_.isEmpty() && path_ != stuck)
                        giveAgain();
                }
                continue;
            }
            waiting = waiting || !slot->ledger().caughtUp();
        }
        if (!waiting)
            watch_.stop();
    }

    void giveAgain()
    {
        // Read first, because setSource puts asked_ back to stopped.
        const MediaPlayState asked = asked_;
        setSource(path_);
        if (asked == PlayStatePlaying)
            play();
    }

    std::shared_ptr<media::WorkerListener> listener_;
    // Indexed by kind, in the order of Kinds. An entry is null until its kind is first needed, and
    // again after its worker is abandoned.
    std::array<std::unique_ptr<PlayerWorker>, KindCount> workers_;
    int current_ = None;
    // The file last given, and what was last asked of it.
    QString path_;
    MediaPlayState asked_ = PlayStateStopped;
    quint64 load_ = 0;
    media::PlayerSettings settings_;
    QTimer watch_;
    std::function<void(const QString&)> onError_;
    std::function<void()> onEnd_;
};

} // namespace

std::unique_ptr<MediaEngine> NewThreadedMediaEngine()
{
    return std::make_unique<ThreadedMediaEngine>();
}

} // namespace platform
