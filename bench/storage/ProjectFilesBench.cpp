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
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <string>

namespace {

QString ProjectFolder;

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
    s.ScriptOnLoad = QString("Sub Start()\r\n  MsgBox \"Welcome\"\r\nEnd Sub\r\n").repeated(20);
    s.ScriptOnFrame = "Action.Frame = \"Hall\"";
    storage::WriteProjectSettingsFile(folder + "Config/General", s);
    QStringList integers, variants;
    for (int i = 0; i < 700; ++i)
        integers << QStringLiteral("DoorNumber%1").arg(i);
    for (int i = 0; i < 300; ++i)
        variants << QStringLiteral("Mood%1").arg(i);
    storage::WriteVariablesList(folder + "Config/Variables", integers, variants);
}

void BM_LoadProjectInformation(benchmark::State& state)
{
    for (auto _ : state) {
        storage::LoadProjectInformation();
        benchmark::DoNotOptimize(storage::ProjectSettings().ScriptOnLoad.size());
    }
}

void BM_PlainReadGeneral(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadWholeFileBytes(ProjectFolder + "Config/General").size());
}

void BM_LoadVariables(benchmark::State& state)
{
    for (auto _ : state) {
        storage::LoadVariables();
        benchmark::DoNotOptimize(storage::ProjectVariables().Variables.Count());
    }
}

void BM_PlainReadVariables(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::ReadWholeFileBytes(ProjectFolder + "Config/Variables").size());
}

BENCHMARK(BM_LoadProjectInformation);
BENCHMARK(BM_PlainReadGeneral);
BENCHMARK(BM_LoadVariables);
BENCHMARK(BM_PlainReadVariables);

// Keeps the time per iteration of every run to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> nanoseconds;
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    ProjectFolder = folder.path() + '/';
    MakeProject(ProjectFolder);
    storage::SetProjectPaths(ProjectFolder);
    storage::SetDefaultTexts(false);
    platform::RecordingMessageBox boxes;
    platform::SetMessageBoxService(&boxes);

    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    platform::SetMessageBoxService(nullptr);
    if (!boxes.shown().isEmpty())
        std::printf("warning: a reader reported an error: %s\n", qPrintable(boxes.shown().first().text));

    auto ratio = [&](const char* reader, const char* plain) {
        const double a = reporter.nanoseconds[reader];
        const double b = reporter.nanoseconds[plain];
        if (a > 0 && b > 0)
            std::printf("%-28s %6.1fx the plain read of the same bytes (%s)\n", reader, a / b, plain);
    };
    std::printf("\n");
    ratio("BM_LoadProjectInformation", "BM_PlainReadGeneral");
    ratio("BM_LoadVariables", "BM_PlainReadVariables");
    benchmark::Shutdown();
    return 0;
}
