// "Bring To Top" on hotspot 1 of a frame with 200 hotspots in the frame editor (renumbering the
// working files of all 200, then reloading the frame), beside renaming each of the same files
// once in a plain loop, in the same run. Reports the ratio; the goal is 4x.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "support/RatioReporter.h"

#include "frame_editor/FrameDocument.h"
#include "frame_editor/windows/FrameLoader.h"
#include "frame_editor/windows/frmMain.h"
#include "platform/MessageBox.h"
#include "platform/SettingsStore.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int Hotspots = 200;

void BM_BringToTopAndReload(benchmark::State& state)
{
    for (auto _ : state) {
        frame_editor::FrameDocument(storage::ProjectPaths().ProjectTempPath, storage::CurrentFrame().CurrentFrameName).RestackHotspot(frame_editor::Restack::ToFront, 1);
        frame_editor::ReloadCurrentFrame();
    }
}

void BM_BringToTopFilesOnly(benchmark::State& state)
{
    for (auto _ : state)
        frame_editor::FrameDocument(storage::ProjectPaths().ProjectTempPath, storage::CurrentFrame().CurrentFrameName).RestackHotspot(frame_editor::Restack::ToFront, 1);
}

// Each file of the frame's hotspots renamed once, to a name of its own and back on the next pass.
void BM_PlainRenameLoop(benchmark::State& state)
{
    const QString temp = storage::ProjectPaths().ProjectTempPath;
    QStringList names;
    for (const QString& name : QDir(temp).entryList(QDir::Files))
        if (name.endsWith(QStringLiteral(".dat")) || name.endsWith(QStringLiteral(".drg")))
            names.append(name);
    bool away = false;
    for (auto _ : state) {
        for (const QString& name : names) {
            const QString moved = QStringLiteral("x") + name;
            if (away ? !QFile::rename(temp + moved, temp + name) : !QFile::rename(temp + name, temp + moved))
                state.SkipWithError("a rename failed");
        }
        away = !away;
    }
    if (away)
        for (const QString& name : names)
            QFile::rename(temp + QStringLiteral("x") + name, temp + name);
    state.counters["files"] = double(names.size());
}

BENCHMARK(BM_BringToTopAndReload)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BringToTopFilesOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainRenameLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    platform::MessageRequests problems;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir folder;
    platform::SettingsStore::SetDefaultRootFolder(folder.filePath(QStringLiteral("settings")));
    platform::ScopedRecordingMessageBox boxes;
    ProjectFixture project(folder.path());
    project.settings().ProjectWidth = 800;
    project.settings().ProjectHeight = 600;
    project.createAsEditor();
    WriteNewFrame(project, QStringLiteral("Hall"), 0, QStringLiteral("65280"));
    QList<FixtureHotspot> hotspots;
    for (int i = 0; i < Hotspots; ++i) {
        FixtureHotspot hotspot{HotspotRect((i % 20) * 40, (i / 20) * 60, 30, 30), GoToAction(QStringLiteral("Hall")), {}};
        // Every tenth hotspot takes an inventory item.
        if (i % 10 == 0)
            hotspot.drops.append({QStringLiteral("Key"), storage::HotspotAction()});
        hotspots << hotspot;
    }
    WriteFramePacks(project, QStringLiteral("Hall"), hotspots);
    storage::ProjectSettings().ProjectWidth = 800;
    storage::ProjectSettings().ProjectHeight = 600;
    frame_editor::OpenFrameInEditor(QStringLiteral("Hall"));
    if (storage::ReadWorkingHotspotsCount(QStringLiteral("Hall"), problems) != Hotspots
        || frame_editor::frmMain::Instance().Area.size() != size_t(Hotspots) + 1) {
        std::printf("the frame did not open with its %d hotspots\n", Hotspots);
        return 1;
    }

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    reporter.PrintRatio("BM_BringToTopAndReload", "BM_PlainRenameLoop", "renaming each file once (goal 4x)", 24);
    reporter.PrintRatio("BM_BringToTopFilesOnly", "BM_PlainRenameLoop", "renaming each file once", 24);
    if (!boxes.shown().isEmpty())
        std::printf("messages shown: %lld, the first: %s\n", static_cast<long long>(boxes.shown().size()),
                    qPrintable(boxes.shown().first().text));
    benchmark::Shutdown();
    delete &frame_editor::frmMain::Instance();
    return 0;
}
