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
#include <list>
#include <optional>
#include <vector>

namespace platform::media {

namespace {

// Generous: a busy machine may take seconds to build a pipeline; a stuck one never answers.
constexpr int ProgramCommandDeadline = 20000;

std::atomic<int> commandDeadline{0};
std::atomic<int> enginesAlive{0};

struct StuckFile {
    QString path;
    std::optional<FileStamp> stamp;
};

struct Abandoned {
    QMutex mutex;
    std::vector<StuckFile> files;
    int players = 0;
    std::function<void(const QString&)> hold;
};

Abandoned& State()
{
    static Abandoned state;
    return state;
}

QString KeyOf(const QString& path)
{
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? QFileInfo(path).absoluteFilePath() : canonical;
}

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
    const QDeadlineTimer deadline(3000);
    for (const QPointer<QThread>& thread : RunningThreads()) {
        if (thread)
            thread->wait(deadline);
    }
    RunningThreads().clear();
}

void WatchTheProgramsEnd()
{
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
    if (state.files.empty())
        return false;
    const QString key = KeyOf(path);
    const std::optional<FileStamp> stamp = RegularFileStamp(path);
    for (const StuckFile& file : state.files) {
        if (file.path == key && file.stamp == stamp)
            return true;
    }
    return false;
}

void AbandonPlayerOf(const QString& path)
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    ++state.players;
    if (!path.isEmpty())
        state.files.push_back({KeyOf(path), RegularFileStamp(path)});
}

int AbandonedPlayers()
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    return state.players;
}

bool MayMakePlayer()
{
    return AbandonedPlayers() < AbandonedPlayerLimit;
}

void ForgetAbandonedPlayers()
{
    Abandoned& state = State();
    QMutexLocker lock(&state.mutex);
    state.files.clear();
    state.players = 0;
}

QString StuckFileError(const QString& path)
{
    return QStringLiteral("The file \"%1\" stopped its player from answering; it is not played again.")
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

void CommandLedger::posted(const QString& file)
{
    ++posted_;
    waiting_.push_back({Now(), file});
}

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

bool CommandLedger::overdue() const
{
    forgetCarriedOut();
    if (waiting_.empty() || systemWorking_.load(std::memory_order_acquire))
        return false;
    const qint64 since = std::max(waiting_.front().since, systemWorkEnded_.load(std::memory_order_acquire));
    return Now() - since > CommandDeadlineMilliseconds();
}

void CommandLedger::systemWork(bool working)
{
    if (!working)
        systemWorkEnded_.store(Now(), std::memory_order_release);
    systemWorking_.store(working, std::memory_order_release);
}

QString CommandLedger::oldestWaitingFile() const
{
    forgetCarriedOut();
    // The commands a new player is made with come before any file.
    for (const Waiting& command : waiting_) {
        if (!command.file.isEmpty())
            return command.file;
    }
    return QString();
}

} // namespace platform::media
