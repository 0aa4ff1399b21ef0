// Built-ins that the host serves: MsgBox, InputBox, CreateObject, GetObject,
// LoadPicture. The engine's own classes ("VBScript.RegExp") are made here; every
// other request goes to the host, and an engine without a host answers like a host
// that offers nothing (see ScriptHost).
#include "vbscript/Builtins.h"

#include "vbscript/Conversions.h"
#include "vbscript/Engine.h"
#include "vbscript/ScriptHost.h"

namespace vb {
namespace {

// Turns script calls for dialogs and outside objects into calls on the engine's ScriptHost. Each
// built-in first converts its arguments to plain text and numbers and only then calls the host
// that HostOf finds, so a failing conversion stops the call before the host has acted. Given
// treats a position past the end and an argument left out between commas alike; required arguments
// are read without it and rely on the least count set at registration.
bool Given(std::span<Value> a, std::size_t i) { return i < a.size() && !IsMissing(a[i]); }

// One fallback object, made on first use, serves all engines without a host, so callers need no
// null test. ScriptHost must therefore stay constructible without arguments and free of pure
// virtual methods.
ScriptHost& HostOf(Engine& engine)
{
    static ScriptHost none;
    return engine.host() ? *engine.host() : none;
}

Value BuiltinMsgBox(Engine& engine, std::span<Value> a)
{
    MessageBoxCall call;
    call.prompt = ToString(a[0]);
    call.buttons = Given(a, 1) ? ToLong(a[1]) : 0;
    if (Given(a, 2))
        call.title = ToText(a[2]);
    // The answer is an Integer, like vbOK (1) to vbNo (7), which scripts compare it with.
    return Value::integer(static_cast<std::int16_t>(HostOf(engine).msgBox(call)));
}

Value BuiltinInputBox(Engine& engine, std::span<Value> a)
{
    InputBoxCall call;
    call.prompt = ToString(a[0]);
    if (Given(a, 1))
        call.title = ToText(a[1]);
    if (Given(a, 2))
        call.defaultText = ToText(a[2]);
    if (Given(a, 3))
        call.x = ToLong(a[3]);
    if (Given(a, 4))
        call.y = ToLong(a[4]);
    const std::optional<std::u16string> answer = HostOf(engine).inputBox(call);
    // No answer and an empty answer both reach the script as an empty string.
    return Value::string(answer ? *answer : std::u16string());
}

Value BuiltinCreateObject(Engine& engine, std::span<Value> a)
{
    const std::u16string className = ToString(a[0]);
    const std::u16string server = Given(a, 1) ? ToString(a[1]) : std::u16string();
    // Matched without regard to case, and only when no server is named. Without a registered
    // factory the request falls through to the host.
    if (server.empty() && FoldCase(className) == u"vbscript.regexp") {
        if (const BuiltinClassFactory factory = engine.builtins().findClass(u"regexp"))
            return factory(engine);
    }
    return HostOf(engine).createObject(className, server);
}

Value BuiltinGetObject(Engine& engine, std::span<Value> a)
{
    const std::u16string path = Given(a, 0) ? ToString(a[0]) : std::u16string();
    const std::u16string className = Given(a, 1) ? ToString(a[1]) : std::u16string();
    // Either argument alone is enough; one given as "" counts as left out.
    if (path.empty() && className.empty())
        throw VbError(InvalidProcedureCall);
    return HostOf(engine).getObject(path, className);
}

Value BuiltinLoadPicture(Engine& engine, std::span<Value> a)
{
    return HostOf(engine).loadPicture(Given(a, 0) ? ToString(a[0]) : std::u16string());
}

} // namespace

void RegisterHostBuiltins(Builtins& b)
{
    b.add(u"MsgBox", 1, 5, BuiltinMsgBox);
    b.add(u"InputBox", 1, 7, BuiltinInputBox);
    b.add(u"CreateObject", 1, 2, BuiltinCreateObject);
    b.add(u"GetObject", 0, 2, BuiltinGetObject);
    b.add(u"LoadPicture", 0, 1, BuiltinLoadPicture);
    // The button values are made to be added into one number: vbYesNo + vbQuestion +
    // vbDefaultButton2 is 4 + 32 + 256 = 292.
    const std::pair<const char16_t*, std::int32_t> constants[] = {
        {u"vbOKOnly", 0}, {u"vbOKCancel", 1}, {u"vbAbortRetryIgnore", 2}, {u"vbYesNoCancel", 3}, {u"vbYesNo", 4},
        {u"vbRetryCancel", 5}, {u"vbCritical", 16}, {u"vbQuestion", 32}, {u"vbExclamation", 48},
        {u"vbInformation", 64}, {u"vbDefaultButton1", 0}, {u"vbDefaultButton2", 256}, {u"vbDefaultButton3", 512},
        {u"vbDefaultButton4", 768}, {u"vbApplicationModal", 0}, {u"vbSystemModal", 4096},
        {u"vbMsgBoxHelpButton", 16384}, {u"vbMsgBoxSetForeground", 65536}, {u"vbMsgBoxRight", 524288},
        {u"vbMsgBoxRtlReading", 1048576}, {u"vbOK", 1}, {u"vbCancel", 2}, {u"vbAbort", 3}, {u"vbRetry", 4},
        {u"vbIgnore", 5}, {u"vbYes", 6}, {u"vbNo", 7},
    };
    for (const auto& [name, value] : constants) {
        // An Integer holds at most 32767, so larger values become Long. Cast to 16 bits,
        // vbMsgBoxSetForeground (65536) would turn into 0.
        if (value <= 32767)
            b.addConstant(name, Value::integer(static_cast<std::int16_t>(value)));
        else
            b.addConstant(name, Value::lng(value));
    }
}

} // namespace vb
