// Encodes a 1920 x 1080 photograph-like picture at qualities 75 and 90 with our encoder and with
// libjpeg-turbo, both with 4:4:4 sampling, optimised Huffman tables, the float DCT and the same
// quantisation tables. Reports each one's time, size and PSNR (both files decoded by libjpeg), and
// at the end our time, size and PSNR beside libjpeg-turbo's.
#include "imaging/DeviceContext.h"
#include "imaging/cJpeg.h"

#include <QImage>
#include <benchmark/benchmark.h>
#include <cmath>
#include <ctime>
#include <cstdio>
#include <map>
#include <vector>
// jpeglib.h needs size_t and FILE declared first.
#include <jpeglib.h>

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;

const QImage& Picture()
{
    static const QImage picture = [] {
        QImage image(Width, Height, QImage::Format_RGB32);
        std::uint32_t state = 12345;
        for (int y = 0; y < Height; ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < Width; ++x) {
                state = state * 1664525u + 1013904223u;
                double noise = double((state >> 24) & 0x0F) - 7.5;
                double u = double(x) / Width, v = double(y) / Height;
                double r = 40 + 150 * u + 30 * std::sin(x * 0.03) * std::cos(y * 0.02) + noise;
                double g = 60 + 120 * v + 25 * std::cos((x + y) * 0.013) + noise;
                double b = 180 - 100 * u * v + ((x / 97 + y / 61) % 2 ? 35 : -35) + noise;
                auto clamp = [](double value) { return int(std::lround(std::clamp(value, 0.0, 255.0))); };
                line[x] = qRgb(clamp(r), clamp(g), clamp(b));
            }
        }
        return image;
    }();
    return picture;
}

std::vector<unsigned char> EncodeOurs(int quality)
{
    imaging::cJpeg jpeg;
    jpeg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    jpeg.SetQuality(quality);
    QImage& picture = const_cast<QImage&>(Picture());
    imaging::DeviceContext context(&picture);
    jpeg.SampleHDC(&context, Width, Height, 0, 0);
    QByteArray file = jpeg.EncodeFile();
    return std::vector<unsigned char>(file.begin(), file.end());
}

std::vector<unsigned char> EncodeLibjpeg(int quality)
{
    imaging::cJpeg tables;
    tables.SetQuality(quality);
    jpeg_compress_struct compressor;
    jpeg_error_mgr errors;
    compressor.err = jpeg_std_error(&errors);
    jpeg_create_compress(&compressor);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&compressor, &buffer, &size);
    compressor.image_width = Width;
    compressor.image_height = Height;
    compressor.input_components = 4;
    compressor.in_color_space = JCS_EXT_BGRX;
    jpeg_set_defaults(&compressor);
    for (int id = 0; id < 2; ++id) {
        unsigned int natural[64];
        for (int p = 0; p < 64; ++p)
            natural[p] = tables.QuantTables(id).Qk[std::size_t(imaging::cJpeg::ZigZag()[std::size_t(p)])];
        jpeg_add_quant_table(&compressor, id, natural, 100, TRUE);
    }
    for (int c = 0; c < 3; ++c)
        compressor.comp_info[c].h_samp_factor = compressor.comp_info[c].v_samp_factor = 1;
    compressor.dct_method = JDCT_FLOAT;
    compressor.optimize_coding = TRUE;
    jpeg_start_compress(&compressor, TRUE);
    while (compressor.next_scanline < compressor.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(Picture().constScanLine(int(compressor.next_scanline)));
        jpeg_write_scanlines(&compressor, &row, 1);
    }
    jpeg_finish_compress(&compressor);
    jpeg_destroy_compress(&compressor);
    std::vector<unsigned char> file(buffer, buffer + size);
    free(buffer);
    return file;
}

double Psnr(const std::vector<unsigned char>& file)
{
    jpeg_decompress_struct decompressor;
    jpeg_error_mgr errors;
    decompressor.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&decompressor);
    jpeg_mem_src(&decompressor, file.data(), file.size());
    jpeg_read_header(&decompressor, TRUE);
    decompressor.out_color_space = JCS_RGB;
    jpeg_start_decompress(&decompressor);
    std::vector<unsigned char> row(std::size_t(decompressor.output_width) * 3);
    double sum = 0;
    while (decompressor.output_scanline < decompressor.output_height) {
        int y = int(decompressor.output_scanline);
        JSAMPROW rowPointer = row.data();
        jpeg_read_scanlines(&decompressor, &rowPointer, 1);
        const QRgb* line = reinterpret_cast<const QRgb*>(Picture().constScanLine(y));
        for (int x = 0; x < Width; ++x) {
            double dr = row[3 * std::size_t(x)] - qRed(line[x]);
            double dg = row[3 * std::size_t(x) + 1] - qGreen(line[x]);
            double db = row[3 * std::size_t(x) + 2] - qBlue(line[x]);
            sum += dr * dr + dg * dg + db * db;
        }
    }
    jpeg_finish_decompress(&decompressor);
    jpeg_destroy_decompress(&decompressor);
    double mse = sum / (3.0 * Width * Height);
    return 10.0 * std::log10(255.0 * 255.0 / mse);
}

struct Result {
    double seconds = 0;
    std::size_t bytes = 0;
    double psnr = 0;
};
std::map<std::pair<int, bool>, Result> Results;

// Both encoders run on one thread: its processor time is the fair measure on a busy machine.
double ThreadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

template <bool Ours>
void BM_EncodeJpeg(benchmark::State& state)
{
    const int quality = int(state.range(0));
    std::vector<unsigned char> file;
    double seconds = 0;
    long runs = 0;
    for (auto _ : state) {
        double start = ThreadSeconds();
        file = Ours ? EncodeOurs(quality) : EncodeLibjpeg(quality);
        seconds += ThreadSeconds() - start;
        ++runs;
        benchmark::DoNotOptimize(file.data());
    }
    Result& result = Results[{quality, Ours}];
    result.seconds = seconds / double(runs);
    result.bytes = file.size();
    result.psnr = Psnr(file);
    state.counters["bytes"] = double(result.bytes);
    state.counters["PSNR_dB"] = result.psnr;
}

void BM_Ours(benchmark::State& state) { BM_EncodeJpeg<true>(state); }
void BM_LibjpegTurbo(benchmark::State& state) { BM_EncodeJpeg<false>(state); }

BENCHMARK(BM_Ours)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegTurbo)->Arg(75)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    Picture();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("\n%-8s %14s %14s %12s %12s   (processor time)\n", "quality", "time ratio", "size ratio", "PSNR ours", "PSNR peer");
    for (int quality : {75, 90}) {
        auto ours = Results.find({quality, true});
        auto peer = Results.find({quality, false});
        if (ours == Results.end() || peer == Results.end())
            continue;
        std::printf("%-8d %13.2fx %13.4fx %9.2f dB %9.2f dB   (ours / libjpeg-turbo)\n", quality,
                    ours->second.seconds / peer->second.seconds, double(ours->second.bytes) / double(peer->second.bytes),
                    ours->second.psnr, peer->second.psnr);
    }
    return 0;
}
