// The worker that plays sounds and videos through a QMediaPlayer of its own, made, used for one
// file after another, and deleted on its thread.
//
// A video's pictures pass from a sink on the player's thread to the video output's sink on the
// window thread through one slot: the newest picture waits there, with at most one call to the
// window thread pending, and a picture of a file loaded before the last is dropped.
#include "platform/media/PlayerWorker.h"

#include "platform/media/MediaSetUp.h"
#include "platform/media/PlayerReport.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>
#include <QUrl>
#include <QVideoFrame>

namespace platform::media {

namespace {

MediaPlayState StateOf(QMediaPlayer::PlaybackState state)
{
    switch (state) {
    case QMediaPlayer::PlayingState: return PlayStatePlaying;
    case QMediaPlayer::PausedState: return PlayStatePaused;
    default: return PlayStateStopped;
    }
}

// Asks the player of its state and position, then stores them in the report.
void TakeReport(PlayerReport& report, const QMediaPlayer& player)
{
    report.take([&player] { return StateOf(player.playbackState()); }, [&player] { return player.position(); });
}

// The newest picture on its way to the window thread, and whether a call to fetch it is pending.
struct PictureSlot {
    QMutex mutex;
    QVideoFrame frame;
    quint64 load = 0;
    bool callPending = false;
};

// The player and what goes with it, as they live on the player's thread.
struct OnThread {
    QMediaPlayer* player = nullptr;
    QAudioOutput* output = nullptr;
    QVideoSink* relay = nullptr;
    quint64 load = 0; // the load number of the file the player has
};

void OfferPicture(const std::shared_ptr<PictureSlot>& slot, const QVideoFrame& frame, quint64 load,
                  const std::weak_ptr<WorkerListener>& listener)
{
    bool call = false;
    {
        QMutexLocker lock(&slot->mutex);
        slot->frame = frame;
        slot->load = load;
        call = !slot->callPending;
        slot->callPending = true;
    }
    QCoreApplication* application = QCoreApplication::instance();
    if (!call || !application)
        return;
    QMetaObject::invokeMethod(
        application,
        [slot, listener] {
            QVideoFrame newest;
            quint64 load = 0;
            {
                QMutexLocker lock(&slot->mutex);
                newest = std::move(slot->frame);
                slot->frame = QVideoFrame();
                load = slot->load;
                slot->callPending = false;
            }
            const std::shared_ptr<WorkerListener> alive = listener.lock();
            if (alive && alive->load == load && alive->output)
                alive->output->setVideoFrame(newest);
        },
        Qt::QueuedConnection);
}

class QtPlayerWorker : public PlayerWorker {
public:
    QtPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings)
        : listener_(std::move(listener))
        , context_(new QObject)
        , side_(new OnThread)
        , report_(std::make_shared<PlayerReport>())
        , pictures_(std::make_shared<PictureSlot>())
    {
        // The thread object is deleted once its thread has ended, which the last command asks.
        auto* thread = new QThread;
        thread->setObjectName(QStringLiteral("Media player"));
        QObject::connect(thread, &QThread::finished, thread, &QObject::deleteLater);
        context_->moveToThread(thread);
        KeepUntilExit(thread);
        thread->start();
        run([side = side_, report = report_, listener = listener_, ledger = ledger_] {
            WaitForMediaSetUp(*ledger);
            side->output = new QAudioOutput;
            side->player = new QMediaPlayer;
            QMediaPlayer* player = side->player;
            player->setAudioOutput(side->output);
            QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                             [player, report] { TakeReport(*report, *player); });
            QObject::connect(player, &QMediaPlayer::positionChanged, player,
                             [report](qint64 milliseconds) { report->storePosition(milliseconds); });
            QObject::connect(player, &QMediaPlayer::metaDataChanged, player, [player, report] {
                report->storeResolution(player->metaData().value(QMediaMetaData::Resolution).toSize());
            });
            // An error leaves the player stopped: Qt's player may go on saying it plays.
            QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                             [side, listener, player](QMediaPlayer::Error, const QString& text) {
                                 QMetaObject::invokeMethod(player, &QMediaPlayer::stop, Qt::QueuedConnection);
                                 TellWindowThread(listener, side->load, [text](WorkerListener& heard) {
                                     if (heard.error)
                                         heard.error(text);
                                 });
                             });
            QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                             [side, listener](QMediaPlayer::MediaStatus status) {
                                 if (status == QMediaPlayer::EndOfMedia)
                                     TellWindowThread(listener, side->load, [](WorkerListener& heard) {
                                         if (heard.end)
                                             heard.end();
                                     });
                             });
        });
        apply(settings);
    }

    ~QtPlayerWorker() override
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

    QtPlayerWorker(const QtPlayerWorker&) = delete;
    QtPlayerWorker& operator=(const QtPlayerWorker&) = delete;

    void load(const QString& path, quint64 loadNumber) override
    {
        path_ = path;
        loadPosted(loadNumber);
        post([path, loadNumber, side = side_](QMediaPlayer& player) {
            if (!path.isEmpty())
                HoldPlayerFor(path);
            side->load = loadNumber;
            player.stop();
            player.setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
        });
        state_ = PlayStateStopped;
        position_ = 0;
    }

    void play() override
    {
        post([](QMediaPlayer& player) { player.play(); });
        state_ = PlayStatePlaying;
    }

    void pause() override
    {
        post([](QMediaPlayer& player) { player.pause(); });
        state_ = PlayStatePaused;
    }

    void stop() override
    {
        post([](QMediaPlayer& player) { player.stop(); });
        state_ = PlayStateStopped;
        position_ = 0;
    }

    void setPosition(qint64 milliseconds) override
    {
        post([milliseconds](QMediaPlayer& player) { player.setPosition(milliseconds); });
        position_ = milliseconds;
    }

    void apply(const PlayerSettings& settings) override
    {
        post(
            [settings](QMediaPlayer& player) {
                player.setLoops(settings.loops < 0 ? int(QMediaPlayer::Infinite) : settings.loops);
                player.audioOutput()->setVolume(settings.gain);
                player.setPlaybackRate(settings.rate);
            },
            Always);
    }

    MediaPlayState state() const override
    {
        if (!ledger_->caughtUp())
            return state_;
        return report_->state();
    }

    qint64 position() const override
    {
        if (!ledger_->caughtUp())
            return position_;
        return report_->position();
    }

    std::optional<QSize> videoSize() const override
    {
        if (const std::shared_ptr<WorkerListener> listener = listener_.lock(); listener && listener->output) {
            const QSize shown = listener->output->videoSize();
            if (shown.isValid() && !shown.isEmpty())
                return shown;
        }
        return report_->resolution();
    }

    // Gives the player's pictures to a sink of its own thread, made when an output is first set.
    void outputChanged() override
    {
        const std::shared_ptr<WorkerListener> listener = listener_.lock();
        if (relayAsked_ || !listener || !listener->output)
            return;
        relayAsked_ = true;
        run([side = side_, slot = pictures_, listener = listener_] {
            side->relay = new QVideoSink;
            side->player->setVideoSink(side->relay);
            QObject::connect(side->relay, &QVideoSink::videoFrameChanged, side->relay,
                             [side, slot, listener](const QVideoFrame& frame) { OfferPicture(slot, frame, side->load, listener); });
        });
    }

