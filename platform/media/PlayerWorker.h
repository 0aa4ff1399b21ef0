#pragma once
// One kind of player of an engine, on a thread of its own, seen from the window thread: it takes
// one file after another, and is asked in commands that its thread carries out in order. Nothing
// here waits for that thread: what a worker tells of its player (its state, its position) is what
// its thread last reported, or what was last asked while it has not caught up; errors and the end
// of a file come to the listener on the window thread, for the file loaded last.
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QVideoSink>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace platform::media {

// What a worker's thread tells the window thread, for as long as the engine listens. The load
// number tells which file a message is of: one of a file loaded before the last is not heard.
struct WorkerListener {
    quint64 load = 0;
    std::function<void(const QString&)> error;
    std::function<void()> end;
    // Where a video's pictures go, on the window thread.
    QPointer<QVideoSink> output;
};

// Runs tell on the window thread (the application's), if the listener is still there then and
// still listens to the load given.
void TellWindowThread(const std::weak_ptr<WorkerListener>& listener, quint64 load,
                      std::function<void(WorkerListener&)> tell);

// What the engine keeps asking of whichever player plays its file.
struct PlayerSettings {
    int loops = 1; // -1 without end
    float gain = 1;
    double rate = 1;
};

class PlayerWorker {
public:
    virtual ~PlayerWorker() = default;

    // The file to play next (not yet started), with the load number its messages carry; an empty
    // path unloads.
    virtual void load(const QString& path, quint64 loadNumber) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual void apply(const PlayerSettings& settings) = 0;
    virtual MediaPlayState state() const = 0;
    virtual qint64 position() const = 0;
    virtual std::optional<QSize> videoSize() const { return std::nullopt; }
    // The video output's sink is in the listener; called when it changes.
    virtual void outputChanged() {}

    // The commands posted to the worker's thread and those carried out there; shared with that
    // thread, which may outlive the worker.
    const CommandLedger& ledger() const { return *ledger_; }
    // The file last loaded.
    const QString& path() const { return path_; }

protected:
    // Commands of a file that a later load has replaced are skipped on the thread (counted as
    // carried out): a burst of files asks the thread only for the last one. `latestLoad_` is set
    // on the window thread as a load is posted, before it is carried out.
    // Whether a command is skipped once a later load has replaced its file.
    enum Skip { Always, WhenSuperseded };
    quint64 postingLoad() const { return latestLoad_->load(std::memory_order_relaxed); }
    void loadPosted(quint64 loadNumber) { latestLoad_->store(loadNumber, std::memory_order_release); }
    static bool superseded(const std::shared_ptr<std::atomic<quint64>>& latest, quint64 load)
    {
        return latest->load(std::memory_order_acquire) != load;
    }

    std::shared_ptr<CommandLedger> ledger_ = std::make_shared<CommandLedger>();
    std::shared_ptr<std::atomic<quint64>> latestLoad_ = std::make_shared<std::atomic<quint64>>(0);
    QString path_;
};

std::unique_ptr<PlayerWorker> NewQtPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings);
std::unique_ptr<PlayerWorker> NewMidiPlayerWorker(std::weak_ptr<WorkerListener> listener, const PlayerSettings& settings);

} // namespace platform::media
