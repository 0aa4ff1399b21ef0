// The one command loop of every kind of player.
//
// The worker's thread runs a Qt event loop. Each command is posted to it as an event and carried
// out in order: a command of a file that a later load replaced is skipped; the others reach the
// side, whose state and position are then stored in the report. Between commands the side's
// work() runs when it asked to run again (a timer on the thread) or when something woke it: the
// side renders, loops and ends there. The ledger counts each command carried out, skipped or not,
// so that the engine can tell a thread that stopped answering.
#include "platform/media/PlayerWorker.h"

#include "platform/media/MediaSetUp.h"
#include "platform/media/PlayerReport.h"

#include <QCoreApplication>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <utility>
#include <vector>

namespace platform::media {

// What the window thread and the worker's thread share; it lives until both are done with it.
struct PlayerWorker::Loop : PlayerLink, std::enable_shared_from_this<PlayerWorker::Loop> {
    std::shared_ptr<CommandLedger> ledgerShared = std::make_shared<CommandLedger>();
    PlayerReport reportShared;
    std::weak_ptr<WorkerListener> listenerShared;
    // The load most recently posted, set on the window thread before the load is carried out.
    std::atomic<quint64> latestLoad{0};
    // Lives on the worker's thread: what commands are posted to.
    QObject* context = nullptr;
    // Set on the window thread once the worker has gone (abandoned, or its engine ended): what its
    // thread tells after that is not heard.
    std::atomic<bool> dismissed{false};
    // The commands that ask a state or a position (loads, plays, pauses, stops, seeks) carried out,
    // skipped or not, each once the side's report shows it.
    std::atomic<quint64> askingCarriedOut{0};

    // On the worker's thread only.
    std::unique_ptr<PlayerSide> side;
    quint64 sideLoad = 0;
    QTimer* timer = nullptr;
    bool started = false;
    // How deep the loop is in calls of the side's, and what the side told meanwhile (by load).
    int sideCalls = 0;
    std::vector<std::pair<quint64, std::function<void(WorkerListener&)>>> toTell;
    // Whether a file that has ended goes back to its start (the settings' rewind), set with them,
    // and whether the file loaded has ended and is to go back once the side's call is over (the
    // side may hold locks of its own as it tells its end).
    bool rewindAtEnd = false;
    bool rewindPending = false;

    // Around every call of the side's: what the side tells in it (an end, an error) goes to the
    // window thread once the call is done and the side has stored its report, so that the window
    // thread, hearing the end of a file, reads the state the end left.
    class SideCall {
    public:
        explicit SideCall(Loop& loop) : loop_(loop) { ++loop_.sideCalls; }
        ~SideCall()
        {
            if (--loop_.sideCalls == 0)
                loop_.tellWhatWaits();
        }
        SideCall(const SideCall&) = delete;
        SideCall& operator=(const SideCall&) = delete;

    private:
        Loop& loop_;
    };

    void tellWhatWaits()
    {
        // Here, in order with the commands: a play or seek that the window thread gives after the
        // end, before it hears of it, is never moved back.
        if (rewindPending && side) {
            rewindPending = false;
            ++sideCalls;
            side->setPosition(0);
            --sideCalls;
        }
        if (toTell.empty())
            return;
        if (side)
            side->report();
        for (auto& [load, tell] : toTell)
            TellWindowThread(listenerShared, load, std::move(tell));
        toTell.clear();
    }

    // Told outside a call of the loop's (from a player's signal on the worker's thread), it goes
    // at once, after the side's report.
    void tell(quint64 load, std::function<void(WorkerListener&)> message)
    {
        toTell.emplace_back(load, std::move(message));
        if (sideCalls == 0)
            tellWhatWaits();
    }

    quint64 load() const override { return sideLoad; }

    void tellError(const QString& text, std::optional<quint64> of) override
    {
        tell(of.value_or(sideLoad), [loop = weak_from_this(), text](WorkerListener& heard) {
            if (heardFrom(loop) && heard.error)
                heard.error(text);
        });
    }

