// The frames operations dialog at scale: its file-location mode filled for 10,000 media files
// (listing by wildcards, sizes, padding, sorting into the list) beside a plain QDir listing with
// sizes of the same two folders; and merging OK for 500 pairs of 1 MB packs (the merge list, then
// every merged pack) beside copying the same bytes with QFile.
#include "frame_operations/FramePairs.h"
#include "frame_operations/windows/frmFramesOperations.h"
#include "storage/ProjectPaths.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int MediaFiles = 10000;
constexpr int Pairs = 500;

std::unique_ptr<QTemporaryDir>& Project()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

QString FrameName(int index)
{
    return QStringLiteral("frame%1").arg(index, 3, 10, QLatin1Char('0'));
}

void MakeProject()
{
    Project() = std::make_unique<QTemporaryDir>();
    const QString root = Project()->path() + '/';
    for (const char* folder : {"Areas", "Frames", "FramesData", "Config", "Copies"})
        QDir().mkpath(root + folder);
    const char* kinds[] = {"bmp", "wav", "jpg", "avi", "mp3", "gif", "txt", "asf"};
    for (int index = 0; index < MediaFiles; ++index)
        WriteFile(root + (index % 2 ? "Areas" : "Frames") + QStringLiteral("/file%1.").arg(index) + kinds[index % 8],
                  QByteArray(100 + (index * 37) % 5000, 'x'));
    const QByteArray pack(1024 * 1024, 'p');
    for (int index = 0; index < Pairs; ++index) {
        WriteFile(root + "Frames/" + FrameName(index) + ".fme", "1\r\n");
        WriteFile(root + "FramesData/" + FrameName(index) + ".fm1", pack);
    }
    storage::SetProjectPaths(root);
}

// Frame i merged with frame i + 1 (the last with the first).
QList<frame_operations::FrameRow> MergeRows()
{
    QList<frame_operations::FrameRow> rows;
    for (int index = 0; index < Pairs; ++index)
        rows.append({FrameName(index), QStringLiteral("Default Folder"), FrameName((index + 1) % Pairs)});
    return rows;
}

void BM_FillFileLocations(benchmark::State& state)
{
    for (auto _ : state) {
        frame_operations::frmFramesOperations dialog;
        dialog.SetMultiCDMode();
        benchmark::DoNotOptimize(dialog.iNumberOfCDs);
    }
}
BENCHMARK(BM_FillFileLocations)->Unit(benchmark::kMillisecond);

void BM_PlainDirListingWithSizes(benchmark::State& state)
{
    const auto& paths = storage::ProjectPaths();
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& folder : {paths.FramesPath, paths.AreasPath}) {
            for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files, QDir::Name))
                total += info.size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainDirListingWithSizes)->Unit(benchmark::kMillisecond);

void BM_MergingOk(benchmark::State& state)
{
    const QList<frame_operations::FrameRow> rows = MergeRows();
    platform::MessageRequests problems;
    for (auto _ : state) {
        frame_operations::SaveMergeFrames(rows, problems);
        benchmark::DoNotOptimize(frame_operations::ApplyMergeFrames(rows, problems));
    }
}
BENCHMARK(BM_MergingOk)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_CopyingTheSameBytes(benchmark::State& state)
{
    const QString data = storage::ProjectPaths().FramesDataPath;
    const QString copies = Project()->path() + "/Copies/";
    for (auto _ : state) {
        for (int index = 0; index < Pairs; ++index) {
            QByteArray bytes;
            for (const int source : {index, (index + 1) % Pairs}) {
                QFile in(data + FrameName(source) + ".fm1");
                in.open(QIODevice::ReadOnly);
                bytes += in.readAll();
            }
            WriteFile(copies + FrameName(index) + ".mr1", bytes);
        }
    }
}
BENCHMARK(BM_CopyingTheSameBytes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    MakeProject();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_FillFileLocations", "BM_PlainDirListingWithSizes",
                        "the time of a plain QDir listing with sizes", 24);
    reporter.PrintRatio("BM_MergingOk/iterations:3", "BM_CopyingTheSameBytes/iterations:3", "the time of copying the same bytes", 24);
    Project().reset();
    benchmark::Shutdown();
    return 0;
}
