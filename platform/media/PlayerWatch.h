#pragma once
// What keeps the media library's players at a bounded cost, program-wide.
//
// Every engine plays on threads of its own (one for each kind of player it has needed) and gives
// each of them its commands in order. A thread that has not carried out a command within the
// deadline is taken to be stuck in its file: its player is abandoned (left to end on its thread,
// or to stay there), the file (by path and stamp) is refused from then on, and once a few players
// have been abandoned no engine makes a new one. The threads that have not ended get a moment at
// the program's end.
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThread;

namespace platform::media {

// How many players may be abandoned in a program's run before no new one is made.
inline constexpr int AbandonedPlayerLimit = 4;

// How long a player's thread may take to carry out a command, and a video to load, in milliseconds.
int CommandDeadlineMilliseconds();
// For tests: another deadline (0 restores the program's own).
void SetCommandDeadlineMilliseconds(int milliseconds);

class CommandLedger;

// How long work of the system's (GStreamer's first start, loading the sound font) may take before
// the player waiting for it is given up, in milliseconds.
inline constexpr int SystemWorkLimitMilliseconds = 60000;

// Whether the file at path is one whose player stopped answering, in the state it was then in, and
// has not answered since.
bool IsStuckFile(const QString& path);
// Remembers the file at path (none when empty), as it is now, as one whose player stopped
// answering, and counts the player as abandoned while its thread runs. Once the thread has carried
// out what it was given (the ledger has caught up), the file is forgotten.
void AbandonPlayerOf(const QString& path, std::shared_ptr<const CommandLedger> ledger, QThread* thread);
// How many abandoned players' threads still run.
int AbandonedPlayers();
// Whether an engine may still make a player.
bool MayMakePlayer();
// For tests: forgets the stuck files and the abandoned players.
void ForgetAbandonedPlayers();

// The engine's error for a stuck file, for a file that gets no player, and for a player that the
// system's work held past SystemWorkLimitMilliseconds.
QString StuckFileError(const QString& path);
QString NoPlayerError(const QString& path);
QString SystemWorkError(const QString& path);

// Whether the program is ending (its application object going): players waiting for the media
// set-up give up then.
bool ProgramEnding();

// On a player's thread, with lock held: waits on `changed` while waiting() holds, as the system's
// work (the command deadline stands still meanwhile), until the program ends or
// SystemWorkLimitMilliseconds have passed.
void WaitAsSystemWork(CommandLedger& ledger, std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                      const std::function<bool()>& waiting);

// For tests: run on a player's thread before it takes a file (the path), so that a test can hold
// a player as a file that never loads would.
void SetPlayerHold(std::function<void(const QString& path)> hold);
void HoldPlayerFor(const QString& path);

// Keeps the thread (a player's, made on the window thread) until it ends, and at the program's
// end waits a moment for those that have not.
void KeepUntilExit(QThread* thread);
// Counts the engines alive: every engine ends before the application object, which says so when
// one has not.
void EngineMade();
void EngineEnded();
inline constexpr const char* EnginesOutliveTheApplication = "media engines outlive the application object";
// How many players' threads are running now.
int RunningPlayerThreads();

// The commands given to a player's thread and those it has carried out: the window thread posts,
// the player's thread carries out, in order.
class CommandLedger {
public:
    // On the window thread, as a command is posted while the player has that file.
    void posted(const QString& file);
    // On the player's thread, as a command has been carried out.
    void carriedOut() { carriedOut_.fetch_add(1, std::memory_order_release); }
    // On the window thread: whether every command posted has been carried out.
    bool caughtUp() const;
    // On the window thread: whether a command has waited longer than the deadline, or the system's
    // work longer than its limit.
    bool overdue() const;
    // On the window thread: whether the system's work has gone on past its limit.
    bool systemWorkOverdue() const;
    // On the player's thread, around work of the system's that a busy machine makes long but that
    // ends whatever the file: loading the sound font, waiting for the media set-up. The deadline
    // does not run meanwhile, and runs again from its end.
    void systemWork(bool working);
    // The file the player had when the oldest command not carried out was posted (the oldest of a
    // file, past those a new player is made with).
    QString oldestWaitingFile() const;

private:
    struct Waiting {
        qint64 since; // the clock's milliseconds
        QString file;
    };
    void forgetCarriedOut() const;
    std::atomic<quint64> carriedOut_{0};
    std::atomic<bool> systemWorking_{false};
    std::atomic<qint64> systemWorkStarted_{0};
    std::atomic<qint64> systemWorkEnded_{0};
    quint64 posted_ = 0;
    // The commands not yet known to be carried out.
    mutable std::deque<Waiting> waiting_;
    mutable quint64 forgotten_ = 0;
};

} // namespace platform::media
