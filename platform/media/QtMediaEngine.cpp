#include "platform/media/QtMediaEngine.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <atomic>
#include <list>

namespace platform {

namespace {

MediaPlayState StateOf(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState: return PlayStatePlaying;
    case QMediaPlayer::PausedState: return PlayStatePaused;
    default: return PlayStateStopped;
    }
}

// What a player's thread last told of its player: written there, read on the window thread.
struct PlayerReport {
    QMutex mutex;
    MediaPlayState state = PlayStateStopped;
    qint64 position = 0;
    QSize resolution;
    // The commands the thread has carried out, in the order they were posted.
    std::atomic<quint64> finished{0};

    void take(const QMediaPlayer& player)
    {
        QMutexLocker lock(&mutex);
        state = StateOf(player.playbackState());
        position = player.position();
    }
};

// What a player's thread tells the window thread: errors, the end of the file, and the sink that
// receives its video pictures. Held by the engine for as long as the player is its own, so what
// an older player tells later reaches no one.
struct PlayerListener {
    std::function<void(const QString&)> error;
    std::function<void()> end;
    std::function<void(QVideoSink*)> relayMade;
};

// Runs tell on the window thread (the application's), if the listener is still there then.
void TellWindowThread(const std::weak_ptr<PlayerListener>& listener, std::function<void(PlayerListener&)> tell)
{
    QCoreApplication* application = QCoreApplication::instance();
    if (!application)
        return;
    QMetaObject::invokeMethod(
        application,
        [listener, tell = std::move(tell)] {
            if (const std::shared_ptr<PlayerListener> alive = listener.lock())
                tell(*alive);
        },
        Qt::QueuedConnection);
}

// The players' threads that have not ended, so that the program's end gives them a moment to
// delete their players. Used on the window thread only.
std::list<QPointer<QThread>>& RunningThreads()
{
    static std::list<QPointer<QThread>> threads;
    return threads;
}

// At the program's end: a player deleted just before is still stopping on its thread; a stuck
// one is not waited for beyond the deadline.
void LetPlayerThreadsEnd()
{
    const QDeadlineTimer deadline(3000);
    for (const QPointer<QThread>& thread : RunningThreads()) {
        if (thread)
            thread->wait(deadline);
    }
    RunningThreads().clear();
}

void KeepRunningThread(QThread* thread)
{
    static const bool routineAdded = [] {
        qAddPostRoutine(LetPlayerThreadsEnd);
        return true;
    }();
    Q_UNUSED(routineAdded);
    std::list<QPointer<QThread>>& threads = RunningThreads();
    threads.remove_if([](const QPointer<QThread>& kept) { return kept.isNull(); });
    threads.emplace_back(thread);
}

// The player and its sound output, as they live on the player's thread.
struct OnThread {
    QMediaPlayer* player = nullptr;
    QAudioOutput* output = nullptr;
    QVideoSink* relay = nullptr;
};

// One file's player, seen from the window thread. The QMediaPlayer is made by the first command,
// and deleted by the last, which the destructor posts; nothing here waits for the thread.
class PlayerThread {
public:
    explicit PlayerThread(std::weak_ptr<PlayerListener> listener)
        : context_(new QObject), side_(new OnThread), report_(std::make_shared<PlayerReport>())
    {
        // The thread object is deleted once its thread has ended, which the last command asks.
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("Media player"));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        context_->moveToThread(thread);
        KeepRunningThread(thread);
        thread->start();
        run([side = side_, report = report_, listener = std::move(listener)] {
            side->output = new QAudioOutput;
            side->player = new QMediaPlayer;
            QMediaPlayer* player = side->player;
            player->setAudioOutput(side->output);
            QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [player, report] { report->take(*player); });
            QObject::connect(player, &QMediaPlayer::positionChanged, player, [report](qint64 milliseconds) {
                QMutexLocker lock(&report->mutex);
                report->position = milliseconds;
            });
            QObject::connect(player, &QMediaPlayer::metaDataChanged, player, [player, report] {
                const QSize resolution = player->metaData().value(QMediaMetaData::Resolution).toSize();
                QMutexLocker lock(&report->mutex);
                report->resolution = resolution;
            });
            QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                             [listener](QMediaPlayer::Error, const QString& text) {
                                 TellWindowThread(listener, [text](PlayerListener& heard) {
                                     if (heard.error)
                                         heard.error(text);
                                 });
                             });
            QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [listener](QMediaPlayer::MediaStatus status) {
                if (status == QMediaPlayer::EndOfMedia)
                    TellWindowThread(listener, [](PlayerListener& heard) {
                        if (heard.end)
                            heard.end();
                    });
            });
        });
    }

    ~PlayerThread()
    {
        // Deleting the player stops its pipeline, which is where a stuck one waits: on its thread.
        QMetaObject::invokeMethod(
            context_,
            [side = side_, context = context_] {
                delete side->player;
                delete side->output;
                delete side->relay;
                delete side;
                context->deleteLater();
                QThread::currentThread()->quit();
            },
            Qt::QueuedConnection);
    }

    PlayerThread(const PlayerThread&) = delete;
    PlayerThread& operator=(const PlayerThread&) = delete;

    // Posts a command on the player, carried out after those posted before.
    void post(std::function<void(QMediaPlayer&)> command)
    {
        run([side = side_, command = std::move(command)] { command(*side->player); });
    }

    // Gives the player's pictures to a sink of its own thread, made now if not yet; the listener
    // hears of it, to pass them on to the video output.
    void makeRelay(std::weak_ptr<PlayerListener> listener)
    {
        if (relayAsked_)
            return;
        relayAsked_ = true;
        run([side = side_, listener = std::move(listener)] {
            side->relay = new QVideoSink;
            side->player->setVideoSink(side->relay);
            TellWindowThread(listener, [relay = side->relay](PlayerListener& heard) {
                if (heard.relayMade)
                    heard.relayMade(relay);
            });
        });
    }

    // Whether the thread has carried out every command posted: its report is then the player's.
    bool caughtUp() const { return report_->finished.load(std::memory_order_acquire) == posted_; }

    PlayerReport& report() const { return *report_; }

