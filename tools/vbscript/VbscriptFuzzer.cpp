// libFuzzer target: parses and compiles arbitrary script text, then runs what
// compiles under a short time budget. Any crash, sanitizer report or hang is a bug;
// VBScript errors are the expected outcome for most inputs.
#include "vbscript/Compiler.h"
#include "vbscript/Engine.h"
#include "vbscript/Parser.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::u16string source = vb::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    try {
        vb::Program program = vb::ParseProgram(source);
        vb::Globals globals;
        vb::Builtins builtins;
        vb::RegisterBuiltins(builtins);
        const std::vector<vb::GlobalMemberObject> none;
        vb::Unit unit;
        vb::Compiler(globals, builtins, none, unit).compileScript(program);
    } catch (const vb::VbError&) {
        return 0;
    }
    vb::Engine engine;
    engine.setTimeBudget(std::chrono::milliseconds(50));
    try {
        engine.addCode(source);
    } catch (const vb::VbError&) {
    }
    return 0;
}
