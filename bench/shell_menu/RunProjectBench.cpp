// The editor's Run Project on the sample game: from the command to its shown title screen, then
// the title screen left and the main window shown again; beside `run` starting the same game to
// its shown title screen, measured in the same run. The editor's side runs in this process (an
// editor with the sample open), `run` as a real process on a private X server.
#include "GameScreen.h"
#include "RunningGame.h"
#include "SampleGameWalkthrough.h"
#include "XSession.h"
#include "support/ProgramStarts.h"
#include "support/RatioReporter.h"

#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "player/windows/frmWelcome.h"
#include "kit/UIModule.h"
#include "shell/windows/TestRunBridge.h"
#include "storage/EngineStatus.h"
#include "storage/ProjectPaths.h"
#include "storage/RunningMode.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

// Upper bound of each wait, in this process and on the X server; a start slower than 20 s ends its
// benchmark with an error.
constexpr int WindowTimeoutMs = 20000;
// Poll interval of the wait for `run`'s window, and the most time one pass of this process's event
// loop may take, so both sides are watched equally finely.
constexpr int PollMs = 2;

// Benchmark functions receive only their state, so main passes its objects through these pointers.
// They point to locals of main and must be set before the benchmarks run.
XSession* X = nullptr;
RunningGame* Sample = nullptr;
QWidget* Menu = nullptr;

// Runs the event loop until the condition holds. The condition is tested before the clock, so one
// that already holds returns true without handling events, and false means it still failed after
// the timeout.
bool WaitUntil(const std::function<bool()>& done)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > WindowTimeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, PollMs);
    }
    return true;
}

// One clock covers the whole round trip: command, visible title screen, its unloading and the
// menu's return. The peer's time ends at its title screen, so this side carries the way back as
// extra work in the ratio.
void BM_EditorRunProjectToTitleScreenAndBack(benchmark::State& state)
{
    shell::EditorTestRuns& runs = shell::EditorTestRuns::Instance();
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        storage::SetRunningFromEditor(true);
        storage::RunningMode().TestStartFrame.clear();
        if (!runs.RunWholeGame()) {
            state.SkipWithError("the game did not start");
            break;
        }
        shell::HideEditorForTestRun();
        player::frmWelcome* title = runs.titleScreen();
        if (!title || !WaitUntil([title] { return title->isVisible(); })) {
            state.SkipWithError("no title screen");
            break;
        }
        title->Unload();
        if (!WaitUntil([] { return Menu->isVisible(); })) {
            state.SkipWithError("the editor did not come back");
            break;
        }
        // The time is taken before the events below are handled, which keeps the release of the
        // old title screen out of it.
        state.SetIterationTime(double(clock.nsecsElapsed()) / 1e9);
        QCoreApplication::processEvents(); // the spent title screen is released
    }
}

void BM_RunStartsToTitleScreen(benchmark::State& state)
{
    for (auto _ : state) {
        QElapsedTimer clock;
        clock.start();
        if (!Sample->start(X->display())) {
            state.SkipWithError("run did not start");
            break;
        }
        const bool shown = X->waitForWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs, PollMs).has_value();
        // Read before the process is killed, so only the start counts.
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        Sample->killGroup();
        // The next round looks for the same title pattern; a window left from this round would be
        // found at once and give a far too short time.
        X->waitForNoWindow(run_e2e::TitleScreenPattern(), WindowTimeoutMs);
        // Tested only after the clean-up, so a start that showed no window is killed as well.
        if (!shown) {
            state.SkipWithError("the title screen did not show");
            break;
        }
        state.SetIterationTime(seconds);
    }
}

// The fixed iteration count and manual time become part of the reported name
// ("/iterations:10/manual_time"). PrintRatio in main looks the results up by that full name, so
// change both together.
BENCHMARK(BM_EditorRunProjectToTitleScreenAndBack)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RunStartsToTitleScreen)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    // Must be set before QApplication is built, because Qt picks its platform plugin there. The
    // editor's side then draws offscreen, while `run` appears on the private X server.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    XSession x;
    SessionBus bus;
    if (!bench::StartXSession(x, bus, "run_project_bench"))
        return 1;
    X = &x;
    const QString sampleFolder = QStringLiteral(VH_SAMPLES_DIR "/") + QString::fromLatin1(sample_game::GameFolder);
    RunningGame sample(QStringLiteral(VH_RUN_PROGRAM), sampleFolder, QString::fromLatin1(sample_game::GameTitle));
    if (!sample.ok()) {
        std::printf("cannot prepare run: %s\n", qPrintable(sample.error()));
        return 1;
    }
    Sample = &sample;

    // The editor with a copy of the sample open, its main window shown.
    platform::ScopedRecordingMessageBox boxes;
    platform::ScopedRecordingSkinnedMessageBox skinned;
    // Never started: only its game folder is used, as the project opened on the editor's side.
    RunningGame editorCopy(QStringLiteral(VH_RUN_PROGRAM), sampleFolder, QStringLiteral("unused"));
    storage::SetProjectPaths(editorCopy.gameFolder() + u'/');
    // A bare widget takes the main menu's place; its visibility tells the benchmark that the
    // editor is back.
    QWidget menu;
    menu.setObjectName(QStringLiteral("frmMenu"));
    menu.resize(240, 400);
    menu.show();
    Menu = &menu;
    kit::SetMainMenuWindow(&menu);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    shell::EditorTestRuns::Instance().Close();
    // The menu is a local of main, so its registration is withdrawn before it is destroyed.
    kit::SetMainMenuWindow(nullptr);

    std::printf("\n");
    reporter.PrintRatio("BM_EditorRunProjectToTitleScreenAndBack/iterations:10/manual_time",
                        "BM_RunStartsToTitleScreen/iterations:10/manual_time", "run's start (goal 1.5x)", 66);
    if (!boxes.shown().isEmpty())
        std::printf("warning: a box was shown: %s\n", qPrintable(boxes.shown().first().text));
    benchmark::Shutdown();
    return 0;
}
