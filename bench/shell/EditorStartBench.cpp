// The editor's start to its shown main window (first use already done, warm cache) beside an
// empty Qt window program's start, both real processes on a private X server with a session bus,
// timed from the start to the window's appearance, taken in turns and compared by their medians;
// and the first-use copy of the application folder beside `cp -r` of the same folders, in the
// same run. Needs Xvfb, xdotool, xwd and dbus-daemon (scripts/install-deps.sh).
#include "RunningGame.h"
#include "XSession.h"
#include "support/ProgramStarts.h"
#include "support/RatioReporter.h"

#include "shell/EditorPaths.h"
#include "shell/FirstUse.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

using run_e2e::RunningGame;
using run_e2e::XSession;

constexpr int WindowTimeoutMs = 30000;
// The backdrop that holds the main menu (full-screen mode is on after a first start).
const QString EditorWindow = QStringLiteral("^Varnholt$");
const QString EmptyWindowTitle = QStringLiteral("^Empty Qt window$");
const QString AppFolder = QStringLiteral(VH_BINARY_DIR "/apps/");

// Starts of each program, taken in turns before the benchmarks report them.
constexpr int StartRounds = 15;
std::vector<double> EditorStarts;
std::vector<double> EmptyWindowStarts;

void BM_EditorStartsToMainMenu(benchmark::State& state)
{
    bench::ReportMedianStart(state, EditorStarts);
}

void BM_EmptyQtWindowStarts(benchmark::State& state)
{
    bench::ReportMedianStart(state, EmptyWindowStarts);
}

// The folders of the application folder that first use copies and that exist in this build.
QStringList CopiedFolders()
{
    QStringList folders;
    for (const char* name : {"Projects", "Sprites", "Schemes", "Presets", "Inventory", "SoftwareIcons",
                                          "Messages", "Plugins", "Tutorial graphics", "TempCompiledPlugins", "Temp"})
        if (QFileInfo(AppFolder + name).isDir())
            folders << AppFolder + name;
    return folders;
}

void BM_FirstUseCopy(benchmark::State& state)
{
    for (auto _ : state) {
        QTemporaryDir documents;
        shell::SetEditorPaths(AppFolder, documents.path());
        shell::PrepareFirstUse();
        state.PauseTiming();
        documents.remove();
        state.ResumeTiming();
    }
}

void BM_CpRecursive(benchmark::State& state)
{
    const QStringList folders = CopiedFolders();
    for (auto _ : state) {
        QTemporaryDir target;
        QProcess::execute(QStringLiteral("cp"), QStringList{QStringLiteral("-r")} + folders + QStringList{target.path()});
        state.PauseTiming();
        target.remove();
        state.ResumeTiming();
    }
}

BENCHMARK(BM_EditorStartsToMainMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EmptyQtWindowStarts)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstUseCopy)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CpRecursive)->Iterations(20)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QTemporaryDir home;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QApplication application(argc, argv);
    XSession x;
    SessionBus bus;
    if (!bench::StartXSession(x, bus, "shell_bench"))
        return 1;
    RunningGame editor(QStringLiteral(VH_EDITOR_PROGRAM), QString(), QStringLiteral("Varnholt v4.7.1"));
    RunningGame emptyWindow(QStringLiteral(VH_EMPTY_WINDOW_PROGRAM), QString(), QStringLiteral("Empty Qt window"));
    if (!editor.ok() || !emptyWindow.ok()) {
        std::printf("cannot prepare the programs: %s%s\n", qPrintable(editor.error()), qPrintable(emptyWindow.error()));
        return 1;
    }
    // The first start prepares the user data folder; the timed starts find it done.
    if (bench::StartToWindow(x, editor, EditorWindow, WindowTimeoutMs) < 0) {
        std::printf("the editor's main window did not show: %s\n", qPrintable(editor.errorOutput()));
        return 1;
    }
    bench::InterleavedStarts starts(x, WindowTimeoutMs);
    const int editorStarts = starts.add(editor, EditorWindow);
    const int emptyWindowStarts = starts.add(emptyWindow, EmptyWindowTitle);
    QString failed;
    if (!starts.take(StartRounds, &failed)) {
        std::printf("a window did not show (%s): %s\n", qPrintable(failed), qPrintable(editor.errorOutput()));
        return 1;
    }
    EditorStarts = starts.seconds(editorStarts);
    EmptyWindowStarts = starts.seconds(emptyWindowStarts);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_EditorStartsToMainMenu/iterations:1/manual_time", "BM_EmptyQtWindowStarts/iterations:1/manual_time",
                        "an empty Qt window's start, medians (goal 1.5x)", 52);
    reporter.PrintRatio("BM_FirstUseCopy/iterations:20", "BM_CpRecursive/iterations:20",
                        "cp -r of the same folders (goal 1.5x)", 52);
    benchmark::Shutdown();
    return 0;
}
