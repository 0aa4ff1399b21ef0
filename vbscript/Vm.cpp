// The dispatch loop of the virtual machine.
#include "vbscript/Engine.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"
#include "vbscript/Operators.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <new>

// Keeps the small helpers of the dispatch loop inside it.
#if defined(__GNUC__)
#define VB_INLINE __attribute__((always_inline))
#else
#define VB_INLINE
#endif

// Threaded dispatch where the compiler takes addresses of labels: every operation ends
// in its own jump to the next one, which the processor predicts far better than the one
// shared jump of a switch. Elsewhere a plain switch. A `break` in an operation ends it.
#if defined(__GNUC__)
#define VB_THREADED 1
// The op value is used directly as an index into kTargets, so that table must list its labels in
// the numeric order of Op. By now ip already points at the following instruction.
#define VB_NEXT goto* kTargets[static_cast<std::size_t>(ip->op)]
// Binds `in` to the current instruction and moves ip past it before the body runs. A body that
// jumps simply overwrites ip, and an error leaves ip one past the instruction that failed. The
// do/while(false) is what lets `break` end the operation and fall into the next dispatch.
#define VB_OP(name) op_##name: { [[maybe_unused]] const Instruction& in = *ip++; do {
#else
#define VB_THREADED 0
// The do/while of the operation is closed before this point, so `continue` restarts the for loop
// around the switch rather than the operation's own block.
#define VB_NEXT continue
#define VB_OP(name) case Op::name: { [[maybe_unused]] const Instruction& in = *ip++; do {
#endif
#define VB_END_OP } while (false); } VB_NEXT;
// Operations that keep the stack top in the engine (sp_) for their whole length: it is
// written back before them and read again after.
#if VB_THREADED
#define VB_COLD_OP(name) op_##name: { sp_ = sp; [[maybe_unused]] const Instruction& in = *ip++; do {
#else
#define VB_COLD_OP(name) case Op::name: { sp_ = sp; [[maybe_unused]] const Instruction& in = *ip++; do {
#endif
#define VB_COLD_END } while (false); sp = sp_; } VB_NEXT;

