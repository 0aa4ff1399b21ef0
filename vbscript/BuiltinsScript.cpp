// Built-ins that reach into the engine: Eval, Execute, ExecuteGlobal, GetRef.
#include "vbscript/Builtins.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"

namespace vb {
namespace {

Value BuiltinEval(Engine& engine, std::span<Value> a)
{
    return engine.evalInScope(ToString(a[0]));
}

Value BuiltinExecute(Engine& engine, std::span<Value> a)
{
    engine.executeInScope(ToString(a[0]));
    return {};
}

Value BuiltinExecuteGlobal(Engine& engine, std::span<Value> a)
{
    engine.executeGlobal(ToString(a[0]));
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
