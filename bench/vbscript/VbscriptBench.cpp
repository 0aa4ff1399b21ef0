// Runs each program of programs/ in our engine, in CPython 3 (python3) and in
// Lua 5.4 (lua5.4), best of several runs each, and prints the times and ratios.
// Every implementation times only the program's work, not interpreter start-up, in processor
// time of its process (Lua's os.clock() measures nothing else), so that a loaded machine
// does not count other processes' time against one side.
// Then the programs of processes/ run as whole processes, the command-line host against
// lua5.4, start-up included: processor time of each process as the system reports it, the
// two programs taken in turns and their medians compared, and the same programs in-process.
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/Object.h"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

// Processor time of this process in milliseconds.
double CpuMilliseconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

constexpr int kRuns = 5;   // best of: a loaded machine slows single runs by up to half
const std::string kPrograms = VH_BENCH_PROGRAMS;
const std::string kProcesses = VH_BENCH_PROCESSES;
const std::string kHost = VH_BENCH_HOST;

struct Timing {
    double milliseconds = -1;   // negative: peer not available
    std::string result;
};

std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

Timing RunOurs(const std::string& name)
{
    const std::u16string code = vb::FromUtf8(ReadFile(kPrograms + "/" + name + ".vbs"));
    Timing best;
    for (int run = 0; run < kRuns; ++run) {
        vb::Engine engine;
        const double start = CpuMilliseconds();
        engine.addCode(code);
        const double ms = CpuMilliseconds() - start;
        if (best.milliseconds < 0 || ms < best.milliseconds)
            best.milliseconds = ms;
        best.result = vb::ToUtf8(vb::ToText(engine.global(u"Result")));
    }
    return best;
}

// Runs a fixed command (no outside input reaches it) and reads "milliseconds result".
Timing RunPeer(const std::string& command)
{
    Timing timing;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return timing;
    char buffer[256] = {};
    std::string output;
    while (fgets(buffer, sizeof buffer, pipe))
        output += buffer;
    if (pclose(pipe) != 0)
        return timing;
    std::istringstream in(output);
    in >> timing.milliseconds >> timing.result;
    if (!in)
        timing.milliseconds = -1;
    return timing;
}

Timing RunPython(const std::string& name)
{
    const std::string script =
        "import importlib.util, time\n"
        "loader = importlib.util.spec_from_file_location('p', '" + kPrograms + "/" + name + ".py')\n"
        "m = importlib.util.module_from_spec(loader); loader.loader.exec_module(m)\n"
        "best = None\n"
        "for _ in range(" + std::to_string(kRuns) + "):\n"
        "    t = time.process_time(); r = m.run(); d = (time.process_time() - t) * 1000\n"
        "    best = d if best is None or d < best else best\n"
        "print(best, r)\n";
    return RunPeer("python3 -c \"" + script + "\" 2>/dev/null");
}

Timing RunLua(const std::string& name)
{
    const std::string script = "local run = dofile('" + kPrograms + "/" + name + ".lua') local best, r "
                               "for i = 1, " + std::to_string(kRuns) + " do local t = os.clock() r = run() "
                               "local d = (os.clock() - t) * 1000 if not best or d < best then best = d end end "
                               "print(best, r)";
    return RunPeer("lua5.4 -e \"" + script + "\" 2>/dev/null");
}

std::string Cell(double value, int width)
{
    char text[32];
    if (value < 0)
        std::snprintf(text, sizeof text, "%*s", width, "n/a");
    else
        std::snprintf(text, sizeof text, "%*.1f", width, value);
    return text;
}

std::string Ratio(double ours, double peer)
{
    char text[32];
    if (peer <= 0)
        std::snprintf(text, sizeof text, "%10s", "n/a");
    else
        std::snprintf(text, sizeof text, "%9.2fx", ours / peer);
    return text;
}

// A click script of about `kilobytes` KB: procedures with conditions, loops, calls and strings,
// as games write them, in VBScript and the same program in Python.
std::pair<std::string, std::string> ClickScripts(int kilobytes)
{
    std::string vbs;
    std::string py;
    for (int i = 0; vbs.size() < static_cast<std::size_t>(kilobytes) * 1024; ++i) {
        const std::string n = std::to_string(i);
        vbs += "Sub Click" + n + "(hotspot, count)\n"
               "    Dim i, text\n"
               "    If hotspot = " + n + " And count > 2 Then\n"
               "        text = \"Door \" & hotspot & \" opened\"\n"
               "    ElseIf count = 0 Then\n"
               "        text = UCase(Left(\"closed door\", 6))\n"
               "    Else\n"
               "        For i = 1 To count\n"
               "            text = text & Chr(64 + i)\n"
               "        Next\n"
               "    End If\n"
               "    Note = text\n"
               "End Sub\n";
        py += "def click" + n + "(hotspot, count):\n"
              "    text = ''\n"
              "    if hotspot == " + n + " and count > 2:\n"
              "        text = 'Door ' + str(hotspot) + ' opened'\n"
              "    elif count == 0:\n"
              "        text = 'closed door'[:6].upper()\n"
              "    else:\n"
              "        for i in range(1, count + 1):\n"
              "            text = text + chr(64 + i)\n"
              "    note = text\n";
    }
    return {vbs, py};
}

