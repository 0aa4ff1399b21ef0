// Opening an 800 x 600 JPEG frame with 50 hotspots and 10 texts in the offscreen game window,
// beside decoding that JPEG alone with QImageReader in the same run. Reports the ratio.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "support/OffscreenGameBench.h"

#include "storage/ProjectPaths.h"

#include <QImage>
#include <QImageReader>
#include <benchmark/benchmark.h>

namespace {

// Filled in by MakeProject and read by BM_DecodeJpeg, so the project has to be made before that
// benchmark runs.
QString PicturePath;

void BM_OpenFrame(benchmark::State& state)
{
    for (auto _ : state)
        bench::OffscreenGame()->OpenFrame(QStringLiteral("Hall"));
}

void BM_DecodeJpeg(benchmark::State& state)
{
    for (auto _ : state) {
        // The reader is built inside the loop because it has moved past the image once read()
        // returns; a fresh one decodes the file from its start in each pass.
        QImageReader reader(PicturePath);
        benchmark::DoNotOptimize(reader.read());
    }
}

BENCHMARK(BM_OpenFrame);
BENCHMARK(BM_DecodeJpeg);

void MakeProject(ProjectFixture& project)
{
    project.settings().SoftwareTitle = "Bench";
    project.settings().InitialFrame = "Hall";
    project.settings().ProjectWidth = 800;
    project.settings().ProjectHeight = 600;
    project.writeVariables({"Door"});
    QDir().mkpath(project.file("Frames"));
    PicturePath = project.file("Frames/hall.jpg");
    bench::SaveSquaresJpeg(PicturePath);
    WriteNewFrame(project, "Hall", 1, "hall.jpg");
    QList<FixtureHotspot> hotspots;
    for (int i = 0; i < 50; ++i) {
        FixtureHotspot hotspot;
        // Ten columns 80 apart and five rows 100 apart, scaled by 15, so that the grid fits the
        // 800 x 600 project without overlaps. For i = 37 the column is 7 and the row 3: Left is 7
        // * 80 * 15 = 8400 and Top is 3 * 100 * 15 = 4500.
        hotspot.appearance.Left = (i % 10) * 80 * 15;
        hotspot.appearance.Top = (i / 10) * 100 * 15;
        hotspot.appearance.Width = 60 * 15;
        hotspot.appearance.Height = 60 * 15;
        hotspot.appearance.Cursor = "DEFAULT";
        hotspot.appearance.HasVisibilityCondition = 1;
        // The name must match the variable passed to writeVariables above.
        hotspot.appearance.VariablesThatMustBe0 = QStringList{"Door"};
        hotspots << hotspot;
    }
    QList<storage::TextBoxFile> texts;
    for (int i = 0; i < 10; ++i) {
        storage::TextBoxFile text;
        text.Caption = QStringLiteral("Text number %1").arg(i);
        text.X = 10 * 15;
        // One text per 50 units of height: the last, i = 9, gets 9 * 50 * 15 = 6750.
        text.Y = i * 50 * 15;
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
    setUp.printRatios = [](const bench::RatioReporter& reporter) {
        // The first two strings are the names BENCHMARK takes from the functions, so renaming a
        // function means changing them here too.
        reporter.PrintRatio("BM_OpenFrame", "BM_DecodeJpeg", "decoding the JPEG alone", 12);
    };
    return bench::RunOffscreenGameBenchmarks(argc, argv, setUp);
}
