// Expressions, names, calls and assignments of the compiler.
#include "vbscript/Compiler.h"

#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <algorithm>

namespace vb {

namespace {

// How an instruction changes the operand stack height.
int StackEffect(Op op, int b, int flags)
{
    // Pushes minus pops, which emit adds to the running depth. A member call with 2 arguments pops
    // the object and both arguments and pushes a result, so -2; LetMember with 2 arguments pops
    // four values and pushes none, so -4. An instruction that does not pop exactly one value net
    // needs its own case here, or maxStack comes out wrong.
    switch (op) {
    case Op::Constant: case Op::PushEmpty: case Op::LoadLocal: case Op::AddrLocal: case Op::LoadOuter:
    case Op::AddrOuter: case Op::LoadGlobal: case Op::AddrGlobal: case Op::LoadField: case Op::AddrField:
    case Op::LoadMe: case Op::New: case Op::ForEachNext:
        return 1;
    case Op::CallGlobal: case Op::CallMethod: case Op::CallBuiltin: return 1 - b;
    case Op::CallMember: case Op::Index: case Op::IndexRef: return -b;
    case Op::LetIndexed: case Op::SetIndexed: case Op::LetMember: case Op::SetMember: return -(b + 2);
    case Op::DimArray: case Op::ReDim: return -(b + 1);
    case Op::AppendString: return -2;
    case Op::IndexLocal: return 0;
    case Op::LetIndexedLocal: return -2;
    // With a constant right side only the left operand is popped and the result takes its place.
    case Op::Add: case Op::Subtract: case Op::Multiply: case Op::IntegerDivide: case Op::Modulo:
        return (flags & FlagConstantRight) ? 0 : -1;
    case Op::ForNextLocal: case Op::ForNextGlobal: return 0;
    case Op::AddToGlobal: return -1;
    case Op::AddLocal: case Op::SubtractLocal: case Op::MultiplyLocal: case Op::IntegerDivideLocal:
    case Op::ModuloLocal:
        return 1;
    case Op::Randomize: return (flags & FlagSeed) ? -1 : 0;
    case Op::Negate: case Op::Not: case Op::Jump: case Op::Return: case Op::OnErrorResumeNext:
    case Op::OnErrorGoto0: case Op::CheckTime:
        return 0;
    default:
        return -1;   // stores, binary operators, conditional jumps, Pop, ForCheck, ForEachStart, Erase
    }
}

} // namespace

// Appends an instruction, or folds it into the ones just emitted. The index returned is the word
// whose operand a belongs to the request, so a jump can be handed to patch even after it was
// fused. The depth is counted for the requested operation, before any folding, because a fused
// instruction does the work of all its parts.
std::size_t Compiler::emit(Op op, std::int32_t a, std::uint16_t b, std::uint8_t flags)
{
    state_.depth += StackEffect(op, b, flags);
    auto& code = state_.function->code;
    // A comparison followed by a conditional jump becomes one instruction (no label
    // ever points between the two: labels precede the code of a condition).
    if ((op == Op::JumpIfFalse || op == Op::JumpIfTrue) && !code.empty()) {
        Instruction& previous = code.back();
        if (previous.op >= Op::Equal && previous.op <= Op::GreaterEqual) {
            const int comparison = static_cast<int>(previous.op) - static_cast<int>(Op::Equal);
            // The comparison number, 0 to 5, sits above the two literal bits and below
            // FlagJumpWhenTrue. For x < 10 before a JumpIfFalse, Less is 2, so the flags are 2 |
            // (2 << 2) = 10; with FlagConstantRight added below they become 74.
            previous.flags = static_cast<std::uint8_t>((previous.flags & kLiteralSides) | (comparison << kComparisonShift)
                                                      | (op == Op::JumpIfTrue ? FlagJumpWhenTrue : 0));
            previous.op = Op::CompareJump;
            previous.a = a;
            // A constant right operand pushed just before is read from the constants instead.
            const auto at = static_cast<std::uint32_t>(code.size() - 1);
            const auto& starts = state_.function->statementStarts;
            const auto& positions = state_.function->positions;
            // The right operand is compiled last, so a Constant directly before the comparison is
            // all of it, be it a literal or a named constant. Its index must fit the 16 bits of b.
            // The comparison moves one word back, so no statement or position may begin at its old
            // place; both lists ascend, and testing the last entry is enough.
            if (code.size() >= 2 && code[at - 1].op == Op::Constant && code[at - 1].a <= 0xFFFF
                && (starts.empty() || starts.back() < at) && (positions.empty() || positions.back().pc < at)) {
                previous.b = static_cast<std::uint16_t>(code[at - 1].a);
                previous.flags |= FlagConstantRight;
                code[at - 1] = previous;
                code.pop_back();
                // A local compared with it: the load takes the comparison's place, and the jump
                // stays behind it as its own word, so that an error there reports the position
                // and resumes at the statement it did before.
                const std::size_t compare = code.size() - 1;
                // For i < 10 the words LoadLocal, Constant, Less and JumpIfFalse end up as
                // CompareJumpLocal and Jump. The two words stay together as one unit, and a
                // statement starting at the second one rules the fusion out.
                if (compare >= 1 && code[compare - 1].op == Op::LoadLocal && code[compare - 1].a >= 0
                    && (starts.empty() || starts.back() < compare)) {
                    Instruction& load = code[compare - 1];
                    const Instruction fused = code[compare];
                    code[compare] = Instruction{Op::Jump, 0, 0, fused.a};
                    load = Instruction{Op::CompareJumpLocal, fused.flags, fused.b, load.a};
                }
            }
            // In both forms the last word holds the jump target: the CompareJump itself, or the
            // Jump behind a CompareJumpLocal.
            return code.size() - 1;
        }
    }
    // A local with a constant right operand: the load and the arithmetic become one instruction
    // in the load's place, so labels and positions at the load still find it.
    if ((flags & FlagConstantRight) && !code.empty() && code.back().op == Op::LoadLocal && a >= 0 && a <= 0xFFFF) {
        // Here a is the index of the constant, while the load keeps its slot in its own a; the
        // constant therefore moves to the 16-bit b. Pop stands for an operation that has no such
        // form.
        Op fused = Op::Pop;
        switch (op) {
        case Op::Add: fused = Op::AddLocal; break;
        case Op::Subtract: fused = Op::SubtractLocal; break;
        case Op::Multiply: fused = Op::MultiplyLocal; break;
        case Op::IntegerDivide: fused = Op::IntegerDivideLocal; break;
        case Op::Modulo: fused = Op::ModuloLocal; break;
        default: break;
        }
        // For i + 1 the load of i becomes AddLocal with the slot of i in a and the constant 1 in
        // b. Later code sees one instruction that pushes one value, as the load did.
        if (fused != Op::Pop) {
            code.back().op = fused;
            code.back().b = static_cast<std::uint16_t>(a);
            return code.size() - 1;
        }
    }
    // A sum stored in a local: one instruction, unless a statement or position starts at the store.
    if (op == Op::StoreLocal && !code.empty() && code.back().op == Op::Add && !(code.back().flags & ~kLiteralSides)) {
        const auto at = static_cast<std::uint32_t>(code.size());
        const auto& starts = state_.function->statementStarts;
        const auto& positions = state_.function->positions;
        // The store would have stood at this index, and a mark there would point past the fused
        // instruction. An Add that reads its right side from the constants was ruled out above,
        // since AddStoreLocal takes both operands from the stack. The flags of the store are kept,
        // those of the sum are dropped.
        if ((starts.empty() || starts.back() < at) && (positions.empty() || positions.back().pc < at)) {
            code.back() = Instruction{Op::AddStoreLocal, flags, 0, a};
            return code.size() - 1;
        }
    }
    // The fused forms return before this point because none of them raises the depth: their effect
    // is 0 or -1, so the peak was recorded with an earlier instruction.
    if (state_.depth > state_.function->maxStack)
        state_.function->maxStack = state_.depth;
    state_.function->code.push_back(Instruction{op, flags, b, a});
    return state_.function->code.size() - 1;
}

// Fills in the target of a forward jump once it is known. The index must be the one emit returned,
// as fusion can place the target in another word than the caller expects.
void Compiler::patch(std::size_t at, std::size_t target)
{
    state_.function->code[at].a = static_cast<std::int32_t>(target);
}

std::size_t Compiler::here() const
{
    return state_.function->code.size();
}

int Compiler::constant(Value value)
{
    // Constants are not shared: each use appends a new entry. A long procedure can therefore pass
    // index 65535, after which emit keeps the unfused forms that hold the index in a.
    state_.function->constants.push_back(std::move(value));
    return static_cast<int>(state_.function->constants.size() - 1);
}

int Compiler::name(const std::u16string& folded)
{
    // A name gets one entry per procedure, so all its uses share one cache entry. The cache must
    // keep the length of the name list, and a new entry starts with no class and index -1.
    auto& names = state_.function->names;
    const auto found = std::find(names.begin(), names.end(), folded);
    if (found != names.end())
        return static_cast<int>(found - names.begin());
    names.push_back(folded);
    state_.function->memberCache.resize(names.size(), {nullptr, -1});
    return static_cast<int>(names.size() - 1);
}

int Compiler::hidden(int count)
{
    // The slots are consecutive, which loops rely on: ForCheck reads its end, step and state from
    // b, b + 1 and b + 2. The name list grows along with the count so that a name's index remains
    // its slot, as the lookup from Execute code requires.
    const int first = state_.function->localCount;
    state_.function->localCount += count;
    state_.function->localNames.resize(static_cast<std::size_t>(state_.function->localCount));
    return first;
}

void Compiler::markStatement(Position position)
{
    state_.depth = 0;   // statements start on an empty operand stack
    auto& starts = state_.function->statementStarts;
    const auto pc = static_cast<std::uint32_t>(here());
    // A statement that emitted no code leaves the next one at the same pc, and the boundary is
    // stored once. Marks must be set before the code of the statement is emitted, since emit looks
    // at the last one to decide whether it may fuse across it.
    if (starts.empty() || starts.back() != pc)
        starts.push_back(pc);
    markPosition(position);
}

void Compiler::markPosition(Position position)
{
    auto& positions = state_.function->positions;
    const auto pc = static_cast<std::uint32_t>(here());
    // Of several positions at one pc the last one wins, so the list holds one entry per pc in
    // ascending order.
    if (!positions.empty() && positions.back().pc == pc)
        positions.back() = SourcePosition{pc, position.line, position.column};
    else
        positions.push_back(SourcePosition{pc, position.line, position.column});
}

std::uint8_t Compiler::explicitFlag() const
{
    return unit_.optionExplicit ? FlagExplicit : 0;
}

// Decides what a name means by trying the scopes from the inside out; the first hit wins, so the
// order of the steps is the scoping rule. What index means depends on the kind: a slot, a field, a
// member, a builtin or an entry in the name list.
Compiler::Resolved Compiler::resolve(const Expr& e, bool assigning)
{
    Resolved r;
    const std::u16string& folded = e.name;
    if (const auto c = state_.constants.find(folded); c != state_.constants.end()) {
        r.kind = NameKind::Constant;
        r.constant = c->second;
        return r;
    }
    const ProcedureDecl* decl = state_.decl;
    // Inside Function f, both f = 1 and x = f use the result slot, while f(3) and f() fall through
    // to the later steps and become calls. An assignment takes the result slot even when the name
    // has arguments.
    if (decl && folded == decl->name && (decl->kind == ProcedureDecl::Kind::Function || decl->kind == ProcedureDecl::Kind::PropertyGet)
        && (assigning || (!e.hasParens && e.args.empty()))) {
        r.kind = NameKind::Local;
        r.index = state_.function->resultSlot;
        return r;
    }
    if (const auto local = state_.locals.find(folded); local != state_.locals.end()) {
        r.kind = NameKind::Local;
        r.index = local->second;
        return r;
    }
    // Only the code of Execute and Eval itself sees the procedure's variables; procedures and
    // classes it declares do not.
    if (outer_ && outer_->function && !state_.decl) {
        const auto& names = outer_->function->localNames;
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == folded) {
                r.kind = NameKind::Outer;
                r.index = static_cast<int>(i);
                return r;
            }
        }
        // Variables declared by Execute code get negative indexes to tell them from the
        // procedure's own slots: entry 0 becomes -1 and entry 2 becomes -3.
        if (outer_->declared) {
            const auto& declared = *outer_->declared;
            if (const auto found = std::find(declared.begin(), declared.end(), folded); found != declared.end()) {
                r.kind = NameKind::Outer;
                r.index = -1 - static_cast<int>(found - declared.begin());
                return r;
            }
        }
    }
    if (owner_) {
        if (const auto member = owner_->memberIndex.find(folded); member != owner_->memberIndex.end()) {
            const ClassMember& m = owner_->members[member->second];
            r.kind = m.kind == ClassMember::Kind::Field ? NameKind::Field : NameKind::Member;
            // Fields and members are numbered apart: a field is addressed by its place in the
            // instance, a method or property by its place in the member list.
            r.index = m.kind == ClassMember::Kind::Field ? m.field : member->second;
            return r;
        }
    }
    const int slot = globals_.find(folded);
    // A global that was only mentioned, never declared, is passed over here, so that it does not
    // hide a builtin or a host member of the same name.
    if (slot >= 0 && globals_[slot].declared) {
        r.kind = NameKind::Global;
        r.index = slot;
        return r;
    }
    if (const Value* value = builtins_.constant(folded)) {
        r.kind = NameKind::Constant;
        r.constant = *value;
        return r;
    }
    // The language's functions come before the global members of host objects, as in
    // the language itself: a host object with a member called UBound or CreateObject
    // does not take the function's place.
    if (const int builtin = builtins_.find(folded); builtin >= 0) {
        r.kind = NameKind::Builtin;
        r.index = builtin;
        return r;
    }
    // The first host object that has the member wins. Its slot and the name are kept, because the
    // member is called by name at run time.
    for (const GlobalMemberObject& host : hostMembers_) {
        if (host.object->hasMember(folded)) {
            r.kind = NameKind::HostMember;
            r.hostSlot = host.slot;
            r.index = name(folded);
            return r;
        }
    }
    r.kind = NameKind::Global;
    // An unknown name is no error at this point: it gets a global slot, and the access carries
    // explicitFlag() for the Option Explicit case.
    r.index = globals_.slot(folded, e.display);
    return r;
}

