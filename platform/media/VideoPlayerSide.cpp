// The side of the player that plays videos (and a sound given to a video player) through a
// QMediaPlayer of its own, made, used for one file after another, and deleted on its thread.
//
// A video's pictures pass from a sink on the player's thread to the video output's sink on the
// window thread through one slot: the newest picture waits there, with at most one call to the
// window thread pending, and a picture of a file loaded before the last is dropped.
//
// Loops are played by the side, from the start again at each end: never by the player's own loops,
// which fall silent through a sound server while the player says it plays.
//
// A file that has neither loaded nor failed within the command deadline is told as one that
// cannot play: GStreamer's decoder drops the error of a demuxer that fails while it is still being
// tried (a file cut inside its header often does), and the player would then wait for it, and
// say it plays, for good.
#include "platform/media/PlayerWorker.h"

#include "platform/media/MediaSetUp.h"
#include "platform/media/PlayerReport.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QEventLoop>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QMutex>
#include <QMutexLocker>
#include <QScopedValueRollback>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>

#include <algorithm>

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

class VideoPlayerSide : public PlayerSide {
public:
    explicit VideoPlayerSide(PlayerLink& link) : link_(link), pictures_(std::make_shared<PictureSlot>())
    {
        output_ = new QAudioOutput;
        player_ = new QMediaPlayer;
        QMediaPlayer* player = player_;
        PlayerReport* report = &link.report();
        player->setAudioOutput(output_);
        loading_ = new QTimer(player);
        loading_->setSingleShot(true);
        QObject::connect(loading_, &QTimer::timeout, player, [this] {
            stopPlayer();
            link_.tellError(QStringLiteral("The file did not load within %1 seconds: it is damaged or of a kind that cannot play.")
                                .arg(CommandDeadlineMilliseconds() / 1000));
        });
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player, [this, player, report](QMediaPlayer::PlaybackState state) {
            // At the end of a pass Qt's player stops on its own before it says the file has ended,
            // where the next pass starts or the end is told (with the report): between two passes
            // the player still plays. Whatever else stopped it is reported after that.
            if (state == QMediaPlayer::StoppedState && !stopping_) {
                QMetaObject::invokeMethod(player, [this, player] { TakeReport(link_.report(), *player); }, Qt::QueuedConnection);
                return;
            }
            TakeReport(*report, *player);
        });
        QObject::connect(player, &QMediaPlayer::positionChanged, player,
                         [report](qint64 milliseconds) { report->storePosition(milliseconds); });
        QObject::connect(player, &QMediaPlayer::metaDataChanged, player, [player, report] {
            report->storeResolution(player->metaData().value(QMediaMetaData::Resolution).toSize());
        });
        // An error leaves the player stopped (Qt's player may go on saying it plays), unless
        // another file has been given since: that one plays on.
        QObject::connect(player, &QMediaPlayer::errorOccurred, player, [this](QMediaPlayer::Error, const QString& text) {
            loading_->stop();
            const quint64 failed = link_.load();
            QMetaObject::invokeMethod(
                player_,
                [this, failed] {
                    if (link_.load() == failed)
                        stopPlayer();
                },
                Qt::QueuedConnection);
            link_.tellError(text, failed);
        });
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player, [this](QMediaPlayer::MediaStatus status) {
            // A stop says the file has loaded, whether it has or not.
            if (!stopping_ && status != QMediaPlayer::NoMedia && status != QMediaPlayer::LoadingMedia)
                loading_->stop();
            if (status != QMediaPlayer::EndOfMedia)
                return;
            if (passFollows()) {
                ++passes_;
                player_->setPosition(0);
                player_->play();
                return;
            }
            link_.tellEnd();
        });
    }

    // Deleting the player stops its pipeline, which is where a stuck one waits: on its thread.
    ~VideoPlayerSide() override
    {
        waitWhileLoading();
        delete player_;
        delete output_;
        delete relay_;
    }

    VideoPlayerSide(const VideoPlayerSide&) = delete;
    VideoPlayerSide& operator=(const VideoPlayerSide&) = delete;

    void load(const QString& path) override
    {
        loading_->stop();
        stopPlayer();
        // The same file given again is read again: one mended since its last load plays.
        if (!path.isEmpty() && player_->source() == QUrl::fromLocalFile(path))
            player_->setSource(QUrl());
        player_->setSource(path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path));
        if (!path.isEmpty())
            loading_->start(CommandDeadlineMilliseconds());
    }

    void play() override
    {
        if (player_->playbackState() == QMediaPlayer::StoppedState)
            passes_ = 0;
        player_->play();
    }
    void pause() override { player_->pause(); }
    void stop() override { stopPlayer(); }
    void setPosition(qint64 milliseconds) override
    {
        const qint64 length = player_->duration();
        player_->setPosition(length > 0 ? std::min(milliseconds, length) : milliseconds);
    }

    void apply(const PlayerSettings& settings) override
    {
        loops_ = settings.loops;
        output_->setVolume(settings.gain);
        player_->setPlaybackRate(settings.rate);
    }

    void report() override { TakeReport(link_.report(), *player_); }

    // Gives the player's pictures to a sink of its own thread, made when an output is first set.
    void outputChanged(bool shown) override
    {
        if (relay_ || !shown)
            return;
        relay_ = new QVideoSink;
        player_->setVideoSink(relay_);
        QObject::connect(relay_, &QVideoSink::videoFrameChanged, relay_,
                         [this, slot = pictures_, listener = link_.listener()](const QVideoFrame& frame) {
                             OfferPicture(slot, frame, link_.load(), listener);
                         });
    }

