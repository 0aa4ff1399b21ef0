// Opening a frame from its packs against plain reads of the same files, in the same run: a frame
// of 200 hotspots (appearance and click records with variable lists and sound channels) and 20
// text boxes is packed once; then
//   OpenFrame       reads the settings file, the hotspot count, every appearance and text record
//                   and every click record through the record readers;
//   PlainItems      reads the same files item by item with the sequential reader alone (the peer);
//   PlainBytes      reads the same files' bytes.
// The ratio of OpenFrame to PlainItems is printed at the end.
#include "platform/AtomicFile.h"
#include "platform/SequentialFile.h"
#include "storage/FramePacking.h"
#include "storage/FramePacks.h"
#include "storage/FrameRecords.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>

using namespace storage;

namespace {

// Used both to build the frame and to check in OpenFrame that everything came back.
constexpr int HotspotCount = 200;
constexpr int TextCount = 20;
// Has to agree with the literal "Hall" file names in FrameFiles and MakeProject.
const QString Frame = QStringLiteral("Hall");

// The five files of the frame, shared by both plain readers so that they cover the same bytes. The
// paths are looked up at the call, so SetProjectPaths must have run before.
QStringList FrameFiles()
{
    const ProjectPathState& paths = ProjectPaths();
    return {paths.FramesPath + "Hall.fme", paths.FramesPath + "Hall.lks", paths.FramesDataPath + "Hall.fm1",
            paths.FramesDataPath + "Hall.fm2", paths.FramesDataPath + "Hall.fm3"};
}

// Builds the frame in a fixed order: folders, project paths, settings, hotspot count, loose record
// files in the temporary folder, and last the packing of those records. The folder must end with a
// slash, since the sub-folder names are appended to it directly.
void MakeProject(const QString& folder)
{
    platform::MessageRequests countBoxes;
    for (const char* sub : {"Frames", "FramesData", "Temp", "Config"})
        QDir().mkpath(folder + sub);
    SetProjectPaths(folder);
    FrameSettings settings;
    settings.FrameStyle = 1;
    settings.FrameBackground = "hall.jpg";
    settings.Channels.present = true;
    SaveFrameSettingsFile(ProjectPaths().FramesPath + "Hall.fme", settings);
    // SaveHotspotsCount is given no frame name, so the current frame has to be set before it is
    // called.
    CurrentFrame().CurrentFrameName = Frame;
    SaveHotspotsCount(HotspotCount, countBoxes);
    const QString temp = ProjectPaths().ProjectTempPath;
    // Numbers start at 1, in the file names ("1a.dat" for appearance, "1b.dat" for the click) as
    // well as in the lookups by click(n) in OpenFrame.
    for (int n = 1; n <= HotspotCount; ++n) {
        HotspotAppearance appearance;
        appearance.Left = n * 15;
        appearance.Width = 450;
        appearance.Height = 300;
        // True for every third hotspot: 3, 6, up to 198, so 66 of the 200. The file name is filled
        // in for the others too, so all records carry that text.
        appearance.HasPicture = n % 3 == 0;
        appearance.PictureFile = QStringLiteral("picture%1.bmp").arg(n);
        appearance.Cursor = "DEFAULT";
        appearance.HasVisibilityCondition = 1;
        appearance.VariablesThatMustBe0 = {QStringLiteral("Open%1").arg(n), "Night"};
        SaveHotspotAppearanceFile(temp + QStringLiteral("%1a.dat").arg(n), appearance);
        HotspotAction action;
        action.ShowMessage = 1;
        action.MessageText = QStringLiteral("You look at thing number %1, and it looks back.").arg(n);
        // True for 40 of the 200 hotspots (5, 10, up to 200), while the target frame's name is
        // stored in each record.
        action.GoToFrame = n % 5 == 0;
        action.TargetFrame = "Cellar";
        action.ChangeVariablesLists = 1;
        action.VariablesToOne = {QStringLiteral("Seen%1").arg(n)};
        action.RunScript = true;
        action.Script = "If Variable(|Seen|) = 1 Then Action.GoToFrame |Cellar|";
        action.Channels.present = true;
        action.Channels.records = {{0, true, false, 8, "step.wav"}};
        SaveHotspotActionFile(temp + QStringLiteral("%1b.dat").arg(n), action);
    }
    for (int t = 1; t <= TextCount; ++t) {
        TextBoxFile text;
        text.Caption = QStringLiteral("A line of text number %1").arg(t);
        text.X = t * 150;
        text.FontName = "Tahoma";
        text.FontSize = 12;
        SaveTextBoxFile(temp + TextBoxFileName(t), text);
    }
    // Packing comes last because it works from the loose files written above. A failure is printed
    // to stderr and the program goes on; the count check in OpenFrame then tells whether the frame
    // can be read whole.
    FramePackingProblems problems;
    if (!PackFrameData(Frame, temp, true, problems))
        std::fprintf(stderr, "packing the benchmark frame failed\n");
}

// Mean time per iteration by benchmark name, filled by Record and read by main after the run. The
// static local is built on first use and lives until the program ends.
std::map<std::string, double>& MeanNanoseconds()
{
    static std::map<std::string, double> means;
    return means;
}

// The library may call a benchmark function several times while it looks for a suitable iteration
// count; each call overwrites the entry, so the last one stays. For example, 3,000,000 ns over 10
// iterations is stored as 300,000. With no iterations nothing is stored, which also avoids
// dividing by zero.
void Record(benchmark::State& state, const char* name, double totalNanoseconds)
{
    if (state.iterations() > 0)
        MeanNanoseconds()[name] = totalNanoseconds / double(state.iterations());
}

// Reads the frame through the record readers. The hotspots must be read before the click records,
// which are built from them. The function keeps its own steady-clock total for the ratios, apart
// from the time the library reports.
void OpenFrame(benchmark::State& state)
{
    platform::MessageRequests countBoxes;
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        const FrameSettings settings = LoadFrameSettingsFile(ProjectPaths().FramesPath + "Hall.fme");
        const qint16 count = ReadHotspotsCount(Frame, countBoxes);
        const FrameHotspots hotspots = ReadFrameHotspots(Frame);
        const FrameTexts texts = ReadFrameTexts(Frame);
        const FrameClickRecords clicks = FrameClickRecords::read(Frame, hotspots);
        int actions = 0;
        // has_value() adds 1 for each click record found, so a whole frame gives 200.
        for (int n = 1; n <= count; ++n)
            actions += clicks.click(n).has_value();
        benchmark::DoNotOptimize(settings.FrameStyle + actions + hotspots.hotspots.size() + texts.texts.size());
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
        // Checked after the total is updated, so the check does not count in the ratios. It guards
        // against a fast time that comes from records that were not read.
        if (actions != HotspotCount || hotspots.hotspots.size() != HotspotCount || texts.texts.size() != TextCount)
            state.SkipWithError("the frame did not read back whole");
    }
    Record(state, "OpenFrame", total);
}

