// Built-ins that reach into the engine: Eval, Execute, ExecuteGlobal, GetRef.
#include "vbscript/Builtins.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"

namespace vb {
namespace {

// The code given to Eval, Execute and ExecuteGlobal: a number is its text, Empty the empty
// text, Null or an array a type mismatch.
std::u16string CodeOf(const Value& argument)
{
    const Value v = Primitive(argument);
    if (v.isNull() || v.isArray())
        throw VbError(TypeMismatch);
    return ToString(v);
}

// Code that doesn't parse fails at run time with the one error "Syntax error", wherever the
// parser stopped; a name declared twice and errors while the code runs pass as they are.
template <typename Run>
auto CompiledAtRunTime(Run&& run)
{
    try {
        return run();
    } catch (VbError& error) {
        if (!IsCompilationError(error.number()) || error.number() == NameRedefined
            || error.source() != u"Microsoft VBScript compilation error")
            throw;
        VbError syntax(SyntaxError, StandardErrorText(SyntaxError));
        syntax.setSource(u"Microsoft VBScript runtime error");
        throw syntax;
    }
}

Value BuiltinEval(Engine& engine, std::span<Value> a)
{
    const std::u16string code = CodeOf(a[0]);
    return CompiledAtRunTime([&] { return engine.evalInScope(code); });
}

Value BuiltinExecute(Engine& engine, std::span<Value> a)
{
    const std::u16string code = CodeOf(a[0]);
    CompiledAtRunTime([&] { engine.executeInScope(code); return 0; });
    return {};
}

Value BuiltinExecuteGlobal(Engine& engine, std::span<Value> a)
{
    const std::u16string code = CodeOf(a[0]);
    CompiledAtRunTime([&] { engine.executeGlobal(code); return 0; });
    return {};
}

Value BuiltinGetRef(Engine& engine, std::span<Value> a)
{
    const Function* function = engine.findProcedure(ToString(a[0]));
    if (!function)
        throw VbError(InvalidProcedureCall);
    return Value::object(new ProcedureReference(engine, *function));
}

Value BuiltinScriptEngine(Engine&, std::span<Value>) { return Value::string(u"VBScript"); }
Value BuiltinMajor(Engine&, std::span<Value>) { return Value::lng(5); }
Value BuiltinMinor(Engine&, std::span<Value>) { return Value::lng(8); }

} // namespace

void RegisterScriptBuiltins(Builtins& b)
{
    b.add(u"Eval", 1, 1, BuiltinEval);
    b.add(u"Execute", 1, 1, BuiltinExecute);
    b.add(u"ExecuteGlobal", 1, 1, BuiltinExecuteGlobal);
    b.add(u"GetRef", 1, 1, BuiltinGetRef);
    b.add(u"ScriptEngine", 0, 0, BuiltinScriptEngine);
    b.add(u"ScriptEngineMajorVersion", 0, 0, BuiltinMajor);
    b.add(u"ScriptEngineMinorVersion", 0, 0, BuiltinMinor);
}

} // namespace vb