namespace vb {

// Runs the frames above baseDepth to their end. dispatch leaves by exception on an error; when
// handleError answers true the loop enters dispatch again, which picks up the frame and pc then on
// top. Otherwise the frames down to baseDepth are unwound before the exception goes on, so the
// caller finds the stacks as deep as it left them.
void Engine::execute(std::size_t baseDepth)
{
    for (;;) {
        try {
            dispatch(baseDepth);
            return;
        } catch (ScriptStopped&) {
            // A stop is not offered to handleError, so a script's own error handling gets no
            // chance to carry on after it.
            unwindTo(baseDepth);
            throw;
        } catch (VbError& error) {
            if (!handleError(error, baseDepth)) {
                unwindTo(baseDepth);
                throw;
            }
        } catch (std::bad_alloc&) {
            // Running out of memory is turned into a script error, so that it takes the same way
            // through handleError as other VB errors.
            VbError error(OutOfMemory);
            if (!handleError(error, baseDepth)) {
                unwindTo(baseDepth);
                // Throws the VbError by name: a bare `throw` here would pass on the std::bad_alloc
                // instead.
                throw error;
            }
        } catch (...) {
            unwindTo(baseDepth);
            throw;
        }
    }
}

namespace {

// Tests a condition as If and loops need it: a Boolean is read directly, Null counts as false and
// never reaches ToBoolean, and other values take the general conversion.
inline bool ConditionTrue(const Value& value)
{
    const Value& v = value.deref();
    if (v.type() == Type::Boolean)
        return v.asBoolean();
    if (v.isNull())
        return false;
    return ToBoolean(v);
}

// For loop test: true when the counter has passed the end in the step's direction.
inline bool ForDone(const Value& counter, const Value& end, const Value& step)
{
    // Widens an Integer or Long to 64 bits; other types leave `out` unset and give false.
    auto integral = [](const Value& v, std::int64_t& out) {
        if (v.type() == Type::Integer)
            out = v.asInteger();
        else if (v.type() == Type::Long)
            out = v.asLong();
        else
            return false;
        return true;
    };
    std::int64_t ci, ei, si;
    // With three whole numbers the test is exact and needs no conversion. A step of 0 counts as
    // upward. Counter 6, end 5, step 1 is done because 6 > 5; counter 0, end 1, step -1 is done
    // because 0 < 1; a counter equal to the end still runs the body.
    if (integral(counter, ci) && integral(end, ei) && integral(step, si))
        return si >= 0 ? ci > ei : ci < ei;
    // If one of the three is of another type, all are compared as Doubles.
    const double c = ToDouble(counter);
    const double e = ToDouble(end);
    return ToDouble(step) >= 0 ? c > e : c < e;
}

// Integer and Long operands: their values, and whether both are Integer (the
// result then stays Integer when it fits, as VB's promotion rules say).
inline bool IntegerOperands(const Value& a, const Value& b, std::int64_t& x, std::int64_t& y, bool& bothInteger)
{
    const auto ta = static_cast<unsigned>(a.type());
    const auto tb = static_cast<unsigned>(b.type());
    // The range test and the bothInteger test below depend on Long directly following Integer in
    // the enumeration.
    static_assert(static_cast<int>(Type::Long) == static_cast<int>(Type::Integer) + 1);
    constexpr auto integer = static_cast<unsigned>(Type::Integer);
    // After the subtraction Integer gives 0 and Long gives 1, while a smaller type number wraps to
    // a huge unsigned value. The OR of the two stays below 2 only if both are 0 or 1.
    if (((ta - integer) | (tb - integer)) >= 2u)   // one test for both: Integer or Long each
        return false;
    x = a.integral();
    y = b.integral();
    // A Long on either side sets a bit that Integer does not have, so the OR equals Integer only
    // when both operands are Integer.
    bothInteger = (ta | tb) == integer;
    return true;
}

inline bool CompareIntegers(Comparison comparison, std::int64_t x, std::int64_t y)
{
    switch (comparison) {
    case Comparison::Equal: return x == y;
    case Comparison::NotEqual: return x != y;
    case Comparison::Less: return x < y;
    case Comparison::LessEqual: return x <= y;
    case Comparison::Greater: return x > y;
    case Comparison::GreaterEqual: return x >= y;
    }
    // Reached only by a value outside the six enumerators; the compare-and-jump operations cast
    // flag bits to this type.
    return false;
}

// Stores a whole result in the smallest type its rank allows. With integerRank, 32767 + 1 = 32768
// no longer fits 16 bits and becomes a Long; 2147483647 + 1 no longer fits 32 bits and becomes a
// Double. Without integerRank a small result such as 5 stays a Long.
inline void SetFitted(Value& target, std::int64_t r, bool integerRank)
{
    if (r == static_cast<std::int32_t>(r))
        target.setIntegral(static_cast<std::int32_t>(r), integerRank && r == static_cast<std::int16_t>(r));
    else
        target.setDouble(static_cast<double>(r));
}

// The operations that have a fast path. Divide and Power are not among them and go through
// `binary` to their general functions.
enum class Fast { Add, Subtract, Multiply, IntegerDivide, Modulo };

// The common cases of arithmetic without the general conversion path: the result goes to
// `out` (which may be `left`, or a slot that holds nothing counted); false when the operands
// need the general path. Operands on the stack are never references here.
template <Fast op>
inline bool FastArithmetic(const Value& left, const Value& right, Value& out)
{
    // The operands are copied into x and y before `out` is written, which is why `out` may be the
    // same slot as `left`.
    std::int64_t x, y;
    bool bothInteger;
    if (IntegerOperands(left, right, x, y, bothInteger)) {
        std::int64_t r;
        if constexpr (op == Fast::Add) {
            r = x + y;
        } else if constexpr (op == Fast::Subtract) {
            r = x - y;
        } else if constexpr (op == Fast::Multiply) {
            // Two 32-bit factors cannot overflow 64 bits: the largest product, -2147483648
            // squared, is 2 to the power 62.
            r = x * y;
        } else {
            // A zero divisor is left to the general function, with both operands still untouched.
            if (y == 0)
                return false;
            // 32-bit division is much cheaper; -1 is the one divisor that can overflow it.
            if (y == -1)
                r = op == Fast::IntegerDivide ? -x : 0;
            else if constexpr (op == Fast::IntegerDivide)
                r = static_cast<std::int32_t>(x) / static_cast<std::int32_t>(y);
            else
                r = static_cast<std::int32_t>(x) % static_cast<std::int32_t>(y);
        }
        SetFitted(out, r, bothInteger);
        return true;
    }
    if constexpr (op == Fast::Add || op == Fast::Subtract || op == Fast::Multiply) {
        // Only Double with Double is taken here. A Double with an Integer or Long goes the general
        // way.
        if (left.type() == Type::Double && right.type() == Type::Double) {
            const double r = op == Fast::Add ? left.asDouble() + right.asDouble()
                           : op == Fast::Subtract ? left.asDouble() - right.asDouble() : left.asDouble() * right.asDouble();
            // An infinite or NaN result is refused before `out` is written, so the general path
            // still finds the original operands and decides the outcome.
            if (!std::isfinite(r))
                return false;
            out.setDouble(r);
            return true;
        }
    }
    return false;
}

} // namespace

// Runs instructions from the saved pc of the newest frame until a Return leaves baseDepth frames.
// A script call pushes a frame and goes on in this same loop, so script recursion through
// enterPlain does not nest C++ calls. Errors leave by exception, with the pc stored, for execute
// to deal with.
void Engine::dispatch(std::size_t baseDepth)
{
    // frame, code, locals and constants are cached from the top frame. They are out of date as
    // soon as a frame is pushed or popped, and reload must then run before the next instruction is
    // read.
    Frame* frame = &frames_.back();
    const Instruction* code = frame->function->code.data();
    Value* locals = frame->locals;
    const Value* constants = frame->function->constants.data();

    // The instruction pointer lives in a register. frame->pc is written back (sync)
    // before every operation that may push a frame or reload, and by the catch below
    // when an error leaves the loop.
    const Instruction* ip = code + frame->pc;
    // So does the stack top, and the fast paths keep it there: every call out of the loop,
    // every release of a value that may free an object (whose Class_Terminate runs more code
    // on the stack above sp_) and every throw comes after sp_ was written back (spill), and sp
    // is read again from sp_ afterwards (fill). It is then never live across a call, so the
    // compiler can keep it in a register the calls may clobber.
    Value* sp = sp_;
    auto spill = [&]() VB_INLINE { sp_ = sp; };
    auto fill = [&]() VB_INLINE { sp = sp_; };
    // Takes the whole register state from the top frame again. Because ip comes from frame->pc, an
    // operation that may come back to the same frame has to sync before its call; otherwise it
    // would resume at an old position.
    auto reload = [&]() VB_INLINE {
        frame = &frames_.back();
        code = frame->function->code.data();
        ip = code + frame->pc;
        locals = frame->locals;
        constants = frame->function->constants.data();
        sp = sp_;
    };
    // A local of the procedure that ran Execute/Eval, or a variable its Execute code declared.
    auto outer = [&](std::int32_t a) -> Value& {
        // Negative operands number the variables declared by Execute code: -1 is values[0], -2 is
        // values[1]. Zero and above index the locals of the outer procedure.
        return a >= 0 ? frame->outer[a] : frame->dynamic->values[static_cast<std::size_t>(-1 - a)];
    };
    // The common call of a script procedure or method: the `count` arguments on the stack are
    // plain values and both stacks have room. False (nothing done) where pushFrame is needed.
    // With popExtra 1 the slot under the arguments holds `me` itself.
    auto enterPlain = [&](const Function* function, int count, ClassInstance* me, std::uint32_t popExtra) VB_INLINE {
        // Works from sp_, not sp, so the caller must have spilled. The arguments stay where they
        // are and become the first locals of the new frame, which is why the room is measured from
        // args.
        Value* args = sp_ - count;
        if (count != function->paramCount || frames_.size() >= kMaxFrames || pollCountdown_ <= 1
            || args + function->localCount + function->maxStack + 16 > stackEnd_)
            return false;
        // A reference or an array among the arguments needs the treatment of pushFrame. The check
        // comes before anything is changed, so the caller can still take that way.
        for (int i = 0; i < count; ++i) {
            if (args[i].isReference() || args[i].isArray())
                return false;
        }
        // Calls count towards the next poll just as loop passes do. At 1 or below this path
        // refuses the call and leaves the rest to pushFrame.
        --pollCountdown_;
        Value meValue;
        if (me && popExtra == 1)
            meValue.swap(args[-1]);   // the object under the arguments: taken over, not counted again
        else if (me)
            meValue = Value::object(me);
        // popExtra is kept in the frame so that Return also removes the object slot under the
        // arguments. The current size of locks_ lets Return see whether the procedure still holds
        // element locks.
        frames_.emplace_back(function, args, nullptr, std::move(meValue), popExtra, locks_.size(), true);
        // The stack top moves above the locals. With 2 arguments and localCount 5, sp_ becomes
        // args + 5, and the 3 slots in between start as Empty because free slots are kept Empty.
        sp_ = args + function->localCount;
        return true;
    };
    // ip is already past the current instruction, so the stored pc is where the frame goes on
    // after the call returns.
    auto sync = [&]() VB_INLINE { frame->pc = static_cast<std::uint32_t>(ip - code); };
    // Lowers only sp. The operations that use it spill straight afterwards, before they call
    // anything, so that sp_ no longer covers the slot moved out.
    auto pop = [&]() VB_INLINE -> Value { return std::move(*--sp); };
    // Removes the top value. Releasing a counted value may run script code, so sp_ is brought up
    // to date around it; other values are just cleared, without leaving the loop.
    auto drop = [&]() VB_INLINE {
        Value& top = *--sp;
        if (top.isCounted()) {
            spill();
            top = Value();
            fill();
        } else {
            top.clearTrivial();
        }
    };
    // One Integer or Long subscript of a one-dimensional array: the element, or null.
    auto element = [&](Value& base, const Value& subscript) VB_INLINE -> Value* {
        Value& target = base.deref();
        if (!target.isArray() || (subscript.type() != Type::Integer && subscript.type() != Type::Long))
            return nullptr;
        ArrayData* array = target.asArray();
        if (array->bounds.size() != 1)
            return nullptr;
        // Computed in 64 bits so that subtracting the lower bound cannot overflow. With lower
        // bound 0 and count 5, subscript 4 gives the last item and 5 gives null.
        const std::int64_t index = std::int64_t {subscript.integral()} - array->bounds[0].lower;
        if (index < 0 || index >= array->bounds[0].count)
            return nullptr;
        return &array->items[static_cast<std::size_t>(index)];
    };
    // Stores a plain value (not counted, not a reference) from the top into the element of base
    // that the subscript below it names, and pops both; false, with nothing done, when the general
    // assignment must run instead.
    auto storeElement = [&](Value& base) VB_INLINE -> bool {
        // Expects the value on top and the subscript below it. Objects, strings and other counted
        // values are refused here, as are references.
        if (sp[-1].isCounted() || sp[-1].isReference())
            return false;
        Value* item = element(base, sp[-2]);
        if (!item)
            return false;
        // Overwriting a counted element releases it, which may run code on the stack, so that
        // branch spills. The other branch swaps and leaves the cleared old element in the stack
        // slot.
        if (item->isCounted()) {
            spill();
            *item = std::move(sp[-1]);
            fill();
        } else {
            item->clearTrivial();
            item->swap(sp[-1]);
        }
        (--sp)->clearTrivial();   // moved out
        (--sp)->clearTrivial();   // the subscript, an Integer or Long
        return true;
    };
    // Shared body of the arithmetic operations: try the fast function first, then the general one.
    // Both leave the result in the slot of the left operand.
    auto arithmetic = [&](const Instruction& in, auto fast, Value (*op)(const Value&, const Value&)) VB_INLINE {
        // With FlagConstantRight the right operand is constants[in.a] and was not pushed, so the
        // stack height does not change. Without it two values are on the stack and one is removed.
        if (in.flags & FlagConstantRight) {
            Value& operand = sp[-1];
            const Value& constant = constants[in.a];
            if (!fast(operand, constant, operand)) {
                spill();
                operand = op(operand, constant);
                fill();
            }
            return;
        }
        // The fast function writes into `left` itself. It leaves the slot unchanged when it
        // returns false, so the general operation below can still read it.
        Value& left = sp[-2];
        Value& right = sp[-1];
        if (fast(left, right, left)) {
            (--sp)->clearTrivial();   // a number
            return;
        }
        {
            // The inner block makes rightValue end before fill. Its release may run code, and that
            // must happen while sp_ is current.
            Value rightValue = pop();
            spill();
            left = op(left, rightValue);
        }
        fill();
    };
    // A local with a constant: the result goes straight into a new stack slot.
    auto localArithmetic = [&](const Instruction& in, auto fast, Value (*op)(const Value&, const Value&)) VB_INLINE {
        // The new slot is claimed before the outcome is known; both ways below put the result into
        // it, so the stack grows by exactly one.
        Value& operand = *sp++;
        const Value& local = locals[in.a].deref();
        const Value& constant = constants[in.b];
        if (!fast(local, constant, operand)) {   // numbers: the result is written to the free slot
            // The general operation works on a copy of the local in the new slot. The slot is
            // filled before spill, so sp_ covers a valid value while the operation runs.
            operand.initializeFrom(local);
            spill();
            operand = op(operand, constant);
            fill();
        }
    };
    auto binary = [&](Value (*op)(const Value&, const Value&)) VB_INLINE {
        {
            // The right operand is moved off the stack and released at the end of the block,
            // before sp is read again. The result replaces the left operand.
            Value right = pop();
            spill();
            Value& left = sp[-1];
            left = op(left, right);
        }
        fill();
    };
    // Replaces two operands by the Boolean or other result of the comparison. `literals` carries
    // the kLiteralSides bits of the instruction on to Compare.
    auto compare = [&](Comparison comparison, std::uint8_t literals) VB_INLINE {
        Value& left = sp[-2];
        const Value& a = left.deref();
        const Value& b = sp[-1].deref();
        std::int64_t x, y;
        bool bothInteger;
        if (IntegerOperands(a, b, x, y, bothInteger)) {
            // x and y were copied out, so the slot of `left` can be overwritten even though `a`
            // may refer to it. Whole numbers or references are all it can hold here, so nothing
            // has to be released.
            left.setBoolean(CompareIntegers(comparison, x, y));
            drop();
            return;
        }
        {
            Value right = pop();
            spill();
            left = Compare(comparison, left, right, literals);
        }
        fill();
    };

    try {
#if VB_THREADED
        // One label for each operation, in the order of the Op enumeration, because VB_NEXT
        // indexes this table by op. An operation added to the enumeration needs its label at the
        // same position here.
        static const void* const kTargets[] = {
            &&op_Constant,
            &&op_PushEmpty,
            &&op_Pop,
            &&op_LoadLocal,
            &&op_StoreLocal,
            &&op_SetLocal,
            &&op_AddrLocal,
            &&op_LoadOuter,
            &&op_StoreOuter,
            &&op_SetOuter,
            &&op_AddrOuter,
            &&op_LoadGlobal,
            &&op_StoreGlobal,
            &&op_SetGlobal,
            &&op_AddrGlobal,
            &&op_LoadField,
            &&op_StoreField,
            &&op_SetField,
            &&op_AddrField,
            &&op_LoadMe,
            &&op_CallGlobal,
            &&op_CallMethod,
            &&op_CallBuiltin,
            &&op_CallMember,
            &&op_Index,
            &&op_IndexRef,
            &&op_LetIndexed,
            &&op_SetIndexed,
            &&op_LetMember,
            &&op_SetMember,
            &&op_New,
            &&op_Add,
            &&op_Subtract,
            &&op_Multiply,
            &&op_Divide,
            &&op_IntegerDivide,
            &&op_Modulo,
            &&op_Power,
            &&op_Concatenate,
            &&op_Equal,
            &&op_NotEqual,
            &&op_Less,
            &&op_LessEqual,
            &&op_Greater,
            &&op_GreaterEqual,
            &&op_Is,
            &&op_And,
            &&op_Or,
            &&op_Xor,
            &&op_Eqv,
            &&op_Imp,
            &&op_Negate,
            &&op_Not,
            &&op_Jump,
            &&op_JumpIfFalse,
            &&op_JumpIfTrue,
            &&op_ForCheck,
            &&op_ForEachStart,
            &&op_ForEachNext,
            &&op_Return,
            &&op_OnErrorResumeNext,
            &&op_OnErrorGoto0,
            &&op_DimArray,
            &&op_ReDim,
            &&op_Erase,
            &&op_Randomize,
            &&op_CheckTime,
            &&op_AppendString,
            &&op_CompareJump,
            &&op_IndexLocal,
            &&op_LetIndexedLocal,
            &&op_ForNextLocal,
            &&op_AddLocal,
            &&op_SubtractLocal,
            &&op_MultiplyLocal,
            &&op_IntegerDivideLocal,
            &&op_ModuloLocal,
            &&op_AddStoreLocal,
            &&op_AddToLocal,
            &&op_CompareJumpLocal,
            &&op_ForNextGlobal,
            &&op_AddToGlobal,
        };
        // The first jump; from here on the operations pass control to one another until Return
        // leaves the function or an error is thrown.
        VB_NEXT;
#else
    for (;;) {
        switch (ip->op) {
#endif
        VB_OP(Constant)
            (sp++)->initializeFrom(constants[in.a]); break;
        VB_END_OP
        VB_OP(PushEmpty)
            (sp++)->clearTrivial(); break;   // the free slot is Empty
        VB_END_OP
        VB_OP(Pop)
            drop(); break;
        VB_END_OP
        VB_OP(LoadLocal)
            (sp++)->initializeFrom(locals[in.a].deref()); break;
        VB_END_OP
        VB_OP(StoreLocal)
        {
            Value& value = sp[-1];
            Value& target = locals[in.a].deref();
            // The direct store is limited to plain values on both sides. An object on either side,
            // an array or a reference goes through storeLet, which gets the slot itself and the
            // FlagRaw bit.
            if (!value.isObject() && !value.isArray() && !value.isReference() && !target.isObject()) {
                if (!target.isCounted()) {
                    target.clearTrivial();   // nothing to release: the value moves in
                    target.swap(value);
                } else {
                    // The old value, such as a string, has to be released by the assignment, so
                    // sp_ is written back first.
                    spill();
                    target = std::move(value);
                    fill();
                }
                --sp;
                break;
            }
            spill();
            storeLet(locals[in.a], value, in.flags & FlagRaw);
            fill();
            (--sp)->clearTrivial();   // moved out, or a reference
            break;
        }
        VB_END_OP
        VB_COLD_OP(SetLocal)
            storeSet(locals[in.a], sp_[-1]); *--sp_ = Value(); break;
        VB_COLD_END
        VB_COLD_OP(AddrLocal)
        {
            // A local that already is a reference, such as a parameter bound to the caller's
            // variable, is passed on as it is. This avoids a reference to a reference.
            Value& slot = locals[in.a];
            *sp_++ = slot.isReference() ? slot : Value::reference(&slot);
            break;
        }
        VB_COLD_END
        VB_COLD_OP(LoadOuter)
            (sp_++)->initializeFrom(outer(in.a).deref()); break;
        VB_COLD_END
        VB_COLD_OP(StoreOuter)
            storeLet(outer(in.a), sp_[-1], in.flags & FlagRaw); *--sp_ = Value(); break;
        VB_COLD_END
        VB_COLD_OP(SetOuter)
            storeSet(outer(in.a), sp_[-1]); *--sp_ = Value(); break;
        VB_COLD_END
        VB_COLD_OP(AddrOuter)
        {
            // The same rule as in AddrLocal: an existing reference is copied, not wrapped in a
            // second one.
            Value& slot = outer(in.a);
            *sp_++ = slot.isReference() ? slot : Value::reference(&slot);
            break;
        }
        VB_COLD_END
        VB_OP(LoadGlobal)
        {
            Global& global = globals_[in.a];
            // The direct read is for plain variables. An undeclared name qualifies only without
            // FlagExplicit and with no host members, since otherwise loadGlobal has to look at the
            // name.
            if (!global.function && (global.declared || (!(in.flags & FlagExplicit) && hostMembers_.empty()))
                && !global.classInfo) {
                (sp++)->initializeFrom(global.value);
                break;
            }
            spill();
            // Naming a function calls it with no arguments. callGlobal may push a frame, so the pc
            // is saved before it and the registers are reloaded after it.
            if (global.function) {
                sync();
                callGlobal(in.a, 0, in.flags);
                reload();
                break;
            }
            *sp_++ = loadGlobal(in.a, in.flags);
            fill();
            break;
        }
        VB_END_OP
        VB_OP(StoreGlobal)
        {
            Global& plain = globals_[in.a];
            Value& value = sp[-1];
            // The test covers both sides: the name must be a declared, writable variable and
            // neither value may be an object. Everything else takes the longer way below.
            if (plain.declared && !plain.isConst && !plain.function && !plain.classInfo && !value.isObject()
                && !value.isArray() && !value.isReference() && !plain.value.isObject()) {
                if (!plain.value.isCounted()) {
                    plain.value.clearTrivial();   // nothing to release: the value moves in
                    plain.value.swap(value);
                } else {
                    spill();
                    plain.value = std::move(value);
                    fill();
                }
                --sp;
                break;
            }
            spill();
            // An undeclared name is first tried as a member of a host object. Only when that fails
            // does checkedGlobal get it, so the order decides which of the two receives the value.
            if (!plain.declared && assignGlobalMember(plain, sp_[-1], Invoke::Let)) {
                *--sp_ = Value();
                fill();
                break;
            }
            Global& global = checkedGlobal(in.a, in.flags);
            storeLet(global.value, sp_[-1], in.flags & FlagRaw);
            *--sp_ = Value();
            fill();
            break;
        }
        VB_END_OP
        VB_COLD_OP(SetGlobal)
        {
            // A name that stands for a host object cannot be given another object with Set; the
            // error text names it as the script displays it.
            if (globals_[in.a].hostObject)
                throw VbError(IllegalAssignment, StandardErrorText(IllegalAssignment) + u": '" + globals_[in.a].display + u"'");
            // Same order as in StoreGlobal: host member first, then the global variable, here with
            // Invoke::Set.
            if (!globals_[in.a].declared && assignGlobalMember(globals_[in.a], sp_[-1], Invoke::Set)) {
                *--sp_ = Value();
                break;
            }
            Global& global = checkedGlobal(in.a, in.flags);
            storeSet(global.value, sp_[-1]);
            *--sp_ = Value();
            break;
        }
        VB_COLD_END
        VB_COLD_OP(AddrGlobal)
        {
            Global& global = globals_[in.a];
            // With FlagCallProcedure a procedure name is called without arguments, and its result
            // is what ends up on the stack.
            if (global.function && (in.flags & FlagCallProcedure)) {
                sync();
                callGlobal(in.a, 0, in.flags);
                reload();
                break;
            }
            if (global.isConst || global.classInfo || global.function) {
                *sp_++ = loadGlobal(in.a, in.flags);   // constants are passed as copies
                break;
            }
            if (!global.declared) {
                if (Object* holder = globalMemberHolder(global)) {
                    // A member of a host object is passed as a copy of its value.
                    std::vector<Value> none;
                    *sp_++ = holder->invoke(FoldCase(global.display), Invoke::Get, none);
                    break;
                }
            }
            // The reference points into the entry of globals_, so what the callee assigns to its
            // parameter lands in the global variable.
            Global& checked = checkedGlobal(in.a, in.flags);
            *sp_++ = Value::reference(&checked.value);
            break;
        }
        VB_COLD_END
        VB_OP(LoadField)
            (sp++)->initializeFrom(static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a].deref());
            break;
        VB_END_OP
        VB_OP(StoreField)
        {
            // The cast is unchecked: field operations rely on frame->me being a script class
            // instance, so they belong in the code of class members only.
            Value& field = static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a];
            Value& value = sp[-1];
            // Spilled before both branches, since the value being replaced in the field may be
            // counted and its release may run code.
            spill();
            if (!value.isObject() && !value.isArray() && !value.isReference() && !field.isObject() && !field.isReference()) {
                field = std::move(value);
            } else {
                storeLet(field, value, in.flags & FlagRaw);
            }
            fill();
            (--sp)->clearTrivial();   // moved out, or a reference
            break;
        }
        VB_END_OP
        VB_COLD_OP(SetField)
            storeSet(static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a], sp_[-1]);
            *--sp_ = Value();
            break;
        VB_COLD_END
        VB_COLD_OP(AddrField)
            *sp_++ = Value::reference(&static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a]);
            break;
        VB_COLD_END
        VB_COLD_OP(LoadMe)
            *sp_++ = frame->me; break;
        VB_COLD_END
        VB_OP(CallGlobal)
        {
            // The same syntax serves for an array element and a call. With a single argument, and
            // when neither a reference nor a statement call is wanted, the array case is tried
            // first.
            if (in.b == 1 && !(in.flags & (FlagWantReference | FlagStatement))) {
                // An element of a global array with one Integer or Long subscript.
                Global& array = globals_[in.a];
                if (!array.function) {
                    // The subscript comes as a reference when it names a variable.
                    if (Value* item = element(array.value, sp[-1].deref())) {
                        // The element is copied over the subscript's slot. The global keeps the
                        // array, so the item stays valid while it is read.
                        sp[-1].clearTrivial();   // the subscript: an Integer, a Long or a reference
                        sp[-1].initializeFrom(*item);
                        break;
                    }
                }
            }
            spill();
            // The return position must be in the frame before a new one is pushed on top of it.
            sync();
            const Global& global = globals_[in.a];
            if (const Function* function = global.function) {
                // When enterPlain refuses it has changed nothing, so pushFrame starts from the
                // same arguments on the stack.
                if (!enterPlain(function, in.b, nullptr, 0))
                    pushFrame(function, sp_ - in.b, in.b, Value(), 0, true);
            } else
                callGlobal(in.a, in.b, in.flags);
            reload();
            break;
        }
        VB_END_OP
        VB_COLD_OP(CallMethod)
        {
            auto* me = static_cast<ClassInstance*>(frame->me.asObject());
            sync();
            // The final 0 is the count of extra slots to remove: the object comes from frame->me
            // and does not lie under the arguments, unlike in CallMember.
            callClassMember(*me, in.a, in.b, in.flags & FlagStatement ? Invoke::Call : Invoke::Get, 0);
            reload();
            break;
        }
        VB_COLD_END
        VB_OP(CallBuiltin)
        {
            spill();
            const Builtin& builtin = builtins_.at(in.a);
            // The argument count is checked before the function runs, so a builtin can rely on
            // receiving between minArgs and maxArgs values.
            if (in.b < builtin.minArgs || in.b > builtin.maxArgs)
                throw VbError(WrongNumberOfArguments);
            Value* args = sp_ - in.b;
            // Arguments that refer to variables are replaced by copies of their values, so the
            // builtin works on the stack slots and not on the script's variables.
            for (int i = 0; i < in.b; ++i) {
                if (args[i].isReference())
                    args[i] = Value(args[i].deref());
            }
            sync();
            // The result is held in a local while the arguments are cleared, then placed where the
            // first argument was. A call with no arguments thus raises the stack by one.
            Value result = builtin.function(*this, std::span<Value>(args, in.b));
            clearDown(sp_, args);
            (sp_++)->swap(result);   // the free slot is Empty
            reload();
            break;
        }
        VB_END_OP
        VB_OP(CallMember)
        {
            // Script objects: a per-name cache of the last class and its member index.
            spill();
            // The object lies below its arguments: with 2 arguments it is sp_[-3].
            Value& target = sp_[-1 - in.b];
            if (target.isObject() && target.asObject()) {
                if (ClassInstance* instance = target.asObject()->asClassInstance()) {
                    auto& cache = frame->function->memberCache[static_cast<std::size_t>(in.a)];
                    // The cached member index is valid only for the class it was stored with. A
                    // member that is not public is accepted only when the object is the one whose
                    // code is running.
                    if (cache.first == &instance->info()
                        && (instance->info().members[static_cast<std::size_t>(cache.second)].isPublic
                            || frame->me.asObject() == instance)) {
                        sync();
                        const ClassMember& member = instance->info().members[static_cast<std::size_t>(cache.second)];
                        // A method and the getter of a property can both be entered directly. Any
                        // other kind of member gives null here and is handled by callClassMember.
                        const Function* method = member.kind == ClassMember::Kind::Method ? member.method
                                               : member.kind == ClassMember::Kind::Property ? member.get : nullptr;
                        // The final 1 says that the object slot under the arguments goes too when
                        // the call ends, so the result takes the object's place.
                        if (!method || !isCurrent(*instance->info().unit) || !enterPlain(method, in.b, instance, 1))
                            callClassMember(*instance, cache.second, in.b, in.flags & FlagStatement ? Invoke::Call : Invoke::Get, 1);
                        reload();
                        break;
                    }
                }
            }
            // Everything without a matching cache entry is called by name, including objects that
            // are not script classes.
            sync();
            callMember(frame->function->names[in.a], in.b, in.flags & FlagStatement ? Invoke::Call : Invoke::Get);
            reload();
            break;
        }
        VB_END_OP
        VB_OP(Index)
            if (in.b == 1) {
                // The array, or a reference to it, lies below the subscript. The result takes its
                // place, so two slots become one.
                if (Value* item = element(sp[-2], sp[-1])) {
                    (--sp)->clearTrivial();   // the subscript, an Integer or Long
                    Value& base = sp[-1];
                    if (!base.isCounted()) {
                        base.clearTrivial();   // a reference to the array
                        base.initializeFrom(*item);
                        break;
                    }
                    {
                        // Here the stack slot itself holds the array and may be its last owner.
                        // The element is copied out first, because assigning to base can free the
                        // array that contains it.
                        Value copy = *item;
                        spill();
                        base = std::move(copy);
                    }
                    fill();
                    break;
                }
            }
            spill();
            sync();
            index(in.b, false);
            reload();
            break;
        VB_END_OP
        VB_COLD_OP(IndexRef)
            sync(); index(in.b, true); reload(); break;
        VB_COLD_END
        VB_OP(LetIndexed)
            if (in.b == 1 && storeElement(sp[-3])) {
                drop();
                break;
            }
            spill();
            sync();
            assignIndexed(in.b, false);
            reload();
            break;
        VB_END_OP
        VB_COLD_OP(SetIndexed)
            sync(); assignIndexed(in.b, true); reload(); break;
        VB_COLD_END
        VB_COLD_OP(LetMember)
            sync(); callMember(frame->function->names[in.a], in.b + 1, Invoke::Let); reload(); break;
        VB_COLD_END
        VB_COLD_OP(SetMember)
            sync(); callMember(frame->function->names[in.a], in.b + 1, Invoke::Set); reload(); break;
        VB_COLD_END
        VB_COLD_OP(New)
        {
            Global& global = globals_[in.a];
            if (!global.classInfo) {
                // A class of the script's own wins over a built-in one of the same name.
                const BuiltinClassFactory factory = builtins_.findClass(FoldCase(global.display));
                if (!factory)
                    throw VbError(ClassNotDefined);
                // Creating an object hands the engine to the factory, which may run more code, so
                // the pc is saved first.
                sync();
                *sp_++ = factory(*this);
                reload();
                break;
            }
            sync();
            // The instance is held in a local and pushed only after newInstance has returned, when
            // sp_ is back at the height it had before.
            Value instance = newInstance(*global.classInfo);
            *sp_++ = std::move(instance);
            reload();
            break;
        }
        VB_COLD_END
        VB_OP(Add)
            arithmetic(in, FastArithmetic<Fast::Add>, Add); break;
        VB_END_OP
        VB_OP(Subtract)
            arithmetic(in, FastArithmetic<Fast::Subtract>, Subtract); break;
        VB_END_OP
        VB_OP(Multiply)
            arithmetic(in, FastArithmetic<Fast::Multiply>, Multiply); break;
        VB_END_OP
        VB_OP(Divide)
            binary(Divide); break;
        VB_END_OP
        VB_OP(AddLocal)
            localArithmetic(in, FastArithmetic<Fast::Add>, Add); break;
        VB_END_OP
        VB_OP(SubtractLocal)
            localArithmetic(in, FastArithmetic<Fast::Subtract>, Subtract); break;
        VB_END_OP
        VB_OP(MultiplyLocal)
            localArithmetic(in, FastArithmetic<Fast::Multiply>, Multiply); break;
        VB_END_OP
        VB_OP(IntegerDivideLocal)
            localArithmetic(in, FastArithmetic<Fast::IntegerDivide>, IntegerDivide); break;
        VB_END_OP
        VB_OP(AddStoreLocal)
        {
            // Add and StoreLocal in one step, as for x = a + b: both operands come from the stack
            // and nothing stays there.
            Value& left = sp[-2];
            if (FastArithmetic<Fast::Add>(left, sp[-1], left)) {
                sp[-1].clearTrivial();   // a number
                Value& target = locals[in.a].deref();
                // A target that holds nothing counted takes the sum by swap, and both stack slots
                // are given up at once.
                if (!target.isCounted()) {
                    target.clearTrivial();   // nothing to release: the sum moves in
                    target.swap(left);
                    sp -= 2;
                    break;
                }
                // Only the right operand goes. Both branches then meet with the sum on top of the
                // stack, ready for storeLet.
                --sp;
            } else {
                Value right = pop();
                spill();
                left = Add(left, right);
            }
            spill();
            storeLet(locals[in.a], sp[-1], in.flags & FlagRaw);
            *--sp = Value();
            break;
        }
        VB_END_OP
        VB_OP(AddToLocal)
        {
            Value& target = locals[in.a].deref();
            if (FastArithmetic<Fast::Add>(target, sp[-1], target)) {   // both numbers: the sum goes in place
                (--sp)->clearTrivial();
                break;
            }
            spill();
            {
                // The sum is complete before the variable is touched, so an error in Add leaves
                // the variable with its old value.
                Value sum = Add(target, sp[-1]);
                storeLet(locals[in.a], sum, in.flags & FlagRaw);
            }
            fill();
            drop();
            break;
        }
        VB_END_OP
        VB_OP(AddToGlobal)
        {
            Value& target = globals_[in.a].value;
            // Unlike AddToLocal this works on the variable's own slot without following a
            // reference, so a reference is sent to the general way.
            if (!target.isReference() && FastArithmetic<Fast::Add>(target, sp[-1], target)) {
                (--sp)->clearTrivial();
                break;
            }
            spill();
            {
                // storeLet reads the finished sum from a local while the added value still lies on
                // the stack; drop removes that afterwards.
                Value sum = Add(target, sp[-1]);
                storeLet(target, sum, false);
            }
            fill();
            drop();
            break;
        }
        VB_END_OP
        VB_OP(ModuloLocal)
            localArithmetic(in, FastArithmetic<Fast::Modulo>, Modulo); break;
        VB_END_OP
        VB_OP(IntegerDivide)
            arithmetic(in, FastArithmetic<Fast::IntegerDivide>, IntegerDivide); break;
        VB_END_OP
        VB_OP(Modulo)
            arithmetic(in, FastArithmetic<Fast::Modulo>, Modulo); break;
        VB_END_OP
        VB_OP(Power)
            binary(Power); break;
        VB_END_OP
        VB_OP(Concatenate)
        {
            {
                Value right = pop();
                spill();
                Value& left = sp[-1];
                // Appending in place is allowed only when nobody else holds the string, since
                // other holders would see it change. In a & b & c the result of a & b belongs to
                // the stack slot alone, so c can be appended without copying. Beyond
                // kMaxStringLength the general function takes over.
                if (left.isString() && right.deref().isString() && left.stringData()->references() == 1
                    && left.asString().size() + right.deref().asString().size() <= kMaxStringLength)
                    left.appendString(right.deref().asString());   // sole owner: append in place
                else
                    left = Concatenate(left, right);
            }
            fill();
            break;
        }
        VB_END_OP
        VB_OP(Equal)
            compare(Comparison::Equal, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_OP(NotEqual)
            compare(Comparison::NotEqual, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_OP(Less)
            compare(Comparison::Less, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_OP(LessEqual)
            compare(Comparison::LessEqual, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_OP(Greater)
            compare(Comparison::Greater, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_OP(GreaterEqual)
            compare(Comparison::GreaterEqual, in.flags & kLiteralSides); break;
        VB_END_OP
        VB_COLD_OP(Is)
        {
            Value right = std::move(*--sp_);
            sp_[-1] = Value::boolean(SameObject(sp_[-1], right));
            break;
        }
        VB_COLD_END
        VB_OP(And)
            binary(And); break;
        VB_END_OP
        VB_OP(Or)
            binary(Or); break;
        VB_END_OP
        VB_OP(Xor)
            binary(Xor); break;
        VB_END_OP
        VB_OP(Eqv)
            binary(Eqv); break;
        VB_END_OP
        VB_OP(Imp)
            binary(Imp); break;
        VB_END_OP
        VB_COLD_OP(Negate)
            sp_[-1] = Negate(sp_[-1]); break;
        VB_COLD_END
        VB_COLD_OP(Not)
            sp_[-1] = Not(sp_[-1]); break;
        VB_COLD_END
        VB_OP(Jump)
            ip = code + in.a; break;
        VB_END_OP
        VB_OP(JumpIfFalse)
        {
            bool condition;
            // A Boolean is read without leaving the registers. Other types may need a conversion
            // that runs code or throws, so sp_ is written back for them.
            if (sp[-1].type() == Type::Boolean) {
                condition = sp[-1].asBoolean();
            } else {
                spill();
                condition = ConditionTrue(sp[-1]);
                fill();
            }
            // The condition is removed before the jump is decided, so both ways go on with the
            // same stack height.
            drop();
            if (!condition)
                ip = code + in.a;
            break;
        }
        VB_END_OP
        VB_OP(JumpIfTrue)
        {
            bool condition;
            if (sp[-1].type() == Type::Boolean) {
                condition = sp[-1].asBoolean();
            } else {
                spill();
                condition = ConditionTrue(sp[-1]);
                fill();
            }
            drop();
            if (condition)
                ip = code + in.a;
            break;
        }
        VB_END_OP
        VB_COLD_OP(ForCheck)
        {
            // A loop uses three consecutive locals: the end at in.b, the step at in.b + 1 and this
            // marker at in.b + 2. The marker is a Boolean only if the header was set up; otherwise
            // `done` keeps its initial true and the body is skipped.
            Value& ready = locals[in.b + 2];
            bool done = true;
            if (ready.type() == Type::Boolean) {
                try {
                    // The counter was pushed for this test, which runs before the first pass; a
                    // loop from 5 to 1 with step 1 therefore never enters its body.
                    done = ForDone(sp_[-1].deref(), locals[in.b], locals[in.b + 1]);
                } catch (...) {
                    // Clearing the marker also tells ForNextLocal and ForNextGlobal to end the
                    // loop, as they look for the same Boolean.
                    ready = Value();   // a bound that fails: the body runs once at most
                    throw;
                }
            }
            *--sp_ = Value();
            if (done)
                ip = code + in.a;
            break;
        }
        VB_COLD_END
        VB_COLD_OP(ForEachStart)
            startForEach(locals[in.b]); break;
        VB_COLD_END
        VB_COLD_OP(ForEachNext)
        {
            // Not an enumeration when For Each failed to start under On Error Resume
            // Next: the body has run once and the loop ends.
            auto* state = locals[in.b].isObject() ? static_cast<Enumeration*>(locals[in.b].asObject()) : nullptr;
            // `next` is advanced as the item is pushed, so the following pass finds the next one.
            // With 3 items the jump out happens when next is 3, and an empty collection jumps at
            // once.
            if (state && state->next < state->items.size())
                *sp_++ = state->items[state->next++];
            else
                ip = code + in.a;
            break;
        }
        VB_COLD_END
        VB_OP(Return)
            spill();
            if (!frame->ownDynamic && locks_.size() == frame->lockMark) {
                // A frame that holds no element locks or variables of Execute: popped here.
                Value* base = frame->locals - frame->popExtra;
                // These values are copied out of the frame because pop_back below destroys it.
                const bool wantResult = frame->wantResult;
                const int resultSlot = frame->function->resultSlot;
                // A negative resultSlot marks a procedure without a result. If the caller wants
                // one all the same, it receives Empty.
                Value* resultValue = resultSlot >= 0 ? frame->locals + resultSlot : nullptr;
                // base is the lowest slot of the call and the place of the result. If the result
                // already lies there, clearing base would lose it, and a counted value there must
                // be released first; both cases take the longer way below.
                if (wantResult && resultValue != base && !base->isCounted()) {
                    // The common return: the result (Empty for a Sub) moves straight to where the
                    // caller finds it, over a slot that holds nothing to release.
                    base->clearTrivial();
                    if (resultValue)
                        base->swap(*resultValue);
                    // Releasing the object may run its Class_Terminate. That has to wait until the
                    // frame is gone and the stack is lowered, so `me` is declared here to outlive
                    // both steps.
                    if (frame->me.isCounted()) {
                        Value me;
                        me.swap(frame->me);   // released last, as popFrame does
                        frames_.pop_back();
                        // Clears from the top down to just above the result. With the object at
                        // slot 9 and two arguments at 10 and 11, the result is in slot 9 and sp_
                        // ends at slot 10.
                        clearDown(sp_, base + 1);
                        sp_ = base + 1;   // a procedure without locals had nothing above base
                    } else {
                        frames_.pop_back();
                        clearDown(sp_, base + 1);
                        sp_ = base + 1;
                    }
                    // The frame that this run was started for has ended. sp_ is already current,
                    // so the result can be found at sp_[-1].
                    if (frames_.size() == baseDepth)
                        return;
                    reload();
                    break;
                }
                // The result is taken out of its local before the locals are cleared, and put back
                // at base once that slot is free.
                Value result;
                if (wantResult && resultSlot >= 0)
                    result.swap(frame->locals[resultSlot]);
                Value me;
                me.swap(frame->me);   // released last, as popFrame does
                frames_.pop_back();
                clearDown(sp_, base);
                if (wantResult)
                    (sp_++)->swap(result);   // the free slot is Empty
            } else {
                // Element locks or Execute variables still belong to the frame; popFrame takes it
                // down in that case.
                popFrame();
            }
            if (frames_.size() == baseDepth)
                return;
            reload();
            break;
        VB_END_OP
        VB_COLD_OP(OnErrorResumeNext)
            frame->resumeNext = true; error_.clear(); break;
        VB_COLD_END
        VB_COLD_OP(OnErrorGoto0)
            frame->resumeNext = false; error_.clear(); break;
        VB_COLD_END
        VB_COLD_OP(DimArray)
            dimArray(in.b, false, false); break;
        VB_COLD_END
        VB_COLD_OP(ReDim)
            dimArray(in.b, true, in.flags & FlagPreserve); break;
        VB_COLD_END
        VB_COLD_OP(Erase)
            erase(); break;
        VB_COLD_END
        VB_COLD_OP(Randomize)
        {
            if (in.flags & FlagSeed) {
                const Value seedValue = std::move(*--sp_);
                const double seed = ToDouble(seedValue);
                // The seed counts in thousandths: 1.5 seeds with 1500, while 0.0004 is cut to 0.
                // Going through 64 bits before the 32-bit cast makes larger values wrap, and
                // negative ones too.
                random_.seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(seed * 1000.0)));
            } else {
                random_.seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
            }
            break;
        }
        VB_COLD_END
        VB_COLD_OP(AppendString)
        {
            // The target variable comes as a reference below the text to append. It is changed
            // through that reference, and nothing is left on the stack.
            Value& target = sp_[-2].deref();
            const Value& tail = sp_[-1].deref();
            if (target.isString() && tail.isString() && target.stringData()->references() == 1
                && target.asString().size() + tail.asString().size() <= kMaxStringLength) {
                target.appendString(tail.asString());   // sole owner: append in place
            } else {
                // Used when the target is no string yet, when others share it or when the joined
                // text would be too long. The joined value is then stored by an ordinary
                // assignment.
                Value joined = Concatenate(target, tail);
                storeLet(target, joined, false);
            }
            *--sp_ = Value();
            *--sp_ = Value();
            break;
        }
        VB_COLD_END
        VB_OP(IndexLocal)
        {
            Value& base = locals[in.a];
            // The array is read from the local directly, so the usual case never pushes it; the
            // subscript's slot receives the element.
            if (Value* item = element(base, sp[-1])) {
                sp[-1].clearTrivial();   // the subscript, an Integer or Long
                sp[-1].initializeFrom(*item);
                break;
            }
            // General case: put a reference to the variable below the subscript.
            *sp = std::move(sp[-1]);
            // `index` expects the base below its subscript. The subscript has been moved up one
            // slot to make room for the reference here.
            sp[-1] = base.isReference() ? base : Value::reference(&base);
            ++sp;
            spill();
            sync();
            index(1, false);
            reload();
            break;
        }
        VB_END_OP
        VB_OP(LetIndexedLocal)
        {
            Value& base = locals[in.a];
            // Nothing is left to drop after a direct store: unlike in LetIndexed, the array was
            // not pushed.
            if (storeElement(base))
                break;
            *sp = std::move(sp[-1]);
            sp[-1] = std::move(sp[-2]);
            // Value and subscript have each moved up one slot, giving the order array, subscript,
            // value that assignIndexed also gets from LetIndexed.
            sp[-2] = base.isReference() ? base : Value::reference(&base);
            ++sp;
            spill();
            sync();
            assignIndexed(1, false);
            reload();
            break;
        }
        VB_END_OP
        VB_OP(CompareJump)
        {
            // With a constant on the right only one operand is on the stack. The constant's index
            // is in in.b because in.a holds the jump target.
            const bool constantRight = in.flags & FlagConstantRight;
            const Value& a = (constantRight ? sp[-1] : sp[-2]).deref();
            const Value& b = constantRight ? constants[in.b] : sp[-1].deref();
            // The kind of comparison is packed into the flags, beside the literal and jump bits.
            const auto comparison = static_cast<Comparison>((in.flags & kComparisonBits) >> kComparisonShift);
            bool condition;
            std::int64_t x, y;
            bool bothInteger;
            if (IntegerOperands(a, b, x, y, bothInteger)) {
                condition = CompareIntegers(comparison, x, y);
            } else {
                spill();
                const Value result = Compare(comparison, a, b, in.flags & kLiteralSides);
                // A result that is not a Boolean, such as Null, counts as false. The jump is then
                // taken only if FlagJumpWhenTrue is not set.
                condition = result.type() == Type::Boolean && result.asBoolean();
                fill();
            }
            // The operands are dropped only now, since a and b may refer to the stack slots
            // themselves.
            drop();
            if (!constantRight)
                drop();
            // Jumps when the outcome equals the one the flag asks for, so the same operation
            // serves for "jump if true" and "jump if false".
            if (condition == ((in.flags & FlagJumpWhenTrue) != 0))
                ip = code + in.a;
            break;
        }
        VB_END_OP
        VB_OP(CompareJumpLocal)
        {
            const Value& a = locals[in.a].deref();
            const Value& b = constants[in.b];
            // in.a and in.b are taken by the local and the constant, so the jump target sits in
            // the instruction that follows. Stepping over it also makes "no jump" go on at the
            // right place.
            const Instruction& jump = *ip++;   // past it now: an error is reported where it stands
            bool condition;
            std::int64_t x, y;
            bool bothInteger;
            if (IntegerOperands(a, b, x, y, bothInteger)) {
                condition = CompareIntegers(static_cast<Comparison>((in.flags & kComparisonBits) >> kComparisonShift), x, y);
            } else {
                spill();
                const Value left = a;   // held: a default member the comparison calls may assign the local
                const Value result = Compare(static_cast<Comparison>((in.flags & kComparisonBits) >> kComparisonShift), left, b,
                                             in.flags & kLiteralSides);
                condition = result.type() == Type::Boolean && result.asBoolean();
                fill();
            }
            if (condition == ((in.flags & FlagJumpWhenTrue) != 0))
                ip = code + jump.a;
            break;
        }
        VB_END_OP
        VB_OP(ForNextLocal)
        {
            // Polled once per pass by counting down, so that checkStop runs only when the
            // countdown is used up and most passes pay for one decrement.
            if (--pollCountdown_ <= 0) {
                spill();
                checkStop();
                fill();
            }
            // The instruction after this one carries the counter's slot. ip still points at it, so
            // leaving the loop means ++ip to skip it, while the next pass jumps to in.a.
            Value& slot = locals[ip->a];
            Value& counter = slot.deref();
            const Value& end = locals[in.b];
            const Value& step = locals[in.b + 1];
            if (locals[in.b + 2].type() != Type::Boolean) {
                ++ip;   // the header failed under On Error Resume Next
                break;
            }
            std::int64_t c, st, e, unused;
            bool bothInteger, endInteger;
            // Passing `end` twice is just a way to test and read a single value with the same
            // helper.
            if (IntegerOperands(counter, step, c, st, bothInteger) && IntegerOperands(end, end, e, unused, endInteger)) {
                // Counter, step and end all Integer or Long: the test needs no conversion.
                c += st;
                // The counter is stored before the test, so it ends one step past the limit: For i
                // = 1 To 3 leaves 4. An Integer counter that passes 32767 becomes a Long.
                SetFitted(counter, c, bothInteger);
                if (st >= 0 ? c > e : c < e)
                    ++ip;
                else
                    ip = code + in.a;
                break;
            }
            spill();
            // Reached when the end is not a whole number, for example 3.5. The counter can still
            // be advanced without the general addition.
            if (IntegerOperands(counter, step, c, st, bothInteger)) {
                SetFitted(counter, c + st, bothInteger);
            } else {
                Value sum = Add(counter, step);
                storeLet(slot, sum, false);
            }
            // The counter is read through the slot again, because storeLet may have put a
            // different value there.
            if (ForDone(slot.deref(), end, step))
                ++ip;
            else
                ip = code + in.a;
            fill();
            break;
        }
        VB_END_OP
        VB_OP(ForNextGlobal)
        {
            if (--pollCountdown_ <= 0) {
                spill();
                checkStop();
                fill();
            }
            // The following instruction names the global counter, as in ForNextLocal. End, step
            // and marker are in locals here too.
            Value& counter = globals_[ip->a].value;
            const Value& end = locals[in.b];
            const Value& step = locals[in.b + 1];
            if (locals[in.b + 2].type() != Type::Boolean) {
                ++ip;   // the header failed under On Error Resume Next
                break;
            }
            std::int64_t c, st, e, unused;
            bool bothInteger, endInteger;
            if (IntegerOperands(counter, step, c, st, bothInteger) && IntegerOperands(end, end, e, unused, endInteger)) {
                c += st;
                // As in ForNextLocal, the new counter is visible to the script even when the loop
                // ends with this step.
                SetFitted(counter, c, bothInteger);
                if (st >= 0 ? c > e : c < e)
                    ++ip;
                else
                    ip = code + in.a;
                break;
            }
            // Any other counter (a Double, an object with a default property): as Counter = Counter + Step.
            spill();
            // Add and storeLet may run script code through a default property, so the spill above
            // has to come first.
            Value sum = Add(counter, step);
            storeLet(counter, sum, false);
            if (ForDone(counter.deref(), end, step))
                ++ip;
            else
                ip = code + in.a;
            fill();
            break;
        }
        VB_END_OP
        VB_OP(CheckTime)
            if (--pollCountdown_ <= 0) {
                // This operation does nothing but poll, with the same countdown that calls and For
                // loops use.
                spill();
                checkStop();
                fill();
            }
            break;
        VB_END_OP
#if !VB_THREADED
        }
    }
#endif
    } catch (...) {
        // Stores the position one past the failing instruction in the top frame, taken from
        // frames_ itself because `frame` is only a cached pointer. If handleError lets the script
        // go on, execute starts dispatch again and it reads the pc from there.
        frames_.back().pc = static_cast<std::uint32_t>(ip - code);   // sp_ is current: see above
        throw;
    }
}

} // namespace vb
