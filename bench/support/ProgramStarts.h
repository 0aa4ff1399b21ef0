#pragma once
// Timing real programs on a private X server: the session every such benchmark starts, and a
// program's start to the appearance of its window, measured as manual benchmark time.
#include "RunningGame.h"
#include "SessionBus.h"
#include "XSession.h"
#include "support/WindowMapWatch.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <vector>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace bench {

// Starts the X session with a session bus of its own, as a desktop session has (without one, the
// bus library of every Qt program that makes a widget first tries to start a bus), or prints why
// the benchmark named benchName cannot run and answers false.
inline bool StartXSession(run_e2e::XSession& session, SessionBus& bus, const char* benchName)
{
    if (bus.address().isEmpty()) {
        std::printf("%s needs a session bus: %s\n", benchName, qPrintable(bus.error()));
        return false;
    }
    const QStringList missing = run_e2e::XSession::MissingTools();
    if (!missing.isEmpty()) {
        std::printf("%s needs %s (bash scripts/install-deps.sh)\n", benchName, qPrintable(missing.join(", ")));
        return false;
    }
    QString error;
    if (!session.start(&error)) {
        std::printf("no X server: %s\n", qPrintable(error));
        return false;
    }
    return true;
}

// Start to a shown window whose name matches pattern, in seconds, as the X server reports it; a
// negative value when none showed. The program is ended again before this returns.
inline double StartToWindow(run_e2e::XSession& session, run_e2e::RunningGame& program, const QString& pattern, int timeoutMs)
{
    WindowMapWatch watch(session.display());
    if (!watch.ok())
        return -1;
    QElapsedTimer clock;
    clock.start();
    if (!program.start(session.display()))
        return -1;
    const std::optional<qint64> shown = watch.waitForWindow(QRegularExpression(pattern), clock, timeoutMs);
    program.killGroup();
    session.waitForNoWindow(pattern, timeoutMs);
    return shown ? double(*shown) / 1e9 : -1;
}

// Start times of programs taken in rounds, one start of each program a round, so that a slow
// spell of the machine falls on all of them alike; each program is then reported by its median.
class InterleavedStarts {
public:
    InterleavedStarts(run_e2e::XSession& session, int timeoutMs) : session_(session), timeoutMs_(timeoutMs) {}

    // Adds a program whose window's name matches pattern; its index.
    int add(run_e2e::RunningGame& program, const QString& pattern)
    {
        programs_.push_back({&program, pattern, {}});
        return int(programs_.size()) - 1;
    }
    // Takes the rounds; false, with the failing program's window pattern, when a window did not show.
    bool take(int rounds, QString* failedPattern)
    {
        for (int round = 0; round < rounds; ++round)
            for (Program& program : programs_) {
                const double seconds = StartToWindow(session_, *program.program, program.pattern, timeoutMs_);
                if (seconds < 0) {
                    if (failedPattern)
                        *failedPattern = program.pattern;
                    return false;
                }
                program.seconds.push_back(seconds);
            }
        return true;
    }
    const std::vector<double>& seconds(int index) const { return programs_[size_t(index)].seconds; }

private:
    struct Program {
        run_e2e::RunningGame* program;
        QString pattern;
        std::vector<double> seconds;
    };
    run_e2e::XSession& session_;
    int timeoutMs_;
    std::vector<Program> programs_;
};

inline double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Reports the median of starts taken beforehand as the benchmark's one iteration, with the fastest
// and the slowest start beside it.
inline void ReportMedianStart(benchmark::State& state, const std::vector<double>& seconds)
{
    if (seconds.empty()) {
        state.SkipWithError("no start was measured");
        return;
    }
    for (auto _ : state)
        state.SetIterationTime(Median(seconds));
    state.counters["starts"] = double(seconds.size());
    state.counters["fastest_ms"] = *std::min_element(seconds.begin(), seconds.end()) * 1000;
    state.counters["slowest_ms"] = *std::max_element(seconds.begin(), seconds.end()) * 1000;
}

} // namespace bench
