// Saving and loading a game with 1,000 variables and 50 inventory items, beside a plain copy of a
// file of the same size in the same run. The load's pauses run on a fake clock, so the timings are
// the work of reading, checking and applying. Reports each as a ratio of the plain copy.
#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "storage/FrameSettingsFile.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "storage/ProjectVariables.h"
#include "storage/ProjectVariablesFile.h"
#include "storage/SavedGameLoading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include "support/RatioReporter.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>

namespace {

QString ProjectFolder;
storage::RunningGameState Running;
platform::MessageRequests problems;

void MakeProject(const QString& folder)
{
    QDir().mkpath(folder + "Config");
    QStringList integers, variants;
    for (int i = 0; i < 700; ++i)
        integers << QStringLiteral("DoorNumber%1").arg(i);
    for (int i = 0; i < 300; ++i)
        variants << QStringLiteral("Mood%1").arg(i);
    storage::WriteVariablesList(folder + "Config/Variables", integers, variants);
    storage::SetProjectPaths(folder);
    storage::ProjectSettings().ProjectName = "Bench";
    storage::ProjectSettings().SoftwareTitle = "The Bench Game";
    platform::MessageRequests loadProblems;
    storage::LoadVariables(loadProblems);
    int n = 0;
    for (const auto& variable : storage::ProjectVariables().Variables)
        variable->setValue(n++ % 200);
    for (const auto& variable : storage::ProjectVariables().VariablesVariant)
        variable->setValue(n++ % 3 ? QVariant(QStringLiteral("feeling %1").arg(n)) : QVariant(n * 0.5));
    for (int i = 0; i < 50; ++i)
        Running.inventory << QStringLiteral("Item%1").arg(i);
    for (int i = 0; i < 20; ++i)
        Running.visitedFrames << QStringLiteral("Frame%1").arg(i);
    storage::CurrentFrame().CurrentFrameName = QStringLiteral("Frame19");
}

// A load that applies to the storage state and leaves the windows out.
class BenchTarget : public storage::LoadGameTarget {
public:
    int items = 0;
    qsizetype reported = 0;
    void AddPickedObject(const QString&) override { ++items; }
    void ReportSaveProblems(const platform::MessageRequests& boxes) override { reported += boxes.size(); }
    void SetVisitedFrames(const QStringList&) override {}
    void PrepareGameWindow() override {}
    int ResolutionOnLoadGame() override { return 0; }
    bool TitleScreenResolutionChosen() override { return false; }
    void HideDialogAndTitleScreen() override {}
    void ResetGame(bool) override {}
    void CloseLoadDialog() override {}
    void ExecuteOnLoadVBScript() override {}
    void ShowScene() override {}
    void OpenFrame(const QString&) override {}
    void ShowGameWindow() override {}
    void HideTitleScreen() override {}
    void RestorePointer() override {}
};

void BM_SaveGame(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::SaveGameAs("Bench", Running, problems));
}

void BM_LoadGame(benchmark::State& state)
{
    BenchTarget target;
    for (auto _ : state)
        benchmark::DoNotOptimize(storage::LoadSavedGame("Bench", false, target, problems));
}

void BM_PlainFileCopy(benchmark::State& state)
{
    const QString source = ProjectFolder + "Bench.sav";
    const QString copy = ProjectFolder + "Copy.bin";
    for (auto _ : state) {
        QFile::remove(copy);
        benchmark::DoNotOptimize(QFile::copy(source, copy));
    }
}

BENCHMARK(BM_SaveGame);
BENCHMARK(BM_LoadGame);
BENCHMARK(BM_PlainFileCopy);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    ProjectFolder = folder.path() + '/';
    MakeProject(ProjectFolder);
    storage::SetDefaultTexts(false);
    platform::RecordingMessageBox boxes;
    platform::SetMessageBoxService(&boxes);
    platform::FakeClock clock;
    platform::SetClock(&clock);
    // The save goes to the game's folder: no documents folder is consulted.
    storage::SavedGameFolderSeams().documentsFolder = [] { return QString(); };
    storage::SaveGameAs("Bench", Running, problems);
    std::printf("save file: %lld bytes\n", static_cast<long long>(QFileInfo(ProjectFolder + "Bench.sav").size()));

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    platform::SetClock(nullptr);
    platform::SetMessageBoxService(nullptr);
    if (!boxes.shown().isEmpty())
        std::printf("warning: a box was shown: %s\n", qPrintable(boxes.shown().first().text));

    std::printf("\n");
    reporter.PrintRatio("BM_SaveGame", "BM_PlainFileCopy", "a plain copy of the same file", 16);
    reporter.PrintRatio("BM_LoadGame", "BM_PlainFileCopy", "a plain copy of the same file", 16);
    benchmark::Shutdown();
    return 0;
}