    void tellEnd(std::optional<quint64> of) override
    {
        rewindPending = rewindPending || (rewindAtEnd && of.value_or(sideLoad) == sideLoad);
        tell(of.value_or(sideLoad), [loop = weak_from_this()](WorkerListener& heard) {
            if (heardFrom(loop) && heard.end)
                heard.end();
        });
    }

    // On the window thread: whether the worker of the loop is still there to be heard.
    static bool heardFrom(const std::weak_ptr<Loop>& loop)
    {
        const std::shared_ptr<Loop> alive = loop.lock();
        return alive && !alive->dismissed.load(std::memory_order_acquire);
    }

    PlayerReport& report() override { return reportShared; }
    CommandLedger& ledger() override { return *ledgerShared; }
    const std::weak_ptr<WorkerListener>& listener() const override { return listenerShared; }

    // The loop may be gone when the call comes: a wake posted as the worker ended.
    void wake() override
    {
        QMetaObject::invokeMethod(
            context,
            [loop = weak_from_this()] {
                if (const std::shared_ptr<Loop> alive = loop.lock())
                    alive->work();
            },
            Qt::QueuedConnection);
    }

    // On the worker's thread: lets the side play on, and arms the timer for its next turn.
    void work()
    {
        if (!side)
            return;
        const SideCall call(*this);
        const int wait = side->work();
        side->report();
        if (wait < 0)
            timer->stop();
        else
            timer->start(wait);
    }

    bool superseded(quint64 load) const { return latestLoad.load(std::memory_order_acquire) != load; }
};

void TellWindowThread(const std::weak_ptr<WorkerListener>& listener, quint64 load, std::function<void(WorkerListener&)> tell)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [listener, load, tell = std::move(tell)] {
            if (const std::shared_ptr<WorkerListener> alive = listener.lock(); alive && alive->load == load)
                tell(*alive);
        },
        Qt::QueuedConnection);
}

PlayerWorker::PlayerWorker(const char* threadName, SideMaker makeSide, std::weak_ptr<WorkerListener> listener,
                           const PlayerSettings& settings)
    : loop_(std::make_shared<Loop>()), listener_(listener)
{
    loop_->listenerShared = std::move(listener);
    loop_->context = new QObject;
    // The thread object is deleted once its thread has ended, which the destructor asks.
    auto* thread = new QThread;
    thread->setObjectName(QString::fromLatin1(threadName));
    QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    loop_->context->moveToThread(thread);
    thread_ = thread;
    KeepUntilExit(thread);
    thread->start();
    // The side is made on the thread, once the media set-up has ended.
    loop_->ledgerShared->posted(QString());
    QMetaObject::invokeMethod(
        loop_->context,
        [loop = loop_, makeSide] {
            loop->timer = new QTimer(loop->context);
            loop->timer->setSingleShot(true);
            loop->timer->setTimerType(Qt::PreciseTimer);
            QObject::connect(loop->timer, &QTimer::timeout, loop->context, [raw = loop.get()] { raw->work(); });
            loop->started = WaitForMediaSetUp(loop->ledger());
            const Loop::SideCall call(*loop);
            if (loop->started)
                loop->side = makeSide(*loop);
            loop->ledger().carriedOut();
        },
        Qt::QueuedConnection);
    apply(settings);
}