// The peer: walks the same five files item by item and drops each item, so its time holds the
// sequential reading without the building of records. Files are opened again in each round, as a
// frame opening would need.
void PlainItems(benchmark::State& state)
{
    const QStringList files = FrameFiles();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qsizetype items = 0;
        for (const QString& file : files) {
            platform::SequentialReader reader = platform::SequentialReader::fromFile(file);
            while (!reader.atEnd()) {
                benchmark::DoNotOptimize(reader.readItem());
                ++items;
            }
        }
        benchmark::DoNotOptimize(items);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, "PlainItems", total);
}

// The lower floor: whole-file reads with no splitting into items. Summing the sizes gives the
// optimizer a result it must keep.
void PlainBytes(benchmark::State& state)
{
    const QStringList files = FrameFiles();
    double total = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        qsizetype bytes = 0;
        for (const QString& file : files)
            bytes += platform::ReadWholeFileBytes(file).size();
        benchmark::DoNotOptimize(bytes);
        total += std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
    }
    Record(state, "PlainBytes", total);
}

} // namespace

// The summary in main uses the names passed to Record, not these registrations, so options added
// here change the library's report but not the lookup.
BENCHMARK(OpenFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainItems)->Unit(benchmark::kMicrosecond);
BENCHMARK(PlainBytes)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QTemporaryDir folder;
    // "Project" does not exist yet; mkpath creates it together with its sub-folders. The temporary
    // folder is removed when main ends.
    MakeProject(folder.path() + "/Project/");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto& means = MeanNanoseconds();
    // A benchmark filter on the command line can leave out some of the three, and at() would throw
    // for a missing name, so the ratios are printed only when all have a mean. Means of 900,000
    // and 300,000 ns would print as 3.00x.
    if (means.count("OpenFrame") && means.count("PlainItems") && means.count("PlainBytes")) {
        std::printf("OpenFrame / PlainItems (the sequential reader alone on the same files): %.2fx\n",
                    means.at("OpenFrame") / means.at("PlainItems"));
        std::printf("OpenFrame / PlainBytes (the files' bytes only): %.2fx\n",
                    means.at("OpenFrame") / means.at("PlainBytes"));
    }
    return 0;
}
