// Feeds arbitrary bytes to the script engine, as text and as a program built from the grammar.
#include "tools/fuzz/ScriptFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzScript(data, size);
    return 0;
}