void Compiler::compileArguments(const std::vector<ExprPtr>& args, bool asReferences)
{
    for (const ExprPtr& arg : args) {
        // An omitted argument still takes its place on the stack as an error value, so the
        // argument count and the order of the others hold.
        if (arg->kind == Expr::Kind::Missing)
            emit(Op::Constant, constant(Value::error(static_cast<std::int32_t>(0x80020004u))));
        else if (asReferences && !arg->parenthesized && arg->kind == Expr::Kind::Identifier)
            compileName(*arg, Mode::Reference);
        else
            compileValue(*arg);
    }
}

void Compiler::compileName(const Expr& e, Mode mode)
{
    const Resolved r = resolve(e, false);
    const auto count = static_cast<std::uint16_t>(e.args.size());
    const bool plain = !e.hasParens && e.args.empty();
    auto variable = [&](Op load, Op addr) {
        if (plain) {
            emit(mode == Mode::Reference ? addr : load, r.index);
            return;
        }
        // One subscript on a local needs no address on the stack: a(i) becomes i, IndexLocal. With
        // more subscripts, as in a(i, j), the address goes first, then i and j, then Index with b
        // = 2. A reference is also built the long way, since IndexLocal pushes only the element's
        // value.
        if (load == Op::LoadLocal && count == 1 && mode != Mode::Reference) {
            compileArguments(e.args, false);
            emit(Op::IndexLocal, r.index);
            return;
        }
        emit(addr, r.index);
        compileArguments(e.args, false);
        emit(mode == Mode::Reference ? Op::IndexRef : Op::Index, 0, count);
    };
    switch (r.kind) {
    case NameKind::Local: variable(Op::LoadLocal, Op::AddrLocal); break;
    case NameKind::Outer: variable(Op::LoadOuter, Op::AddrOuter); break;
    case NameKind::Field: variable(Op::LoadField, Op::AddrField); break;
    case NameKind::Member:
        compileArguments(e.args, true);
        emit(Op::CallMethod, r.index, count, mode == Mode::Statement ? FlagStatement : 0);
        break;
    case NameKind::Global:
        // What a global name holds can be known only at run time. A plain name used as an argument
        // asks for its address, but FlagCallProcedure has a procedure called instead, so that
        // passing g hands over the result of g.
        if (plain && mode != Mode::Statement) {
            if (mode == Mode::Reference)
                emit(Op::AddrGlobal, r.index, 0, FlagCallProcedure | explicitFlag());
            else
                emit(Op::LoadGlobal, r.index, 0, explicitFlag());
        } else {
            // With parentheses, or as a statement, CallGlobal chooses between a procedure call, an
            // array element and a default member. The arguments go as references because the
            // target may be a procedure with ByRef parameters.
            compileArguments(e.args, true);
            std::uint8_t flags = explicitFlag();
            if (mode == Mode::Reference)
                flags |= FlagWantReference;
            if (mode == Mode::Statement)
                flags |= FlagStatement;
            emit(Op::CallGlobal, r.index, count, flags);
        }
        break;
    case NameKind::Builtin:
        compileArguments(e.args, false);
        emit(Op::CallBuiltin, r.index, count);
        break;
    case NameKind::Constant:
        emit(Op::Constant, constant(r.constant));
        // Parentheses after a constant index its value, as they would for a variable.
        if (!plain) {
            compileArguments(e.args, false);
            emit(Op::Index, 0, count);
        }
        break;
    case NameKind::HostMember:
        emit(Op::LoadGlobal, r.hostSlot);
        compileArguments(e.args, true);
        emit(Op::CallMember, r.index, count, mode == Mode::Statement ? FlagStatement : 0);
        break;
    }
}

