/*
 * Decides when a player's thread counts as stuck, which files are refused because of it, and how
 * long threads are waited for at the program's end. A CommandLedger sets the commands posted on
 * the window thread against a count that the player's thread raises, and derives from it whether
 * the thread is overdue or has caught up. Players given up go into one mutex-guarded list with
 * their ledger and thread, which IsStuckFile prunes and AbandonedPlayers counts. A second list,
 * filled by KeepUntilExit, holds the threads that the application's post routine waits for.
 */
#include "platform/media/PlayerWatch.h"

#include "platform/FileStamp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <chrono>
#include <list>
#include <optional>
#include <vector>

namespace platform::media {

namespace {

// Generous: a busy machine may take seconds to build a pipeline; a stuck one never answers.
constexpr int ProgramCommandDeadline = 20000;

// Zero or less selects ProgramCommandDeadline.
std::atomic<int> commandDeadline{0};
std::atomic<int> enginesAlive{0};

struct StuckFile {
    QString path;
    // Empty when the path gave no stamp; two empty stamps compare equal, so such a path is still
    // refused.
    std::optional<FileStamp> stamp;
};

// A player given up: its file (none for a player the system's work held) is refused until its
// thread has carried out what it was given, and it counts while its thread runs.
struct AbandonedPlayer {
    StuckFile file;
    std::shared_ptr<const CommandLedger> ledger;
    // Becomes null by itself once the thread object is deleted, so a null pointer is read as a
    // thread that has ended.
    QPointer<QThread> thread;
};

// Touched on the window thread only, except the hold (any thread).
struct Abandoned {
    QMutex mutex;
    std::vector<AbandonedPlayer> players;
    std::function<void(const QString&)> hold;
};

std::atomic<bool> programEnding{false};

Abandoned& State()
{
    static Abandoned state;
    return state;
}

// The canonical path makes links and differing spellings of one file share a key. It is empty for
// a file that does not exist, and the absolute path then stands in.
QString KeyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

// Milliseconds since the first call, on one clock that the window thread and the players' threads
// share, so times taken on either can be subtracted.
qint64 Now()
{
    static QElapsedTimer clock = [] {
        QElapsedTimer started;
        started.start();
        return started;
    }();
    return clock.elapsed();
}

// The players' threads that have not ended. Used on the window thread only.
std::list<QPointer<QThread>>& RunningThreads()
{
    static std::list<QPointer<QThread>> threads;
    return threads;
}

// At the program's end: a player deleted just before is still stopping on its thread; a stuck
// one is not waited for beyond the deadline.
void LetPlayerThreadsEnd()
{
    if (const int alive = enginesAlive.load())
        qWarning("%d %s.", alive, EnginesOutliveTheApplication);
    // Players waiting for the media set-up give up first, so that their threads can end now.
    programEnding.store(true);
    // One deadline for the whole loop: if the first thread uses 500 ms, 300 ms remain for all the
    // others together.
    const QDeadlineTimer deadline(800);
    for (const QPointer<QThread>& thread : RunningThreads()) {
        if (thread)
            thread->wait(deadline);
    }
    RunningThreads().clear();
}

void WatchTheProgramsEnd()
{
    // The static's initialiser runs once, so the routine is registered a single time however many
    // engines and threads are made.
    static const bool routineAdded = [] {
        qAddPostRoutine(LetPlayerThreadsEnd);
        return true;
    }();
    Q_UNUSED(routineAdded);
}

} // namespace

int CommandDeadlineMilliseconds()
{
    const int set = commandDeadline.load();
    return set > 0 ? set : ProgramCommandDeadline;
}

void SetCommandDeadlineMilliseconds(int milliseconds)
{
    commandDeadline.store(milliseconds);
}

bool IsStuckFile(const QString& path)
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    // A thread that carried out its commands after all, or that ended, holds no file back.
    for (AbandonedPlayer& player : state.players) {
        // Only the file is cleared here: a thread that caught up but still runs must keep its
        // entry, because AbandonedPlayers counts it.
        if (!player.thread || player.thread->isFinished() || player.ledger->caughtUp())
            player.file = {};
    }
    std::erase_if(state.players, [](const AbandonedPlayer& player) {
        return player.file.path.isEmpty() && (!player.thread || player.thread->isFinished());
    });
    if (state.players.empty())
        return false;
    const QString key = KeyOf(path);
    const std::optional<FileStamp> stamp = RegularFileStamp(path);
    return std::any_of(state.players.cbegin(), state.players.cend(), [&](const AbandonedPlayer& player) {
        // The stamp must match too, so a file changed since its player was given up may be tried
        // again.
        return !player.file.path.isEmpty() && player.file.path == key && player.file.stamp == stamp;
    });
}

void AbandonPlayerOf(const QString& path, std::shared_ptr<const CommandLedger> ledger, QThread* thread)
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    AbandonedPlayer player{{}, std::move(ledger), thread};
    if (!path.isEmpty())
        player.file = {KeyOf(path), RegularFileStamp(path)};
    state.players.push_back(std::move(player));
}

int AbandonedPlayers()
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    return int(std::count_if(state.players.cbegin(), state.players.cend(), [](const AbandonedPlayer& player) {
        return player.thread && !player.thread->isFinished();
    }));
}

bool MayMakePlayer()
{
    // The count falls as abandoned threads end: with four running no player is made, and once one
    // of them ends the answer is yes again.
    return AbandonedPlayers() < AbandonedPlayerLimit;
}

