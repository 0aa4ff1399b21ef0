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

namespace vb {

void Engine::execute(std::size_t baseDepth)
{
    for (;;) {
        try {
            dispatch(baseDepth);
            return;
        } catch (ScriptStopped&) {
            unwindTo(baseDepth);
            throw;
        } catch (VbError& error) {
            if (!handleError(error, baseDepth)) {
                unwindTo(baseDepth);
                throw;
            }
        } catch (std::bad_alloc&) {
            VbError error(OutOfMemory);
            if (!handleError(error, baseDepth)) {
                unwindTo(baseDepth);
                throw error;
            }
        } catch (...) {
            unwindTo(baseDepth);
            throw;
        }
    }
}

namespace {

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
    if (integral(counter, ci) && integral(end, ei) && integral(step, si))
        return si >= 0 ? ci > ei : ci < ei;
    const double c = ToDouble(counter);
    const double e = ToDouble(end);
    return ToDouble(step) >= 0 ? c > e : c < e;
}

// Integer and Long operands: their values, and whether both are Integer (the
// result then stays Integer when it fits, as VB's promotion rules say).
inline bool IntegerOperands(const Value& a, const Value& b, std::int64_t& x, std::int64_t& y, bool& bothInteger)
{
    const Type ta = a.type();
    const Type tb = b.type();
    if ((ta != Type::Integer && ta != Type::Long) || (tb != Type::Integer && tb != Type::Long))
        return false;
    x = ta == Type::Integer ? a.asInteger() : a.asLong();
    y = tb == Type::Integer ? b.asInteger() : b.asLong();
    bothInteger = ta == Type::Integer && tb == Type::Integer;
    return true;
}

inline Value FitInteger(std::int64_t r, bool integerRank)
{
    if (integerRank && r >= -32768 && r <= 32767)
        return Value::integer(static_cast<std::int16_t>(r));
    if (r >= INT32_MIN && r <= INT32_MAX)
        return Value::lng(static_cast<std::int32_t>(r));
    return Value::dbl(static_cast<double>(r));
}

enum class Fast { Add, Subtract, Multiply, IntegerDivide, Modulo };

// The common cases of arithmetic without the general conversion path; false when
// the operands need it.
inline bool FastArithmetic(Fast op, Value& left, const Value& right)
{
    const Value& a = left.deref();
    const Value& b = right.deref();
    std::int64_t x, y;
    bool bothInteger;
    if (IntegerOperands(a, b, x, y, bothInteger)) {
        std::int64_t r;
        switch (op) {
        case Fast::Add: r = x + y; break;
        case Fast::Subtract: r = x - y; break;
        case Fast::Multiply: r = x * y; break;
        case Fast::IntegerDivide:
            if (y == 0)
                return false;
            r = x / y;
            break;
        case Fast::Modulo:
            if (y == 0)
                return false;
            r = x % y;
            break;
        }
        left = FitInteger(r, bothInteger);
        return true;
    }
    if (a.type() == Type::Double && b.type() == Type::Double && op <= Fast::Multiply) {
        const double r = op == Fast::Add ? a.asDouble() + b.asDouble()
                       : op == Fast::Subtract ? a.asDouble() - b.asDouble() : a.asDouble() * b.asDouble();
        if (!std::isfinite(r))
            return false;
        left = Value::dbl(r);
        return true;
    }
    return false;
}

} // namespace

