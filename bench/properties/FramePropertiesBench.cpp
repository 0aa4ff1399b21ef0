// Opening the frame properties dialog (its window, the destination list of 1,000 frames and a
// frame file of all 75 items) beside a plain QDir listing of the same frame files. Goal: the
// dialog shown in under 200 ms.
#include "platform/SettingsStore.h"
#include "properties/FramePropertiesFile.h"
#include "properties/windows/frmFrameProperties.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Returns the pointer itself by reference, so that MakeProject can fill it and main can reset it,
// which deletes the folder at a chosen moment and not during static destruction.
std::unique_ptr<QTemporaryDir>& Project()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

void MakeProject()
{
    Project() = std::make_unique<QTemporaryDir>();
    const QString root = Project()->path() + '/';
    QDir().mkpath(root + "Frames");
    QDir().mkpath(root + "Settings");
    // BM_PlainFrameListing takes FramesPath from this state, so it must be set before the
    // benchmarks run.
    storage::SetProjectPaths(root);
    platform::SettingsStore::SetDefaultRootFolder(root + "Settings/");
    storage::ProjectSettings().ProjectName = QStringLiteral("Bench");
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    // One set of values is built here and saved unchanged to all 1,000 files, so whichever frame
    // is opened has the same load.
    properties::FramePropertiesValues frame = properties::DefaultFrameValues(640, 480, QStringLiteral("0.8"), QStringLiteral("2"));
    frame.picture = true;
    frame.pictureFile = QStringLiteral("hall.jpg");
    frame.timer = true;
    // Names one of the frames written below, so the destination exists in the project.
    frame.destination = QStringLiteral("Frame 0500");
    frame.channels[0].play(QStringLiteral("rain.wav"));
    frame.script = QStringLiteral("MsgBox \"hello\"");
    for (int index = 0; index < 1000; ++index) {
        // The index is padded with zeros to four digits: 7 gives "Frame 0007.fme" and the last is
        // "Frame 0999.fme". Sorting by name therefore gives numeric order, and the "Frame 0001"
        // opened by the benchmark exists.
        const QString path = root + QStringLiteral("Frames/Frame %1.fme").arg(index, 4, 10, QLatin1Char('0'));
        properties::SaveFrameValues(path, QString(), frame);
    }
}

void BM_OpenFrameProperties(benchmark::State& state)
{
    for (auto _ : state) {
        properties::frmFrameProperties dialog;
        dialog.SetTab();
        dialog.LoadFrameProperties(QStringLiteral("Frame 0001"));
        dialog.show();
        // show() leaves events waiting in the queue; handling them here brings that work into the
        // measured pass.
        QApplication::processEvents();
        benchmark::DoNotOptimize(dialog.comboTimerDestination->count());
    }
}
BENCHMARK(BM_OpenFrameProperties)->Unit(benchmark::kMillisecond);

void BM_PlainFrameListing(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(QDir(storage::ProjectPaths().FramesPath).entryList({QStringLiteral("*.fme")}, QDir::Files, QDir::Name));
}
BENCHMARK(BM_PlainFrameListing)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept, so the benchmark can also be run on a
    // real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The benchmarks do no set-up of their own and depend on this call having run.
    MakeProject();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_OpenFrameProperties", "BM_PlainFrameListing", "the time of a plain QDir listing of the frames", 24);
    // Deletes the project folder now; the settings root, which lay inside it, is then set to an
    // empty path.
    Project().reset();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    benchmark::Shutdown();
    return 0;
}