void Compiler::compileMember(const Expr& e, Mode mode)
{
    if (e.object) {
        compileValue(*e.object);
    } else {
        if (state_.withSlots.empty())
            fail(505, e.position);
        // A leading dot refers to the innermost With block, whose object was stored in a local
        // slot.
        emit(Op::LoadLocal, state_.withSlots.back());
    }
    compileArguments(e.args, true);
    emit(Op::CallMember, name(e.name), static_cast<std::uint16_t>(e.args.size()), mode == Mode::Statement ? FlagStatement : 0);
}

// Whatever the kind of expression, its code leaves exactly one more value on the stack than
// before. Callers build their operand lists on that.
void Compiler::compileValue(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Literal:
        emit(Op::Constant, constant(e.value));
        break;
    case Expr::Kind::Identifier:
        compileName(e, Mode::Value);
        break;
    case Expr::Kind::Member:
        compileMember(e, Mode::Value);
        break;
    case Expr::Kind::Call:
        compileValue(*e.object);
        compileArguments(e.args, false);
        emit(Op::Index, 0, static_cast<std::uint16_t>(e.args.size()));
        break;
    case Expr::Kind::Negate:
        compileValue(*e.object);
        emit(Op::Negate);
        break;
    case Expr::Kind::Not:
        compileValue(*e.object);
        emit(Op::Not);
        break;
    case Expr::Kind::Binary:
        compileBinary(e);
        break;
    case Expr::Kind::New: {
        Expr className;
        className.kind = Expr::Kind::Identifier;
        className.name = e.name;
        className.display = e.display;
        // The class is looked up among the globals directly, without resolve, so a local variable
        // of the same name does not hide it.
        const int slot = globals_.slot(e.name, e.display);
        emit(Op::New, slot);
        break;
    }
    case Expr::Kind::Me:
        if (!owner_)
            fail(1037, e.position);
        emit(Op::LoadMe);
        break;
    case Expr::Kind::Missing:
        emit(Op::Constant, constant(Value::error(static_cast<std::int32_t>(0x80020004u))));
        break;
    }
}

