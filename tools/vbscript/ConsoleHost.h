#pragma once
// Runs a script the way the console script host does: WScript.Echo prints a line,
// WScript.Quit ends with an exit code, WScript.Arguments holds the arguments, and an
// unhandled error prints "file(line, column) source: description".
#include <ostream>
#include <string>
#include <vector>

namespace vbscript_tool {

// Decodes script file bytes: UTF-16 or UTF-8 with a byte-order mark, else Windows-1252.
std::u16string DecodeScript(const std::string& bytes);

// Runs the script text; returns the process exit code.
int RunScript(const std::u16string& source, const std::string& scriptPath, const std::vector<std::string>& arguments,
              std::ostream& out, std::ostream& err);

} // namespace vbscript_tool
