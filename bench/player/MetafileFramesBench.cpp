// Drawing a 1024 x 768 WMF and EMF frame background (the fixtures written by Inkscape, in
// tests/fixtures/metafiles), beside decoding the same picture saved as a JPEG, in the same run:
// through the picture reader alone, and as whole frames opened in the offscreen game window.
// Each metafile's JPEG has the metafile's own size (Inkscape's EMF frame is 1024 x 771), so that
// both frames take the same path to the scene. Reports the ratios; the metafiles should take at
// most twice the JPEG's time.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "support/OffscreenGameBench.h"

#include "storage/windows/FrameDrawing.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

QString FramesFolder;

void ReadPicture(benchmark::State& state, const char* name)
{
    const QString path = FramesFolder + QLatin1String(name);
    for (auto _ : state) {
        QString error;
        const QImage picture = storage::LoadPictureByContent(path, error);
        if (picture.isNull())
            state.SkipWithError(qPrintable(error));
        benchmark::DoNotOptimize(picture);
    }
}

void BM_ReadWmf(benchmark::State& state) { ReadPicture(state, "hall.wmf"); }
void BM_DecodeWmfAsJpeg(benchmark::State& state) { ReadPicture(state, "hall-wmf.jpg"); }
void BM_ReadEmf(benchmark::State& state) { ReadPicture(state, "hall.emf"); }
void BM_DecodeEmfAsJpeg(benchmark::State& state) { ReadPicture(state, "hall-emf.jpg"); }

void OpenFrame(benchmark::State& state, const char* frame)
{
    for (auto _ : state)
        bench::OffscreenGame()->OpenFrame(QLatin1String(frame));
}

void BM_OpenWmfFrame(benchmark::State& state) { OpenFrame(state, "WmfHall"); }
void BM_OpenWmfJpegFrame(benchmark::State& state) { OpenFrame(state, "WmfJpegHall"); }
void BM_OpenEmfFrame(benchmark::State& state) { OpenFrame(state, "EmfHall"); }
void BM_OpenEmfJpegFrame(benchmark::State& state) { OpenFrame(state, "EmfJpegHall"); }

BENCHMARK(BM_ReadWmf);
BENCHMARK(BM_DecodeWmfAsJpeg);
BENCHMARK(BM_ReadEmf);
BENCHMARK(BM_DecodeEmfAsJpeg);
BENCHMARK(BM_OpenWmfFrame);
BENCHMARK(BM_OpenWmfJpegFrame);
BENCHMARK(BM_OpenEmfFrame);
BENCHMARK(BM_OpenEmfJpegFrame);

void MakeProject(ProjectFixture& project)
{
    project.settings().SoftwareTitle = "Bench";
    project.settings().InitialFrame = "WmfHall";
    project.settings().ProjectWidth = 1024;
    project.settings().ProjectHeight = 768;
    project.writeVariables({"Door"});
    QDir().mkpath(project.file("Frames"));
    FramesFolder = project.file("Frames/");
    for (const char* type : {"wmf", "emf"})
        QFile::copy(QStringLiteral(VH_FIXTURES_DIR "/metafiles/scene-1024.") + QLatin1String(type),
                    FramesFolder + QStringLiteral("hall.") + QLatin1String(type));
    // The same pictures as JPEGs: each drawing over black, as the frame shows it.
    for (const char* type : {"wmf", "emf"}) {
        QString error;
        const QImage drawn = storage::LoadPictureByContent(FramesFolder + "hall." + QLatin1String(type), error);
        QImage flat(drawn.size(), QImage::Format_RGB32);
        flat.fill(Qt::black);
        QPainter(&flat).drawImage(0, 0, drawn);
        flat.save(FramesFolder + "hall-" + QLatin1String(type) + ".jpg", "JPEG", 85);
    }
    WriteNewFrame(project, "WmfHall", 1, "hall.wmf");
    WriteNewFrame(project, "WmfJpegHall", 1, "hall-wmf.jpg");
    WriteNewFrame(project, "EmfHall", 1, "hall.emf");
    WriteNewFrame(project, "EmfJpegHall", 1, "hall-emf.jpg");
    project.writeGeneral();
}

} // namespace

int main(int argc, char** argv)
{
    bench::OffscreenGameBenchSetUp setUp;
    setUp.makeProject = MakeProject;
    setUp.printRatios = [](const bench::RatioReporter& reporter) {
        reporter.PrintRatio("BM_ReadWmf", "BM_DecodeWmfAsJpeg", "decoding the same picture as a JPEG", 18);
        reporter.PrintRatio("BM_ReadEmf", "BM_DecodeEmfAsJpeg", "decoding the same picture as a JPEG", 18);
        reporter.PrintRatio("BM_OpenWmfFrame", "BM_OpenWmfJpegFrame", "opening the same frame with the JPEG", 18);
        reporter.PrintRatio("BM_OpenEmfFrame", "BM_OpenEmfJpegFrame", "opening the same frame with the JPEG", 18);
    };
    return bench::RunOffscreenGameBenchmarks(argc, argv, setUp);
}