void Compiler::compileBinary(const Expr& e)
{
    // The left operand comes first, both for the order of evaluation and because the instructions
    // expect it below the right one.
    compileValue(*e.object);
    // Arithmetic with a literal on the right takes it straight from the constants.
    const bool constantRight = e.right->kind == Expr::Kind::Literal
        && (e.op == BinaryOp::Add || e.op == BinaryOp::Subtract || e.op == BinaryOp::Multiply
            || e.op == BinaryOp::IntDivide || e.op == BinaryOp::Mod);
    if (constantRight) {
        // The table follows the order of the choice below, and the two must change together.
        // Divide and Power have no form with a constant right side and take the general path.
        static const Op arithmetic[] = {Op::Add, Op::Subtract, Op::Modulo, Op::IntegerDivide, Op::Multiply};
        const int index = e.op == BinaryOp::Add ? 0 : e.op == BinaryOp::Subtract ? 1 : e.op == BinaryOp::Mod ? 2
                        : e.op == BinaryOp::IntDivide ? 3 : 4;
        emit(arithmetic[index], constant(e.right->value), 0, FlagConstantRight);
        return;
    }
    compileValue(*e.right);
    // Indexed by the value of e.op, so the entries must stand in the order of BinaryOp.
    static const Op ops[] = {
        Op::Imp, Op::Eqv, Op::Xor, Op::Or, Op::And,
        Op::Equal, Op::NotEqual, Op::Less, Op::LessEqual, Op::Greater, Op::GreaterEqual, Op::Is,
        Op::Concatenate, Op::Add, Op::Subtract, Op::Modulo, Op::IntegerDivide, Op::Multiply, Op::Divide, Op::Power,
    };
    // The bits 1 and 2 are FlagLiteralLeft and FlagLiteralRight. Comparisons read them, and emit
    // carries them over into a fused CompareJump.
    std::uint8_t literals = 0;
    if (IsLiteralOperand(*e.object))
        literals |= 1;
    if (IsLiteralOperand(*e.right))
        literals |= 2;
    emit(ops[static_cast<int>(e.op)], 0, 0, literals);
}

