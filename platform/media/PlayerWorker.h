#pragma once
// One kind of player of an engine, on a thread of its own, seen from the window thread: it takes
// one file after another, and is asked in commands that its thread carries out in order. Nothing
// here waits for that thread: what a worker tells of its player (its state, its position) is what
// its thread last reported, or what was last asked while it has not carried that out; errors and
// the end of a file come to the listener on the window thread, for the file loaded last, after the
// report that shows them.
//
// Every kind of player runs through the one command loop of PlayerWorker.cpp; a kind adds only
// what plays its files, a PlayerSide that lives on the worker's thread (VideoPlayerSide.cpp,
// MidiPlayerSide.cpp, SoundPlayerSide.cpp).
#include "platform/MediaPlayer.h"
#include "platform/media/PlayerWatch.h"

#include <QPointer>
#include <QSize>
#include <QThread>
#include <QString>
#include <QVideoSink>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace platform::media {

class PlayerReport;

// What a worker's thread tells the window thread, for as long as the engine listens. The load
// number tells which file a message is of: one of a file loaded before the last is not heard.
struct WorkerListener {
    quint64 load = 0;
    std::function<void(const QString&)> error;
    std::function<void()> end;
    // Where a video's pictures go, on the window thread (read and written there only).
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
    // A file that has played to its end goes back to its start (the command loop does it, not the side).
    bool rewind = false;
};

// The rate a player plays at for the rate asked (a script's Rate, any number): 1 for one that
// cannot play (0, negative, NaN), else within 0.01 to 100. Every side is given only such rates.
double PlayableRate(double asked);

// What the command loop gives the side of a player, on the worker's thread.
class PlayerLink {
public:
    virtual ~PlayerLink() = default;
    // The load number of the file the side was last given.
    virtual quint64 load() const = 0;
    // Tells the window thread of an error, or of the end, of the file of that load (by default
    // the one the side has now); a message of a file since replaced is not heard.
    virtual void tellError(const QString& text, std::optional<quint64> of = std::nullopt) = 0;
    virtual void tellEnd(std::optional<quint64> of = std::nullopt) = 0;
    // What the window thread reads of the player.
    virtual PlayerReport& report() = 0;
    // For work of the system's that a busy machine makes long (CommandLedger::systemWork).
    virtual CommandLedger& ledger() = 0;
    virtual const std::weak_ptr<WorkerListener>& listener() const = 0;
    // From any thread: asks the loop to run the side's work() soon, on the worker's thread.
    virtual void wake() = 0;
};

// What plays the files of one kind of player, made and used on the worker's thread only. Each
// command is carried out in order; a command of a file that a later load replaced never comes.
class PlayerSide {
public:
    virtual ~PlayerSide() = default;
    // The file to play next (not yet started); an empty path unloads.
    virtual void load(const QString& path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 milliseconds) = 0;
    virtual void apply(const PlayerSettings& settings) = 0;
    // Stores the player's state and position in the link's report: after each command and each
    // work().
    virtual void report() = 0;
    // Plays on (renders, loops, ends); how long until the loop calls again, in milliseconds, or
    // -1 until a command or a wake() comes.
    virtual int work() { return -1; }
    // The video output's sink in the listener has changed: whether there is one now. The sink
    // itself is the window thread's: only pictures passed there reach it.
    virtual void outputChanged(bool /*shown*/) {}
};

// The kinds of player, and what makes the side of each (the one place where kinds are listed).
using SideMaker = std::unique_ptr<PlayerSide> (*)(PlayerLink& link);
std::unique_ptr<PlayerSide> NewVideoPlayerSide(PlayerLink& link);
std::unique_ptr<PlayerSide> NewMidiPlayerSide(PlayerLink& link);
std::unique_ptr<PlayerSide> NewSoundPlayerSide(PlayerLink& link);

class PlayerWorker {
public:
    // Starts the worker's thread, named threadName, whose side makeSide makes there.
    PlayerWorker(const char* threadName, SideMaker makeSide, std::weak_ptr<WorkerListener> listener,
                 const PlayerSettings& settings);
    // Asks the thread to end once it has carried out what was posted; never waits for it.
    ~PlayerWorker();
    PlayerWorker(const PlayerWorker&) = delete;
    PlayerWorker& operator=(const PlayerWorker&) = delete;

    // The file to play next (not yet started), with the load number its messages carry; an empty
    // path unloads.
    void load(const QString& path, quint64 loadNumber);
    void play();
    void pause();
    void stop();
    void setPosition(qint64 milliseconds);
    void apply(const PlayerSettings& settings);
    MediaPlayState state() const;
    qint64 position() const;
    std::optional<QSize> videoSize() const;
    // The video output's sink is in the listener; called when it changes.
    void outputChanged();

    // The commands posted to the worker's thread and those carried out there; shared with that
    // thread, which may outlive the worker.
    const CommandLedger& ledger() const;
    std::shared_ptr<const CommandLedger> sharedLedger() const;
    // The worker's thread, until it has ended.
    QThread* thread() const { return thread_; }
    // The file last loaded.
    const QString& path() const { return path_; }

private:
    // Whether a command is skipped on the thread once a later load has replaced its file (counted
    // as carried out all the same): a burst of files asks the thread only for the last one.
    enum class Skip { Never, WhenSuperseded };
    struct Loop;
    // asked: the state the command leaves the player in, for a command that asks a state or a
    // position; nothing for one that changes neither (settings).
    void post(std::function<void(PlayerSide&)> command, std::optional<MediaPlayState> asked,
              Skip skip = Skip::WhenSuperseded);
    // Whether the thread has carried out every command posted that asks a state or a position:
    // the worker then tells what the side last reported.
    bool askedCarriedOut() const;

    std::shared_ptr<Loop> loop_;
    QPointer<QThread> thread_;
    std::weak_ptr<WorkerListener> listener_;
    QString path_;
    // What the window thread asked, told until the worker's thread has carried it out.
    MediaPlayState state_ = PlayStateStopped;
    qint64 position_ = 0;
    quint64 askingPosted_ = 0;
};

} // namespace platform::media
