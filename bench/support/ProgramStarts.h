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

inline void MeasureStarts(benchmark::State& state, run_e2e::XSession& session, run_e2e::RunningGame& program, const QString& pattern,
                          int timeoutMs)
{
    for (auto _ : state) {
        const double seconds = StartToWindow(session, program, pattern, timeoutMs);
        if (seconds < 0) {
            state.SkipWithError("the window did not show");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

} // namespace bench
