// The project properties dialog on a project of 1,000 frames with 50 text presets and 30
// title-screen schemes in the shared folders: loaded, set up, activated and closed with OK, which
// writes Config/General and Config/Texts. The peer, in the same run, lists the same three folders,
// reads each scheme file and the two settings files once, and writes the two files again.
// Goal: within 3x of the peer.
#include "ProjectFixture.h"
#include "project_settings/windows/frmProjectProperties.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/SkinnedMessageBox.h"
#include "shell/EditorPaths.h"
#include "storage/InterfaceTextsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/SchemeFile.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDate>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The folder is created on the first call and lives until the program exits, when the destructor
// of QTemporaryDir removes it with its contents.
QTemporaryDir& Folder()
{
    static QTemporaryDir folder;
    return folder;
}

// Both benchmarks call this before their timed loops, so the set-up isn't measured. The library
// may call a benchmark function more than once, and either benchmark may be filtered out; the
// static flag makes the first call do the work and later ones return at once.
void Prepare()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    ProjectFixture project(Folder().path() + '/', "Large");
    project.createAsEditor();
    // The frame files are tiny and alike: the peer lists their names without opening them.
    for (int i = 0; i < 1000; ++i)
        project.writeFile(QStringLiteral("Frames/Frame %1.fme").arg(i), "1\r\n\"\"\r\n#FALSE#\r\n");
    const QString presets = Folder().filePath("Presets/");
    const QString schemes = Folder().filePath("Schemes/");
    QDir().mkpath(presets);
    QStringList texts;
    for (int i = 1; i <= 52; ++i)
        texts << QStringLiteral("Text %1").arg(i);
    for (int i = 0; i < 50; ++i)
        storage::WriteTextPreset(presets + QStringLiteral("Preset %1.pre").arg(i), QStringLiteral("Preset %1").arg(i), texts);
    storage::SchemeFile scheme;
    scheme.pictures = QStringList(4, QStringLiteral("[DEFAULT]"));
    scheme.colours = {0, 0xFFFFFF, 0x808080, 0xC0C0C0};
    for (int i = 0; i < 30; ++i) {
        QDir().mkpath(schemes + QStringLiteral("Scheme %1").arg(i));
        storage::WriteSchemeFile(schemes + QStringLiteral("Scheme %1/Scheme.txt").arg(i), scheme, QDate(2026, 1, 1));
    }
    // Points the shared folders at the temporary ones. ListAndReadOnce takes its paths from these
    // same two states, so it works on the presets and schemes written above.
    shell::EditorPaths().PresetsPath = presets;
    storage::ApplicationPaths().SchemesPath = schemes;
    project.makeCurrent();
}

void OpenAndOk(benchmark::State& state)
{
    Prepare();
    for (auto _ : state) {
        // Built inside the loop, so constructing and destroying the dialog count towards the
        // measured time.
        project_settings::frmProjectProperties dialog;
        dialog.LoadProject();
        dialog.SetTab();
        dialog.Form_Activate();
        dialog.ClickOK();
        // A dialog that did not accept OK has not done the work being compared, so the run is
        // reported as an error instead of giving a misleading time.
        if (dialog.result() != QDialog::Accepted)
            state.SkipWithError("OK refused");
    }
}
// A fixed iteration count becomes part of the reported name, here "OpenAndOk/iterations:10". The
// PrintRatio call in main spells out that suffix, so change both together.
BENCHMARK(OpenAndOk)->Unit(benchmark::kMillisecond)->Iterations(10);

void ListAndReadOnce(benchmark::State& state)
{
    Prepare();
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    for (auto _ : state) {
        const QStringList frames = QDir(paths.FramesPath).entryList({QStringLiteral("*.fme")}, QDir::Files);
        const QStringList presets = QDir(shell::EditorPaths().PresetsPath).entryList({QStringLiteral("*.pre")}, QDir::Files);
        const QStringList schemes = QDir(storage::ApplicationPaths().SchemesPath).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        // Schemes are subfolders, each holding its own Scheme.txt. The folder name is appended
        // directly, which relies on SchemesPath ending in a slash, as Prepare sets it.
        for (const QString& scheme : schemes)
            benchmark::DoNotOptimize(storage::ReadSchemeFile(storage::ApplicationPaths().SchemesPath + scheme + "/Scheme.txt"));
        for (const char* name : {"General", "Texts"}) {
            const QString path = paths.ConfigPath + QLatin1String(name);
            // Writes back the very bytes just read, so the settings files keep their contents from
            // pass to pass and the benchmark can be repeated.
            platform::WriteFileAtomically(path, platform::ReadWholeFileBytes(path));
        }
        benchmark::DoNotOptimize(frames.size() + presets.size());
    }
}
BENCHMARK(ListAndReadOnce)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so this has to come first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    platform::RecordingMessageBox boxes;
    platform::RecordingSkinnedMessageBox skinned;
    // Both services are registered by pointer to local objects. They are set before the benchmarks
    // open a dialog and cleared again below, while the objects still exist.
    platform::SetMessageBoxService(&boxes);
    platform::SetSkinnedMessageBoxService(&skinned);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("OpenAndOk/iterations:10", "ListAndReadOnce/iterations:10",
                        "listing the folders, reading the schemes and settings files once, writing the settings", 24);
    platform::SetMessageBoxService(nullptr);
    platform::SetSkinnedMessageBoxService(nullptr);
    benchmark::Shutdown();
    return 0;
}
