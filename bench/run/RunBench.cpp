// `run` starting to its shown title screen, and a frame change of the sample game with its
// alpha-blending transition, beside an empty Qt window's start measured the same way in the same
// run; then the peak resident memory of `run` while it plays the sample, beside the empty window's.
//
// The starts are real processes on a private X server (Xvfb) with a session bus, timed from the
// start to the window's appearance, taken in turns and compared by their medians. The frame
// change runs in this process on the offscreen platform, in a game window built as `run` builds
// it. Needs Xvfb, xdotool, xwd and dbus-daemon (scripts/install-deps.sh).
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "support/ProgramStarts.h"
#include "support/RatioReporter.h"

#include "platform/MessageBox.h"
#include "player/windows/Game.h"
#include "player/windows/GameServices.h"
#include "runtime/GameSession.h"
#include "storage/GameInitialisation.h"
#include "storage/MultiCdPlay.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <memory>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int WindowTimeoutMs = 20000;
// The sample's courtyard door: alpha blending over 0.8 seconds.
constexpr int Transition = 1;
constexpr double TransitionSeconds = 0.8;

XSession* X = nullptr;
RunningGame* Sample = nullptr;
RunningGame* EmptyWindow = nullptr;
player::Game* Window = nullptr;
bool StepTwoByCaller = false;

QString SampleFolder()
{
    return QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder);
}

// Starts of each program, taken in turns before the benchmarks report them.
constexpr int StartRounds = 15;
std::vector<double> RunStarts;
std::vector<double> EmptyWindowStarts;

void BM_RunStartsToTitleScreen(benchmark::State& state)
{
    bench::ReportMedianStart(state, RunStarts);
}

void BM_EmptyQtWindowStarts(benchmark::State& state)
{
    bench::ReportMedianStart(state, EmptyWindowStarts);
}

// Step 1 captures the scene, the frame opens and step 2 renders the transition. Step 2 belongs to
// the opening; where the opening did not render it, the caller does, so that each iteration is
// one whole frame change.
void BM_FrameChangeWithTransition(benchmark::State& state)
{
    player::EffectsService& effects = *player::GameServices().effects;
    int count = 0;
    for (auto _ : state) {
        const QString frame = (count++ % 2 == 0) ? QStringLiteral("Hall") : QStringLiteral("Courtyard");
        bool rendered = false;
        QTimer watch;
        watch.setInterval(0);
        QObject::connect(&watch, &QTimer::timeout, [&] { rendered = rendered || effects.RenderingTransition(); });
        effects.TransitionStep1(Transition);
        watch.start();
        Window->OpenFrame(frame, true, Transition, TransitionSeconds);
        watch.stop();
        if (!rendered) {
            StepTwoByCaller = true;
            effects.TransitionStep2(Transition, TransitionSeconds);
        }
    }
}

BENCHMARK(BM_RunStartsToTitleScreen)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyQtWindowStarts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameChangeWithTransition)->Iterations(6)->Unit(benchmark::kMillisecond);

// Plays the sample from its title screen as far as the walkthrough goes in this build (a step
// whose frame does not show within a few seconds ends the play); the frame last reached.
QString PlaySample()
{
    if (!Sample->start(X->display()))
        return {};
    QString failure;
    const auto window = run_e2e::StartFromTheTitleScreen(*X, Sample, &failure);
    if (!window)
        return {};
    const QPoint origin = run_e2e::SceneOrigin(*window);
    QImage screen;
    QString reached;
    if (run_e2e::WaitForScene(*X, origin, QString::fromLatin1(sample_game::TitleStart.frameAfter), -1, 10000, &screen))
        reached = QString::fromLatin1(sample_game::TitleStart.frameAfter);
    int index = 0;
    for (const sample_game::WalkthroughStep& step : sample_game::Walkthrough) {
        const QString after = QString::fromLatin1(step.frameAfter);
        if (reached.isEmpty() || after.isEmpty())
            break; // the last step closes the game: memory is read while it still plays
        run_e2e::PerformStep(*X, origin, step);
        if (!run_e2e::WaitForScene(*X, origin, after, index, 5000, &screen))
            break;
        reached = after;
        ++index;
    }
    return reached;
}

