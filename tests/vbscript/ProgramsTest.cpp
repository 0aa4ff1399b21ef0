// Small complete programs (tests/fixtures/vbscript/NAME.vbs) with their exact output (NAME.txt).
#include "ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

// Returns an empty string when the file cannot be opened, so callers have to tell a missing
// fixture from real content themselves.
std::string ReadFixture(const std::string& name)
{
    std::ifstream file(std::string(VH_FIXTURES_DIR) + "/vbscript/" + name, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

class Programs : public ::testing::TestWithParam<const char*> {};

TEST_P(Programs, PrintExactOutput)
{
    const std::string name = GetParam();
    const std::string script = ReadFixture(name + ".vbs");
    // Without this stop, a program whose two files are both missing would run as an empty script
    // and match an empty expected text.
    ASSERT_FALSE(script.empty()) << name;
    const auto result = vbtest::RunScript(script);
    EXPECT_EQ(result.errorNumber, 0) << result.description << " at line " << result.line;
    EXPECT_EQ(result.output, ReadFixture(name + ".txt"));
}

// A new program needs its name here and both its .vbs and .txt files.
INSTANTIATE_TEST_SUITE_P(Fixtures, Programs, ::testing::Values("classes", "recursion", "arrays", "errors", "strings"),
                         [](const auto& info) { return std::string(info.param); });

} // namespace
