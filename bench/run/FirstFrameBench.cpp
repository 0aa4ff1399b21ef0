// A game's first frame on a machine without sound, beside an empty Qt window's start measured the
// same way in the same run: `run` in a game folder that skips the title screen starts straight on
// a one-colour frame, and its window shows once that frame is built. The program has a private
// home and no sound server (no PULSE_SERVER, an empty runtime folder).
//
// The starts are real processes on a private X server (Xvfb) with a session bus, timed from the
// start to the window's appearance, taken in turns and compared by their medians. Needs Xvfb,
// xdotool, xwd and dbus-daemon (scripts/install-deps.sh).
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "XSession.h"
#include "support/ProgramStarts.h"
#include "support/RatioReporter.h"

#include "storage/StoredColour.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int WindowTimeoutMs = 30000;
constexpr int StartRounds = 21;
const QString Title = QStringLiteral("First Frame Bench");

std::vector<double> FirstFrames;
std::vector<double> EmptyWindowStarts;

void BM_RunFirstFrameWithoutSound(benchmark::State& state)
{
    bench::ReportMedianStart(state, FirstFrames);
}

void BM_EmptyQtWindowStarts(benchmark::State& state)
{
    bench::ReportMedianStart(state, EmptyWindowStarts);
}

BENCHMARK(BM_RunFirstFrameWithoutSound)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyQtWindowStarts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// A game that starts on its one frame, with no title screen; its folder.
QString WriteGame(const QString& folder)
{
    ProjectFixture project(folder, QStringLiteral("Porch"));
    WriteGameStartingOn(project, QStringLiteral("Porch"), Title);
    WriteNewFrame(project, QStringLiteral("Porch"), 0, QString::number(storage::StoredColourNumber(QColor(40, 120, 60))));
    return QDir::cleanPath(project.path());
}

} // namespace

int main(int argc, char** argv)
{
    // This process only writes the game and watches the X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("PULSE_SERVER");
    QApplication application(argc, argv);
    SessionBus bus;
    XSession session;
    if (!bench::StartXSession(session, bus, "the first-frame benchmark"))
        return 0;
    QTemporaryDir folder;
    RunningGame game(QStringLiteral(VH_RUN_PROGRAM), WriteGame(folder.path()), QStringLiteral("Porch"));
    RunningGame emptyWindow(QStringLiteral(VH_EMPTY_WINDOW_PROGRAM), QString(), QStringLiteral("Empty Qt window"));
    if (!game.ok() || !emptyWindow.ok()) {
        std::printf("cannot lay out the programs: %s%s\n", qPrintable(game.error()), qPrintable(emptyWindow.error()));
        return 1;
    }
    bench::InterleavedStarts starts(session, WindowTimeoutMs);
    const int first = starts.add(game, QStringLiteral("^ ?") + Title + u'$');
    const int empty = starts.add(emptyWindow, QStringLiteral("^Empty Qt window$"));
    QString failed;
    if (!starts.take(StartRounds, &failed)) {
        std::printf("no window matching %s showed: %s\n", qPrintable(failed), qPrintable(game.errorOutput()));
        return 1;
    }
    FirstFrames = starts.seconds(first);
    EmptyWindowStarts = starts.seconds(empty);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("BM_RunFirstFrameWithoutSound/iterations:1/manual_time",
                        "BM_EmptyQtWindowStarts/iterations:1/manual_time", "an empty Qt window's start", 60);
    benchmark::Shutdown();
    return 0;
}
