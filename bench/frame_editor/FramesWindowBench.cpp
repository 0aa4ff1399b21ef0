// The Frames window shown for a project of 1,000 frames in 20 folders with 600 assignments (its
// settings, the folder tree and the listing of "Project Frames (All)"), then switched to one
// folder, beside listing the 1,000 frame files with QDir into a plain QStandardItemModel.
// Goal: within 3x of the plain listing.
#include "frame_editor/windows/frmFrames.h"
#include "platform/SettingsStore.h"
#include "shell/MainMenuState.h"
#include "storage/FrameFolders.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSection.h"
#include "storage/ProjectSettings.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir& Temp()
{
    static QTemporaryDir temp;
    return temp;
}

void SetUpProject()
{
    const QString project = Temp().filePath("Manor");
    for (const char* folder : {"Frames", "FramesData", "Config", "Thumbnails", "Temp"})
        QDir().mkpath(project + '/' + folder);
    platform::SettingsStore::SetDefaultRootFolder(Temp().filePath("settings"));
    storage::SetProjectPaths(project);
    storage::ProjectSettings().ProjectName = "Manor";
    for (int i = 0; i < 1000; ++i) {
        QFile frame(storage::ProjectPaths().FramesPath + QStringLiteral("Frame%1.fme").arg(i, 4, 10, QLatin1Char('0')));
        frame.open(QIODevice::WriteOnly);
        frame.write("0\r\n\"255\"\r\n");
    }
    QStringList folders;
    for (int f = 0; f < 20; ++f)
        folders << QStringLiteral("Folder %1").arg(f, 2, 10, QLatin1Char('0'));
    storage::SaveFrameFolders(folders);
    QList<storage::FrameAssignment> assignments;
    for (int i = 0; i < 600; ++i)
        assignments.append({QStringLiteral("Frame%1").arg(i, 4, 10, QLatin1Char('0')), folders[i % 20]});
    storage::SaveFrameAssignments(assignments);
    // The listing is measured in the "Details" style; thumbnails have their own benchmark.
    storage::WriteProjectSetting(storage::ProjectSectionKey::View4, QStringLiteral("1"));
}

// The window is made once per editor session; each project's first showing loads its settings,
// its tree and its frames.
void BM_ShowFramesWindow(benchmark::State& state)
{
    frame_editor::frmFrames window;
    for (auto _ : state) {
        shell::MainMenu().FramesListLoaded = false;
        window.LoadFramesWindowSettings();
        window.RefreshFramesWindow();
        shell::MainMenu().FramesListLoaded = true;
        window.ListFramesOfFolder(QStringLiteral("Folder 05"));
        benchmark::DoNotOptimize(window.LView->topLevelItemCount());
    }
}
BENCHMARK(BM_ShowFramesWindow)->Unit(benchmark::kMillisecond);

void BM_ListFramesIntoAPlainModel(benchmark::State& state)
{
    for (auto _ : state) {
        QStandardItemModel model;
        model.setHorizontalHeaderLabels({QStringLiteral("Frame Name"), QStringLiteral("Folder")});
        const QStringList files = QDir(storage::ProjectPaths().FramesPath).entryList({QStringLiteral("*.fme")}, QDir::Files);
        for (const QString& file : files)
            model.appendRow({new QStandardItem(file.chopped(4)), new QStandardItem(QStringLiteral("Default Folder"))});
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_ListFramesIntoAPlainModel)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    SetUpProject();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ShowFramesWindow", "BM_ListFramesIntoAPlainModel", "the plain listing", 22);
    storage::ResetProjectPaths();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    benchmark::Shutdown();
    return 0;
}