private:
    void run(std::function<void()> step)
    {
        ++posted_;
        QMetaObject::invokeMethod(
            context_,
            [side = side_, report = report_, step = std::move(step)] {
                step();
                report->take(*side->player);
                report->finished.fetch_add(1, std::memory_order_release);
            },
            Qt::QueuedConnection);
    }

    QObject* context_; // lives on the player's thread: what the commands are posted to
    OnThread* side_;   // touched on the player's thread only
    std::shared_ptr<PlayerReport> report_;
    quint64 posted_ = 0;
    bool relayAsked_ = false;
};

class QtMediaEngine : public MediaEngine {
public:
    ~QtMediaEngine() override { endPlayer(); }

    void setSource(const QString& path) override
    {
        endPlayer();
        state_ = PlayStateStopped;
        position_ = 0;
        if (path.isEmpty())
            return;
        startPlayer();
        post([source = QUrl::fromLocalFile(path)](QMediaPlayer& player) { player.setSource(source); });
    }

    void play() override
    {
        if (post([](QMediaPlayer& player) { player.play(); }))
            state_ = PlayStatePlaying;
    }

    void pause() override
    {
        if (post([](QMediaPlayer& player) { player.pause(); }))
            state_ = PlayStatePaused;
    }

    void stop() override
    {
        if (post([](QMediaPlayer& player) { player.stop(); })) {
            state_ = PlayStateStopped;
            position_ = 0;
        }
    }

    void setLoops(int count) override
    {
        loops_ = count < 0 ? int(QMediaPlayer::Infinite) : count;
        postSettings();
    }

    void setGain(float gain) override
    {
        gain_ = gain;
        postSettings();
    }

    MediaPlayState state() const override
    {
        if (!player_)
            return PlayStateStopped;
        if (!player_->caughtUp())
            return state_;
        QMutexLocker lock(&player_->report().mutex);
        return player_->report().state;
    }

    qint64 positionMilliseconds() const override
    {
        if (!player_)
            return 0;
        if (!player_->caughtUp())
            return position_;
        QMutexLocker lock(&player_->report().mutex);
        return player_->report().position;
    }

