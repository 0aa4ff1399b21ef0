#pragma once
// The VBScript engine: compiles code into units, keeps the global namespace and
// runs bytecode on a stack machine. This is the interface hosts use.
#include "vbscript/Builtins.h"
#include "vbscript/Bytecode.h"
#include "vbscript/Globals.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <random>

namespace vb {

class ClassInstance;
class ScriptHost;
struct OuterScope;

// Thrown when the host stops a script (stop flag or time budget). On Error Resume
// Next does not catch it.
class ScriptStopped : public VbError {
public:
    enum class Reason { StopRequested, TimeBudget };
    explicit ScriptStopped(Reason reason);
    Reason reason() const { return reason_; }

private:
    Reason reason_;
};

// The state behind the Err object.
struct ErrorState {
    int number = 0;
    std::u16string description;
    std::u16string source;
    std::u16string helpFile;
    std::int32_t helpContext = 0;
    void clear() { *this = ErrorState{}; }
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Adds a named object; with globalMembers its members are also global names
    // (for code added afterwards).
    void addObject(std::u16string_view name, Object* object, bool globalMembers = false);
    // Compiles code into the global namespace and runs its top-level statements.
    // Errors are VbError with line and column; compile errors leave nothing behind.
    void addCode(std::u16string_view code, std::u16string_view sourceName = {});
    // As addCode, but when the compiled code calls the built-in function `builtin`
    // (by its own name, in any case) nothing runs and false is returned. The code's
    // declarations stay behind: the caller resets the engine before using it again.
    // Calls made through Execute, Eval or a string are not seen here.
    bool addCodeUnlessItCalls(std::u16string_view code, std::u16string_view sourceName, std::u16string_view builtin);
    // Compiles only: throws the first compile error.
    static void checkSyntax(std::u16string_view code);
    // Evaluates an expression in the global namespace.
    Value eval(std::u16string_view expression);
    // Runs statements in the global namespace (ExecuteGlobal).
    void executeGlobal(std::u16string_view code);
    // Runs a named global procedure with arguments; 35 "Sub or Function not defined" when missing.
    Value run(std::u16string_view procedure, std::vector<Value> args = {});
    bool hasProcedure(std::u16string_view procedure) const;
    // A global variable's value (Empty when missing), for hosts and tests.
    Value global(std::u16string_view name) const;

    // A running script ends with ScriptStopped when the flag becomes true or the
    // budget passes (zero: no budget). Both are polled every few thousand steps.
    void setStopFlag(const std::atomic<bool>* flag) { stopFlag_ = flag; }
    void setTimeBudget(std::chrono::milliseconds budget) { timeBudget_ = budget; }
    // Called at each of those polls, before the flag is read (a host that lets its
    // window events run there, so that a quit can set the flag).
    void setPollHook(std::function<void()> hook) { pollHook_ = std::move(hook); }

    // Drops all code, globals and objects (Class_Terminate runs for live objects).
    // From inside a run (a host method the script called) it raises 17
    // "Can't perform requested operation".
    void reset();

    // The host that MsgBox, InputBox, CreateObject, GetObject and LoadPicture go
    // through; null: none (the built-ins then raise the errors a script would get).
    void setHost(ScriptHost* host) { host_ = host; }
    ScriptHost* host() const { return host_; }
    // The global Subs and Functions in the order they were declared.
    std::vector<const Function*> procedures() const;
    // True while code of this engine runs (AddCode, Run, Eval).
    bool running() const { return runDepth_ > 0; }

    Builtins& builtins() { return builtins_; }
    ErrorState& errorState() { return error_; }
    std::mt19937& random() { return random_; }
    float& lastRandom() { return lastRandom_; }
    // The locale SetLocale chose (GetLocale): a Windows locale id.
    std::int32_t& locale() { return locale_; }

    // --- used by built-ins and objects -------------------------------------
    // Calls a compiled procedure with arguments (Me may be null) and returns its result.
    Value callFunction(const Function* function, ClassInstance* me, std::vector<Value>& args);
    // Calls a member of a script object by name from outside the VM.
    Value invokeClassMember(ClassInstance& instance, std::u16string_view name, Invoke kind, std::vector<Value>& args);
    // Eval and Execute in the scope of the running procedure.
    Value evalInScope(std::u16string_view expression);
    void executeInScope(std::u16string_view code);
    // The global procedure of that name, or null.
    const Function* findProcedure(std::u16string_view name) const;
    // New instance of a script class (runs Class_Initialize).
    Value newInstance(ClassInfo& info);
    // True while code compiled in this unit may still run (no reset since).
    bool isCurrent(const Unit& unit) const { return unit.generation == generation_; }
    // Shared flag that tells objects whether the engine still exists.
    const std::shared_ptr<Engine*>& link() const { return link_; }

private:
    struct Frame {
        // Every field set in place: value-initialising the whole frame costs a block clear per call.
        Frame(const Function* function, Value* locals, Value* outer, Value&& me, std::uint32_t popExtra,
              std::size_t lockMark, bool wantResult)
            : function(function), locals(locals), outer(outer), me(std::move(me)), popExtra(popExtra)
            , lockMark(lockMark), wantResult(wantResult)
        {
        }
        const Function* function = nullptr;
        std::uint32_t pc = 0;
        Value* locals = nullptr;
        Value* outer = nullptr;          // locals seen by Execute/Eval code
        DynamicLocals* dynamic = nullptr;  // variables declared by Execute, seen by Execute/Eval code
        std::unique_ptr<DynamicLocals> ownDynamic;   // those of this call of a procedure
        Value me;
        std::uint32_t popExtra = 0;      // slots below the arguments to drop on return
        std::size_t lockMark = 0;
        bool wantResult = true;
        bool resumeNext = false;
    };