void Compiler::compileAddress(const Expr& target)
{
    if (target.kind != Expr::Kind::Identifier)
        fail(1040, target.position);
    // Resolving as an assignment makes the function's own name mean its result slot. For a global,
    // FlagCallProcedure is left out, so that a procedure is not called here. Subscripts of the
    // target are ignored; the caller pushes them after the address.
    const Resolved r = resolve(target, true);
    switch (r.kind) {
    case NameKind::Local: emit(Op::AddrLocal, r.index); break;
    case NameKind::Outer: emit(Op::AddrOuter, r.index); break;
    case NameKind::Field: emit(Op::AddrField, r.index); break;
    case NameKind::Global: emit(Op::AddrGlobal, r.index, 0, explicitFlag()); break;
    default: fail(IllegalAssignment, target.position);
    }
}

// Tells whether y in x = x + y may be computed before x is read. False is the cautious answer: it
// only leads to the general code. Names are checked against the procedure's own tables, so
// globals, fields and outer variables do not qualify.
bool Compiler::readsOnlyLocals(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Literal:
        return true;
    case Expr::Kind::Identifier: {
        // A variable or constant of this procedure: nothing else can reach the procedure's variables.
        return !e.hasParens && e.args.empty()
            && (state_.constants.count(e.name) > 0 || state_.locals.count(e.name) > 0);
    }
    case Expr::Kind::Negate:
        return readsOnlyLocals(*e.object);
    case Expr::Kind::Binary:
        switch (e.op) {
        case BinaryOp::Add: case BinaryOp::Subtract: case BinaryOp::Multiply: case BinaryOp::Divide:
        case BinaryOp::IntDivide: case BinaryOp::Mod: case BinaryOp::Power: case BinaryOp::Concat:
            return readsOnlyLocals(*e.object) && readsOnlyLocals(*e.right);
        default:
            return false;
        }
    default:
        return false;
    }
}

