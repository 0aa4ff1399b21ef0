// The hotspot properties window opened on a hotspot with seven sound channels, a script and the
// data of 20 plugins, filled from its files and confirmed with OK (checks, files written), beside
// reading and writing the same two files through the storage readers and writers alone.
// Goal: the window is shown and confirmed in under 150 ms.
#include "frame_editor/FrameDocument.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "properties/HotspotDialogFiles.h"
#include "properties/windows/frmAreaProperties.h"
#include "storage/EngineStatus.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Held through a pointer so that main can delete the folder explicitly once the benchmarks are
// over; until MakeProject runs, the pointer is null.
std::unique_ptr<QTemporaryDir>& Project()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// Builds the project on disk and saves one filled hotspot, number 3 of frame "Hall". Both
// benchmarks work on that hotspot's files, so the number and the frame name here must agree with
// the ones they use.
void MakeProject()
{
    Project() = std::make_unique<QTemporaryDir>();
    const QString root = Project()->path() + '/';
    for (const char* folder : {"Areas", "Frames", "Temp", "Icons", "Settings"})
        QDir().mkpath(root + folder);
    storage::SetProjectPaths(root);
    storage::ProjectSettings().ProjectName = QStringLiteral("Bench");
    storage::ProjectSettings().ProjectWidth = 640;
    storage::ProjectSettings().ProjectHeight = 480;
    platform::SettingsStore::SetDefaultRootFolder(root + "Settings/");

    properties::HotspotDialogValues values = properties::HotspotDialogValues::Initial(640, 480);
    // Seven rows that differ in their file name and in the fourth value, which is true for even c
    // (0, 2, 4, 6) and false for odd c.
    for (int c = 0; c < 7; ++c)
        values.sounds[static_cast<size_t>(c)] = {properties::HotspotSoundRow::FileEntry, QStringLiteral("sound%1.wav").arg(c), true, c % 2 == 0, 7};
    values.runScript = true;
    // Gives a script of 40 lines, each ended by a newline, with the line index as the number
    // compared.
    for (int line = 0; line < 40; ++line)
        values.script += QStringLiteral("If Score > %1 Then Score = Score - 1\n").arg(line);
    // The entries are joined with no separator between them, so the text starts
    // "{Plugin0}first}second}third{Plugin1}first" and a new entry is recognisable by its opening
    // brace.
    for (int plugin = 0; plugin < 20; ++plugin)
        values.pluginData += QStringLiteral("{Plugin%1}first}second}third").arg(plugin);
    values.showMessage = true;
    values.message = QStringLiteral("The door is locked.");
    const frame_editor::FrameDocument document(storage::ProjectPaths().ProjectTempPath, QStringLiteral("Hall"));
    properties::SaveAreaFiles(document, 3, values, {150, 300, 1500, 750});
}

void BM_OpenHotspotWindowAndOk(benchmark::State& state)
{
    for (auto _ : state) {
        // The document and the window are made anew in each pass, so their construction and
        // destruction are part of the time, and no window state carries over to the next pass.
        frame_editor::FrameDocument document(storage::ProjectPaths().ProjectTempPath, QStringLiteral("Hall"));
        properties::frmAreaProperties window(document, 3);
        window.SetType(properties::HotspotDialogMode::Hotspot, QString());
        window.LoadAreaProperties();
        window.RefreshEnabled();
        window.show();
        // Handles the events queued by show() before OK is clicked, so that showing the window is
        // measured as well as confirming it.
        QApplication::processEvents();
        // OK writes the hotspot's files, so the next pass loads what this one saved.
        window.ClickOK();
        benchmark::DoNotOptimize(window.result());
    }
}
BENCHMARK(BM_OpenHotspotWindowAndOk)->Unit(benchmark::kMillisecond);

void BM_HotspotFilesThroughStorage(benchmark::State& state)
{
    // The file names are appended directly below, so this path has to end in a slash.
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    for (auto _ : state) {
        // Both files are loaded before either is saved, and the loaded values are saved
        // unmodified. The next pass then reads the files this one wrote.
        const storage::HotspotAppearance appearance = storage::LoadHotspotAppearanceFile(temp + "3a.dat");
        const storage::HotspotAction action = storage::LoadHotspotActionFile(temp + "3b.dat", storage::HotspotActionRules{true});
        storage::SaveHotspotAppearanceFile(temp + "3a.dat", appearance);
        storage::SaveHotspotActionFile(temp + "3b.dat", action);
    }
}
BENCHMARK(BM_HotspotFilesThroughStorage)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Must happen before QApplication is constructed, which is when Qt reads the variable. A value
    // that is already set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::RecordingMessageBox boxes;
    // Installed before the benchmarks so that messages raised by the window's checks go to the
    // recorder. The recorder is a local object, so the pointer is cleared below before main
    // returns.
    platform::SetMessageBoxService(&boxes);
    MakeProject();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These names carry no iteration suffix because neither registration fixes a count; adding
    // Iterations() to one would change its reported name.
    reporter.PrintRatio("BM_OpenHotspotWindowAndOk", "BM_HotspotFilesThroughStorage", "the storage readers and writers alone", 28);
    platform::SetMessageBoxService(nullptr);
    Project().reset();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    benchmark::Shutdown();
    return 0;
}
