// The web-page export and the handheld package of a generated project of 1,000 frames (each with
// a picture background and one picture hotspot) and 2,000 JPEG pictures, against a plain copy of
// the same 2,000 picture files into a fresh folder in the same run. Each export reads every frame
// file and pack, checks the project, writes 1,001 pages and copies the pictures (the package also
// its numbered files and its information file); the goal is within 1.5x of the copy for both.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "platform/SkinnedMessageBox.h"
#include "publishing/HTMLExport.h"
#include "publishing/PortableExport.h"
#include "storage/ProjectPaths.h"
#include "storage/ShellOpen.h"
#include "support/RatioReporter.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

namespace {

constexpr int FrameCount = 1000;
QString OutputRoot;
int OutputNumber = 0;

// Goes on at every question and opens the folder (the recording opener takes it instead of a file
// manager); keeps the first warning or failure to print at the end.
class GoOnQuestions : public publishing::ExportQuestions {
public:
    bool continueDespiteWarnings(const QStringList& problems) override
    {
        note(problems.join(QStringLiteral("\r\n")));
        return true;
    }
    bool createOutputFolder(const QString&, const QString&) override { return true; }
    bool openOutputFolder(const QString&) override { return true; }
    void failed(const publishing::ExportFailure& failure) override { note(failure.words()); }
    void showBoxes(const platform::MessageRequests& boxes) override
    {
        for (const platform::MessageRequest& box : boxes)
            note(box.text);
    }
    QString firstTrouble;

private:
    void note(const QString& text)
    {
        if (firstTrouble.isEmpty())
            firstTrouble = text;
    }
};
GoOnQuestions Questions;

// A 640 x 480 scene of soft shading with some detail, about the size of a real game's picture.
QByteArray ScenePicture(int index)
{
    QImage image(640, 480, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb((x + index * 7) % 256, (y * 2 + index) % 256, ((x ^ y) + index * 3) % 256));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 85);
    return bytes;
}

void MakeProject(ProjectFixture& project)
{
    project.settings().SoftwareTitle = "Bench";
    project.settings().InitialFrame = "F0000";
    project.settings().ProjectWidth = 640;
    project.settings().ProjectHeight = 480;
    project.writeGeneral();
    project.writeVariables({"Key", "Lamp"});
    QList<QByteArray> pictures;
    for (int i = 0; i < 16; ++i)
        pictures.append(ScenePicture(i));
    for (int i = 0; i < FrameCount; ++i) {
        const QString number = QString::number(i).rightJustified(4, u'0');
        project.writeFile("Frames/back" + number + ".jpg", pictures[i % 16]);
        project.writeFile("Areas/spot" + number + ".jpg", pictures[(i + 5) % 16]);
        storage::FrameSettings settings;
        settings.FrameStyle = 1;
        settings.FrameBackground = "back" + number + ".jpg";
        WriteFrameSettings(project, "F" + number, settings);
        FixtureHotspot spot{HotspotRect(100, 100, 120, 90), GoToAction("F" + QString::number((i + 1) % FrameCount).rightJustified(4, u'0')), {}};
        spot.appearance.HasPicture = true;
        spot.appearance.PictureFile = "spot" + number + ".jpg";
        spot.click->ChangeVariablesLists = 1;
        spot.click->VariablesToInvert = {"Lamp"};
        spot.appearance.HasVisibilityCondition = 1;
        spot.appearance.VariablesThatMustBe0 = {"Key"};
        WriteFramePacks(project, "F" + number, {spot});
    }
    project.makeCurrent();
    storage::ProjectSettings() = project.settings();
}

QString FreshOutput()
{
    const QString folder = OutputRoot + "/out" + QString::number(++OutputNumber) + '/';
    QDir().mkpath(folder);
    return folder;
}

void BM_ExportHTML(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshOutput();
        state.ResumeTiming();
        if (!publishing::CompileHTML(folder, true, Questions))
            state.SkipWithError("the export failed");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExportHTML)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// The questions go on ("Continue anyway", "Continue") and have the folder opened.
void BM_CompilePortable(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshOutput();
        state.ResumeTiming();
        publishing::CompilePortable(folder, Questions);
        state.PauseTiming();
        if (!QFileInfo::exists(folder + "Bench output/00001.a"))
            state.SkipWithError("the package was not written");
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CompilePortable)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

void BM_CopyPictures(benchmark::State& state)
{
    const storage::ProjectPathState& paths = storage::ProjectPaths();
    QStringList sources;
    for (const QString& folder : {paths.AreasPath, paths.FramesPath})
        for (const QString& name : QDir(folder).entryList({"*.jpg"}, QDir::Files, QDir::Name))
            sources.append(folder + name);
    for (auto _ : state) {
        state.PauseTiming();
        const QString folder = FreshOutput();
        state.ResumeTiming();
        int number = 5;
        for (const QString& source : sources)
            QFile::copy(source, folder + QString::number(number++).rightJustified(5, u'0') + ".a");
        state.PauseTiming();
        QDir(folder).removeRecursively();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CopyPictures)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QTemporaryDir projectFolder, outputs;
    OutputRoot = outputs.path();
    platform::ScopedRecordingSkinnedMessageBox boxes;
    storage::RecordingShellOpener opener;
    storage::ApplicationPaths().AppPath = VH_APPLICATION_DIR;
    ProjectFixture project(projectFolder.path(), "Bench");
    MakeProject(project);

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const platform::SkinnedMessageRequest& box : boxes.shown())
        if (box.icon != platform::SkinnedIcon::Information && box.icon != platform::SkinnedIcon::Success) {
            std::printf("warning: a box was shown: %s\n", qPrintable(box.text));
            break;
        }
    if (!Questions.firstTrouble.isEmpty())
        std::printf("warning: the export reported: %s\n", qPrintable(Questions.firstTrouble));
    std::printf("\n");
    reporter.PrintRatio("BM_ExportHTML/min_time:2.000/real_time", "BM_CopyPictures/min_time:2.000/real_time",
                        "a plain copy of the 2,000 pictures (goal: within 1.5x)", 40);
    reporter.PrintRatio("BM_CompilePortable/min_time:2.000/real_time", "BM_CopyPictures/min_time:2.000/real_time",
                        "a plain copy of the 2,000 pictures (goal: within 1.5x)", 40);
    return 0;
}
