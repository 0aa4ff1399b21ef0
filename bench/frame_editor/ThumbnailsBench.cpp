// Making thumbnails and filling the frame browser, each beside the work that bounds it, in the
// same run: 500 thumbnails of frames with 800 x 600 JPEG backgrounds, 20 hotspots and 5 texts
// beside decoding the same 500 JPEGs with QImageReader (goal: within 1.5x); the browser filled
// with 1,000 cells beside painting the same 1,000 scaled cards with QPainter (goal: within 2x).
#include "FrameFixtures.h"
#include "frame_editor/windows/ThumbnailDrawing.h"
#include "frame_editor/windows/frmBrowser.h"
#include "frame_editor/windows/frmThumbnails.h"
#include "platform/SettingsStore.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

ProjectFixture& Project()
{
    static std::unique_ptr<ProjectFixture> project = [] {
        auto made = std::make_unique<ProjectFixture>(Folder().path() + u'/');
        made->writeGeneral();
        made->makeCurrent();
        storage::ProjectSettings().ProjectWidth = 800;
        storage::ProjectSettings().ProjectHeight = 600;
        QDir().mkpath(made->file("Thumbnails"));
        QImage picture(800, 600, QImage::Format_RGB32);
        for (int y = 0; y < 600; ++y)
            for (int x = 0; x < 800; ++x)
                picture.setPixel(x, y, qRgb((x * 3) & 255, (y * 5) & 255, ((x ^ y) * 7) & 255));
        QList<FixtureHotspot> hotspots(20);
        for (int h = 0; h < 20; ++h)
            hotspots[h].appearance = HotspotRect(20 + h * 35, 40 + h * 20, 60, 40);
        QList<storage::TextBoxFile> texts;
        for (int t = 0; t < 5; ++t) {
            storage::TextBoxFile text;
            text.Caption = QStringLiteral("Text number %1").arg(t);
            text.X = (40 + t * 100) * 15;
            text.Y = (500 - t * 60) * 15;
            text.FontSize = 12;
            texts << text;
        }
        for (int f = 0; f < 500; ++f) {
            const QString name = QStringLiteral("Frame%1").arg(f, 3, 10, QLatin1Char('0'));
            picture.setPixel(0, 0, qRgb(f & 255, 0, 0));
            picture.save(made->file("Frames/" + name + ".jpg"), "JPG", 90);
            WriteNewFrame(*made, name, 1, name + ".jpg");
            WriteFramePacks(*made, name, hotspots, texts);
        }
        return made;
    }();
    return *project;
}

void MakeThumbnails(benchmark::State& state)
{
    Project().makeCurrent();
    for (auto _ : state) {
        for (int f = 0; f < 500; ++f)
            QFile::remove(frame_editor::ThumbnailPath(QStringLiteral("Frame%1").arg(f, 3, 10, QLatin1Char('0'))));
        frame_editor::frmThumbnails generator;
        generator.PrepareThumbsToUpdate();
        generator.CreateMissingThumbnails();
    }
}
BENCHMARK(MakeThumbnails)->Unit(benchmark::kMillisecond)->Iterations(2);

void DecodeBackgrounds(benchmark::State& state)
{
    Project();
    for (auto _ : state)
        for (int f = 0; f < 500; ++f) {
            const QImage picture =
                QImageReader(Project().file(QStringLiteral("Frames/Frame%1.jpg").arg(f, 3, 10, QLatin1Char('0')))).read();
            benchmark::DoNotOptimize(picture.constBits());
        }
}
BENCHMARK(DecodeBackgrounds)->Unit(benchmark::kMillisecond)->Iterations(2);

// 1,000 frames whose thumbnails exist: the 500 above, each listed twice under another name.
void BrowserCells(bool browser, benchmark::State& state)
{
    Project().makeCurrent();
    static bool doubled = false;
    if (!doubled) {
        frame_editor::RefreshThumbnails();
        for (int f = 0; f < 500; ++f) {
            const QString name = QStringLiteral("Frame%1").arg(f, 3, 10, QLatin1Char('0'));
            QFile::copy(Project().file("Frames/" + name + ".fme"), Project().file("Frames/Copy" + name + ".fme"));
            QFile::copy(frame_editor::ThumbnailPath(name), frame_editor::ThumbnailPath("Copy" + name));
        }
        doubled = true;
    }
    if (browser) {
        frame_editor::frmBrowser window;
        window.resize(1600, 1200);
        window.ResizeAll();
        for (auto _ : state)
            window.RefreshAll();
        return;
    }
    const QStringList files = QDir(storage::ProjectPaths().ThumbnailsPath).entryList({QStringLiteral("*.bmp")});
    for (auto _ : state) {
        QImage page(1580, 1120, QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        int x = 1, y = 1;
        for (const QString& file : files) {
            const QImage thumbnail(storage::ProjectPaths().ThumbnailsPath + file);
            painter.drawImage(QRect(x, y, 45, 30), thumbnail, QRect(10, 10, 90, 60));
            x += 46;
            if (x > 1580 - 45) {
                x = 1;
                y = y + 31 > 1120 - 30 ? 1 : y + 31;
            }
        }
    }
}
void FillBrowser(benchmark::State& state) { BrowserCells(true, state); }
void PaintCells(benchmark::State& state) { BrowserCells(false, state); }
BENCHMARK(FillBrowser)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PaintCells)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    platform::SettingsStore::SetDefaultRootFolder(Folder().path() + QStringLiteral("/settings"));
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("MakeThumbnails/iterations:2", "DecodeBackgrounds/iterations:2",
                        "decoding the 500 backgrounds with QImageReader", 28);
    reporter.PrintRatio("FillBrowser/iterations:3", "PaintCells/iterations:3",
                        "painting the 1,000 scaled cards with QPainter", 28);
    benchmark::Shutdown();
    return 0;
}
