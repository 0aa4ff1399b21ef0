// StartRenderMenuShadow with four windows on a 1920 x 1080 backdrop (clearing the drawing, then
// laying the three shadow pieces of each window), beside one QPainter copy of the backdrop
// picture of the same size. Goal: within 2x of the copy.
#include "kit/UIBackgroundModule.h"
#include "storage/RunningMode.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

// Owns the windows, though each is also a Qt child of BackPicture; main must empty this list while
// BackPicture still exists, or both owners would delete the same widget.
std::vector<std::unique_ptr<QWidget>>& Windows()
{
    static std::vector<std::unique_ptr<QWidget>> windows;
    return windows;
}

void SetUpBackdrop()
{
    storage::RunningMode().FullScreenEditor = true;
    kit::frmUIBackground& backdrop = kit::Backdrop();
    backdrop.resize(Width, Height);
    backdrop.BackPicture->setGeometry(0, 0, Width, Height);
    QImage picture(Width, Height, QImage::Format_RGB32);
    picture.fill(QColor(40, 70, 100));
    backdrop.BackPicture->setPicture(picture);
    // Places are x, y, width, height within BackPicture. None overlap and all fit: frmMain, the
    // largest, spans 600 to 1800 across and 480 to 1040 down.
    const struct { const char* name; QRect place; } windows[] = {
        {"frmMenu", {40, 30, 520, 640}},
        {"frmFrames", {600, 30, 700, 420}},
        {"frmMain", {600, 480, 1200, 560}},
        {"frmVBScript", {80, 700, 480, 300}},
    };
    for (const auto& w : windows) {
        auto window = std::make_unique<QWidget>(backdrop.BackPicture);
        window->setObjectName(w.name);
        window->setGeometry(w.place);
        window->show();
        Windows().push_back(std::move(window));
    }
}

void BM_RenderAllShadows(benchmark::State& state)
{
    kit::frmUIBackground& backdrop = kit::Backdrop();
    for (auto _ : state) {
        backdrop.StartRenderMenuShadow();
        // Uses the drawn result, so the compiler can't discard the work being timed.
        benchmark::DoNotOptimize(backdrop.BackPicture->drawn());
    }
}
BENCHMARK(BM_RenderAllShadows)->Unit(benchmark::kMillisecond);

void BM_CopyBackdropWithQPainter(benchmark::State& state)
{
    const QImage& picture = kit::Backdrop().BackPicture->picture();
    // Same size and format as the picture made in SetUpBackdrop, so that drawing it at 0, 0 needs
    // no scaling.
    QImage target(Width, Height, QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(0, 0, picture);
        // Ends painting inside the timed loop, before the pixels are read.
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(BM_CopyBackdropWithQPainter)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is constructed, so this must come first; a
    // non-empty value from the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpBackdrop();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_RenderAllShadows", "BM_CopyBackdropWithQPainter", "the time of one QPainter copy", 22);
    // Deleting the windows first detaches them from BackPicture, so resetting the backdrop can't
    // delete them a second time.
    Windows().clear();
    kit::ResetUIBackground();
    benchmark::Shutdown();
    return 0;
}
