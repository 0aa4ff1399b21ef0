// The search behind InStr, InStrRev, Replace, Split and Filter against the search it replaced,
// which tried every start (the standard library's find and rfind for binary compare, std::search
// through FoldChar for text compare), on the same texts in the same run: a needle that nearly
// matches everywhere (a script that looks for a long text in a long text), and everyday searches.
// Last, the near-miss InStr through the engine, beside the same script building the same texts
// without searching them.
#include "support/RatioReporter.h"

#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/TextSearch.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>

namespace {

using vb::TextSearch;

// The search as it was: try every start.
std::size_t FindByEveryStart(std::u16string_view text, std::u16string_view what, std::size_t from, bool textCompare)
{
    if (!textCompare)
        return text.find(what, from);
    if (from > text.size())
        return std::u16string_view::npos;
    const auto at = std::search(text.begin() + static_cast<std::ptrdiff_t>(from), text.end(), what.begin(), what.end(),
                                [](char16_t x, char16_t y) { return vb::FoldChar(x) == vb::FoldChar(y); });
    if (at == text.end() && !what.empty())
        return std::u16string_view::npos;
    return static_cast<std::size_t>(at - text.begin());
}

const std::u16string kLongText(100000, u'x');
const std::u16string kNearEnding = std::u16string(50000, u'x') + u'y';

// About 8 KB of prose, as a game's script searches it: a word near its end, and commas all over.
std::u16string Prose()
{
    std::u16string text;
    while (text.size() < 8000)
        text += u"The old lighthouse keeper climbed the stairs, counted the steps, and lit the lamp again. ";
    return text + u"Treasure";
}
const std::u16string kProse = Prose();

void NearMiss(benchmark::State& state, bool textCompare, bool everyStart)
{
    for (auto _ : state) {
        const std::size_t at = everyStart ? FindByEveryStart(kLongText, kNearEnding, 0, textCompare)
                                          : TextSearch(kNearEnding, textCompare).find(kLongText, 0);
        benchmark::DoNotOptimize(at);
    }
}

void NearMissBackward(benchmark::State& state, bool everyStart)
{
    for (auto _ : state) {
        const std::size_t at = everyStart
            ? kLongText.rfind(kNearEnding, kLongText.size() - kNearEnding.size())
            : TextSearch(kNearEnding, false, TextSearch::Direction::Backward).findLast(kLongText, kLongText.size());
        benchmark::DoNotOptimize(at);
    }
}

void WordInProse(benchmark::State& state, bool textCompare, bool everyStart)
{
    const std::u16string_view word = textCompare ? u"TREASURE" : u"Treasure";
    for (auto _ : state) {
        const std::size_t at = everyStart ? FindByEveryStart(kProse, word, 0, textCompare)
                                          : TextSearch(word, textCompare).find(kProse, 0);
        benchmark::DoNotOptimize(at);
    }
}

// Split's loop: every comma of the prose.
void CommasInProse(benchmark::State& state, bool textCompare, bool everyStart)
{
    for (auto _ : state) {
        std::size_t count = 0;
        const TextSearch search(u", ", textCompare);
        for (std::size_t pos = 0;; ++count) {
            const std::size_t at = everyStart ? FindByEveryStart(kProse, u", ", pos, textCompare) : search.find(kProse, pos);
            if (at == std::u16string_view::npos)
                break;
            pos = at + 2;
        }
        benchmark::DoNotOptimize(count);
    }
}

void RunScript(benchmark::State& state, const char16_t* code)
{
    for (auto _ : state) {
        vb::Engine engine;
        engine.addCode(code);
        benchmark::DoNotOptimize(engine.global(u"r"));
    }
}

void BM_NearMissBinary(benchmark::State& s) { NearMiss(s, false, false); }
void BM_NearMissBinaryEveryStart(benchmark::State& s) { NearMiss(s, false, true); }
void BM_NearMissText(benchmark::State& s) { NearMiss(s, true, false); }
void BM_NearMissTextEveryStart(benchmark::State& s) { NearMiss(s, true, true); }
void BM_NearMissBackward(benchmark::State& s) { NearMissBackward(s, false); }
void BM_NearMissBackwardEveryStart(benchmark::State& s) { NearMissBackward(s, true); }
void BM_WordBinary(benchmark::State& s) { WordInProse(s, false, false); }
void BM_WordBinaryEveryStart(benchmark::State& s) { WordInProse(s, false, true); }
void BM_WordText(benchmark::State& s) { WordInProse(s, true, false); }
void BM_WordTextEveryStart(benchmark::State& s) { WordInProse(s, true, true); }
void BM_CommasBinary(benchmark::State& s) { CommasInProse(s, false, false); }
void BM_CommasBinaryEveryStart(benchmark::State& s) { CommasInProse(s, false, true); }
void BM_CommasText(benchmark::State& s) { CommasInProse(s, true, false); }
void BM_CommasTextEveryStart(benchmark::State& s) { CommasInProse(s, true, true); }
void BM_InStrScript(benchmark::State& s)
{
    RunScript(s, u"r = InStr(1, String(100000, \"x\"), String(50000, \"x\") & \"y\", vbTextCompare)");
}
void BM_InStrScriptNoSearch(benchmark::State& s)
{
    RunScript(s, u"r = Len(String(100000, \"x\")) + Len(String(50000, \"x\") & \"y\")");
}

BENCHMARK(BM_NearMissBinary)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMissBinaryEveryStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMissText)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMissTextEveryStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMissBackward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NearMissBackwardEveryStart)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WordBinary);
BENCHMARK(BM_WordBinaryEveryStart);
BENCHMARK(BM_WordText);
BENCHMARK(BM_WordTextEveryStart);
BENCHMARK(BM_CommasBinary);
BENCHMARK(BM_CommasBinaryEveryStart);
BENCHMARK(BM_CommasText);
BENCHMARK(BM_CommasTextEveryStart);
BENCHMARK(BM_InStrScript)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InStrScriptNoSearch)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nOurs against trying every start (below 1 is faster):\n");
    for (const char* name : {"BM_WordBinary", "BM_WordText", "BM_CommasBinary", "BM_CommasText"})
        reporter.PrintRatio(name, (std::string(name) + "EveryStart").c_str(), "trying every start", 20);
    // The near misses differ by thousands: say how many times longer trying every start takes
    // (both measured in milliseconds, see the table).
    for (const char* name : {"BM_NearMissBinary", "BM_NearMissText", "BM_NearMissBackward"}) {
        const auto ours = reporter.nanoseconds.find(name);
        const auto peer = reporter.nanoseconds.find(std::string(name) + "EveryStart");
        if (ours != reporter.nanoseconds.end() && peer != reporter.nanoseconds.end() && ours->second > 0)
            std::printf("%-20s trying every start takes %.0fx as long\n", name, peer->second / ours->second);
    }
    reporter.PrintRatio("BM_InStrScript", "BM_InStrScriptNoSearch", "the same script without the search", 20);
    benchmark::Shutdown();
    return 0;
}