bool Compiler::plainGlobal(int slot)
{
    if (slot < 0)
        return false;
    const Global& global = globals_[slot];
    // Procedures, classes, host objects and constants share the global slots with variables and
    // are sorted out here, as AddToGlobal works on a declared variable alone.
    return global.declared && !global.isConst && !global.function && !global.classInfo && !global.hostObject;
}

bool Compiler::readsWithoutCalls(const Expr& e)
{
    switch (e.kind) {
    case Expr::Kind::Literal:
        return true;
    case Expr::Kind::Identifier: {
        if (e.hasParens || !e.args.empty())
            return false;
        // Wider than readsOnlyLocals, since declared plain globals count as well. An undeclared
        // name does not, because it may stand for a procedure by the time the code runs.
        const Resolved r = resolve(e, false);
        return r.kind == NameKind::Local || r.kind == NameKind::Constant
            || (r.kind == NameKind::Global && plainGlobal(r.index));
    }
    case Expr::Kind::Negate:
        return readsWithoutCalls(*e.object);
    case Expr::Kind::Binary:
        switch (e.op) {
        case BinaryOp::Add: case BinaryOp::Subtract: case BinaryOp::Multiply: case BinaryOp::Divide:
        case BinaryOp::IntDivide: case BinaryOp::Mod: case BinaryOp::Power: case BinaryOp::Concat:
            return readsWithoutCalls(*e.object) && readsWithoutCalls(*e.right);
        default:
            return false;
        }
    default:
        return false;
    }
}

