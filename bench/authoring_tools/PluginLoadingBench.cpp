// Loading a project's 20 enabled plugins among 200 installed ones (each found by internal name
// through the plugin query, which reads the installed files afresh up to the internal name),
// beside reading the 200 plugin files whole once. Goal: within 10x of the plain reading.
#include "authoring_tools/PluginPropertyQuery.h"
#include "platform/MessageBox.h"
#include "scripting/plugins/PluginFile.h"
#include "scripting/plugins/PluginsModule.h"
#include "storage/ProjectPaths.h"
#include "support/RatioReporter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir>& Folder()
{
    static std::unique_ptr<QTemporaryDir> folder;
    return folder;
}

// 200 plugins with some code and parameters; every tenth one enabled, so the lookups reach
// from the start to the end of the listing.
void MakePlugins()
{
    Folder() = std::make_unique<QTemporaryDir>();
    const QString root = Folder()->path() + '/';
    QDir().mkpath(root + "Plugins");
    QDir().mkpath(root + "Project/Config");
    QStringList enabled;
    for (int i = 0; i < 200; ++i) {
        scripting::PluginInfo plugin;
        plugin.FileName = QStringLiteral("Plugin%1").arg(i, 3, 10, QLatin1Char('0'));
        plugin.Name = plugin.FileName;
        plugin.InternalName = QStringLiteral("internal%1").arg(i);
        plugin.Description = QStringLiteral("A plugin that does something useful.");
        plugin.OnLoadCode = QStringLiteral("Count%1 = 0\r\n").repeated(20).arg(i);
        plugin.GlobalProcedures = QStringLiteral("Sub Work%1(a, b)\r\nResult = a & b\r\nEnd Sub\r\n").arg(i).repeated(10);
        plugin.IntegerVariables = {QStringLiteral("Count%1").arg(i)};
        plugin.HasHotspotCommand = true;
        plugin.HotspotProcedure = QStringLiteral("Work%1").arg(i);
        plugin.ParameterCaptions = {"One", "Two", "Three"};
        plugin.ParameterTypes = {0, 1, 2};
        plugin.ParameterDefaults = {"1", "text", ""};
        plugin.ParameterFolders = {"", "", "5"};
        plugin.Components = {QStringLiteral("control%1.ocx").arg(i)};
        scripting::WritePluginFile(root + "Plugins/" + plugin.FileName + ".pl1", plugin, QDate(2026, 1, 1));
        if (i % 10 == 5)
            enabled << plugin.InternalName;
    }
    QFile list(root + "Project/Config/Plugins");
    list.open(QIODevice::WriteOnly);
    list.write(scripting::EnabledPluginListBytes(enabled));
    list.close();
    storage::SetProjectPaths(root + "Project/");
    storage::ApplicationPaths().PluginsPath = root + "Plugins/";
    // The files are sound: the query has no boxes to hand back.
    scripting::PluginSeams().installedPluginFileName = [](const QString& internalName) {
        platform::MessageRequests problems;
        return authoring::GetPluginProperty(authoring::plugin_query::ByInternalName, authoring::plugin_query::FileName,
                                            internalName, false, problems);
    };
}

void BM_LoadTwentyOfTwoHundred(benchmark::State& state)
{
    for (auto _ : state) {
        scripting::LoadPlugins();
        if (scripting::LoadedPlugins().PluginsCount() != 20)
            state.SkipWithError("not every enabled plugin loaded");
    }
}
BENCHMARK(BM_LoadTwentyOfTwoHundred)->Unit(benchmark::kMillisecond);

void BM_ReadTwoHundredFilesWhole(benchmark::State& state)
{
    const QString folder = storage::ApplicationPaths().PluginsPath;
    const QStringList files = QDir(folder).entryList({"*.pl1"}, QDir::Files, QDir::Name);
    for (auto _ : state) {
        qint64 total = 0;
        for (const QString& file : files) {
            QFile plugin(folder + file);
            plugin.open(QIODevice::ReadOnly);
            total += plugin.readAll().size();
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ReadTwoHundredFilesWhole)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    platform::ScopedRecordingMessageBox boxes;
    MakePlugins();
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_LoadTwentyOfTwoHundred", "BM_ReadTwoHundredFilesWhole", "reading the files whole once", 28);
    benchmark::Shutdown();
    Folder().reset();
    return 0;
}