// Compile time per kilobyte of source: parsing and compiling a click script in our engine, and
// CPython's compile() of the same program written in Python.
void ReportCompileTimes()
{
    std::cout << "\ncompile        source KB  vbscript ms/KB  python3 ms/KB  vbs/python\n";
    for (const int kilobytes : {4, 64}) {
        const auto [vbs, py] = ClickScripts(kilobytes);
        const std::u16string code = vb::FromUtf8(vbs);
        double best = -1;
        for (int run = 0; run < kRuns * 3; ++run) {
            const double start = CpuMilliseconds();
            vb::Engine::checkSyntax(code);
            const double ms = CpuMilliseconds() - start;
            if (best < 0 || ms < best)
                best = ms;
        }
        const double ours = best / (static_cast<double>(vbs.size()) / 1024.0);
        const std::string file = "/tmp/vbscript_bench_compile_" + std::to_string(kilobytes) + ".py";
        std::ofstream(file, std::ios::binary) << py;
        const Timing python = RunPeer("python3 -c \"import time\nsrc = open('" + file + "').read()\nbest = None\n"
                                      "for _ in range(" + std::to_string(kRuns * 3) + "):\n"
                                      "    t = time.process_time(); compile(src, 'click', 'exec'); d = (time.process_time() - t) * 1000\n"
                                      "    best = d if best is None or d < best else best\n"
                                      "print(best / (len(src) / 1024.0), 0)\" 2>/dev/null");
        std::remove(file.c_str());
        std::printf("click script   %9d  %14.3f  %13s  %s\n", kilobytes, ours,
                    python.milliseconds < 0 ? "n/a" : std::to_string(python.milliseconds).substr(0, 6).c_str(),
                    Ratio(ours, python.milliseconds).c_str());
    }
}

// Runs a program as its own process (no shell) and returns the processor time the system
// reports for it, user and system, with the first word it printed.
Timing RunProcess(const std::vector<std::string>& argv)
{
    Timing timing;
    int out[2];
    if (pipe(out) != 0)
        return timing;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string output;
    char buffer[256];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    if (spawned != 0)
        return timing;
    int status = 0;
    rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return timing;
    timing.milliseconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0
                        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    if (!(std::istringstream(output) >> timing.result))
        timing.result = "-";   // printed nothing
    return timing;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? -1 : values[values.size() / 2];
}

// WScript for a program run in-process: Echo keeps the first word of the last line.
class EchoSink final : public vb::Object {
public:
    std::u16string typeName() const override { return u"Object"; }
    vb::Value invoke(std::u16string_view name, vb::Invoke, std::vector<vb::Value>& args) override
    {
        if (vb::FoldCase(name) != u"echo")
            throw vb::VbError(vb::ObjectDoesNotSupportMember);
        last = args.empty() ? std::u16string() : vb::ToText(args[0]);
        return {};
    }
    std::u16string last;
};

// A program of processes/ in our engine inside this process, compile included.
Timing RunOursInProcess(const std::string& name)
{
    const std::u16string code = vb::FromUtf8(ReadFile(kProcesses + "/" + name + ".vbs"));
    Timing best;
    for (int run = 0; run < kRuns; ++run) {
        const double start = CpuMilliseconds();
        vb::Engine engine;
        auto* sink = new EchoSink;
        engine.addObject(u"WScript", sink);
        engine.addCode(code);
        const double ms = CpuMilliseconds() - start;
        if (best.milliseconds < 0 || ms < best.milliseconds)
            best.milliseconds = ms;
        best.result = sink->last.empty() ? "-" : vb::ToUtf8(sink->last);
    }
    return best;
}

// The same program in Lua inside one lua5.4 process (print kept aside), best of several runs.
Timing RunLuaInProcess(const std::string& file)
{
    const std::string script = "local out = '' print = function(x) out = tostring(x) end local best "
                               "for i = 1, " + std::to_string(kRuns) + " do local t = os.clock() dofile('" + kProcesses + "/" + file
                               + ".lua') local d = (os.clock() - t) * 1000 if not best or d < best then best = d end end "
                               "io.write(best, ' ', out == '' and '-' or out, '\\n')";
    return RunPeer("lua5.4 -e \"" + script + "\" 2>/dev/null");
}

