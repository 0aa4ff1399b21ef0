// The conformance corpus (corpus/NAME.vbs with NAME.txt and, for a program that ends
// in an error, NAME.err) run inside the test binary through the console host's code.
// ctest also runs each program through the vbscript host itself under a time limit.
#include "ConsoleHost.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

TEST(Corpus, EveryProgramPrintsItsExpectedOutput)
{
    const std::filesystem::path folder(VH_VBSCRIPT_CORPUS);
    std::vector<std::filesystem::path> programs;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".vbs")
            programs.push_back(entry.path());
    }
    std::sort(programs.begin(), programs.end());
    ASSERT_GE(programs.size(), 30u);
    for (const auto& program : programs) {
        SCOPED_TRACE(program.filename().string());
        const std::filesystem::path errorsFile = std::filesystem::path(program).replace_extension(".err");
        std::ostringstream out;
        std::ostringstream err;
        const int code = vbscript_tool::RunScript(vbscript_tool::DecodeScript(ReadFile(program)),
                                                  program.filename().string(), {}, out, err);
        EXPECT_EQ(out.str(), ReadFile(std::filesystem::path(program).replace_extension(".txt")));
        EXPECT_EQ(err.str(), std::filesystem::exists(errorsFile) ? ReadFile(errorsFile) : std::string());
        EXPECT_EQ(code, std::filesystem::exists(errorsFile) ? 1 : 0);
    }
}

} // namespace
