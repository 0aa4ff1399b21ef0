// The Frames window shown for a project of 1,000 frames in 20 folders with 600 assignments (its
// settings, the folder tree and the listing of "Project Frames (All)"), then switched to one
// folder, beside listing the 1,000 frame files with QDir into a plain QStandardItemModel.
// Goal: within 3x of the plain listing. The same showing in the "Thumbnails" style, with every
// thumbnail made, is measured beside them too.
#include "frame_editor/windows/ThumbnailDrawing.h"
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
#include <QImage>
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
    storage::WriteFrameAssignments(assignments);
    QImage thumbnail(frame_editor::ThumbnailWidth, frame_editor::ThumbnailHeight, QImage::Format_RGB32);
    thumbnail.fill(Qt::gray);
    for (int i = 0; i < 1000; ++i)
        thumbnail.save(frame_editor::ThumbnailPath(QStringLiteral("Frame%1").arg(i, 4, 10, QLatin1Char('0'))), "BMP");
}

void ShowAndSwitch(frame_editor::frmFrames& window)
{
    shell::MainMenu().FramesListLoaded = false;
    window.LoadFramesWindowSettings();
    window.RefreshFramesWindow();
    shell::MainMenu().FramesListLoaded = true;
    window.ListFramesOfFolder(QStringLiteral("Folder 05"));
}

// The window is made once per editor session; each project's first showing loads its settings,
// its tree and its frames.
void BM_ShowFramesWindow(benchmark::State& state)
{
    storage::WriteProjectSetting(storage::ProjectSectionKey::View4, QStringLiteral("1"));
    frame_editor::frmFrames window;
    for (auto _ : state) {
        ShowAndSwitch(window);
        benchmark::DoNotOptimize(window.LView->topLevelItemCount());
    }
}
BENCHMARK(BM_ShowFramesWindow)->Unit(benchmark::kMillisecond);

// The window's default style: each listing brings the thumbnails up to date and shows them.
void BM_ShowFramesWindowAsThumbnails(benchmark::State& state)
{
    storage::WriteProjectSetting(storage::ProjectSectionKey::View4, QStringLiteral("0"));
    frame_editor::frmFrames window;
    // The first showing also pays once for fresh memory under its 1,000 pictures, several times
    // what a showing costs later; it is left out, so the runs agree.
    ShowAndSwitch(window);
    for (auto _ : state) {
        ShowAndSwitch(window);
        benchmark::DoNotOptimize(window.ImgListThumbs.size());
    }
    storage::WriteProjectSetting(storage::ProjectSectionKey::View4, QStringLiteral("1"));
}
BENCHMARK(BM_ShowFramesWindowAsThumbnails)->Unit(benchmark::kMillisecond);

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
    reporter.PrintRatio("BM_ShowFramesWindow", "BM_ListFramesIntoAPlainModel", "the plain listing", 33);
    reporter.PrintRatio("BM_ShowFramesWindowAsThumbnails", "BM_ListFramesIntoAPlainModel", "the plain listing", 33);
    storage::ResetProjectPaths();
    platform::SettingsStore::SetDefaultRootFolder(QString());
    benchmark::Shutdown();
    return 0;
}
