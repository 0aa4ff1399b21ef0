/*
 * Compiles script text into units and runs them, or single procedures, on one value stack shared
 * by nested runs. Text goes through compileUnit, which parses it, stores the unit and compiles it,
 * and then through runUnit, which pushes a frame, executes and pops the result; callFunction does
 * the same for a procedure already compiled. Eval and Execute first look for the procedure frame
 * whose variables they should see. A generation number ties units to the time between two resets,
 * and scope objects count nested runs to limit their depth and share one deadline.
 */
#include "vbscript/Engine.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Compiler.h"
#include "vbscript/ErrObject.h"
#include "vbscript/Parser.h"

#include <algorithm>
#include <cstdlib>
#include <new>

namespace vb {
namespace {

constexpr std::size_t kStackSize = std::size_t(1) << 18;
// With 120 runs active the next one is refused.
constexpr int kMaxNesting = 120;

} // namespace

ScriptStopped::ScriptStopped(Reason reason)
    : VbError(ScriptInterrupted, reason == Reason::TimeBudget ? u"Script timed out" : u"Script stopped")
    , reason_(reason)
{
}

// The stack comes from calloc, so no constructor runs for its slots and their zero bytes have to
// be valid Empty values. The link is a shared pointer to a pointer: objects that outlive the
// engine can still read it and find null.
Engine::Engine()
    : stack_(static_cast<Value*>(std::calloc(kStackSize, sizeof(Value))))
    , link_(std::make_shared<Engine*>(this))
{
    static_assert(static_cast<int>(Type::Empty) == 0, "zeroed memory must read as Empty values");
    if (!stack_)
        throw std::bad_alloc();
    stackEnd_ = stack_.get() + kStackSize;
    sp_ = stack_.get();
    frames_.reserve(kMaxFrames);
    RegisterBuiltins(builtins_);
    reset();
}

Engine::~Engine()
{
    try {
        reset();
    } catch (...) {
        // Destroyed while running (a host bug): the globals are dropped below anyway.
    }
    // Globals and stack slots are released before the link is set to null, so an object dying here
    // still finds the engine through it.
    globals_.clear();
    // Slots above the stack pointer hold nothing to release: popping clears them.
    for (Value* slot = stack_.get(); slot < sp_; ++slot)
        *slot = Value();
    *link_ = nullptr;
}

void Engine::reset()
{
    // Running code holds references into the globals: a reset from inside a run
    // (a host method called by the script) is refused.
    if (runDepth_ > 0 || !frames_.empty())
        throw VbError(17);
    // The globals go while generation_ still has its old value: callFunction refuses code of
    // another generation, so a Class_Terminate set off here could not run after the increment.
    globals_.clear();
    hostObjects_.clear();
    // These are addresses of values inside globals_, and hostMembers_ holds slot numbers, so both
    // lists are emptied along with the globals.
    namedObjectSlots_.clear();
    hostMembers_.clear();
    // The cache holds plain pointers to units that units_ owns, so it must be empty before units_
    // is cleared.
    scopedCache_.clear();
    error_.clear();
    // Code compiled so far refers to global slots by number: it must not run again.
    // Units that script objects still held by the host use stay alive with them.
    ++generation_;
    for (const auto& unit : units_) {
        // A function can outlive units_ when its unit is shared elsewhere, so its cache entries
        // are put back to a null pointer and index -1 first.
        for (const auto& function : unit->functions)
            std::fill(function->memberCache.begin(), function->memberCache.end(), std::make_pair(nullptr, -1));
    }
    units_.clear();
    // Clearing the globals removed Err as well, so it is declared again as a constant with a new
    // object. The constructor relies on this for the first Err.
    const int err = globals_.slot(u"err", u"Err");
    globals_[err].declared = true;
    globals_[err].isConst = true;
    globals_[err].value = Value::object(new ErrObject(*this));
}

namespace {

// Counts nested runs; sets the time budget's deadline at the outermost one.
class RunScope {
public:
    // A nested run keeps the deadline of the outermost one: with a budget of 5 seconds of which 3
    // are used, a procedure called from there has 2 left. The countdown starts at 1 so that a new
    // run does not inherit what an earlier one left over.
    RunScope(int& depth, std::chrono::steady_clock::time_point& deadline, std::chrono::milliseconds budget, int& countdown)
        : depth_(depth)
    {
        if (depth_++ == 0) {
            deadline = std::chrono::steady_clock::now() + budget;
            countdown = 1;
        }
    }
    ~RunScope() { --depth_; }

private:
    int& depth_;
};

// Native stack a run may use below its outermost entry before nested runs (default
// members, Class_Terminate, Execute and Eval, host callbacks) end in Out of stack
// space. Well inside the 8 MB main thread stack, with room for the frames of the
// sanitizers, which are several times larger.
constexpr std::ptrdiff_t kNativeStackBudget = std::ptrdiff_t(3) << 20;

} // namespace

// Counts a nested run of the dispatch loop; refuses it past the nesting limit or
// the native stack budget.
class Engine::NestScope {
public:
    // The stack is taken to grow downwards, so base minus current address is the number of bytes
    // used since the outermost run; the limit of 3 << 20 is 3145728. The base is taken afresh
    // whenever nesting_ is 0. A refusal throws before the increment, and since the destructor does
    // not run for an object whose constructor threw, the count stays balanced.
    explicit NestScope(Engine& engine) : engine_(engine)
    {
        const auto* here = static_cast<const char*>(__builtin_frame_address(0));
        if (engine_.nesting_ == 0)
            engine_.nativeBase_ = here;
        else if (engine_.nesting_ >= kMaxNesting || engine_.nativeBase_ - here > kNativeStackBudget)
            throw VbError(OutOfStackSpace);
        ++engine_.nesting_;
    }
    ~NestScope() { --engine_.nesting_; }
    NestScope(const NestScope&) = delete;
    NestScope& operator=(const NestScope&) = delete;

private:
    Engine& engine_;
};

// The name becomes a constant global, replacing what the slot held. A null object is allowed, but
// then contributes no global members.
void Engine::addObject(std::u16string_view name, Object* object, bool globalMembers)
{
    const std::u16string folded = FoldCase(name);
    const int slot = globals_.slot(folded, std::u16string(name));
    Global& global = globals_[slot];
    global.declared = true;
    global.hostObject = true;
    global.isConst = true;
    // A procedure declared earlier under this name is no longer found by findProcedure or run.
    global.function = nullptr;
    global.value = Value::object(object);
    hostObjects_.push_back(global.value);
    namedObjectSlots_.push_back(&global.value);
    if (globalMembers && object)
        hostMembers_.push_back(GlobalMemberObject{slot, object});
}

// Parsing comes before the unit is stored, so a syntax error adds no unit. The returned reference
// stays valid when units_ grows, because the vector moves the shared pointers and not the units,
// and it ends with a reset unless someone else shares the unit.
Unit& Engine::compileUnit(std::u16string_view code, std::u16string_view sourceName, bool expression, const OuterScope* scope)
{
    auto unit = std::make_shared<Unit>();
    unit->sourceName = std::u16string(sourceName);
    unit->generation = generation_;
    Unit& result = *unit;
    if (expression) {
        ExprPtr parsed = ParseExpression(code);
        units_.push_back(std::move(unit));
        Compiler(globals_, builtins_, hostMembers_, result).compileExpression(*parsed, scope);
    } else {
        Program program = ParseProgram(code);
        units_.push_back(std::move(unit));
        Compiler(globals_, builtins_, hostMembers_, result).compileScript(program, scope);
    }
    return result;
}

// Here outer points to the locals of the procedure that Execute or Eval code runs in, and is null
// for global code. The frame is pushed with a result wanted even for plain statements, so there is
// a value to pop at the end.
Value Engine::runUnit(Unit& unit, Value* outer, Value me, DynamicLocals* dynamic)
{
    RunScope scope(runDepth_, deadline_, timeBudget_, pollCountdown_);
    NestScope nest(*this);
    // Sixteen spare slots are asked for on top of the unit's own needs: 10 locals and a maximum
    // stack of 6 require 32 free slots.
    if (sp_ + unit.topLevel->localCount + unit.topLevel->maxStack + 16 > stackEnd_)
        throw VbError(OutOfStackSpace);
    // The frame count before the push marks where this run begins, so that the frames of an outer
    // run below it are left alone.
    const std::size_t depth = frames_.size();
    pushFrame(unit.topLevel, sp_, 0, std::move(me), 0, true, outer);
    frames_.back().dynamic = dynamic;
    execute(depth);
    return std::move(*--sp_);
}

void Engine::addCode(std::u16string_view code, std::u16string_view sourceName)
{
    Unit& unit = compileUnit(code, sourceName, false, nullptr);
    runUnit(unit, nullptr, Value());
}

// The instructions of the unit's functions are searched whether or not anything calls them, so one
// use in an idle procedure is enough. A name that is not a built-in matches nothing, and the code
// runs.
bool Engine::addCodeUnlessItCalls(std::u16string_view code, std::u16string_view sourceName, std::u16string_view builtin)
{
    Unit& unit = compileUnit(code, sourceName, false, nullptr);
    const int index = builtins_.find(FoldCase(builtin));
    if (index >= 0) {
        for (const auto& function : unit.functions) {
            for (const Instruction& instruction : function->code) {
                if (instruction.op == Op::CallBuiltin && instruction.a == index)
                    return false;
            }
        }
    }
    runUnit(unit, nullptr, Value());
    return true;
}

// A temporary engine supplies fresh globals and built-ins, so nothing declared or added elsewhere
// is visible to the check and nothing it declares remains.
void Engine::checkSyntax(std::u16string_view code)
{
    Engine scratch;
    Program program = ParseProgram(code);
    Unit unit;
    Compiler(scratch.globals_, scratch.builtins_, scratch.hostMembers_, unit).compileScript(program);
}

Value Engine::eval(std::u16string_view expression)
{
    Unit& unit = compileUnit(expression, {}, true, nullptr);
    return runUnit(unit, nullptr, Value());
}

void Engine::executeGlobal(std::u16string_view code)
{
    addCode(code);
}

// Null covers two cases: the name has no slot, or its slot holds no procedure, as with a named
// object.
const Function* Engine::findProcedure(std::u16string_view name) const
{
    const int slot = globals_.find(FoldCase(name));
    if (slot < 0)
        return nullptr;
    return const_cast<Globals&>(globals_)[slot].function;
}

std::vector<const Function*> Engine::procedures() const
{
    // Units stay after a reset and a procedure may be declared again: only the
    // function a global slot holds now counts.
    std::vector<const Function*> result;
    for (const auto& unit : units_) {
        for (const auto& function : unit->functions) {
            // Functions with an owner belong to a class, and kinds other than Sub and Function,
            // such as top-level code, are not procedures a host can name.
            if (function->owner || (function->kind != Function::Kind::Sub && function->kind != Function::Kind::Function))
                continue;
            const int slot = globals_.find(function->name);
            if (slot >= 0 && const_cast<Globals&>(globals_)[slot].function == function.get())
                result.push_back(function.get());
        }
    }
    return result;
}

bool Engine::hasProcedure(std::u16string_view name) const
{
    return findProcedure(name) != nullptr;
}

// Gives back a copy, so the caller cannot change the variable through it. A variable that exists
// and is Empty looks the same as a missing one.
Value Engine::global(std::u16string_view name) const
{
    const int slot = globals_.find(FoldCase(name));
    if (slot < 0)
        return {};
    return const_cast<Globals&>(globals_)[slot].value;
}

Value Engine::run(std::u16string_view procedure, std::vector<Value> args)
{
    const Function* function = findProcedure(procedure);
    if (!function)
        throw VbError(SubOrFunctionNotDefined);
    // The depth is raised here first, so the RunScope inside callFunction counts as nested and
    // leaves this deadline in place.
    RunScope scope(runDepth_, deadline_, timeBudget_, pollCountdown_);
    return callFunction(function, nullptr, args);
}

Value Engine::callFunction(const Function* function, ClassInstance* me, std::vector<Value>& args)
{
    if (!function->unit || !isCurrent(*function->unit))
        throw VbError(ObjectDoesNotSupportMember);   // code from before a reset
    // Three arguments need 19 free slots. This check and NestScope both come before the first
    // write, so a refusal leaves the stack as it was.
    if (sp_ + args.size() + 16 > stackEnd_)
        throw VbError(OutOfStackSpace);
    NestScope nest(*this);
    // Calls from outside a run (host callbacks, Class_Terminate on release) start
    // their own time budget.
    RunScope scope(runDepth_, deadline_, timeBudget_, pollCountdown_);
    Value* base = sp_;
    // Arguments are copied, so what the procedure does to its parameters does not reach the
    // caller's vector.
    for (const Value& arg : args)
        *sp_++ = arg;
    const std::size_t depth = frames_.size();
    try {
        pushFrame(function, base, static_cast<int>(args.size()), me ? Value::object(me) : Value(), 0, true);
    } catch (...) {
        // Without a frame nobody else would remove the arguments. The pointer is lowered before
        // the slot is emptied, so code run by a dying value finds free slots above sp_.
        while (sp_ > base)
            *--sp_ = Value();
        throw;
    }
    execute(depth);
    return std::move(*--sp_);
}

// An empty name selects the default member. A private member gives the same error as a missing
// one, since this is the way in from outside the class.
Value Engine::invokeClassMember(ClassInstance& instance, std::u16string_view name, Invoke kind, std::vector<Value>& args)
{
    const ClassInfo& info = instance.info();
    int index = info.defaultMember;
    if (!name.empty()) {
        const auto found = info.memberIndex.find(FoldCase(name));
        index = found != info.memberIndex.end() ? found->second : -1;
    }
    if (index < 0 || !info.members[static_cast<std::size_t>(index)].isPublic)
        throw VbError(ObjectDoesNotSupportMember);
    const ClassMember& member = info.members[static_cast<std::size_t>(index)];
    const bool assigning = kind == Invoke::Let || kind == Invoke::Set;
    switch (member.kind) {
    case ClassMember::Kind::Field: {
        Value& field = instance.fields()[static_cast<std::size_t>(member.field)];
        // A field takes exactly one argument when assigned and none when read; an index passed
        // along with a read is an error here.
        if (assigning && args.size() == 1) {
            if (kind == Invoke::Set)
                storeSet(field, args.back());
            else
                letDefaultMember(field, args.back());
            return {};
        }
        if (!assigning && args.empty())
            return field;
        throw VbError(WrongNumberOfArguments);
    }
    case ClassMember::Kind::Method:
        if (assigning)
            throw VbError(ObjectDoesNotSupportMember);
        return callFunction(member.method, &instance, args);
    case ClassMember::Kind::Property: {
        // Get and Call both use the Property Get procedure. A property without the wanted
        // procedure, such as a read-only one under Let, ends in the error below.
        const Function* function = kind == Invoke::Let ? member.let : kind == Invoke::Set ? member.set : member.get;
        if (!function)
            throw VbError(ObjectDoesNotSupportMember);
        return callFunction(function, &instance, args);
    }
    }
    return {};
}

Value Engine::newInstance(ClassInfo& info)
{
    auto* instance = new ClassInstance(*this, info);
    // This value holds the instance while Class_Initialize runs. Without it, the temporary Me that
    // callFunction makes would be the sole holder, and its release would destroy the object before
    // it is returned.
    Value result = Value::object(instance);
    if (info.initialize) {
        std::vector<Value> none;
        callFunction(info.initialize, instance, none);
    }
    return result;
}

// Gives null for global code, which then makes Execute and Eval work on the globals.
Engine::Frame* Engine::scopeFrame()
{
    if (frames_.empty())
        return nullptr;
    Frame* frame = &frames_.back();
    // A top-level frame with outer set is Execute or Eval code, and its outer equals the locals of
    // the procedure it runs for. The search goes down from the frame below, with three frames
    // checking 1 and then 0, and passes over other Execute frames by their kind.
    if (frame->function->kind == Function::Kind::TopLevel && frame->outer) {
        // Execute code run inside a procedure: its own Execute and Eval run there too.
        for (std::size_t i = frames_.size() - 1; i-- > 0;) {
            if (frames_[i].locals == frame->outer && frames_[i].function->kind != Function::Kind::TopLevel)
                return &frames_[i];
        }
    }
    return frame->function->kind == Function::Kind::TopLevel ? nullptr : frame;
}

Value Engine::evalInScope(std::u16string_view expression)
{
    Frame* running = scopeFrame();
    if (!running)
        return runUnit(compileUnit(expression, {}, true, nullptr), nullptr, Value());
    // The reference stays valid while runUnit pushes more frames, because frames_ does not grow
    // past its reserved size.
    Frame& frame = *running;
    const Function* function = frame.function;
    DynamicLocals* dynamic = frame.ownDynamic.get();
    // An Execute that declared nothing leaves the object in place with no names, and the cached
    // path below still serves.
    if (dynamic && !dynamic->names.empty()) {
        // Compiled for the variables this call's Execute code declared: not kept.
        const OuterScope scope{function, function->owner, &dynamic->names};
        Unit& unit = compileUnit(expression, {}, true, &scope);
        return runUnit(unit, frame.locals, frame.me, dynamic);
    }
    // The function is part of the key because the unit is compiled against its variables: x + 1
    // evaluated twice in one procedure is compiled once, while another procedure gets its own unit
    // for the same text.
    const auto key = std::make_pair(function, u"=" + std::u16string(expression));
    Unit* unit = nullptr;
    if (const auto cached = scopedCache_.find(key); cached != scopedCache_.end()) {
        unit = cached->second;
    } else {
        const OuterScope scope{function, function->owner};
        unit = &compileUnit(expression, {}, true, &scope);
        scopedCache_.emplace(key, unit);
    }
    return runUnit(*unit, frame.locals, frame.me);
}

void Engine::executeInScope(std::u16string_view code)
{
    Frame* running = scopeFrame();
    if (!running) {
        runUnit(compileUnit(code, {}, false, nullptr), nullptr, Value());
        return;
    }
    Frame& frame = *running;
    const Function* function = frame.function;
    // Made at the first Execute of this call, so variables declared that way belong to the call
    // and not to the procedure.
    if (!frame.ownDynamic)
        frame.ownDynamic = std::make_unique<DynamicLocals>();
    DynamicLocals& dynamic = *frame.ownDynamic;
    // Compiling appends newly declared names to this list. If 2 are known and the code fails after
    // adding a third, the list is cut back to 2, so no name is left without a value.
    const std::size_t known = dynamic.names.size();
    const OuterScope scope{function, function->owner, &dynamic.names};
    Unit* unit = nullptr;
    try {
        unit = &compileUnit(code, {}, false, &scope);
    } catch (...) {
        dynamic.names.resize(known);
        throw;
    }
    // Values follow names by position: earlier variables keep their contents, and new ones get a
    // slot before the code runs.
    dynamic.values.resize(dynamic.names.size());
    runUnit(*unit, frame.locals, frame.me, &dynamic);
}

} // namespace vb
