#pragma once
// Runs scripts in a fresh engine with a WScript object whose Echo collects lines.
#include "vbscript/Engine.h"

#include <chrono>
#include <string>

namespace vbtest {

struct ScriptResult {
    std::string output;        // Echo lines, each ended by "\n"
    int errorNumber = 0;       // 0 when the script ran to its end
    std::string description;
    int line = 0;
    int column = 0;
};

// Adds WScript (Echo) to an engine; Echo appends to output.
void AddEcho(vb::Engine& engine, std::string& output);

ScriptResult RunScript(const std::string& source, std::chrono::milliseconds budget = std::chrono::milliseconds(5000));

// Evaluates an expression: "TypeName:text" of the result, or "error N".
std::string Evaluate(vb::Engine& engine, const std::string& expression);

} // namespace vbtest