void ForgetAbandonedPlayers()
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    state.players.clear();
}

bool ProgramEnding()
{
    return programEnding.load();
}

// Returns without telling which condition ended the wait, so the caller has to look at its own
// state afterwards. The lock is released during each wait_for and held again whenever waiting() is
// called.
void WaitAsSystemWork(CommandLedger& ledger, std::unique_lock<std::mutex>& lock, std::condition_variable& changed,
                      const std::function<bool()>& waiting)
{
    ledger.systemWork(true);
    const auto limit = std::chrono::steady_clock::now() + std::chrono::milliseconds(SystemWorkLimitMilliseconds);
    // The 50 ms slices let the loop notice the program's end, which sets a flag but does not
    // notify `changed`.
    while (waiting() && !ProgramEnding() && std::chrono::steady_clock::now() < limit)
        changed.wait_for(lock, std::chrono::milliseconds(50));
    ledger.systemWork(false);
}

QString StuckFileError(const QString& path)
{
    return QStringLiteral("The file \"%1\" stopped its player from answering; it is not played again.")
        .arg(QFileInfo(path).fileName());
}

QString SystemWorkError(const QString& path)
{
    return QStringLiteral("The file \"%1\" is not played: the sound system did not get ready within a minute "
                          "(GStreamer's start or the sound font's loading).")
        .arg(QFileInfo(path).fileName());
}

QString NoPlayerError(const QString& path)
{
    return QStringLiteral("The file \"%1\" is not played: %2 media players stopped answering, so no new one is made.")
        .arg(QFileInfo(path).fileName())
        .arg(AbandonedPlayers());
}

void SetPlayerHold(std::function<void(const QString&)> hold)
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    state.hold = std::move(hold);
}

void HoldPlayerFor(const QString& path)
{
    std::function<void(const QString&)> hold;
    {
        Abandoned& state = State();
        QMutexLocker lock(&state.mutex);
        // Copied under the lock and called outside it: a hold that blocks would otherwise keep the
        // mutex that IsStuckFile and AbandonedPlayers take on the window thread.
        hold = state.hold;
    }
    if (hold)
        hold(path);
}

void EngineMade()
{
    WatchTheProgramsEnd();
    enginesAlive.fetch_add(1);
}

void EngineEnded()
{
    enginesAlive.fetch_sub(1);
}

void KeepUntilExit(QThread* thread)
{
    WatchTheProgramsEnd();
    std::list<QPointer<QThread>>& threads = RunningThreads();
    threads.remove_if([](const QPointer<QThread>& kept) { return kept.isNull(); });
    threads.emplace_back(thread);
}

int RunningPlayerThreads()
{
    std::list<QPointer<QThread>>& threads = RunningThreads();
    threads.remove_if([](const QPointer<QThread>& kept) { return kept.isNull() || kept->isFinished(); });
    return int(threads.size());
}

// Has to come before the command is queued to the thread, as PlayerWorker does it; otherwise the
// carried-out count could run ahead of posted_.
void CommandLedger::posted(const QString& file)
{
    ++posted_;
    waiting_.push_back({Now(), file});
}

// Commands finish in posting order, so the count alone tells which entries to drop: with 3 carried
// out and 1 forgotten, the two at the front go. It runs inside const queries, hence the mutable
// members.
void CommandLedger::forgetCarriedOut() const
{
    const quint64 done = carriedOut_.load(std::memory_order_acquire);
    while (forgotten_ < done && !waiting_.empty()) {
        waiting_.pop_front();
        ++forgotten_;
    }
}

bool CommandLedger::caughtUp() const
{
    return carriedOut_.load(std::memory_order_acquire) == posted_;
}

bool CommandLedger::systemWorkOverdue() const
{
    return systemWorking_.load(std::memory_order_acquire)
           && Now() - systemWorkStarted_.load(std::memory_order_acquire) > SystemWorkLimitMilliseconds;
}

bool CommandLedger::overdue() const
{
    forgetCarriedOut();
    if (waiting_.empty())
        return false;
    if (systemWorking_.load(std::memory_order_acquire))
        return systemWorkOverdue();
    // The later of the two times counts: a command posted at 1000 ms, with system work ending at
    // 31000 ms, is overdue after 51000 ms under the 20000 ms deadline. With no system work so far
    // the end is 0 and the posting time stands.
    const qint64 since = std::max(waiting_.front().since, systemWorkEnded_.load(std::memory_order_acquire));
    return Now() - since > CommandDeadlineMilliseconds();
}

void CommandLedger::systemWork(bool working)
{
    if (working)
        systemWorkStarted_.store(Now(), std::memory_order_release);
    else
        systemWorkEnded_.store(Now(), std::memory_order_release);
    // Stored last, with release: a thread that reads the new flag with acquire also sees the start
    // or end time that belongs to it.
    systemWorking_.store(working, std::memory_order_release);
}

QString CommandLedger::oldestWaitingFile() const
{
    forgetCarriedOut();
    // The commands a new player is made with come before any file.
    for (const Waiting& command : waiting_) {
        // A new worker posts its set-up and first settings with an empty file name; those are
        // passed over, and the result is empty when nothing else waits.
        if (!command.file.isEmpty())
            return command.file;
    }
    return QString();
}

} // namespace platform::media
