#pragma once
// A console reporter that also keeps each benchmark's time per iteration, so that a benchmark's
// main can print its ratios against the peer measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace bench {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            nanoseconds[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "<ours> <ratio>x <peerText> (<peer>)" when both were measured.
    void PrintRatio(const char* ours, const char* peer, const char* peerText, int nameWidth = 16) const
    {
        const auto a = nanoseconds.find(ours);
        const auto b = nanoseconds.find(peer);
        if (a == nanoseconds.end() || b == nanoseconds.end() || b->second <= 0)
            return;
        std::printf("%-*s %6.2fx %s (%s)\n", nameWidth, ours, a->second / b->second, peerText, peer);
    }

    std::map<std::string, double> nanoseconds;
};

} // namespace bench