    void setPositionMilliseconds(qint64 milliseconds) override
    {
        if (post([milliseconds](QMediaPlayer& player) { player.setPosition(milliseconds); }))
            position_ = milliseconds;
    }

    double rate() const override { return rate_; }

    void setRate(double rate) override
    {
        rate_ = rate;
        postSettings();
    }

    std::optional<QSize> videoSize() const override
    {
        if (output_) {
            const QSize shown = output_->videoSize();
            if (shown.isValid() && !shown.isEmpty())
                return shown;
        }
        if (player_) {
            QMutexLocker lock(&player_->report().mutex);
            const QSize resolution = player_->report().resolution;
            if (resolution.isValid() && !resolution.isEmpty())
                return resolution;
        }
        return std::nullopt;
    }

    void setVideoOutput(QObject* output) override
    {
        QVideoSink* sink = qobject_cast<QVideoSink*>(output);
        if (!sink && output)
            QMetaObject::invokeMethod(output, "videoSink", Qt::DirectConnection, Q_RETURN_ARG(QVideoSink*, sink));
        output_ = sink;
        QObject::disconnect(relayed_);
        if (player_ && output_)
            player_->makeRelay(listener_);
        if (relay_ && output_)
            passPictures();
    }

    void setErrorHandler(std::function<void(const QString&)> handler) override { onError_ = std::move(handler); }
    void setEndHandler(std::function<void()> handler) override { onEnd_ = std::move(handler); }

private:
    // A player of its own for the file about to be set, with everything asked of the engine.
    void startPlayer()
    {
        listener_ = std::make_shared<PlayerListener>();
        listener_->error = [this](const QString& text) {
            if (onError_)
                onError_(text);
        };
        listener_->end = [this] {
            if (onEnd_)
                onEnd_();
        };
        listener_->relayMade = [this](QVideoSink* relay) {
            relay_ = relay;
            if (output_)
                passPictures();
        };
        player_ = std::make_unique<PlayerThread>(listener_);
        postSettings();
        if (output_)
            player_->makeRelay(listener_);
    }

    // Posts a command to the current player; false when there is none. Until the player's thread
    // has carried it out, the engine tells what it last told, changed by what the command asks.
    bool post(std::function<void(QMediaPlayer&)> command)
    {
        if (!player_)
            return false;
        state_ = state();
        position_ = positionMilliseconds();
        player_->post(std::move(command));
        return true;
    }

    // The play count, volume and rate asked of the engine, for its current player.
    void postSettings()
    {
        post([loops = loops_, gain = gain_, rate = rate_](QMediaPlayer& player) {
            player.setLoops(loops);
            player.audioOutput()->setVolume(gain);
            player.setPlaybackRate(rate);
        });
    }

    // Leaves the player to end on its thread; nothing it tells from now on is heard.
    void endPlayer()
    {
        QObject::disconnect(relayed_);
        relay_ = nullptr;
        listener_.reset();
        player_.reset();
    }

    // Each picture of the player's relay goes to the video output's sink, on the output's thread;
    // the connection ends with either sink.
    void passPictures()
    {
        QObject::disconnect(relayed_);
        QVideoSink* output = output_;
        relayed_ = QObject::connect(relay_, &QVideoSink::videoFrameChanged, output,
                                    [output](const QVideoFrame& frame) { output->setVideoFrame(frame); });
    }

    std::unique_ptr<PlayerThread> player_;
    std::shared_ptr<PlayerListener> listener_;
    // The relay of the current player, while its thread has it: valid until the player ends,
    // which endPlayer posts only after forgetting it.
    QVideoSink* relay_ = nullptr;
    QPointer<QVideoSink> output_;
    QMetaObject::Connection relayed_;
    std::function<void(const QString&)> onError_;
    std::function<void()> onEnd_;
    // What the window thread asked, told until the player's thread has caught up.
    MediaPlayState state_ = PlayStateStopped;
    qint64 position_ = 0;
    int loops_ = 1;
    float gain_ = 1;
    double rate_ = 1;
};

} // namespace

std::unique_ptr<MediaEngine> NewQtMediaEngine()
{
    return std::make_unique<QtMediaEngine>();
}

} // namespace platform
