// One eraser move of the rippling-water wizard with its widest pen (61 pixels) on a 1024 x 768
// selection: the white line on the mask, the drawing redrawn from the picture and ANDed with the
// mask. The peer is a plain QPainter copy of the same whole picture, measured in the same run; the
// wizard's goal is a move well inside one 16 ms screen refresh.
#include "frame_editor/windows/frmRipplingWater.h"
#include "support/RatioReporter.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage image(1024, 768, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb((x * 7) & 255, (y * 5) & 255, ((x + y) * 3) & 255));
        return image;
    }();
    return picture;
}

void EraserMove(benchmark::State& state)
{
    QImage drawing = Picture();
    QImage mask(Picture().size(), QImage::Format_RGB32);
    mask.fill(Qt::black);
    int step = 0;
    for (auto _ : state) {
        // A move of 12 pixels across the selection, as a quick drag gives.
        const QPointF from(100 + (step % 60) * 12, 380);
        const QPointF to = from + QPointF(12, 3);
        frame_editor::PaintWaterStroke(drawing, mask, Picture(), from, to, 61, true);
        benchmark::DoNotOptimize(drawing.constBits());
        ++step;
    }
}
BENCHMARK(EraserMove)->Unit(benchmark::kMicrosecond);

void PlainCopy(benchmark::State& state)
{
    QImage target(Picture().size(), QImage::Format_RGB32);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawImage(QPoint(0, 0), Picture());
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    }
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("EraserMove", "PlainCopy", "a QPainter copy of the 1024 x 768 picture");
    const auto move = reporter.nanoseconds.find("EraserMove");
    if (move != reporter.nanoseconds.end())
        std::printf("EraserMove %.3f ms a move (goal: under 16 ms)\n", move->second / 1e3); // microseconds
    benchmark::Shutdown();
    return 0;
}
