// Reading a project's settings file and a list of 1,000 variables, beside a plain read of the same
// bytes in the same run. Reports each reader's time as a ratio of its plain read.
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectSettingsFile.h"
#include "storage/ProjectVariables.h"
#include "storage/ProjectVariablesFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

// Ends with a slash, because file names are appended to it directly. Set by main before any
// benchmark runs.
QString ProjectFolder;

// Writes the two files that the benchmarks read. The folder must end with a slash, or "Config"
// would become part of its last name.
void MakeProject(const QString& folder)
{
    QDir().mkpath(folder + "Config");
    storage::ProjectSettingsState s;
    s.ProjectName = "Bench";
    s.SoftwareTitle = "The Bench Game";
    s.FrameSize = 2;
    s.InitialFrame = "Entrance";
    s.ProjectWidth = 640;
    s.ProjectHeight = 480;
    s.AuthorName = "Ann Author";
    s.InventorySpacingH = 10;
    s.InventorySpacingV = 10;
    s.DefaultCursor = "DEFAULT";
    // One copy is 42 characters (13 + 20 + 9 with the line ends), so the 20 copies give a script
    // of 840 characters, which makes up most of the settings text.
    s.ScriptOnLoad = QString("Sub Start()\r\n  MsgBox \"Welcome\"\r\nEnd Sub\r\n").repeated(20);
    s.ScriptOnFrame = "Action.Frame = \"Hall\"";
    storage::WriteProjectSettingsFile(folder + "Config/General", s);
    // 700 names, DoorNumber0 to DoorNumber699, and 300 names, Mood0 to Mood299, make the 1,000
    // variables.
    QStringList integers, variants;
    for (int i = 0; i < 700; ++i)
        integers << QStringLiteral("DoorNumber%1").arg(i);
    for (int i = 0; i < 300; ++i)
        variants << QStringLiteral("Mood%1").arg(i);
    storage::WriteVariablesList(folder + "Config/Variables", integers, variants);
}

// The problem list is new in each round, so messages cannot pile up from one round to the next.
// Using a loaded value afterwards keeps the result observable to the optimizer.
void BM_LoadProjectInformation(benchmark::State& state)
{
    for (auto _ : state) {
        platform::MessageRequests problems;
        storage::LoadProjectInformation(problems);
        benchmark::DoNotOptimize(storage::ProjectSettings().ScriptOnLoad.size());
    }
}

// The floor for the settings reader: the same file is read whole in each round, with no parsing.
void BM_PlainReadGeneral(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadWholeFileBytes(ProjectFolder + "Config/General").size());
}

void BM_LoadVariables(benchmark::State& state)
{
    for (auto _ : state) {
        platform::MessageRequests problems;
        storage::LoadVariables(problems);
        benchmark::DoNotOptimize(storage::ProjectVariables().Variables.Count());
    }
}

void BM_PlainReadVariables(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadWholeFileBytes(ProjectFolder + "Config/Variables").size());
}

// Registered without options, so each reported name is just the function's name, as PrintRatio
// expects in main.
BENCHMARK(BM_LoadProjectInformation);
BENCHMARK(BM_PlainReadGeneral);
BENCHMARK(BM_LoadVariables);
BENCHMARK(BM_PlainReadVariables);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    ProjectFolder = folder.path() + '/';
    MakeProject(ProjectFolder);
    // The loaders take no folder argument; they depend on this shared path, which therefore has to
    // be set before the benchmarks run.
    storage::SetProjectPaths(ProjectFolder);
    storage::SetDefaultTexts(false);
    // Records boxes instead of showing them, so an error cannot halt the run waiting for a click;
    // main prints the first one at the end.
    platform::RecordingMessageBox boxes;
    platform::SetMessageBoxService(&boxes);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The service holds a pointer to a local of main, so it is withdrawn before that object goes
    // away. The recorded boxes can still be read below.
    platform::SetMessageBoxService(nullptr);
    if (!boxes.shown().isEmpty())
        std::printf("warning: a reader reported an error: %s\n", qPrintable(boxes.shown().first().text));

    std::printf("\n");
    reporter.PrintRatio("BM_LoadProjectInformation", "BM_PlainReadGeneral", "the plain read of the same bytes", 28);
    reporter.PrintRatio("BM_LoadVariables", "BM_PlainReadVariables", "the plain read of the same bytes", 28);
    benchmark::Shutdown();
    return 0;
}