void Compiler::compileStore(const Expr& target, bool isSet, bool raw)
{
    const std::uint8_t rawFlag = raw ? FlagRaw : 0;
    if (target.kind != Expr::Kind::Identifier || target.hasParens)
        fail(1040, target.position);
    // The value is already on top of the stack and the store pops it. Constants, builtins, methods
    // and host members cannot be stored to and are reported as illegal assignments.
    const Resolved r = resolve(target, true);
    switch (r.kind) {
    case NameKind::Local: emit(isSet ? Op::SetLocal : Op::StoreLocal, r.index, 0, rawFlag); break;
    case NameKind::Outer: emit(isSet ? Op::SetOuter : Op::StoreOuter, r.index, 0, rawFlag); break;
    case NameKind::Field: emit(isSet ? Op::SetField : Op::StoreField, r.index, 0, rawFlag); break;
    case NameKind::Global: emit(isSet ? Op::SetGlobal : Op::StoreGlobal, r.index, 0, rawFlag | explicitFlag()); break;
    default: fail(IllegalAssignment, target.position);
    }
}

void Compiler::compileAssignment(const Expr& target, const Expr& value, bool isSet)
{
    const Op letOrSet = isSet ? Op::SetMember : Op::LetMember;
    switch (target.kind) {
    case Expr::Kind::Identifier: {
        const Resolved r = resolve(target, true);
        const auto count = static_cast<std::uint16_t>(target.args.size());
        // A property is assigned by name on an explicit object, either Me or the host object. It
        // goes onto the stack first because LetMember and SetMember expect the object, the
        // arguments and then the value.
        if (r.kind == NameKind::Member || r.kind == NameKind::HostMember) {
            if (r.kind == NameKind::Member)
                emit(Op::LoadMe);
            else
                emit(Op::LoadGlobal, r.hostSlot);
            compileArguments(target.args, false);
            compileValue(value);
            emit(letOrSet, name(target.name), count);
            return;
        }
        if (!target.hasParens && target.args.empty()) {
            // x = x & y appends in place, so that building a string in a loop is linear.
            const bool appends = !isSet && value.kind == Expr::Kind::Binary && value.op == BinaryOp::Concat
                && value.object->kind == Expr::Kind::Identifier && value.object->name == target.name
                && !value.object->hasParens && value.object->args.empty() && !value.object->parenthesized
                && (r.kind == NameKind::Local || r.kind == NameKind::Outer || r.kind == NameKind::Field
                    || (r.kind == NameKind::Global && !globals_[r.index].function && !globals_[r.index].classInfo
                        && !globals_[r.index].hostObject));   // a named object takes the text as its default property
            // For s = s & t the code is the address of s, then t, then AppendString. Only the
            // leading operand counts: s = t & s and s = (s & t) & u are compiled the general way.
            if (appends) {
                compileAddress(target);
                compileValue(*value.right);
                emit(Op::AppendString);
                return;
            }
            // x = x + y on a local, where y reads only this procedure's variables and constants
            // (no call can change x before the sum): y, then the sum in place.
            const bool accumulates = !isSet && r.kind == NameKind::Local && value.kind == Expr::Kind::Binary
                && value.op == BinaryOp::Add && value.object->kind == Expr::Kind::Identifier
                && value.object->name == target.name && !value.object->hasParens && value.object->args.empty()
                && !value.object->parenthesized && readsOnlyLocals(*value.right);
            // For n = n + i this emits LoadLocal i and AddToLocal n, so n is not pushed at all. A
            // literal takes this path too: n = n + 1 becomes Constant and AddToLocal.
            if (accumulates) {
                compileValue(*value.right);
                emit(Op::AddToLocal, r.index);
                return;
            }
            // The same on a global variable the script declared, where y calls nothing.
            const bool accumulatesGlobal = !isSet && r.kind == NameKind::Global && plainGlobal(r.index)
                && value.kind == Expr::Kind::Binary && value.op == BinaryOp::Add
                && value.object->kind == Expr::Kind::Identifier && value.object->name == target.name
                && !value.object->hasParens && value.object->args.empty() && !value.object->parenthesized
                && readsWithoutCalls(*value.right);
            // In x = x + f(1) the function could assign x, and the sum would then see the new
            // value, because x is read after y here. Such sums keep the general order, with x read
            // first.
            if (accumulatesGlobal) {
                compileValue(*value.right);
                emit(Op::AddToGlobal, r.index);
                return;
            }
            compileValue(value);
            compileStore(target, isSet, false);
            return;
        }
        // The short form of a(i) = v: i and v are pushed and the slot travels in the instruction.
        // Set has no such form and goes through the address below.
        if (r.kind == NameKind::Local && count == 1 && !isSet) {
            compileArguments(target.args, false);
            compileValue(value);
            emit(Op::LetIndexedLocal, r.index);
            return;
        }
        // For g(1, 2) = 5 the stack holds the address, 1, 2 and 5, and LetIndexed with b = 2 pops
        // all four. Subscripts are evaluated before the value.
        compileAddress(target);
        compileArguments(target.args, false);
        compileValue(value);
        emit(isSet ? Op::SetIndexed : Op::LetIndexed, 0, count);
        return;
    }
    case Expr::Kind::Member:
        if (target.object) {
            compileValue(*target.object);
        } else {
            if (state_.withSlots.empty())
                fail(505, target.position);
            emit(Op::LoadLocal, state_.withSlots.back());
        }
        compileArguments(target.args, false);
        compileValue(value);
        emit(letOrSet, name(target.name), static_cast<std::uint16_t>(target.args.size()));
        return;
    case Expr::Kind::Call:
        // In a target such as f(1)(2) the part before the last parentheses is compiled as a value,
        // and the assignment goes to an element or default member of what it yields.
        compileValue(*target.object);
        compileArguments(target.args, false);
        compileValue(value);
        emit(isSet ? Op::SetIndexed : Op::LetIndexed, 0, static_cast<std::uint16_t>(target.args.size()));
        return;
    default:
        fail(IllegalAssignment, target.position);
    }
}

void Compiler::compileCallStatement(const Expr& target)
{
    switch (target.kind) {
    case Expr::Kind::Identifier: compileName(target, Mode::Statement); break;
    case Expr::Kind::Member: compileMember(target, Mode::Statement); break;
    default: compileValue(target); break;
    }
    // The call leaves a result on the stack even in statement form, where FlagStatement only says
    // that it is not used. Without this Pop each call would leave a value behind.
    emit(Op::Pop);
}

} // namespace vb
