#pragma once
// The script control: one VBScript engine with the operations the game and the
// editor drive - Language, Timeout, Reset, AddObject, AddCode, Run, Procedures, the
// Error object and a parse-only syntax check. Each control has its own engine, so
// any number live at once and share nothing.
//
// Failures throw ScriptControlError and are also kept in Error() until the next
// operation that runs or adds code, or ClearError(). Besides the VBScript error
// numbers the control raises three of its own:
//   ErrorTimedOut (-2147467260, 0x80004004) "Script timed out: it ran longer than the
//       time-out of N milliseconds and was stopped" - a script (AddCode or Run) that
//       runs past Timeout. On Error Resume Next does not catch it.
//   ErrorBusy (-2147418113, 0x8000FFFF) "Cannot reset the script control while a
//       script is running" - Reset called from inside a running script of the same
//       control; nothing is changed.
//   ErrorStopped (-2147467259, 0x80004005) "Script stopped" - a script ended because the
//       stop flag (SetStopFlag) turned true. On Error Resume Next does not catch it.
//   ErrorNoLanguage (-2147221005, 0x800401F3) "The script language is not set" -
//       AddCode, AddObject or Run before Language was set to "VBScript" (or after it
//       was set to the empty text); SetLanguage of another language raises it too,
//       with "The script language is not supported: <name>".
//
// Names: a script name resolves, in this order, to the script's own variables and
// procedures, to objects added by name, to the language's built-in functions, and then
// to global members of objects added with addMembers (also of objects added after the
// code: those are looked up when the code runs; but a name that a procedure assigns
// without declaring it is that procedure's own local unless it was known when the code
// was compiled, so hosts add their objects before the code that uses them). So a
// built-in function wins over a
// global member of the same name: with "Action" added with its members,
// `CreateObject(...)` calls the language's CreateObject and `Action.CreateObject(...)`
// the object's member.
#include <QList>
#include <QString>
#include <QStringList>

#include "vbscript/Value.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vb {
class Engine;
class Object;
class ScriptHost;
class VbError;
} // namespace vb

namespace platform {

// The control's Error object: what the last failure was and where.
struct ScriptError {
    int number = 0;            // 0: no error
    QString description;
    QString source;            // "Microsoft VBScript runtime error", "... compilation error", "Script control"
    int line = 0;              // 1-based line in the code text; 0 when unknown
    int column = 0;            // 1-based column; 0 when unknown
    QString text;              // the source line at `line`
    bool isSet() const { return number != 0; }
};

class ScriptControlError : public std::exception {
public:
    explicit ScriptControlError(ScriptError error);
    const ScriptError& error() const { return error_; }
    const char* what() const noexcept override { return what_.c_str(); }

private:
    ScriptError error_;
    std::string what_;
};

// A global procedure as Procedures lists it.
struct ScriptProcedure {
    QString name;              // in the case of its declaration
    int argumentCount = 0;
    bool hasReturnValue = false;   // Function rather than Sub
};

class ScriptControl {
public:
    static constexpr int ErrorTimedOut = -2147467260;
    static constexpr int ErrorBusy = -2147418113;
    static constexpr int ErrorNoLanguage = -2147221005;
    static constexpr int ErrorStopped = -2147467259;   // 0x80004005
    static constexpr int DefaultTimeout = 10000;   // milliseconds
    static constexpr int NoTimeout = -1;

    ScriptControl();
    ~ScriptControl();
    ScriptControl(const ScriptControl&) = delete;
    ScriptControl& operator=(const ScriptControl&) = delete;

    // "VBScript" (any case) or empty. Changing it resets the control.
    QString Language() const { return language_; }
    void SetLanguage(const QString& language);

    // Milliseconds a script may run; NoTimeout (-1) or 0 for no limit. Other
    // negative values raise 380 "Invalid property value".
    int Timeout() const { return timeout_; }
    void SetTimeout(int milliseconds);

    // A running script ends (as by its time-out, with ErrorStopped) once the flag is true;
    // the hook is called every few thousand steps before the flag is read. Both are kept
    // across Reset.
    void SetStopFlag(const std::atomic<bool>* flag);
    void SetPollHook(std::function<void()> hook);

    // The host of MsgBox, InputBox, CreateObject, GetObject and LoadPicture (kept across Reset).
    void SetHost(vb::ScriptHost* host);

    // Drops all code, variables and objects. Raises ErrorBusy while a script runs.
    void Reset();
    // Adds an object under a name; with addMembers its members become global names
    // for code added afterwards. The control keeps a reference until Reset.
    void AddObject(const QString& name, vb::Object* object, bool addMembers = false);
    // Compiles the code (a syntax error adds nothing) and runs its module-level statements.
    void AddCode(const QString& code);
    // As AddCode, but code whose compiled form calls the language's function `builtin`
    // (CreateObject, say) is not run and false is returned; comments and strings do not
    // count. Its declarations stay behind, so the caller resets the control after a refusal.
    bool AddCodeUnlessItCalls(const QString& code, const QString& builtin);
    // Runs a global Sub or Function and returns its value (Empty for a Sub).
    vb::Value Run(const QString& procedure, std::vector<vb::Value> arguments = {});
    // The global procedures, in the order they were declared.
    QList<ScriptProcedure> Procedures() const;
    // True while code of this control runs.
    bool IsRunning() const;

    const ScriptError& Error() const { return error_; }
    void ClearError() { error_ = ScriptError(); }

    // Parses and compiles the code without running anything and without touching any
    // control: the first syntax error, or nothing when the code is sound.
    static std::optional<ScriptError> CheckSyntax(const QString& code);

    // The engine underneath, for hosts that need more than the control offers.
    vb::Engine& engine() { return *engine_; }
    // Null once the control is destroyed: lets script objects that point at it outlive it.
    const std::shared_ptr<ScriptControl*>& link() const { return link_; }

private:
    void requireLanguage();
    void applyTimeout();
    [[noreturn]] void fail(ScriptError error);
    [[noreturn]] void failWith(const vb::VbError& error, const QString& code);
    QString codeNamed(const std::u16string& sourceName) const;

    std::unique_ptr<vb::Engine> engine_;
    vb::ScriptHost* host_ = nullptr;
    const std::atomic<bool>* stopFlag_ = nullptr;
    std::function<void()> pollHook_;
    QString language_;
    int timeout_ = DefaultTimeout;
    ScriptError error_;
    QStringList codes_;        // code texts added since the last Reset, for error lines
    std::shared_ptr<ScriptControl*> link_;
};

} // namespace platform
