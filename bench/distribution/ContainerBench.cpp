// The package container against zlib on the same data in the same run: a generated project folder
// of text packs, BMP pictures and WAV sounds, packed into one folder archive, then compressed and
// decompressed by the Huffman container and by zlib (level 6 and level 1, and inflate).
// Reports MB/s both ways, the sizes, the container's speed as a ratio of zlib's, and the peak
// memory of each coder. Times are the measuring thread's processor time, so a busy machine
// slows both sides alike; peak memory is measured in a child process per coder.
#include "distribution/CompressionControl.h"
#include "distribution/FolderArchive.h"
#include "distribution/clsHuffman.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

namespace {

QByteArray TextPack(int index, QRandomGenerator& random)
{
    static const char* const words[] = {"\"Hall\"", "\"#TRUE#\"", "\"#FALSE#\"", "\"Version 4.7.1\"", "0", "1", "\"door.bmp\"",
                                        "\"----- SEPARATOR -----\"", "\"Step.wav\"", "\"\"", "15", "4500", "\"Kitchen\""};
    QByteArray text;
    for (int line = 0; line < 4000 + index * 50; ++line) {
        text += words[random.bounded(13)];
        if (random.bounded(4) == 0)
            text += QByteArray::number(random.bounded(10000) * 15);
        text += "\r\n";
    }
    return text;
}

QByteArray Bitmap(int width, int height, int bits, QRandomGenerator& random)
{
    const int stride = ((width * bits / 8) + 3) & ~3;
    QByteArray pixels(stride * height, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < stride; ++x) // smooth shading with a little noise, as scanned scenery
            pixels[y * stride + x] = static_cast<char>((x / 3 + y / 2) % 200 + random.bounded(6));
    QByteArray header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    return header + pixels;
}

QByteArray Wave(int seconds, QRandomGenerator& random)
{
    const int samples = 22050 * seconds;
    QByteArray data(samples * 2, '\0');
    for (int i = 0; i < samples; ++i) {
        const double value = 6000 * std::sin(i * 0.05) * std::sin(i * 0.0007) + random.bounded(400) - 200;
        const qint16 sample = static_cast<qint16>(value);
        data[2 * i] = static_cast<char>(sample & 0xFF);
        data[2 * i + 1] = static_cast<char>((sample >> 8) & 0xFF);
    }
    return QByteArray("RIFF....WAVEfmt ") + QByteArray(28, '\0') + data;
}

// The folder archive of a generated project: 40 text packs, 12 pictures, 6 sounds.
const QByteArray& ProjectArchive()
{
    static const QByteArray archive = [] {
        QRandomGenerator random(2024);
        QByteArray bytes;
        distribution::AppendArchiveCount(bytes, 58);
        for (int i = 0; i < 40; ++i)
            distribution::AppendArchiveEntry(bytes, QStringLiteral("FramesData/Frame%1.fm3").arg(i), TextPack(i, random));
        for (int i = 0; i < 12; ++i)
            distribution::AppendArchiveEntry(bytes, QStringLiteral("Frames/Scene%1.bmp").arg(i), Bitmap(640, 480, i % 3 == 0 ? 8 : 24, random));
        for (int i = 0; i < 6; ++i)
            distribution::AppendArchiveEntry(bytes, QStringLiteral("Areas/Sound%1.wav").arg(i), Wave(2 + i, random));
        return bytes;
    }();
    return archive;
}

QByteArray Deflate(const QByteArray& input, int level)
{
    uLongf size = compressBound(static_cast<uLong>(input.size()));
    QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(input.constData()),
              static_cast<uLong>(input.size()), level);
    out.resize(static_cast<qsizetype>(size));
    return out;
}

double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

std::map<std::string, double> bestSeconds;
std::map<std::string, qint64> outputSizes;

template <class Work>
void Measure(benchmark::State& state, const std::string& name, Work work)
{
    const qint64 inputSize = ProjectArchive().size();
    double best = 1e30;
    for (auto _ : state) {
        const double start = ThreadSeconds();
        const qint64 produced = work();
        const double seconds = ThreadSeconds() - start;
        best = std::min(best, seconds);
        outputSizes[name] = produced;
        state.SetIterationTime(seconds);
    }
    bestSeconds[name] = best;
    state.SetBytesProcessed(state.iterations() * inputSize);
    state.counters["MB/s"] = inputSize / best / 1e6;
}

void ContainerEncode(benchmark::State& state)
{
    Measure(state, "container encode", [] {
        QByteArray buffer = ProjectArchive();
        distribution::clsHuffman coder;
        coder.EncodeByte(buffer, static_cast<qint32>(buffer.size()));
        return static_cast<qint64>(buffer.size());
    });
}

