// Times, on a 1024 x 768 scene: an alphablend step, a slide step and a rippling-water step (wave
// and mask over the whole scene, half of it water), each beside the peer: a plain QPainter copy of
// the same picture onto a picture of the same size. At the end each step's time is reported as a
// ratio to the copy and in milliseconds of processor time against the 4 ms budget of a step (a
// 60 Hz frame is 16.7 ms).
#include "platform/WaterEffect.h"
#include "scripting/RipplingWater.h"
#include "scripting/TransitionRenderer.h"
#include "scripting/TransitionsModule.h"

#include <QPainter>
#include <benchmark/benchmark.h>
#include <ctime>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int Width = 1024;
constexpr int Height = 768;

QImage Scene(int seed)
{
    QImage image(Width, Height, QImage::Format_RGB32);
    for (int y = 0; y < Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < Width; ++x)
            line[x] = qRgb((x * 7 + seed) & 0xff, (y * 5 + x / 3) & 0xff, (x ^ y ^ seed) & 0xff);
    }
    return image;
}

QImage HalfMask()
{
    QImage mask(Width, Height, QImage::Format_Mono);
    mask.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            mask.setPixel(x, y, y >= Height / 2 ? 0 : 1);
    return mask;
}

std::map<std::string, double> Seconds; // processor seconds per step, by benchmark

// Processor time of this thread: other work on the machine does not count.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

template <typename Step>
void Measure(benchmark::State& state, const std::string& name, Step step)
{
    const double start = ThreadSeconds();
    std::int64_t count = 0;
    for (auto _ : state) {
        step();
        ++count;
    }
    if (count > 0)
        Seconds[name] = (ThreadSeconds() - start) / double(count);
}

void PlainCopy(benchmark::State& state)
{
    const QImage source = Scene(1);
    QImage target(Width, Height, QImage::Format_RGB32);
    Measure(state, "copy", [&] {
        QPainter painter(&target);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(0, 0), source);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
    });
}
BENCHMARK(PlainCopy)->Unit(benchmark::kMillisecond);

void AlphablendStep(benchmark::State& state)
{
    scripting::ImageTransitionSurface surface(Scene(1), Scene(90));
    int alpha = 0;
    Measure(state, "alphablend step", [&] {
        surface.drawBlend(alpha = (alpha + 7) % 256);
        benchmark::DoNotOptimize(surface.scene().constBits());
    });
}
BENCHMARK(AlphablendStep)->Unit(benchmark::kMillisecond);

void SlideStep(benchmark::State& state)
{
    scripting::ImageTransitionSurface surface(Scene(1), Scene(90));
    surface.prepareSlide(scripting::TransitionSlideLeft);
    double progress = 0;
    Measure(state, "slide step", [&] {
        progress = std::fmod(progress + 0.01, 1.0);
        surface.placeMovingBox(scripting::TransitionSlideLeft,
                               scripting::SlideBoxPosition(scripting::TransitionSlideLeft, QSize(Width, Height), progress));
        benchmark::DoNotOptimize(surface.scene().constBits());
    });
}
BENCHMARK(SlideStep)->Unit(benchmark::kMillisecond);

void RipplingWaterStep(benchmark::State& state)
{
    scripting::RipplingWaterSettings settings;
    settings.width = Width;
    settings.height = Height;
    settings.size = 8;
    settings.speed = 8;
    scripting::RipplingWaterPictures pictures;
    pictures.prepare(Scene(1), settings, HalfMask());
    float phase = 0;
    Measure(state, "water step", [&] {
        pictures.step(phase += 0.1f);
        benchmark::DoNotOptimize(pictures.water().constBits());
    });
}
BENCHMARK(RipplingWaterStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto copy = Seconds.find("copy");
    if (copy == Seconds.end())
        return 0;
    std::printf("\n%-16s %12s %14s   (1024 x 768, processor time)\n", "step", "ms per step", "ratio to copy");
    for (const char* name : {"alphablend step", "slide step", "water step"}) {
        const auto found = Seconds.find(name);
        if (found == Seconds.end())
            continue;
        std::printf("%-16s %12.3f %13.2fx   (budget 4 ms: %s)\n", name, found->second * 1000.0,
                    found->second / copy->second, found->second * 1000.0 < 4.0 ? "within" : "over");
    }
    std::printf("%-16s %12.3f %13.2fx   (peer: plain QPainter copy)\n", "copy", copy->second * 1000.0, 1.0);
    return 0;
}
