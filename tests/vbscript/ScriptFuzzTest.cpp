// The committed seeds of the script engine's fuzz target, run as the target runs them (as text and
// as a program built from the grammar), so that a regression input found by fuzzing is tried on
// every test run, in the sanitizer build too.
#include "tools/fuzz/ScriptFuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

TEST(ScriptFuzz, EveryCommittedSeedEndsNearItsTimeBudget)
{
    const std::filesystem::path seeds = std::filesystem::path(VH_FIXTURES_DIR) / "../../tools/fuzz/corpus/vbscript";
    std::vector<std::filesystem::path> inputs;
    for (const auto& entry : std::filesystem::directory_iterator(seeds)) {
        if (entry.is_regular_file())
            inputs.push_back(entry.path());
    }
    ASSERT_FALSE(inputs.empty()) << seeds;
    const auto hasInput = [&](const char* name) {
        return std::any_of(inputs.begin(), inputs.end(), [&](const auto& path) { return path.filename() == name; });
    };
    // A program whose errors, passed over by On Error Resume Next, once ran far past its budget.
    EXPECT_TRUE(hasInput("resumed_errors_in_loops.vbs"));
    for (const auto& input : inputs) {
        std::ifstream file(input, std::ios::binary);
        const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        const auto start = std::chrono::steady_clock::now();
        FuzzScript(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
        // Each of the two runs has a budget of 50 ms: a run that overshoots it by seconds is
        // a fault even on a loaded machine.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10)) << input.filename();
    }
}