void ContainerDecode(benchmark::State& state)
{
    QByteArray container = ProjectArchive();
    distribution::clsHuffman().EncodeByte(container, static_cast<qint32>(container.size()));
    QByteArray check = container;
    distribution::clsHuffman().DecodeByte(check, static_cast<qint32>(check.size()));
    if (check != ProjectArchive())
        state.SkipWithError("the container does not decode to the archive");
    Measure(state, "container decode", [&] {
        QByteArray buffer = container;
        distribution::clsHuffman coder;
        coder.DecodeByte(buffer, static_cast<qint32>(buffer.size()));
        return static_cast<qint64>(buffer.size());
    });
}

void ZlibDeflate(benchmark::State& state)
{
    const int level = static_cast<int>(state.range(0));
    Measure(state, "zlib deflate " + std::to_string(level), [&] { return static_cast<qint64>(Deflate(ProjectArchive(), level).size()); });
}

void ZlibInflate(benchmark::State& state)
{
    const QByteArray compressed = Deflate(ProjectArchive(), 6);
    Measure(state, "zlib inflate", [&] {
        uLongf size = static_cast<uLongf>(ProjectArchive().size());
        QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
        uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.constData()),
                   static_cast<uLong>(compressed.size()));
        return static_cast<qint64>(size);
    });
}

// The highest resident memory of a child process that runs the work once on the shared inputs, in
// bytes above that of a child that does nothing.
long PeakChildKilobytes(const std::function<void()>& work)
{
    const pid_t child = fork();
    if (child == 0) {
        if (work)
            work();
        _exit(0);
    }
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child)
        return -1;
    return usage.ru_maxrss;
}

void ReportPeakMemory()
{
    const QByteArray& archive = ProjectArchive();
    QByteArray container = archive;
    distribution::clsHuffman().EncodeByte(container, static_cast<qint32>(container.size()));
    const QByteArray deflated = Deflate(archive, 6);
    const long idle = PeakChildKilobytes({});
    const std::pair<const char*, std::function<void()>> coders[] = {
        {"container encode", [&] {
             QByteArray buffer = archive;
             distribution::clsHuffman().EncodeByte(buffer, static_cast<qint32>(buffer.size()));
         }},
        {"container decode", [&] {
             QByteArray buffer = container;
             distribution::clsHuffman().DecodeByte(buffer, static_cast<qint32>(buffer.size()));
         }},
        {"zlib deflate 6", [&] { Deflate(archive, 6); }},
        {"zlib inflate", [&] {
             uLongf size = static_cast<uLongf>(archive.size());
             QByteArray out(static_cast<qsizetype>(size), Qt::Uninitialized);
             uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(deflated.constData()),
                        static_cast<uLong>(deflated.size()));
         }},
    };
    std::printf("  peak memory above an idle copy of the process (data %.1f MB):\n", archive.size() / 1e6);
    for (const auto& [name, work] : coders) {
        const long peak = PeakChildKilobytes(work);
        if (peak < 0 || idle < 0)
            continue;
        const double bytes = static_cast<double>(peak - idle) * 1024.0;
        std::printf("    %-18s %8.1f MB  (%.2fx the data)\n", name, bytes / 1e6, bytes / archive.size());
    }
}

BENCHMARK(ContainerEncode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibDeflate)->Arg(6)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ContainerDecode)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(ZlibInflate)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double input = static_cast<double>(ProjectArchive().size());
    std::printf("\nProject archive: %.1f MB\n", input / 1e6);
    for (const auto& [name, seconds] : bestSeconds)
        std::printf("  %-18s %8.1f MB/s   output %10lld bytes\n", name.c_str(), input / seconds / 1e6,
                    static_cast<long long>(outputSizes[name]));
    auto ratio = [](const char* ours, const char* peer) {
        if (bestSeconds.count(ours) && bestSeconds.count(peer))
            std::printf("  %s is %.2fx the speed of %s\n", ours, bestSeconds[peer] / bestSeconds[ours], peer);
    };
    ratio("container encode", "zlib deflate 6");
    ratio("container encode", "zlib deflate 1");
    ratio("container decode", "zlib inflate");
    if (outputSizes.count("container encode") && outputSizes.count("zlib deflate 6"))
        std::printf("  sizes: container %.1f%%, zlib level 6 %.1f%% of the archive\n",
                    100.0 * outputSizes["container encode"] / input, 100.0 * outputSizes["zlib deflate 6"] / input);
    ReportPeakMemory();
    return 0;
}
