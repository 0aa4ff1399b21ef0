/*
 * Plays one file at a time through two workers, one for MIDI files and one for the rest, each made
 * on first need and kept for later files. setSource numbers the load and picks the worker; play,
 * pause, stop and seeking then reach that current worker only, while settings and the video output
 * go to both. Errors and ends return through a shared listener that carries the latest load
 * number. A timer reads the workers' ledgers and gives up one that is overdue.
 */
#include "platform/media/QtMediaEngine.h"

#include "platform/SoundFileCheck.h"
#include "platform/media/MediaSetUp.h"
#include "platform/media/PlayerWorker.h"

#include <QTimer>
#include <QVideoSink>

namespace platform {

namespace {

using media::PlayerWorker;

enum class Kind { None, Sound, Midi };

class QtMediaEngine : public MediaEngine {
public:
    QtMediaEngine() : listener_(std::make_shared<media::WorkerListener>())
    {
        media::EngineMade();
        media::StartMediaSetUp();
        // Looks up onError_ at the time of the call, so a handler set or replaced after a worker
        // was made is still the one told.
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
    ~QtMediaEngine() override
    {
        // Goes first: the Qt worker's queued calls hold the listener weakly, so from here they
        // find it gone instead of calling into a dying engine.
        listener_.reset();
        media::EngineEnded();
    }

    void setSource(const QString& path) override
    {
        path_ = path;
        asked_ = PlayStateStopped;
        // Messages queued for an earlier file carry a lower number and are dropped: after a second
        // setSource, an end sent with load 1 no longer matches 2.
        listener_->load = ++load_;
        const Kind kind = path.isEmpty() ? Kind::None : IsMidiFile(path) ? Kind::Midi : Kind::Sound;
        // Going from MIDI to sound, for instance, unloads the MIDI worker but keeps it for reuse.
        // With the same kind, the load below replaces the file itself.
        if (current_ != Kind::None && current_ != kind) {
            if (PlayerWorker* playing = worker(current_))
                playing->load(QString(), load_);
        }
        // Cleared before the early returns, so after each of them the engine reports stopped at 0
        // and ignores commands.
        current_ = Kind::None;
        if (kind == Kind::None) {
            watchCommands();
            return;
        }
        if (media::IsStuckFile(path)) {
            if (PlayerWorker* playing = worker(kind))
                playing->load(QString(), load_);
            tellError(media::StuckFileError(path));
            return;
        }
        std::unique_ptr<PlayerWorker>& slot = kind == Kind::Midi ? midi_ : sound_;
        if (!slot) {
            if (!media::MayMakePlayer()) {
                tellError(media::NoPlayerError(path));
                return;
            }
            slot = kind == Kind::Midi ? media::NewMidiPlayerWorker(listener_, settings_)
                                      : media::NewQtPlayerWorker(listener_, settings_);
            // A video output set before this worker existed was never announced to it.
            slot->outputChanged();
        }
        slot->load(path, load_);
        current_ = kind;
        watchCommands();
    }

    void play() override
    {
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
        // Every negative count becomes -1, which the Qt worker plays as endless; 0 and above pass
        // unchanged.
        settings_.loops = count < 0 ? -1 : count;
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
        // An output that is no sink itself, such as a video widget, is asked for its own. The
        // direct call has the answer ready on return; a null output leaves the sink null.
        if (!sink && output)
            QMetaObject::invokeMethod(output, "videoSink", Qt::DirectConnection, Q_RETURN_ARG(QVideoSink*, sink));
        // Stored before the calls below, because the workers read the output from the listener.
        listener_->output = sink;
        for (PlayerWorker* each : {sound_.get(), midi_.get()}) {
            if (each)
                each->outputChanged();
        }
    }

    void setErrorHandler(std::function<void(const QString&)> handler) override { onError_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { onEnd_ = std::move(handler); }

private:
    PlayerWorker* worker(Kind kind) const
    {
        switch (kind) {
        case Kind::Sound: return sound_.get();
        case Kind::Midi: return midi_.get();
        case Kind::None: break;
        }
        return nullptr;
    }

    void command(const std::function<void(PlayerWorker&)>& asked)
    {
        if (PlayerWorker* playing = worker(current_)) {
            asked(*playing);
            watchCommands();
        }
    }

    void applySettings()
    {
        // The idle worker is told too, so it is up to date when its kind of file comes next; one
        // made later gets settings_ at its making.
        for (PlayerWorker* each : {sound_.get(), midi_.get()}) {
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
        // Starting a running timer would begin its 250 ms anew, so commands in quick succession
        // could keep putting the check off.
        if (!watch_.isActive())
            watch_.start();
    }

    // A worker that has not carried out a command within the deadline is abandoned with the file
    // it had then. A file given to it after that one is given again, to a new worker.
    void watch()
    {
        bool waiting = false;
        for (Kind kind : {Kind::Sound, Kind::Midi}) {
            std::unique_ptr<PlayerWorker>& slot = kind == Kind::Midi ? midi_ : sound_;
            if (!slot)
                continue;
            if (slot->ledger().overdue()) {
                // Read before the reset, which takes the worker and its access to the ledger away.
                const QString stuck = slot->ledger().oldestWaitingFile();
                media::AbandonPlayerOf(stuck);
                slot.reset();
                tellError(media::StuckFileError(stuck));
                if (current_ == kind) {
                    current_ = Kind::None;
                    // If a.ogg hangs after b.ogg was asked for, stuck is a.ogg and path_ is b.ogg,
                    // so b.ogg is given again. If the file last given is the stuck one, it is not
                    // retried.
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
        // Saved first because setSource sets asked_ back to stopped. Only playing is asked again;
        // a paused file comes back stopped.
        const MediaPlayState asked = asked_;
        setSource(path_);
        if (asked == PlayStatePlaying)
            play();
    }

    std::shared_ptr<media::WorkerListener> listener_;
    std::unique_ptr<PlayerWorker> sound_;
    std::unique_ptr<PlayerWorker> midi_;
    // None means no worker takes commands, though both may still exist.
    Kind current_ = Kind::None;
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

std::unique_ptr<MediaEngine> NewQtMediaEngine()
{
    return std::make_unique<QtMediaEngine>();
}

} // namespace platform
