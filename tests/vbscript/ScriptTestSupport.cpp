/*
 * Runs script source in an engine and turns what it prints, or the error that ends it, into plain
 * values a test can compare. A script run builds its own engine, so no variables pass from one run
 * to the next, and output printed before an error is kept.
 */
#include "ScriptTestSupport.h"

#include "vbscript/Conversions.h"

namespace vbtest {

void AddEcho(vb::Engine& engine, std::string& output)
{
    auto* wscript = new vb::HostObject(u"Object");
    // Holds output by reference, so the string must live as long as Echo can be called.
    wscript->addMethod(u"Echo", [&output](std::vector<vb::Value>& args) {
        std::u16string line;
        for (std::size_t i = 0; i < args.size(); ++i) {
            if (i > 0)
                line += u' ';
            line += vb::ToText(args[i]);
        }
        output += vb::ToUtf8(line) + "\n";
        return vb::Value();
    });
    engine.addObject(u"WScript", wscript);
}

ScriptResult RunScript(const std::string& source, std::chrono::milliseconds budget)
{
    ScriptResult result;
    vb::Engine engine;
    engine.setTimeBudget(budget);
    AddEcho(engine, result.output);
    try {
        engine.addCode(vb::FromUtf8(source));
    } catch (const vb::VbError& error) {
        result.errorNumber = error.number();
        result.description = vb::ToUtf8(error.description());
        result.line = error.line();
        result.column = error.column();
    }
    return result;
}

std::string Evaluate(vb::Engine& engine, const std::string& expression)
{
    try {
        const vb::Value value = engine.eval(vb::FromUtf8(expression));
        std::string text;
        try {
            text = vb::ToUtf8(vb::ToText(value));
        } catch (const vb::VbError&) {
            // A value without a text form still reports its type, as "TypeName:?".
            text = "?";
        }
        return vb::ToUtf8(vb::TypeName(value)) + ":" + text;
    } catch (const vb::VbError& error) {
        return "error " + std::to_string(error.number());
    }
}

} // namespace vbtest