PlayerWorker::~PlayerWorker()
{
    loop_->dismissed.store(true, std::memory_order_release);
    // Deleting the side stops its player, which is where a stuck one waits: on its thread.
    QMetaObject::invokeMethod(
        loop_->context,
        [loop = loop_] {
            loop->side.reset();
            loop->timer->stop();
            loop->context->deleteLater();
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
}

void PlayerWorker::post(std::function<void(PlayerSide&)> command, std::optional<MediaPlayState> asked, Skip skip)
{
    // Until the thread has carried out the command, one that asks a state or a position has the
    // worker tell what it last told, changed by what the command asks.
    if (asked) {
        state_ = state();
        position_ = position();
        ++askingPosted_;
    }
    loop_->ledgerShared->posted(path_);
    QMetaObject::invokeMethod(
        loop_->context,
        [loop = loop_, load = loop_->latestLoad.load(std::memory_order_relaxed), skippable = skip == Skip::WhenSuperseded,
         asks = asked.has_value(), command = std::move(command)] {
            // What the command tells is told once it counts as carried out.
            const Loop::SideCall call(*loop);
            if (loop->side && !(skippable && loop->superseded(load))) {
                command(*loop->side);
                loop->work();
            }
            if (asks)
                loop->askingCarriedOut.fetch_add(1, std::memory_order_release);
            loop->ledger().carriedOut();
        },
        Qt::QueuedConnection);
    if (asked)
        state_ = *asked;
}

void PlayerWorker::load(const QString& path, quint64 loadNumber)
{
    path_ = path;
    loop_->latestLoad.store(loadNumber, std::memory_order_release);
    ++askingPosted_;
    loop_->ledgerShared->posted(path_);
    QMetaObject::invokeMethod(
        loop_->context,
        [loop = loop_, path, loadNumber] {
            const Loop::SideCall call(*loop);
            if (!loop->superseded(loadNumber)) {
                if (!path.isEmpty())
                    HoldPlayerFor(path);
                loop->sideLoad = loadNumber;
                if (loop->side) {
                    loop->side->load(path);
                    loop->work();
                } else if (!path.isEmpty()) {
                    loop->tellError(QStringLiteral("GStreamer cannot start, so no sound or video plays."), loadNumber);
                }
            }
            loop->askingCarriedOut.fetch_add(1, std::memory_order_release);
            loop->ledger().carriedOut();
        },
        Qt::QueuedConnection);
    state_ = PlayStateStopped;
    position_ = 0;
}

void PlayerWorker::play() { post([](PlayerSide& side) { side.play(); }, PlayStatePlaying); }
void PlayerWorker::pause() { post([](PlayerSide& side) { side.pause(); }, PlayStatePaused); }

void PlayerWorker::stop()
{
    post([](PlayerSide& side) { side.stop(); }, PlayStateStopped);
    position_ = 0;
}

void PlayerWorker::setPosition(qint64 milliseconds)
{
    post([milliseconds](PlayerSide& side) { side.setPosition(milliseconds); }, state());
    position_ = milliseconds;
}

double PlayableRate(double asked)
{
    return asked > 0 ? std::clamp(asked, 0.01, 100.0) : 1.0;
}

void PlayerWorker::apply(const PlayerSettings& settings)
{
    PlayerSettings playable = settings;
    playable.rate = PlayableRate(settings.rate);
    post(
        [playable, loop = loop_.get()](PlayerSide& side) {
            // The loop outlives the command: the command runs while the loop that posted it is held.
            loop->rewindAtEnd = playable.rewind;
            side.apply(playable);
        },
        std::nullopt, Skip::Never);
}

void PlayerWorker::outputChanged()
{
    // Read here, on the window thread, which sets it.
    const std::shared_ptr<WorkerListener> listener = listener_.lock();
    const bool shown = listener && listener->output;
    post([shown](PlayerSide& side) { side.outputChanged(shown); }, std::nullopt, Skip::Never);
}

bool PlayerWorker::askedCarriedOut() const
{
    return loop_->askingCarriedOut.load(std::memory_order_acquire) == askingPosted_;
}

MediaPlayState PlayerWorker::state() const
{
    return askedCarriedOut() ? loop_->reportShared.state() : state_;
}

qint64 PlayerWorker::position() const
{
    return askedCarriedOut() ? loop_->reportShared.position() : position_;
}

std::optional<QSize> PlayerWorker::videoSize() const
{
    if (const std::shared_ptr<WorkerListener> listener = listener_.lock(); listener && listener->output) {
        const QSize shown = listener->output->videoSize();
        if (shown.isValid() && !shown.isEmpty())
            return shown;
    }
    return loop_->reportShared.resolution();
}

const CommandLedger& PlayerWorker::ledger() const { return *loop_->ledgerShared; }

std::shared_ptr<const CommandLedger> PlayerWorker::sharedLedger() const { return loop_->ledgerShared; }

} // namespace platform::media
