// The dispatch loop of the virtual machine.
#include "vbscript/Engine.h"

#include "vbscript/ClassInstance.h"
#include "vbscript/Conversions.h"
#include "vbscript/Operators.h"
#include "vbscript/VbNumbers.h"

#include <cmath>
#include <new>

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
    if (counter.type() == Type::Integer && end.type() == Type::Integer && step.type() == Type::Integer)
        return step.asInteger() >= 0 ? counter.asInteger() > end.asInteger() : counter.asInteger() < end.asInteger();
    const double c = ToDouble(counter);
    const double e = ToDouble(end);
    return ToDouble(step) >= 0 ? c > e : c < e;
}

} // namespace

void Engine::dispatch(std::size_t baseDepth)
{
    Frame* frame = &frames_.back();
    const Instruction* code = frame->function->code.data();
    Value* locals = frame->locals;
    const Value* constants = frame->function->constants.data();

    auto reload = [&] {
        frame = &frames_.back();
        code = frame->function->code.data();
        locals = frame->locals;
        constants = frame->function->constants.data();
    };
    auto pop = [&]() -> Value { return std::move(*--sp_); };
    auto binary = [&](Value (*op)(const Value&, const Value&)) {
        Value right = pop();
        Value& left = sp_[-1];
        left = op(left, right);
    };
    auto compare = [&](Comparison comparison, std::uint8_t literals) {
        Value right = pop();
        Value& left = sp_[-1];
        const Value& a = left.deref();
        const Value& b = right.deref();
        if (a.type() == Type::Integer && b.type() == Type::Integer) {
            const int x = a.asInteger();
            const int y = b.asInteger();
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
        case Op::Add: {
            const Value& a = sp_[-2].deref();
            const Value& b = sp_[-1].deref();
            if (a.type() == Type::Integer && b.type() == Type::Integer) {
                const int r = a.asInteger() + b.asInteger();
                sp_[-2] = (r >= -32768 && r <= 32767) ? Value::integer(static_cast<std::int16_t>(r)) : Value::lng(r);
                *--sp_ = Value();
                break;
            }
            if (a.type() == Type::Long && b.type() == Type::Long) {
                const std::int64_t r = std::int64_t(a.asLong()) + b.asLong();
                sp_[-2] = (r >= INT32_MIN && r <= INT32_MAX) ? Value::lng(static_cast<std::int32_t>(r)) : Value::dbl(double(r));
                *--sp_ = Value();
                break;
            }
            if (a.type() == Type::Double && b.type() == Type::Double) {
                const double r = a.asDouble() + b.asDouble();
                if (std::isfinite(r)) {
                    sp_[-2] = Value::dbl(r);
                    *--sp_ = Value();
                    break;
                }
            }
            binary(Add);
            break;
        }
        case Op::Subtract: binary(Subtract); break;
        case Op::Multiply: binary(Multiply); break;
        case Op::Divide: binary(Divide); break;
        case Op::IntegerDivide: binary(IntegerDivide); break;
        case Op::Modulo: binary(Modulo); break;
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
        case Op::CheckTime:
            if (--pollCountdown_ <= 0)
                checkStop();
            break;
        }
    }
}

} // namespace vb