private:
    // Qt's player deadlocks when it is deleted while a streaming thread adds the pads of its file
    // (the player's thread waits for a pad's lock that the streaming thread holds while it links
    // the pad to the player's output): a player still loading its file is kept until the file
    // has loaded or failed, or the loading deadline has passed. The thread is the player's own,
    // which nothing waits for once its engine has ended.
    void waitWhileLoading()
    {
        if (player_->mediaStatus() != QMediaPlayer::LoadingMedia)
            return;
        QEventLoop waiting;
        QObject::connect(player_, &QMediaPlayer::mediaStatusChanged, &waiting, [&waiting](QMediaPlayer::MediaStatus status) {
            if (status != QMediaPlayer::LoadingMedia)
                waiting.quit();
        });
        QObject::connect(player_, &QMediaPlayer::errorOccurred, &waiting, &QEventLoop::quit);
        QTimer::singleShot(CommandDeadlineMilliseconds(), &waiting, &QEventLoop::quit);
        if (player_->mediaStatus() == QMediaPlayer::LoadingMedia)
            waiting.exec();
    }

    // At the end of a pass: whether another follows it.
    bool passFollows() const
    {
        return player_->mediaStatus() == QMediaPlayer::EndOfMedia && (loops_ < 0 || passes_ + 1 < std::max(loops_, 1));
    }

    void stopPlayer()
    {
        const QScopedValueRollback stopping(stopping_, true);
        player_->stop();
        TakeReport(link_.report(), *player_);
    }

    PlayerLink& link_;
    QMediaPlayer* player_ = nullptr;
    // Runs from a file's load until it has loaded or failed.
    QTimer* loading_ = nullptr;
    bool stopping_ = false;
    QAudioOutput* output_ = nullptr;
    QVideoSink* relay_ = nullptr;
    std::shared_ptr<PictureSlot> pictures_;
    int loops_ = 1; // -1 without end
    // The passes played to their end since the file was last played from stopped.
    int passes_ = 0;
};

} // namespace

std::unique_ptr<PlayerSide> NewVideoPlayerSide(PlayerLink& link)
{
    if (!WaitForMediaDevices(link.ledger()))
        return nullptr;
    return std::make_unique<VideoPlayerSide>(link);
}

} // namespace platform::media
