/*
 * Wraps one script engine and turns its exceptions into the control's own error record, which is
 * stored and then thrown. Settings such as the time-out, stop flag, poll hook and host are kept
 * here as well as passed to the engine, so that Reset can apply them again. Each added code text
 * is remembered under an index that also forms its source name; an error that names its source can
 * thus be shown with the offending line. Adding code, adding objects and running all need the
 * language to be set first.
 */
#include "vbscript/Engine.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include "platform/ScriptControl.h"

#include <new>

namespace platform {
namespace {

const QString kControlSource = QStringLiteral("Script control");

QString FromEngine(const std::u16string& text)
{
    return QString::fromStdU16String(text);
}

std::u16string ToEngine(const QString& text)
{
    return text.toStdU16String();
}

QString LineOf(const QString& code, int line)
{
    if (line < 1)
        return QString();
    int start = 0;
    for (int i = 1; i < line; ++i) {
        start = code.indexOf(QLatin1Char('\n'), start);
        if (start < 0)
            return QString();
        ++start;
    }
    int end = code.indexOf(QLatin1Char('\n'), start);
    if (end < 0)
        end = code.size();
    QString text = code.mid(start, end - start);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

// The code must be the text the error's line number refers to, since the source line is cut out of
// it.
ScriptError FromVbError(const vb::VbError& error, const QString& code)
{
    ScriptError result;
    result.number = error.number();
    result.description = FromEngine(error.description());
    result.source = FromEngine(error.source());
    result.line = error.line();
    result.column = error.column();
    result.text = LineOf(code, error.line());
    return result;
}

ScriptError ControlError(int number, const QString& description)
{
    ScriptError error;
    error.number = number;
    error.description = description;
    error.source = kControlSource;
    return error;
}

// Source names of added code texts: "#" and the index in codes_.
std::u16string SourceName(int index)
{
    return u"#" + QString::number(index).toStdU16String();
}

} // namespace

// The members are initialised in their declared order, so what_ must read error_ and not the
// parameter, which has been moved from. The result looks like "Script stopped (-2147467259)".
ScriptControlError::ScriptControlError(ScriptError error)
    : error_(std::move(error))
    , what_(QStringLiteral("%1 (%2)").arg(error_.description).arg(error_.number).toStdString())
{
}

// The link is a shared cell holding this control's address. Copies of it may outlive the control,
// and the destructor sets the cell to null for all of them.
ScriptControl::ScriptControl()
    : engine_(std::make_unique<vb::Engine>())
    , link_(std::make_shared<ScriptControl*>(this))
{
    applyTimeout();
}

ScriptControl::~ScriptControl()
{
    *link_ = nullptr;
}

void ScriptControl::SetLanguage(const QString& language)
{
    const QString trimmed = language.trimmed();
    if (!trimmed.isEmpty() && trimmed.compare(QLatin1String("VBScript"), Qt::CaseInsensitive) != 0)
        fail(ControlError(ErrorNoLanguage, QStringLiteral("The script language is not supported: %1").arg(language)));
    const QString name = trimmed.isEmpty() ? QString() : QStringLiteral("VBScript");
    // Setting the same language again, in whatever case, keeps the code and objects already added.
    if (name == language_)
        return;
    // Reset throws while a script runs, so it comes before the assignment and the language then
    // stays as it was.
    Reset();
    language_ = name;
}

void ScriptControl::SetTimeout(int milliseconds)
{
    if (milliseconds < NoTimeout)
        fail(ControlError(380, QStringLiteral("Invalid property value")));
    timeout_ = milliseconds;
    applyTimeout();
}

void ScriptControl::applyTimeout()
{
    // Both NoTimeout (-1) and 0 reach the engine as a budget of 0; a time-out of 10000 is passed
    // on unchanged.
    engine_->setTimeBudget(std::chrono::milliseconds(timeout_ > 0 ? timeout_ : 0));
}

void ScriptControl::SetStopFlag(const std::atomic<bool>* flag)
{
    // Only the pointer is kept, so the flag must live as long as the control may use it.
    stopFlag_ = flag;
    engine_->setStopFlag(flag);
}

void ScriptControl::SetPollHook(std::function<void()> hook)
{
    pollHook_ = std::move(hook);
    engine_->setPollHook(pollHook_);
}

void ScriptControl::SetHost(vb::ScriptHost* host)
{
    host_ = host;
    engine_->setHost(host);
}

bool ScriptControl::IsRunning() const
{
    return engine_->running();
}

// Leaves the language, time-out, stop flag, hook and host in place. The running check comes first,
// so a refused reset changes nothing but the stored error.
void ScriptControl::Reset()
{
    if (IsRunning())
        fail(ControlError(ErrorBusy, QStringLiteral("Cannot reset the script control while a script is running")));
    // The engine's reset drops everything, compiled units included, so memory does not grow
    // over the thousands of resets of a long game; the engine itself (its stack and built-in
    // functions) is made once, which keeps a reset cheap.
    try {
        engine_->reset();
    } catch (const vb::VbError&) {
        // If the engine cannot reset itself it is replaced, so references obtained from engine()
        // before a Reset may no longer be valid.
        engine_ = std::make_unique<vb::Engine>();
    }
    // A replaced engine knows none of these settings, so they are applied again on both paths.
    engine_->setHost(host_);
    engine_->setStopFlag(stopFlag_);
    engine_->setPollHook(pollHook_);
    applyTimeout();
    codes_.clear();
    error_ = ScriptError();
}

void ScriptControl::requireLanguage()
{
    if (language_.isEmpty())
        fail(ControlError(ErrorNoLanguage, QStringLiteral("The script language is not set")));
}

// The error is copied into error_ before it is moved into the exception, so Error() and the thrown
// object tell the same.
void ScriptControl::fail(ScriptError error)
{
    error_ = error;
    throw ScriptControlError(std::move(error));
}

// Sorts an engine error into time-out, other stop, or ordinary script error. The time-out test
// must come first, because the second test matches a ScriptStopped with any reason.
void ScriptControl::failWith(const vb::VbError& error, const QString& code)
{
    if (const auto* stopped = dynamic_cast<const vb::ScriptStopped*>(&error);
        stopped && stopped->reason() == vb::ScriptStopped::Reason::TimeBudget) {
        ScriptError timedOut = ControlError(
            ErrorTimedOut,
            QStringLiteral("Script timed out: it ran longer than the time-out of %1 milliseconds and was stopped").arg(timeout_));
        timedOut.line = error.line();
        timedOut.column = error.column();
        timedOut.text = LineOf(code, error.line());
        fail(timedOut);
    }
    if (const auto* stopped = dynamic_cast<const vb::ScriptStopped*>(&error)) {
        ScriptError halted = ControlError(ErrorStopped, QStringLiteral("Script stopped"));
        halted.line = stopped->line();
        halted.column = stopped->column();
        halted.text = LineOf(code, stopped->line());
        fail(halted);
    }
    fail(FromVbError(error, code));
}

// Reverses SourceName: "#3" gives the fourth text in codes_. A name of another form or an index
// out of range gives an empty text, and the error then has no source line.
QString ScriptControl::codeNamed(const std::u16string& sourceName) const
{
    if (sourceName.size() < 2 || sourceName[0] != u'#')
        return QString();
    bool ok = false;
    const int index = QString::fromStdU16String(sourceName.substr(1)).toInt(&ok);
    return ok && index >= 0 && index < codes_.size() ? codes_[index] : QString();
}

void ScriptControl::AddObject(const QString& name, vb::Object* object, bool addMembers)
{
    // Taken before the checks, so that a reference is held on the object even when one of them
    // throws.
    vb::Ref<vb::Object> holder(object);
    requireLanguage();
    if (name.isEmpty() || !object)
        fail(ControlError(vb::InvalidProcedureCall, FromEngine(vb::StandardErrorText(vb::InvalidProcedureCall))));
    engine_->addObject(ToEngine(name), object, addMembers);
}

void ScriptControl::AddCode(const QString& code)
{
    requireLanguage();
    error_ = ScriptError();
    // The index is read before the append, so it is the position the new text gets. The text stays
    // in codes_ even if compiling fails, which keeps later indices in step with their source
    // names.
    const int index = static_cast<int>(codes_.size());
    codes_.append(code);
    try {
        engine_->addCode(ToEngine(code), SourceName(index));
    } catch (const vb::VbError& error) {
        // Module-level statements may call procedures from texts added earlier, so the failing
        // line can belong to another text than this one. An error without a source name is put
        // down to this code.
        const QString origin = error.scriptName().empty() ? code : codeNamed(error.scriptName());
        failWith(error, origin);
    } catch (const std::bad_alloc&) {
        failWith(vb::VbError(vb::OutOfMemory), code);
    }
}

// Follows the same steps as AddCode, and the text takes its place in codes_ even when the engine
// declines to run it.
bool ScriptControl::AddCodeUnlessItCalls(const QString& code, const QString& builtin)
{
    requireLanguage();
    error_ = ScriptError();
    const int index = static_cast<int>(codes_.size());
    codes_.append(code);
    try {
        return engine_->addCodeUnlessItCalls(ToEngine(code), SourceName(index), ToEngine(builtin));
    } catch (const vb::VbError& error) {
        const QString origin = error.scriptName().empty() ? code : codeNamed(error.scriptName());
        failWith(error, origin);
    } catch (const std::bad_alloc&) {
        failWith(vb::VbError(vb::OutOfMemory), code);
    }
}

vb::Value ScriptControl::Run(const QString& procedure, std::vector<vb::Value> arguments)
{
    requireLanguage();
    error_ = ScriptError();
    try {
        return engine_->run(ToEngine(procedure), std::move(arguments));
    } catch (const vb::VbError& error) {
        // Run has no code text of its own, so the source line is looked up through the name the
        // error carries.
        failWith(error, codeNamed(error.scriptName()));
    } catch (const std::bad_alloc&) {
        failWith(vb::VbError(vb::OutOfMemory), QString());
    }
}

QList<ScriptProcedure> ScriptControl::Procedures() const
{
    QList<ScriptProcedure> result;
    for (const vb::Function* function : engine_->procedures()) {
        ScriptProcedure procedure;
        procedure.name = FromEngine(function->display);
        procedure.argumentCount = function->paramCount;
        procedure.hasReturnValue = function->kind == vb::Function::Kind::Function;
        result.append(procedure);
    }
    return result;
}

std::optional<ScriptError> ScriptControl::CheckSyntax(const QString& code)
{
    try {
        // The check is static and uses no control's engine; errors are returned rather than thrown
        // and no Error() is changed.
        vb::Engine::checkSyntax(ToEngine(code));
    } catch (const vb::VbError& error) {
        return FromVbError(error, code);
    } catch (const std::bad_alloc&) {
        return FromVbError(vb::VbError(vb::OutOfMemory), code);
    }
    return std::nullopt;
}

} // namespace platform