private:
    // Posts a command on the player. Until the player's thread has carried it out, the worker
    // tells what it last told, changed by what the command asks.
    void post(std::function<void(QMediaPlayer&)> command, Skip skip = WhenSuperseded)
    {
        state_ = state();
        position_ = position();
        run([side = side_, command = std::move(command)] { command(*side->player); }, skip);
    }

    void run(std::function<void()> step, Skip skip = Always)
    {
        ledger_->posted(path_);
        QMetaObject::invokeMethod(
            context_,
            [side = side_, report = report_, ledger = ledger_, latest = latestLoad_, load = postingLoad(),
             skippable = skip == WhenSuperseded, step = std::move(step)] {
                if (!skippable || !superseded(latest, load)) {
                    step();
                    TakeReport(*report, *side->player);
                }
                ledger->carriedOut();
            },
            Qt::QueuedConnection);
    }

    std::weak_ptr<WorkerListener> listener_;
    QObject* context_; // lives on the player's thread: what the commands are posted to
    OnThread* side_;   // touched on the player's thread only
    std::shared_ptr<PlayerReport> report_;
    std::shared_ptr<PictureSlot> pictures_;
    bool relayAsked_ = false;
    // What the window thread asked, told until the player's thread has caught up.
    MediaPlayState state_ = PlayStateStopped;
    qint64 position_ = 0;
};

} // namespace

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

std::unique_ptr<PlayerWorker> NewQtPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings)
{
    return std::make_unique<QtPlayerWorker>(std::move(listener), settings);
}

} // namespace platform::media