void Engine::dispatch(std::size_t baseDepth)
{
    Frame* frame = &frames_.back();
    const Instruction* code = frame->function->code.data();
    Value* locals = frame->locals;
    const Value* constants = frame->function->constants.data();

    auto reload = [&]() VB_INLINE {
        frame = &frames_.back();
        code = frame->function->code.data();
        locals = frame->locals;
        constants = frame->function->constants.data();
    };
    auto pop = [&]() -> Value { return std::move(*--sp_); };
    auto arithmetic = [&](Fast fast, Value (*op)(const Value&, const Value&)) VB_INLINE {
        Value& left = sp_[-2];
        if (FastArithmetic(fast, left, sp_[-1])) {
            *--sp_ = Value();
            return;
        }
        Value right = pop();
        left = op(left, right);
    };
    auto binary = [&](Value (*op)(const Value&, const Value&)) {
        Value right = pop();
        Value& left = sp_[-1];
        left = op(left, right);
    };
    auto compare = [&](Comparison comparison, std::uint8_t literals) VB_INLINE {
        Value right = pop();
        Value& left = sp_[-1];
        const Value& a = left.deref();
        const Value& b = right.deref();
        std::int64_t x, y;
        bool bothInteger;
        if (IntegerOperands(a, b, x, y, bothInteger)) {
            bool r = false;
            switch (comparison) {
            case Comparison::Equal: r = x == y; break;
            case Comparison::NotEqual: r = x != y; break;
            case Comparison::Less: r = x < y; break;
            case Comparison::LessEqual: r = x <= y; break;
            case Comparison::Greater: r = x > y; break;
            case Comparison::GreaterEqual: r = x >= y; break;
            }
            left = Value::boolean(r);
            return;
        }
        left = Compare(comparison, a, b, literals);
    };

    for (;;) {
        const Instruction& in = code[frame->pc++];
        switch (in.op) {
        case Op::Constant: *sp_++ = constants[in.a]; break;
        case Op::PushEmpty: *sp_++ = Value(); break;
        case Op::Pop: --sp_; *sp_ = Value(); break;
        case Op::LoadLocal: *sp_++ = locals[in.a].deref(); break;
        case Op::StoreLocal: storeLet(locals[in.a], sp_[-1], in.flags & FlagRaw); *--sp_ = Value(); break;
        case Op::SetLocal: storeSet(locals[in.a], sp_[-1]); *--sp_ = Value(); break;
        case Op::AddrLocal: {
            Value& slot = locals[in.a];
            *sp_++ = slot.isReference() ? slot : Value::reference(&slot);
            break;
        }
        case Op::LoadOuter: *sp_++ = frame->outer[in.a].deref(); break;
        case Op::StoreOuter: storeLet(frame->outer[in.a], sp_[-1], in.flags & FlagRaw); *--sp_ = Value(); break;
        case Op::SetOuter: storeSet(frame->outer[in.a], sp_[-1]); *--sp_ = Value(); break;
        case Op::AddrOuter: {
            Value& slot = frame->outer[in.a];
            *sp_++ = slot.isReference() ? slot : Value::reference(&slot);
            break;
        }
        case Op::LoadGlobal: {
            Global& global = globals_[in.a];
            if (!global.function && (global.declared || !(in.flags & FlagExplicit)) && !global.classInfo) {
                *sp_++ = global.value;
                break;
            }
            if (global.function) {
                callGlobal(in.a, 0, in.flags);
                reload();
                break;
            }
            *sp_++ = loadGlobal(in.a, in.flags);
            break;
        }
        case Op::StoreGlobal: {
            Global& plain = globals_[in.a];
            if (plain.declared && !plain.isConst && !plain.function && !plain.classInfo && !sp_[-1].isObject()
                && !sp_[-1].isArray() && !sp_[-1].isReference()) {
                plain.value = std::move(sp_[-1]);
                *--sp_ = Value();
                break;
            }
            Global& global = checkedGlobal(in.a, in.flags);
            storeLet(global.value, sp_[-1], in.flags & FlagRaw);
            *--sp_ = Value();
            break;
        }
        case Op::SetGlobal: {
            Global& global = checkedGlobal(in.a, in.flags);
            storeSet(global.value, sp_[-1]);
            *--sp_ = Value();
            break;
        }
        case Op::AddrGlobal: {
            Global& global = globals_[in.a];
            if (global.function && (in.flags & FlagCallProcedure)) {
                callGlobal(in.a, 0, in.flags);
                reload();
                break;
            }
            if (global.isConst || global.classInfo || global.function) {
                *sp_++ = loadGlobal(in.a, in.flags);   // constants are passed as copies
                break;
            }
            Global& checked = checkedGlobal(in.a, in.flags);
            *sp_++ = Value::reference(&checked.value);
            break;
        }
        case Op::LoadField: *sp_++ = static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a].deref(); break;
        case Op::StoreField:
            storeLet(static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a], sp_[-1], in.flags & FlagRaw);
            *--sp_ = Value();
            break;
        case Op::SetField:
            storeSet(static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a], sp_[-1]);
            *--sp_ = Value();
            break;
        case Op::AddrField:
            *sp_++ = Value::reference(&static_cast<ClassInstance*>(frame->me.asObject())->fields()[in.a]);
            break;
        case Op::LoadMe: *sp_++ = frame->me; break;
        case Op::CallGlobal:
            callGlobal(in.a, in.b, in.flags);
            reload();
            break;
        case Op::CallMethod: {
            auto* me = static_cast<ClassInstance*>(frame->me.asObject());
            callClassMember(*me, in.a, in.b, in.flags & FlagStatement ? Invoke::Call : Invoke::Get, 0);
            reload();
            break;
        }
        case Op::CallBuiltin: {
            const Builtin& builtin = builtins_.at(in.a);
            if (in.b < builtin.minArgs || in.b > builtin.maxArgs)
                throw VbError(WrongNumberOfArguments);
            Value* args = sp_ - in.b;
            for (int i = 0; i < in.b; ++i) {
                if (args[i].isReference())
                    args[i] = Value(args[i].deref());
            }
            Value result = builtin.function(*this, std::span<Value>(args, in.b));
            while (sp_ > args)
                *--sp_ = Value();
            *sp_++ = std::move(result);
            reload();
            break;
        }
        case Op::CallMember: {
            callMember(frame->function->names[in.a], in.b, in.flags & FlagStatement ? Invoke::Call : Invoke::Get);
            reload();
            break;
        }
        case Op::Index: index(in.b, false); reload(); break;
        case Op::IndexRef: index(in.b, true); reload(); break;
        case Op::LetIndexed: assignIndexed(in.b, false); reload(); break;
        case Op::SetIndexed: assignIndexed(in.b, true); reload(); break;
        case Op::LetMember: callMember(frame->function->names[in.a], in.b + 1, Invoke::Let); reload(); break;
        case Op::SetMember: callMember(frame->function->names[in.a], in.b + 1, Invoke::Set); reload(); break;
        case Op::New: {
            Global& global = globals_[in.a];
            if (!global.classInfo)
                throw VbError(ClassNotDefined);
            Value instance = newInstance(*global.classInfo);
            *sp_++ = std::move(instance);
            reload();
            break;
        }
        case Op::Add: arithmetic(Fast::Add, Add); break;
        case Op::Subtract: arithmetic(Fast::Subtract, Subtract); break;
        case Op::Multiply: arithmetic(Fast::Multiply, Multiply); break;
        case Op::Divide: binary(Divide); break;
        case Op::IntegerDivide: arithmetic(Fast::IntegerDivide, IntegerDivide); break;
        case Op::Modulo: arithmetic(Fast::Modulo, Modulo); break;
        case Op::Power: binary(Power); break;
        case Op::Concatenate: {
            Value right = pop();
            Value& left = sp_[-1];
            if (left.isString() && right.deref().isString() && left.stringData()->references() == 1
                && left.asString().size() + right.deref().asString().size() <= kMaxStringLength) {
                left.stringData()->text += right.deref().asString();   // sole owner: append in place
                break;
            }
            left = Concatenate(left, right);
            break;
        }
        case Op::Equal: compare(Comparison::Equal, in.flags); break;
        case Op::NotEqual: compare(Comparison::NotEqual, in.flags); break;
        case Op::Less: compare(Comparison::Less, in.flags); break;
        case Op::LessEqual: compare(Comparison::LessEqual, in.flags); break;
        case Op::Greater: compare(Comparison::Greater, in.flags); break;
        case Op::GreaterEqual: compare(Comparison::GreaterEqual, in.flags); break;
        case Op::Is: {
            Value right = pop();
            sp_[-1] = Value::boolean(SameObject(sp_[-1], right));
            break;
        }
        case Op::And: binary(And); break;
        case Op::Or: binary(Or); break;
        case Op::Xor: binary(Xor); break;
        case Op::Eqv: binary(Eqv); break;
        case Op::Imp: binary(Imp); break;
        case Op::Negate: sp_[-1] = Negate(sp_[-1]); break;
        case Op::Not: sp_[-1] = Not(sp_[-1]); break;
        case Op::Jump: frame->pc = static_cast<std::uint32_t>(in.a); break;
        case Op::JumpIfFalse: {
            const bool condition = ConditionTrue(sp_[-1]);
            *--sp_ = Value();
            if (!condition)
                frame->pc = static_cast<std::uint32_t>(in.a);
            break;
        }
        case Op::JumpIfTrue: {
            const bool condition = ConditionTrue(sp_[-1]);
            *--sp_ = Value();
            if (condition)
                frame->pc = static_cast<std::uint32_t>(in.a);
            break;
        }
        case Op::ForCheck: {
            const bool done = ForDone(sp_[-1].deref(), locals[in.b], locals[in.b + 1]);
            *--sp_ = Value();
            if (done)
                frame->pc = static_cast<std::uint32_t>(in.a);
            break;
        }
        case Op::ForEachStart: startForEach(locals[in.b]); break;
        case Op::ForEachNext: {
            auto* state = static_cast<Enumeration*>(locals[in.b].asObject());
            if (state->next < state->items.size())
                *sp_++ = state->items[state->next++];
            else
                frame->pc = static_cast<std::uint32_t>(in.a);
            break;
        }
        case Op::Return:
            popFrame();
            if (frames_.size() == baseDepth)
                return;
            reload();
            break;
        case Op::OnErrorResumeNext: frame->resumeNext = true; error_.clear(); break;
        case Op::OnErrorGoto0: frame->resumeNext = false; error_.clear(); break;
        case Op::DimArray: dimArray(in.b, false, false); break;
        case Op::ReDim: dimArray(in.b, true, in.flags & 1); break;
        case Op::Erase: erase(); break;
        case Op::Randomize: {
            if (in.flags & 1) {
                const double seed = ToDouble(pop());
                random_.seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(seed * 1000.0)));
            } else {
                random_.seed(static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
            }
            break;
        }
        case Op::AppendString: {
            Value& target = sp_[-2].deref();
            const Value& tail = sp_[-1].deref();
            if (target.isString() && tail.isString() && target.stringData()->references() == 1
                && target.asString().size() + tail.asString().size() <= kMaxStringLength) {
                target.stringData()->text += tail.asString();   // sole owner: append in place
            } else {
                Value joined = Concatenate(target, tail);
                storeLet(target, joined, false);
            }
            *--sp_ = Value();
            *--sp_ = Value();
            break;
        }
        case Op::CheckTime:
            if (--pollCountdown_ <= 0)
                checkStop();
            break;
        }
    }
}

} // namespace vb
