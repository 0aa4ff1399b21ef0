// Opening an 800 x 600 JPEG frame with 200 hotspots and 50 texts in the frame editor (unpacking
// and building it) and leaving it (packing and merging), beside the game opening the same frame
// in its offscreen window in the same run. Reports the ratios; the goal for opening is 3x.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "support/OffscreenGameBench.h"

#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmMain.h"
#include "shell/MainMenuState.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QDir>
#include <benchmark/benchmark.h>

namespace {

void BM_EditorOpen(benchmark::State& state)
{
    for (auto _ : state) {
        frame_editor::OpenFrameInEditor(QStringLiteral("Hall"));
        state.PauseTiming();
        // Leaving without packing: the next opening unpacks into an empty working folder.
        shell::MainMenu().KeepTempFiles = true;
        frame_editor::frmMain::Instance().GoBackToMenuScreen(0);
        shell::MainMenu().KeepTempFiles = false;
        QDir temp(storage::ProjectPaths().ProjectTempPath);
        for (const QString& name : temp.entryList(QDir::Files))
            temp.remove(name);
        state.ResumeTiming();
    }
}

void BM_EditorOpenAndLeave(benchmark::State& state)
{
    for (auto _ : state) {
        frame_editor::OpenFrameInEditor(QStringLiteral("Hall"));
        frame_editor::frmMain::Instance().GoBackToMenuScreen(0);
    }
}

void BM_GameOpen(benchmark::State& state)
{
    for (auto _ : state)
        bench::OffscreenGame()->OpenFrame(QStringLiteral("Hall"));
}

BENCHMARK(BM_EditorOpen);
BENCHMARK(BM_EditorOpenAndLeave);
BENCHMARK(BM_GameOpen);

void MakeProject(ProjectFixture& project)
{
    project.settings().SoftwareTitle = "Bench";
    project.settings().InitialFrame = "Hall";
    project.settings().ProjectWidth = 800;
    project.settings().ProjectHeight = 600;
    project.writeVariables({"Door"});
    QDir().mkpath(project.file("Frames"));
    bench::SaveSquaresJpeg(project.file("Frames/hall.jpg"));
    WriteNewFrame(project, "Hall", 1, "hall.jpg");
    QList<FixtureHotspot> hotspots;
    for (int i = 0; i < 200; ++i)
        hotspots << FixtureHotspot{HotspotRect((i % 20) * 40, (i / 20) * 60, 30, 30), GoToAction("Hall"), {}};
    QList<storage::TextBoxFile> texts;
    for (int i = 0; i < 50; ++i) {
        storage::TextBoxFile text;
        text.Caption = QStringLiteral("Text number %1").arg(i);
        text.X = (i % 5) * 150 * 15;
        text.Y = (i / 5) * 55 * 15;
        text.FontName = "Arial";
        text.FontSize = 14;
        texts << text;
    }
    WriteFramePacks(project, "Hall", hotspots, texts);
    project.writeGeneral();
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenGameBenchSetUp setUp;
    setUp.makeProject = MakeProject;
    setUp.beforeRuns = [](const ProjectFixture& project) {
        // The editor works in the project's own layout.
        storage::SetProjectPaths(project.path());
        storage::ProjectSettings().ProjectWidth = 800;
        storage::ProjectSettings().ProjectHeight = 600;
    };
    setUp.printRatios = [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("BM_EditorOpen", "BM_GameOpen", "the game opening the same frame (goal 3x)", 22);
        reporter.PrintRatio("BM_EditorOpenAndLeave", "BM_GameOpen", "the game opening the same frame", 22);
    };
    setUp.afterRuns = [] { delete &frame_editor::frmMain::Instance(); };
    return bench::RunOffscreenGameBenchmarks(argc, argv, setUp);
}