// Each program of processes/ as a whole process beside its Lua peer, and in-process.
bool ReportProcesses()
{
    struct Pair {
        const char* label;
        const char* ours;
        const char* lua;
    };
    const Pair pairs[] = {
        {"start-up (empty)", "empty", "empty"},
        {"loop, top level", "loop_top_level", "loop_top_level"},
        {"  vs Lua global", "loop_top_level", "loop_global"},
        {"loop in a Sub", "loop_in_sub", "loop_in_sub"},
        {"fibonacci(25)", "fibonacci", "fibonacci"},
        {"methods + sort", "methods_and_sort", "methods_and_sort"},
    };
    constexpr int kTurns = 9;
    std::cout << "\nwhole process     vbscript ms   lua5.4 ms    vbs/lua | in-process vbscript ms   lua5.4 ms    vbs/lua\n";
    bool consistent = true;
    for (const Pair& pair : pairs) {
        std::vector<double> ours;
        std::vector<double> lua;
        Timing oursLast;
        Timing luaLast;
        for (int turn = 0; turn < kTurns; ++turn) {
            oursLast = RunProcess({kHost, kProcesses + "/" + pair.ours + ".vbs"});
            luaLast = RunProcess({"lua5.4", kProcesses + "/" + pair.lua + ".lua"});
            if (oursLast.milliseconds < 0 || luaLast.milliseconds < 0)
                break;
            ours.push_back(oursLast.milliseconds);
            lua.push_back(luaLast.milliseconds);
        }
        const double oursMs = oursLast.milliseconds < 0 ? -1 : Median(ours);
        const double luaMs = luaLast.milliseconds < 0 ? -1 : Median(lua);
        const Timing inOurs = RunOursInProcess(pair.ours);
        Timing inLua = RunLuaInProcess(pair.lua);
        std::printf("%-16s %s %s %s | %s %s %s\n", pair.label, Cell(oursMs, 12).c_str(), Cell(luaMs, 11).c_str(),
                    Ratio(oursMs, luaMs).c_str(), Cell(inOurs.milliseconds, 21).c_str(), Cell(inLua.milliseconds, 11).c_str(),
                    Ratio(inOurs.milliseconds, inLua.milliseconds).c_str());
        for (const Timing* result : {&oursLast, &luaLast, &inLua}) {
            if (result->milliseconds >= 0 && result->result != inOurs.result) {
                std::cout << "  result differs: ours " << inOurs.result << ", other " << result->result << "\n";
                consistent = false;
            }
        }
    }
    std::cout << "(processor time of each process, user and system, median of " << kTurns
              << " runs taken in turns; in-process: best of " << kRuns << ", compile included)\n";
    return consistent;
}

} // namespace

// Arguments name the programs to run (all of them by default); with any, the compile
// times and the whole processes are left out. "processes" alone runs only the whole processes.
int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "processes")
        return ReportProcesses() ? 0 : 1;
    std::vector<std::string> programs = {"numeric_loop", "fibonacci", "string_building", "array_sort", "method_calls",
                                         "string_functions", "regexp"};
    if (argc > 1)
        programs.assign(argv + 1, argv + argc);
    std::cout << "program           vbscript ms  python3 ms   lua5.4 ms  vbs/python    vbs/lua\n";
    bool consistent = true;
    for (const std::string& name : programs) {
        const Timing ours = RunOurs(name);
        const Timing python = RunPython(name);
        const Timing lua = RunLua(name);
        std::printf("%-16s %s %s %s %s %s\n", name.c_str(), Cell(ours.milliseconds, 11).c_str(), Cell(python.milliseconds, 11).c_str(),
                    Cell(lua.milliseconds, 11).c_str(), Ratio(ours.milliseconds, python.milliseconds).c_str(),
                    Ratio(ours.milliseconds, lua.milliseconds).c_str());
        for (const Timing* peer : {&python, &lua}) {
            if (peer->milliseconds >= 0 && peer->result != ours.result) {
                std::cout << "  result differs: ours " << ours.result << ", peer " << peer->result << "\n";
                consistent = false;
            }
        }
    }
    std::cout << "(ratio below 1: our engine is faster)\n";
    if (argc == 1) {
        ReportCompileTimes();
        consistent = ReportProcesses() && consistent;
    }
    return consistent ? 0 : 1;
}
