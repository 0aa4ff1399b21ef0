// A hotspot click's script that changes 100 project variables by their names and asks for a frame:
// - "host click": the game's script host as a click runs it: the requests cleared, the control
//   reset and filled ("Action", the 100 variables, 46 game objects, the wrapper and 2 KB of
//   project procedures), the wrapper run, and the requests applied;
// - "bare run": the same code as a procedure of one engine, compiled once, with the variables as
//   plain script variables: only the run;
// - "bare compile+run": a fresh engine compiles and runs the same code each time.
// The ratios printed at the end are the host's time per click against each peer.
//
#include "vbscript/Engine.h"

#include "support/RatioReporter.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "scripting/action/NullActionGameLink.h"
#include "scripting/host/ActionModuleLink.h"
#include "scripting/host/GameScriptHost.h"
#include "scripting/host/VariableScriptObjects.h"
#include "storage/ProjectVariables.h"

#include <QCoreApplication>
#include <benchmark/benchmark.h>

namespace {

constexpr int kVariables = 100;
constexpr int kGameObjects = 46;

QString ClickScript()
{
    QString code;
    for (int i = 1; i <= kVariables; ++i)
        code += QStringLiteral("v%1 = v%1 + 1\r\n").arg(i);
    code += QStringLiteral("If v1 > 30000 Then v1 = 0\r\n");
    code += QStringLiteral("Action.GoToFrame \"Cellar\", 0, 1\r\n");
    return code;
}

QString Procedures()
{
    QString code;
    for (int i = 0; i < 40; ++i)
        code += QStringLiteral("Function Helper%1(a, b)\r\n  Helper%1 = a * %1 + b\r\nEnd Function\r\n").arg(i);
    return code;
}

class BenchGame : public scripting::host::HostGame {
public:
    BenchGame()
    {
        for (int i = 0; i < kGameObjects; ++i) {
            auto* object = new vb::HostObject(u"Control");
            object->addValue(u"Visible", vb::Value::boolean(true));
            objects.append({QStringLiteral("GameObject%1").arg(i), vb::Ref<vb::Object>(object), i < 9});
        }
    }
    bool GameStopping() const override { return false; }
    bool RunningFromEditor() const override { return false; }
    void SaveClickPos(int, int) override {}
    QString ProjectProceduresCode() const override { return procedures; }
    void LoadProjectProcedures() override {}
    int ReferenceAllControlsMode() const override { return 1; }
    QList<scripting::host::GameScriptObject> VariableObjects() override { return scripting::host::ProjectVariableObjects(); }
    QList<scripting::host::GameScriptObject> GameObjects() override { return objects; }
    scripting::host::GameScriptObject SoftwareObjects() override { return {}; }
    void ShowOrNotShowAreas() override {}
    void StartUnloading() override {}
    QStringList& FramesHistory() override { return history; }
    void TransitionStep1(int) override {}
    void OpenFrame(const QString& frame, bool, int, double) override { opened = frame; }
    void ShowLoadGameWindow(bool) override {}
    void ShowSaveGameWindow() override {}
    void StopGameAndShowMenus() override {}
    void SetInterceptChecks(bool) override {}

    QString procedures = Procedures();
    QList<scripting::host::GameScriptObject> objects;
    QStringList history{QStringLiteral("Hall")};
    QString opened;
};

void HostClick(benchmark::State& state)
{
    storage::ResetProjectVariables();
    for (int i = 1; i <= kVariables; ++i)
        storage::ProjectVariables().Variables.Add(QStringLiteral("v%1").arg(i), 0, QStringLiteral("v%1").arg(i));
    platform::RecordingMessageBox messages;
    platform::SetMessageBoxService(&messages);
    scripting::NullActionGameLink link;
    scripting::host::ActionModuleLink action(link, scripting::VBScriptActionModule::Program::Runtime);
    BenchGame game;
    scripting::host::GameScriptHost host(game, action);
    host.InitializeScriptControls();
    const QString code = ClickScript();
    for (auto _ : state) {
        action.SetHotspotNumber(3);
        const bool failed = host.ExecuteVBScriptAndConsequences(code, false);
        benchmark::DoNotOptimize(failed);
    }
    if (!messages.shown().isEmpty() || game.opened != QStringLiteral("Cellar")
        || storage::ProjectVariables().Variables.Item(QStringLiteral("v100")).Value() == 0)
        state.SkipWithError("the script did not run as a click runs it");
    platform::SetMessageBoxService(nullptr);
}
BENCHMARK(HostClick)->Name("host click")->Unit(benchmark::kMicrosecond);

// The click's code as plain VBScript: the variables are script variables and Action a small object.
std::u16string BareProgram()
{
    QString text = QStringLiteral("Dim ");
    for (int i = 1; i <= kVariables; ++i)
        text += QStringLiteral("v%1%2").arg(i).arg(i < kVariables ? QStringLiteral(", ") : QStringLiteral("\r\n"));
    text += QStringLiteral("Sub Click\r\n") + ClickScript() + QStringLiteral("End Sub\r\n") + Procedures();
    return text.toStdU16String();
}

vb::Object* BareAction()
{
    auto* action = new vb::HostObject(u"Action");
    action->addMethod(u"GoToFrame", [](std::vector<vb::Value>&) { return vb::Value(); });
    return action;
}

void BareRun(benchmark::State& state)
{
    vb::Engine engine;
    engine.addObject(u"Action", BareAction(), true);
    engine.addCode(BareProgram());
    for (auto _ : state)
        benchmark::DoNotOptimize(engine.run(u"Click"));
}
BENCHMARK(BareRun)->Name("bare run")->Unit(benchmark::kMicrosecond);

void BareCompileAndRun(benchmark::State& state)
{
    const std::u16string program = BareProgram();
    for (auto _ : state) {
        vb::Engine engine;
        engine.addObject(u"Action", BareAction(), true);
        engine.addCode(program);
        benchmark::DoNotOptimize(engine.run(u"Click"));
    }
}
BENCHMARK(BareCompileAndRun)->Name("bare compile+run")->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    std::printf("\nTime per click of the host path against the bare engine on the same code:\n");
    reporter.PrintRatio("host click", "bare run", "of the bare engine's run alone", 12);
    reporter.PrintRatio("host click", "bare compile+run", "of a fresh bare engine compiling and running it", 12);
    return 0;
}