void ReportMemory()
{
    const QString reached = PlaySample();
    const double runMiB = double(Sample->peakMemoryKiB()) / 1024;
    Sample->killGroup();
    double emptyMiB = 0;
    if (EmptyWindow->start(X->display()) &&
        X->waitForWindow(QStringLiteral("^Empty Qt window$"), WindowTimeoutMs).has_value())
        emptyMiB = double(EmptyWindow->peakMemoryKiB()) / 1024;
    EmptyWindow->killGroup();
    std::printf("peak resident memory (VmHWM) of run playing the sample up to %s: %.1f MiB "
                "(%.1fx an empty Qt window's %.1f MiB; bound 150 MiB)\n",
                reached.isEmpty() ? "nothing (the game did not start)" : qPrintable(reached), runMiB,
                emptyMiB > 0 ? runMiB / emptyMiB : 0.0, emptyMiB);
}

} // namespace

int main(int argc, char** argv)
{
    // This process plays on the offscreen platform with its settings in a private home.
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    XSession x;
    SessionBus bus;
    if (!bench::StartXSession(x, bus, "run_bench"))
        return 1;
    X = &x;
    RunningGame sample(QStringLiteral(VH_RUN_PROGRAM), SampleFolder(), QString::fromLatin1(sample_game::GameTitle));
    RunningGame emptyWindow(QStringLiteral(VH_EMPTY_WINDOW_PROGRAM), QString(), QStringLiteral("Empty Qt window"));
    if (!sample.ok() || !emptyWindow.ok()) {
        std::printf("cannot prepare the programs: %s%s\n", qPrintable(sample.error()), qPrintable(emptyWindow.error()));
        return 1;
    }
    Sample = &sample;
    EmptyWindow = &emptyWindow;
    bench::InterleavedStarts starts(x, WindowTimeoutMs);
    const int runStarts = starts.add(sample, run_e2e::TitleScreenPattern());
    const int emptyWindowStarts = starts.add(emptyWindow, QStringLiteral("^Empty Qt window$"));
    QString failed;
    if (!starts.take(StartRounds, &failed)) {
        std::printf("a window did not show (%s): %s\n", qPrintable(failed), qPrintable(sample.errorOutput()));
        return 1;
    }
    RunStarts = starts.seconds(runStarts);
    EmptyWindowStarts = starts.seconds(emptyWindowStarts);

    // The in-process game window, built as `run` builds it, at the sample's first frame.
    platform::ScopedRecordingMessageBox boxes;
    storage::InstallMultiCdPlay();
    if (!storage::InitializeProject(sample.gameFolder()).ready()) {
        std::printf("the sample does not open\n");
        return 1;
    }
    auto session = std::make_unique<runtime::GameSession>();
    Window = &session->NewGameWindow();
    Window->ResetAll(false);
    Window->StartNewGame();
    Window->show();

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    session->Close();
    session.reset();
    player::ResetGameServices();

    std::printf("\n");
    constexpr int Width = 60;
    reporter.PrintRatio("BM_RunStartsToTitleScreen/iterations:1/manual_time",
                        "BM_EmptyQtWindowStarts/iterations:1/manual_time", "an empty Qt window's start", Width);
    reporter.PrintRatio("BM_FrameChangeWithTransition/iterations:6", "BM_EmptyQtWindowStarts/iterations:1/manual_time",
                        "an empty Qt window's start", Width);
    // Every benchmark here reports in milliseconds.
    if (const auto change = reporter.nanoseconds.find("BM_FrameChangeWithTransition/iterations:6");
        change != reporter.nanoseconds.end())
        std::printf("frame change beyond the transition's own %.0f ms: %.1f ms\n", TransitionSeconds * 1000,
                    change->second - TransitionSeconds * 1000);
    if (StepTwoByCaller)
        std::printf("(the frame opening did not render the transition itself; the benchmark rendered it after)\n");
    if (!boxes.shown().isEmpty())
        std::printf("warning: a box was shown: %s\n", qPrintable(boxes.shown().first().text));
    ReportMemory();
    benchmark::Shutdown();
    return 0;
}