    // Empties the stack slots from sp down to base. Top-down, with sp lowered first: a
    // Class_Terminate run by a dying value finds only free slots above sp.
    static void clearDown(Value*& sp, Value* base)
    {
        while (sp > base) {
            --sp;
            if (sp->isCounted()) {
                Value dead = std::move(*sp);
            } else {
                sp->clearTrivial();
            }
        }
    }

    // Vm.cpp
    void execute(std::size_t baseDepth);
    void dispatch(std::size_t baseDepth);
    // VmSupport.cpp
    void pushFrame(const Function* function, Value* args, int count, Value me, std::uint32_t popExtra, bool wantResult, Value* outer = nullptr);
    void popFrame();
    bool handleError(VbError& error, std::size_t baseDepth);
    void unwindTo(std::size_t depth);
    void checkStop();
    void storeLet(Value& slot, Value& value, bool raw);
    // Let through a member, an array element or a named object: an object held there takes the
    // value as its default property.
    void letDefaultMember(Value& slot, Value& value);
    void storeSet(Value& slot, Value& value);
    void index(int count, bool wantReference);
    void assignIndexed(int count, bool isSet);
    void callGlobal(int slot, int count, std::uint8_t flags);
    void callMember(const std::u16string& name, int count, Invoke kind);
    bool callClassMember(ClassInstance& instance, int member, int count, Invoke kind, std::uint32_t popExtra);
    void callHost(Object& object, const std::u16string& name, int count, Invoke kind);
    // Calls a member of a host object with the `count` arguments at args, passed by value; their
    // element locks are released first. The arguments stay on the stack.
    Value invokeHost(Object& object, std::u16string_view name, Value* args, int count, Invoke kind);
    void dimArray(int count, bool redim, bool preserve);
    void erase();
    void startForEach(Value& state);
    void releaseArgumentLocks(Value* args, int count);
    Value loadGlobal(int slot, std::uint8_t flags);
    // The first object added with its members that has a member of the global's name.
    Object* globalMemberHolder(const Global& global);
    // Assigns the member of that name when an object added with its members has one.
    bool assignGlobalMember(const Global& global, Value& value, Invoke kind);
    Global& checkedGlobal(int slot, std::uint8_t flags);
    // The frame of the procedure whose variables Execute and Eval see now, or null at top level.
    Frame* scopeFrame();
    Value runUnit(Unit& unit, Value* outer, Value me, DynamicLocals* dynamic = nullptr);
    Unit& compileUnit(std::u16string_view code, std::u16string_view sourceName, bool expression, const OuterScope* scope);

    Globals globals_;
    Builtins builtins_;
    std::vector<GlobalMemberObject> hostMembers_;
    std::vector<Value> hostObjects_;
    // The global slots of the named objects (their addresses never change): a Let there, by name
    // or through a reference, goes to the object's default property.
    std::vector<const Value*> namedObjectSlots_;
    // Units live until a reset; script objects and procedure references the host
    // still holds keep their own unit alive after that.
    std::vector<std::shared_ptr<Unit>> units_;
    std::uint64_t generation_ = 0;   // counts resets: code of an older generation no longer runs
    std::map<std::pair<const Function*, std::u16string>, Unit*> scopedCache_;
    ErrorState error_;
    std::mt19937 random_{12345};
    float lastRandom_ = 0.0f;
    std::int32_t locale_ = 1033;

    // The value stack: zeroed memory (all Empty values) that the system maps a page at a time as
    // the stack first reaches it, so that an engine starts without touching all of it.
    struct FreeStack {
        void operator()(Value* stack) const { std::free(stack); }
    };
    std::unique_ptr<Value, FreeStack> stack_;
    Value* stackEnd_ = nullptr;
    Value* sp_ = nullptr;
    // Reserved once and never grown past: the dispatch loop keeps pointers to frames
    // while nested code (Class_Terminate, default properties) pushes more.
    static constexpr std::size_t kMaxFrames = 4000;
    std::vector<Frame> frames_;
    std::vector<Value> locks_;
    int nesting_ = 0;                    // nested runs of the dispatch loop
    const char* nativeBase_ = nullptr;   // the native stack at the outermost one
    class NestScope;

    const std::atomic<bool>* stopFlag_ = nullptr;
    std::function<void()> pollHook_;
    std::chrono::milliseconds timeBudget_{0};
    std::chrono::steady_clock::time_point deadline_;
    int runDepth_ = 0;
    int pollCountdown_ = 1;
    std::shared_ptr<Engine*> link_;
    ScriptHost* host_ = nullptr;
};

} // namespace vb
