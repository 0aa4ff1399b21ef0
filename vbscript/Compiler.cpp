/*
 * Turns a parsed script, or a single expression, into functions made of stack instructions, which
 * it stores in the unit. Names go first: classes, procedures and script-level variables and
 * constants get their global entries before code is generated, so a body can refer to something
 * declared further down. After that come class bodies, procedures and finally the top-level
 * statements. One state_ object holds the locals, open loops and With slots of the function being
 * generated, and is replaced when the next function starts. Forward jumps are emitted without a
 * target and patched once the destination is reached.
 */
#include "vbscript/Compiler.h"

#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <algorithm>
#include <array>
#include <unordered_set>

namespace vb {

Compiler::Compiler(Globals& globals, const Builtins& builtins, const std::vector<GlobalMemberObject>& hostMembers, Unit& unit)
    : globals_(globals), builtins_(builtins), hostMembers_(hostMembers), unit_(unit)
{
}

// Does not return: callers use it as the end of a path and go on as if the tested condition held.
// The exception passes through compileScript, which restores the globals before letting it out.
void Compiler::fail(int number, Position position) const
{
    VbError error(number);
    error.setPosition(position.line, position.column);
    throw error;
}

namespace {

// The literal value of a Const or array bound: a literal, possibly negated.
bool LiteralValue(const Expr& e, Value& value)
{
    if (e.kind == Expr::Kind::Literal) {
        value = e.value;
        return true;
    }
    // One minus sign over a numeric literal is folded here. Integer and Long keep their type and
    // the other numeric types become Double, so -5 with an Integer 5 gives Integer -5. Something
    // like 1 + 2 or a constant's name returns false and leaves the caller's value untouched.
    if (e.kind == Expr::Kind::Negate && e.object && e.object->kind == Expr::Kind::Literal && e.object->value.isNumeric()) {
        const Value& v = e.object->value;
        if (v.type() == Type::Integer)
            value = Value::integer(static_cast<std::int16_t>(-v.asInteger()));
        else if (v.type() == Type::Long)
            value = Value::lng(-v.asLong());
        else
            value = Value::dbl(-v.asDouble());
        return true;
    }
    return false;
}

// Visits a statement before the ones nested in it, going through If branches, Case clauses and
// bodies. This is how a Dim inside a loop or an If is found and declared for the whole procedure
// or script.
template <typename Visit>
void ForEachStatement(const Block& block, const Visit& visit)
{
    for (const StmtPtr& stmt : block) {
        visit(*stmt);
        for (const auto& branch : stmt->branches)
            ForEachStatement(branch.second, visit);
        for (const CaseClause& clause : stmt->cases)
            ForEachStatement(clause.body, visit);
        ForEachStatement(stmt->body, visit);
    }
}

} // namespace

// Registers names in the order classes, procedures, statements, so that a script-level Dim or
// Const can be checked against the classes and procedures of the same program. Entries of globals_
// are copied to saved_ before they are changed; a new kind of declaration has to do the same or a
// failed compile would leave its changes behind.
void Compiler::declareProgram(Program& program)
{
    std::unordered_set<std::u16string> seen;
    // Copies the entry as it stands and hands the slot back, so the caller can change it straight
    // away. A slot may be saved more than once, for instance by Dim x followed by ReDim x.
    auto remember = [&](int slot) {
        saved_.emplace_back(slot, globals_[slot]);
        return slot;
    };
    // A constant the script declared in an earlier unit can't be declared again.
    auto scriptConstant = [&](const std::u16string& name) {
        const int existing = globals_.find(name);
        // Host objects and constants that hold an object do not count, so a script's Dim of such a
        // name passes this test.
        return existing >= 0 && globals_[existing].isConst && !globals_[existing].hostObject
            && !globals_[existing].value.isObject();
    };
    // The seen set covers this program alone: a class and a procedure sharing a name here are an
    // error, while a name known from an earlier unit simply has its entry taken over.
    auto declare = [&](const std::u16string& name, const std::u16string& display, Position position) {
        if (!seen.insert(name).second)
            fail(NameRedefined, position);
        return remember(globals_.slot(name, display));
    };
    for (ClassDecl& decl : program.classes) {
        const int slot = declare(decl.name, decl.display, decl.position);
        auto info = std::make_unique<ClassInfo>();
        info->unit = &unit_;
        info->name = decl.name;
        info->display = decl.display;
        globals_[slot].declared = true;
        // The global entry keeps a bare pointer while the unit owns the ClassInfo. Moving the
        // unique_ptr into the vector does not move the object, so the pointer stays good for as
        // long as the unit keeps it. The vector follows the order of program.classes, which
        // compileDeclaredScript relies on to pair them up again.
        globals_[slot].classInfo = info.get();
        globals_[slot].function = nullptr;
        unit_.classes.push_back(std::move(info));
    }
    // A later declaration of a procedure replaces an earlier one of the same name (a Function may
    // replace a Sub): only the last of each name is kept.
    {
        std::unordered_set<std::u16string> later;
        std::vector<ProcedureDecl> kept;
        // Walks backwards so that the last declaration of a name is met first and wins. For A, B,
        // A the walk keeps the second A and then B, and the reverse below restores source order:
        // B, A. This has to precede declare, which would reject the repeated name.
        for (auto it = program.procedures.rbegin(); it != program.procedures.rend(); ++it) {
            if (later.insert(it->name).second)
                kept.push_back(std::move(*it));
        }
        std::reverse(kept.begin(), kept.end());
        program.procedures = std::move(kept);
    }
    for (ProcedureDecl& decl : program.procedures) {
        const int slot = declare(decl.name, decl.display, decl.position);
        globals_[slot].declared = true;
        // A procedure takes the name over from a class of an earlier unit. Its function pointer is
        // filled in later, once compileDeclaredScript has generated the body.
        globals_[slot].classInfo = nullptr;
    }
    ForEachStatement(program.statements, [&](const Stmt& stmt) {
        if (stmt.kind == Stmt::Kind::Dim || stmt.kind == Stmt::Kind::ReDim) {
            for (const DimItem& item : stmt.items) {
                // A Dim may not repeat a class, procedure, constant or Dim of the same program,
                // unless the code runs in an outer scope. ReDim is exempt, since it may resize a
                // variable that already exists.
                if (stmt.kind == Stmt::Kind::Dim && seen.count(item.name) && !outer_)
                    fail(NameRedefined, item.position);
                const int existing = globals_.find(item.name);
                // ReDim of a global that is already declared keeps working on that global, even
                // from code executed inside a procedure.
                const bool global = stmt.kind == Stmt::Kind::ReDim && existing >= 0 && globals_[existing].declared;
                if (outer_ && outer_->function && outer_->declared && !global) {
                    // Execute inside a procedure: Dim (and ReDim of a name that is no global)
                    // declares a variable of that call, unless it has one of that name already.
                    const auto& locals = outer_->function->localNames;
                    auto& declared = *outer_->declared;
                    if (std::find(locals.begin(), locals.end(), item.name) == locals.end()
                        && std::find(declared.begin(), declared.end(), item.name) == declared.end())
                        declared.push_back(item.name);
                    continue;
                }
                if (stmt.kind == Stmt::Kind::Dim && !seen.count(item.name) && scriptConstant(item.name))
                    fail(NameRedefined, item.position);
                const int slot = remember(globals_.slot(item.name, item.display));
                if (stmt.kind == Stmt::Kind::Dim)
                    seen.insert(item.name);
                globals_[slot].declared = true;
            }
        } else if (stmt.kind == Stmt::Kind::Const) {
            for (const DimItem& item : stmt.items) {
                Value value;
                // For a Const item, bounds[0] is the value expression and not an array bound. It
                // is read without a size check, so the parser has to supply it.
                if (!LiteralValue(*item.bounds[0], value))
                    fail(1045, item.position);
                if (!seen.insert(item.name).second)
                    fail(NameRedefined, item.position);
                // A name an earlier unit declared (a variable, constant, procedure or class) can't
                // become a constant.
                if (const int existing = globals_.find(item.name); existing >= 0 && globals_[existing].declared)
                    fail(NameRedefined, item.position);
                const int slot = remember(globals_.slot(item.name, item.display));
                globals_[slot].declared = true;
                // The value is in place before any statement runs, so code above the Const line
                // can already use the constant.
                globals_[slot].value = value;
                globals_[slot].isConst = true;
            }
        }
    });
}

Function* Compiler::compileScript(Program& program, const OuterScope* outer)
{
    // A compile error leaves the global namespace as it was.
    try {
        return compileDeclaredScript(program, outer);
    } catch (...) {
        // Newest copy first, so that the oldest copy of a slot is written last. After Dim x and
        // ReDim x, saved_ holds x undeclared and then x declared; going backwards ends with x
        // undeclared, as it was before the compile. Functions and classes already moved into unit_
        // are not taken out.
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
            globals_[it->first] = it->second;
        saved_.clear();
        throw;
    }
}

Function* Compiler::compileDeclaredScript(Program& program, const OuterScope* outer)
{
    // Both fields must be set before declareProgram, which reads outer_ to decide whether a Dim
    // makes a global or a variable of the running call.
    outer_ = outer;
    owner_ = outer ? outer->owner : nullptr;
    unit_.optionExplicit = program.optionExplicit;
    declareProgram(program);
    // The unit may hold classes from before, and those of this program were just appended. With 5
    // classes in the unit and 2 in the program, the pairing starts at index 3.
    std::size_t classIndex = unit_.classes.size() - program.classes.size();
    for (ClassDecl& decl : program.classes)
        compileClass(decl, *unit_.classes[classIndex++]);
    for (ProcedureDecl& decl : program.procedures) {
        // Procedures declared here belong to no class, even when the code is executed from inside
        // a method.
        owner_ = nullptr;
        Function* function = compileProcedure(decl, nullptr);
        // The lookup cannot miss, because declareProgram gave every remaining procedure an entry.
        Global& global = globals_[globals_.find(decl.name)];
        global.function = function;
        // Drops what a variable of that name held before, so the entry now stands for the
        // procedure alone.
        global.value = Value();
    }
    // The class and procedure passes left owner_ null; the top-level code needs the outer scope's
    // class again.
    owner_ = outer ? outer->owner : nullptr;

    auto top = std::make_unique<Function>();
    top->kind = Function::Kind::TopLevel;
    top->unit = &unit_;
    top->owner = owner_;
    // There is no collectLocals call for this function: declareProgram has already put its
    // variables among the globals or on the outer call's list. The local slots it uses are hidden
    // ones for Select, For, For Each and With.
    state_ = State{};
    state_.function = top.get();
    compileBlock(program.statements);
    emit(Op::Return);
    unit_.topLevel = top.get();
    unit_.functions.push_back(std::move(top));
    return unit_.topLevel;
}

// Wraps the expression in a parameterless function whose result is the expression's value. Nothing
// is declared, so unlike compileScript it has no globals to restore on failure.
Function* Compiler::compileExpression(Expr& expression, const OuterScope* outer)
{
    outer_ = outer;
    owner_ = outer ? outer->owner : nullptr;
    auto function = std::make_unique<Function>();
    function->kind = Function::Kind::Function;
    function->unit = &unit_;
    function->owner = owner_;
    function->resultSlot = 0;
    // Reserves slot 0 for the result before any code is generated, so that a hidden local can't be
    // given the same slot.
    function->localCount = 1;
    state_ = State{};
    state_.function = function.get();
    markStatement(expression.position);
    compileValue(expression);
    emit(Op::StoreLocal, 0, 0, FlagRaw);
    emit(Op::Return);
    unit_.topLevel = function.get();
    unit_.functions.push_back(std::move(function));
    return unit_.topLevel;
}

// Works in two passes over the procedures: the first creates the members and checks property
// parameter counts, the second compiles the bodies and attaches them. Merging the passes would
// hide later members from earlier bodies.
void Compiler::compileClass(ClassDecl& decl, ClassInfo& info)
{
    owner_ = &info;
    auto addMember = [&](const std::u16string& name, const std::u16string& display, Position position) -> ClassMember& {
        // Fields, methods and properties share one index, so a field and a method can't have the
        // same name. The returned reference points into info.members and is good only until the
        // next member is added.
        if (info.memberIndex.count(name))
            fail(NameRedefined, position);
        info.memberIndex.emplace(name, static_cast<int>(info.members.size()));
        info.members.push_back(ClassMember{});
        info.members.back().display = display;
        return info.members.back();
    };
    for (FieldDecl& field : decl.fields) {
        FieldInfo fieldInfo;
        fieldInfo.name = field.item.name;
        fieldInfo.isArray = field.item.isArray;
        for (const ExprPtr& bound : field.item.bounds) {
            Value value;
            // The array bounds of a field are stored in the class description as numbers and not
            // as code, so they have to be known at compile time.
            if (!LiteralValue(*bound, value) || !value.isNumeric())
                fail(1026, field.item.position);
            fieldInfo.bounds.push_back(ToLong(value));
        }
        ClassMember& member = addMember(field.item.name, field.item.display, field.item.position);
        member.kind = ClassMember::Kind::Field;
        member.isPublic = field.isPublic;
        // Taken before the push below, so it is the index the field is about to get.
        member.field = static_cast<int>(info.fields.size());
        info.fields.push_back(std::move(fieldInfo));
    }
    // Members first, so that bodies can call each other by name. Per property: the parameter
    // counts of its Get, Let and Set (-1 while absent); Let and Set take one more than Get.
    std::unordered_map<int, std::array<int, 3>> propertyParams;
    for (ProcedureDecl& procedure : decl.procedures) {
        const bool isProperty = procedure.kind != ProcedureDecl::Kind::Sub && procedure.kind != ProcedureDecl::Kind::Function;
        const auto existing = info.memberIndex.find(procedure.name);
        const bool more = isProperty && existing != info.memberIndex.end()
                       && info.members[existing->second].kind == ClassMember::Kind::Property;
        if (isProperty) {
            // For a property seen for the first time this is the index addMember will give it
            // below. If a field or a method already has the name, more is false and addMember
            // raises the error.
            const int index = more ? existing->second : static_cast<int>(info.members.size());
            auto& counts = propertyParams.try_emplace(index, std::array<int, 3>{-1, -1, -1}).first->second;
            const std::size_t which = procedure.kind == ProcedureDecl::Kind::PropertyGet ? 0
                                    : procedure.kind == ProcedureDecl::Kind::PropertyLet ? 1 : 2;
            if (counts[which] >= 0)
                fail(NameRedefined, procedure.position);
            // Leaves out the assigned value, so that the three accessors can be compared by their
            // index parameters. With Get Item(i), the count is 1; Let Item(i, v) gives 2 - 1 = 1
            // and agrees, while Let Item(v) gives 0 and fails with 1051.
            const int assigned = static_cast<int>(procedure.params.size()) - (which == 0 ? 0 : 1);
            for (const int other : {counts[0], counts[1] < 0 ? -1 : counts[1] - 1, counts[2] < 0 ? -1 : counts[2] - 1}) {
                if (other >= 0 && other != assigned)
                    fail(1051, procedure.position);
            }
            counts[which] = static_cast<int>(procedure.params.size());
        }
        // The accessors of one property share a single member, which takes its visibility from
        // whichever was declared first.
        if (more)
            continue;
        ClassMember& member = addMember(procedure.name, procedure.display, procedure.position);
        member.kind = isProperty ? ClassMember::Kind::Property : ClassMember::Kind::Method;
        member.isPublic = procedure.isPublic;
        if (procedure.isDefault)
            info.defaultMember = static_cast<int>(info.members.size() - 1);
    }
    for (ProcedureDecl& procedure : decl.procedures) {
        Function* function = compileProcedure(procedure, &info);
        // All members exist by now and none is added in this loop, so the reference stays good
        // while the body's function is attached.
        ClassMember& member = info.members[info.memberIndex.at(procedure.name)];
        switch (procedure.kind) {
        case ProcedureDecl::Kind::Sub: case ProcedureDecl::Kind::Function: member.method = function; break;
        case ProcedureDecl::Kind::PropertyGet: member.get = function; break;
        case ProcedureDecl::Kind::PropertyLet: member.let = function; break;
        case ProcedureDecl::Kind::PropertySet: member.set = function; break;
        }
        // The member's visibility came from the first accessor, so a Private Let ahead of a
        // default Get would otherwise leave the default property private.
        if (procedure.isDefault && procedure.kind == ProcedureDecl::Kind::PropertyGet)
            member.isPublic = true;
        // The comparison is with a lower-case name, so it depends on declaration names being
        // stored in lower case; display carries the other spelling. A Function or Property of this
        // name gets no special role. The Sub also remains an ordinary member.
        if (procedure.name == u"class_initialize" && procedure.kind == ProcedureDecl::Kind::Sub)
            info.initialize = function;
        if (procedure.name == u"class_terminate" && procedure.kind == ProcedureDecl::Kind::Sub)
            info.terminate = function;
    }
    owner_ = nullptr;
}

// Lays out the local slots in a fixed order: parameters, then the result of a Function or Property
// Get, then declared and implicit locals. For Function f(a, b) with Dim c this gives a = 0, b = 1,
// result = 2, c = 3. The order of byRef matches the parameters.
Function* Compiler::compileProcedure(ProcedureDecl& decl, ClassInfo* owner)
{
    auto function = std::make_unique<Function>();
    switch (decl.kind) {
    case ProcedureDecl::Kind::Sub: function->kind = Function::Kind::Sub; break;
    case ProcedureDecl::Kind::Function: function->kind = Function::Kind::Function; break;
    case ProcedureDecl::Kind::PropertyGet: function->kind = Function::Kind::PropertyGet; break;
    case ProcedureDecl::Kind::PropertyLet: function->kind = Function::Kind::PropertyLet; break;
    case ProcedureDecl::Kind::PropertySet: function->kind = Function::Kind::PropertySet; break;
    }
    function->name = decl.name;
    function->display = decl.display;
    function->isPublic = decl.isPublic;
    function->owner = owner;
    function->unit = &unit_;
    // Must come before any slot or label is handed out, as it discards the locals, loops and With
    // slots of the previous function.
    state_ = State{};
    state_.function = function.get();
    state_.decl = &decl;
    for (const Parameter& parameter : decl.params) {
        if (state_.locals.count(parameter.name))
            fail(NameRedefined, decl.position);
        state_.locals.emplace(parameter.name, function->localCount++);
        function->byRef.push_back(parameter.byRef);
        function->localNames.push_back(parameter.name);
    }
    function->paramCount = static_cast<int>(decl.params.size());
    if (decl.kind == ProcedureDecl::Kind::Function || decl.kind == ProcedureDecl::Kind::PropertyGet)
        function->resultSlot = function->localCount++;
    // Gives the result slot an empty name, so that positions in localNames keep matching slot
    // numbers when collectLocals appends to both. Without it, c in the example above would be
    // listed at 2 while living in slot 3.
    function->localNames.resize(static_cast<std::size_t>(function->localCount));
    // Needs the parameters in place, to detect a Dim that repeats one, and has to finish before
    // the body is compiled, so that a Dim near the end covers uses near the start.
    collectLocals(decl.body, !unit_.optionExplicit);
    markStatement(decl.position);
    compileBlock(decl.body);
    // Ends a body that runs off its last statement; an Exit Sub or Exit Function emits its own
    // Return.
    emit(Op::Return);
    Function* result = function.get();
    unit_.functions.push_back(std::move(function));
    return result;
}

// Makes two passes over the body, explicit declarations first. An assignment above a Dim of the
// same name must not create the variable, or the Dim would then be reported as a redefinition.
void Compiler::collectLocals(const Block& block, bool implicitLocals)
{
    Function* function = state_.function;
    auto addLocal = [&](const std::u16string& name) {
        // False means that the name is taken. The Dim pass treats that as an error, whereas the
        // implicit pass ignores it, so a second assignment to the same name does no harm.
        if (state_.locals.count(name) || state_.constants.count(name))
            return false;
        state_.locals.emplace(name, function->localCount++);
        function->localNames.push_back(name);
        return true;
    };
    ForEachStatement(block, [&](const Stmt& stmt) {
        switch (stmt.kind) {
        case Stmt::Kind::Dim:
            for (const DimItem& item : stmt.items) {
                if (!addLocal(item.name))
                    fail(NameRedefined, item.position);
            }
            break;
        case Stmt::Kind::Const:
            for (const DimItem& item : stmt.items) {
                Value value;
                if (!LiteralValue(*item.bounds[0], value))
                    fail(1045, item.position);
                // Local constants take no slot; the value is kept in state_. Parameters, Dims and
                // other constants all clash with the name.
                if (state_.locals.count(item.name) || !state_.constants.emplace(item.name, value).second)
                    fail(NameRedefined, item.position);
            }
            break;
        default:
            break;
        }
    });
    // ReDim and (without Option Explicit) assignments make locals of names not known elsewhere.
    ForEachStatement(block, [&](const Stmt& stmt) {
        auto implicit = [&](const Expr* target) {
            // Only a plain name can create a variable: a(1) = 2 needs an existing a, and so does
            // an assignment to a member of an object.
            if (!target || target->kind != Expr::Kind::Identifier || (target->hasParens && stmt.kind != Stmt::Kind::ReDim))
                return;
            // A name nobody knows also resolves to Global, hence the second test. With x declared
            // anywhere at script level, x = 1 in a Sub writes that global; otherwise x becomes a
            // local of the Sub.
            if (resolve(*target, true).kind == NameKind::Global) {
                const int slot = globals_.find(target->name);
                if (slot < 0 || !globals_[slot].declared)
                    addLocal(target->name);
            }
        };
        if (stmt.kind == Stmt::Kind::ReDim) {
            for (const DimItem& item : stmt.items) {
                Expr name;
                name.kind = Expr::Kind::Identifier;
                name.name = item.name;
                implicit(&name);
            }
        } else if (implicitLocals && (stmt.kind == Stmt::Kind::Assign || stmt.kind == Stmt::Kind::Set
                                      || stmt.kind == Stmt::Kind::For || stmt.kind == Stmt::Kind::ForEach)) {
            implicit(stmt.target.get());
        }
    });
}

void Compiler::compileBlock(const Block& block)
{
    for (const StmtPtr& stmt : block)
        compileStatement(*stmt);
}

void Compiler::compileStatement(const Stmt& stmt)
{
    markStatement(stmt.position);
    compileStatementBody(stmt);
    // Resume Next goes on at the next boundary: the end of a statement, or the
    // start of the first statement nested in it (as VBScript does after an error
    // in an If condition).
    auto& boundaries = state_.function->statementStarts;
    const auto end = static_cast<std::uint32_t>(here());
    // A statement that emits nothing, such as a Const, can end where the last boundary already is;
    // the same offset is not entered twice in a row.
    if (boundaries.empty() || boundaries.back() != end)
        boundaries.push_back(end);
}

void Compiler::compileStatementBody(const Stmt& stmt)
{
    switch (stmt.kind) {
    case Stmt::Kind::Dim: compileDim(stmt); break;
    case Stmt::Kind::Const: compileConst(stmt); break;
    case Stmt::Kind::ReDim:
        // The variable's address goes on the stack first and the bounds after it, with their
        // number in the instruction. Bounds may be any expression here, unlike those of Dim.
        for (const DimItem& item : stmt.items) {
            Expr target;
            target.kind = Expr::Kind::Identifier;
            target.name = item.name;
            target.display = item.display;
            target.position = item.position;
            compileAddress(target);
            for (const ExprPtr& bound : item.bounds)
                compileValue(*bound);
            emit(Op::ReDim, 0, static_cast<std::uint16_t>(item.bounds.size()), stmt.preserve ? FlagPreserve : 0);
        }
        break;
    case Stmt::Kind::Erase:
        compileAddress(*stmt.target);
        emit(Op::Erase);
        break;
    case Stmt::Kind::Assign: compileAssignment(*stmt.target, *stmt.value, false); break;
    case Stmt::Kind::Set: compileAssignment(*stmt.target, *stmt.value, true); break;
    case Stmt::Kind::Call: compileCallStatement(*stmt.target); break;
    case Stmt::Kind::If: compileIf(stmt); break;
    case Stmt::Kind::Select: compileSelect(stmt); break;
    case Stmt::Kind::For: compileFor(stmt); break;
    case Stmt::Kind::ForEach: compileForEach(stmt); break;
    case Stmt::Kind::Do: case Stmt::Kind::While: compileDo(stmt); break;
    case Stmt::Kind::Exit: compileExit(stmt); break;
    case Stmt::Kind::OnErrorResumeNext: emit(Op::OnErrorResumeNext); break;
    case Stmt::Kind::OnErrorGoto0: emit(Op::OnErrorGoto0); break;
    case Stmt::Kind::With: compileWith(stmt); break;
    case Stmt::Kind::Randomize:
        if (stmt.value)
            compileValue(*stmt.value);
        // The flag says whether a seed was pushed, so the instruction knows if there is a value to
        // take off the stack.
        emit(Op::Randomize, 0, 0, stmt.value ? FlagSeed : 0);
        break;
    }
}

// A plain variable needs no code, since its name was registered earlier. An array is created when
// execution reaches the Dim, from bounds that must be numeric literals. Dim a() emits the
// instruction with a bound count of 0.
void Compiler::compileDim(const Stmt& stmt)
{
    for (const DimItem& item : stmt.items) {
        if (!item.isArray)
            continue;
        Expr target;
        target.kind = Expr::Kind::Identifier;
        target.name = item.name;
        target.display = item.display;
        target.position = item.position;
        compileAddress(target);
        for (const ExprPtr& bound : item.bounds) {
            Value value;
            if (!LiteralValue(*bound, value) || !value.isNumeric())
                fail(1026, item.position);
            emit(Op::Constant, constant(value));
        }
        emit(Op::DimArray, 0, static_cast<std::uint16_t>(item.bounds.size()));
    }
}

void Compiler::compileConst(const Stmt&)
{
    // Constants are folded at compile time (globals in declareProgram, locals in collectLocals).
}

void Compiler::compileIf(const Stmt& stmt)
{
    // A false condition jumps to the next condition or to the Else part, which is stmt.body. A
    // branch that ran jumps to the common end. Without an Else, the last of these jumps simply
    // leads to the instruction after it.
    std::vector<std::size_t> toEnd;
    for (const auto& [condition, body] : stmt.branches) {
        compileValue(*condition);
        const std::size_t skip = emit(Op::JumpIfFalse);
        compileBlock(body);
        toEnd.push_back(emit(Op::Jump));
        patch(skip, here());
    }
    compileBlock(stmt.body);
    for (const std::size_t jump : toEnd)
        patch(jump, here());
}

void Compiler::compileSelect(const Stmt& stmt)
{
    // The subject is evaluated once and kept in a hidden local, so its side effects don't repeat
    // with each Case that is tested.
    const int subject = hidden();
    compileValue(*stmt.value);
    emit(Op::StoreLocal, subject, 0, FlagRaw);
    std::vector<std::size_t> toEnd;
    for (const CaseClause& clause : stmt.cases) {
        std::vector<std::size_t> toBody;
        for (const CaseItem& item : clause.items) {
            const std::uint8_t literal = IsLiteralOperand(*item.first) ? FlagLiteralRight : 0;
            // Both ends are always evaluated, as And combines two finished results. Case 1 To 5
            // with subject 7 gives 7 >= 1 True and 7 <= 5 False, so the item doesn't match.
            if (item.kind == CaseItem::Kind::Range) {
                emit(Op::LoadLocal, subject);
                compileValue(*item.first);
                emit(Op::GreaterEqual, 0, 0, literal);
                emit(Op::LoadLocal, subject);
                compileValue(*item.last);
                emit(Op::LessEqual, 0, 0, IsLiteralOperand(*item.last) ? FlagLiteralRight : 0);
                emit(Op::And);
            } else {
                emit(Op::LoadLocal, subject);
                compileValue(*item.first);
                static const Op comparisons[] = {Op::Equal, Op::NotEqual, Op::Less, Op::LessEqual, Op::Greater, Op::GreaterEqual};
                // Works only while BinaryOp lists these six operators in the same order as the
                // table, starting at Equal. Case Is > 3 gives index 4, Greater. The index is used
                // for Is items alone.
                const int index = static_cast<int>(item.op) - static_cast<int>(BinaryOp::Equal);
                emit(item.kind == CaseItem::Kind::Is ? comparisons[index] : Op::Equal, 0, 0, literal);
            }
            toBody.push_back(emit(Op::JumpIfTrue));
        }
        std::size_t skip = 0;
        // A clause without items is Case Else: it has no test to fail, so its body follows
        // directly and skip stays unused.
        if (!clause.items.empty())
            skip = emit(Op::Jump);
        for (const std::size_t jump : toBody)
            patch(jump, here());
        compileBlock(clause.body);
        toEnd.push_back(emit(Op::Jump));
        if (!clause.items.empty())
            patch(skip, here());
    }
    for (const std::size_t jump : toEnd)
        patch(jump, here());
    // Empties the hidden local on leaving the Select, so that it doesn't hold on to the subject
    // for the rest of the call.
    emit(Op::PushEmpty);
    emit(Op::StoreLocal, subject, 0, FlagRaw);
}

// Chooses among three forms. A local counter or a plain declared global gets a combined
// instruction at the bottom of the loop; other targets take the general form, which loads, adds
// and stores the counter with separate instructions.
void Compiler::compileFor(const Stmt& stmt)
{
    const int limits = hidden(3);
    // The start goes to the counter; the limit and the step to two hidden locals, and
    // the third is set once all three are in place. When the header fails under On
    // Error Resume Next the body runs once and the loop ends at its Next, as in VBScript.
    const auto storeBounds = [&] {
        // Clears the mark first, because the same loop may have run before in this call and left
        // it True.
        emit(Op::PushEmpty);
        emit(Op::StoreLocal, limits + 2, 0, FlagRaw);
        compileValue(*stmt.value);
        // The counter is stored before the limit is evaluated, so the limit can see it: For i = 3
        // To i + 2 runs up to 5.
        compileStore(*stmt.target, false, false);
        compileValue(*stmt.limit);
        emit(Op::StoreLocal, limits, 0, FlagRaw);
        if (stmt.step)
            compileValue(*stmt.step);
        else
            emit(Op::Constant, constant(Value::integer(1)));
        emit(Op::StoreLocal, limits + 1, 0, FlagRaw);
        emit(Op::Constant, constant(Value::boolean(true)));
        emit(Op::StoreLocal, limits + 2, 0, FlagRaw);
    };
    if (stmt.target->kind == Expr::Kind::Identifier && resolve(*stmt.target, true).kind == NameKind::Local) {
        // A local counter: one instruction steps, tests and jumps back.
        const int counter = resolve(*stmt.target, true).index;
        storeBounds();
        emit(Op::LoadLocal, counter);
        const std::size_t check = emit(Op::ForCheck, 0, static_cast<std::uint16_t>(limits));
        // The jump back lands here, after ForCheck, because the instruction at the bottom does its
        // own test. ForCheck thus decides only whether the first round takes place.
        const std::size_t body = here();
        state_.loops.push_back(Loop{Loop::For, {}});
        compileBlock(stmt.body);
        // Stepping belongs to the For line, so an error there is reported at that position and not
        // at the last statement of the body.
        markPosition(stmt.position);
        emit(Op::ForNextLocal, static_cast<std::int32_t>(body), static_cast<std::uint16_t>(limits));
        // Both operands of ForNextLocal are in use, so the counter's slot travels in this extra
        // instruction right behind it. The two must stay adjacent.
        emit(Op::Pop, counter);   // the counter's slot; never executed
        // Emitting the Pop lowered the tracked stack depth, but it takes nothing off at run time;
        // this puts the count back.
        ++state_.depth;
        patch(check, here());
        for (const std::size_t exit : state_.loops.back().exits)
            patch(exit, here());
        state_.loops.pop_back();
        return;
    }
    if (stmt.target->kind == Expr::Kind::Identifier && resolve(*stmt.target, true).kind == NameKind::Global) {
        // A global variable the script declared: stepped, tested and jumped back in one instruction.
        const int slot = globals_.find(stmt.target->name);
        const Global* global = slot >= 0 ? &globals_[slot] : nullptr;
        // Constants, procedures, classes and host objects are left to the general form below,
        // where compileStore deals with the assignment.
        if (global && global->declared && !global->isConst && !global->function && !global->classInfo
            && !global->hostObject) {
            storeBounds();
            compileValue(*stmt.target);
            const std::size_t check = emit(Op::ForCheck, 0, static_cast<std::uint16_t>(limits));
            const std::size_t body = here();
            state_.loops.push_back(Loop{Loop::For, {}});
            compileBlock(stmt.body);
            markPosition(stmt.position);
            emit(Op::ForNextGlobal, static_cast<std::int32_t>(body), static_cast<std::uint16_t>(limits));
            emit(Op::Pop, slot);   // the counter's slot; never executed
            // Undoes the depth change of the unexecuted Pop, as in the local form.
            ++state_.depth;
            patch(check, here());
            for (const std::size_t exit : state_.loops.back().exits)
                patch(exit, here());
            state_.loops.pop_back();
            return;
        }
    }
    storeBounds();
    // Here the jump back goes to the top, so ForCheck tests every round. The counter is read again
    // each time through compileValue, which also picks up changes made by the body.
    const std::size_t top = here();
    emit(Op::CheckTime);
    compileValue(*stmt.target);
    const std::size_t check = emit(Op::ForCheck, 0, static_cast<std::uint16_t>(limits));
    state_.loops.push_back(Loop{Loop::For, {}});
    compileBlock(stmt.body);
    markPosition(stmt.position);
    // Counter plus step is stored before the jump, so after For x = 1 To 3 has run out, x is 4.
    compileValue(*stmt.target);
    emit(Op::LoadLocal, limits + 1);
    emit(Op::Add);
    compileStore(*stmt.target, false, false);
    emit(Op::Jump, static_cast<std::int32_t>(top));
    patch(check, here());
    for (const std::size_t exit : state_.loops.back().exits)
        patch(exit, here());
    state_.loops.pop_back();
}

void Compiler::compileForEach(const Stmt& stmt)
{
    const int state = hidden();
    compileValue(*stmt.value);
    // The collection is taken from the stack and the progress of the loop is kept in the hidden
    // local, which ForEachNext uses each round. Nothing stays on the stack while the body runs.
    emit(Op::ForEachStart, 0, static_cast<std::uint16_t>(state));
    const std::size_t top = here();
    emit(Op::CheckTime);
    const std::size_t next = emit(Op::ForEachNext, 0, static_cast<std::uint16_t>(state));
    compileStore(*stmt.target, false, true);
    // Registered as a For loop, so Exit For leaves this kind as well.
    state_.loops.push_back(Loop{Loop::For, {}});
    compileBlock(stmt.body);
    emit(Op::Jump, static_cast<std::int32_t>(top));
    // The end of the collection and Exit For both arrive here, ahead of the code that empties the
    // hidden local, so it is cleared either way.
    patch(next, here());
    for (const std::size_t exit : state_.loops.back().exits)
        patch(exit, here());
    state_.loops.pop_back();
    emit(Op::PushEmpty);
    emit(Op::StoreLocal, state, 0, FlagRaw);
}

// Covers Do with the condition at the top, at the bottom or absent, and While/Wend. Do Until c
// leaves when c is true, Loop Until c goes back when c is false; While swaps the two jumps.
// Without a condition the jump back is unconditional, and the loop ends through an Exit, an error
// or the end of the script's time.
void Compiler::compileDo(const Stmt& stmt)
{
    const bool isWhileWend = stmt.kind == Stmt::Kind::While;
    const std::size_t top = here();
    // Inside the repeated part, so even a loop with an empty body passes it every round.
    emit(Op::CheckTime);
    std::size_t leave = 0;
    const bool pretest = stmt.value && stmt.conditionFirst;
    if (pretest) {
        compileValue(*stmt.value);
        leave = emit(stmt.until ? Op::JumpIfTrue : Op::JumpIfFalse);
    }
    state_.loops.push_back(Loop{isWhileWend ? Loop::While : Loop::Do, {}});
    compileBlock(stmt.body);
    if (stmt.value && !stmt.conditionFirst) {
        compileValue(*stmt.value);
        emit(stmt.until ? Op::JumpIfFalse : Op::JumpIfTrue, static_cast<std::int32_t>(top));
    } else {
        emit(Op::Jump, static_cast<std::int32_t>(top));
    }
    if (pretest)
        patch(leave, here());
    for (const std::size_t exit : state_.loops.back().exits)
        patch(exit, here());
    state_.loops.pop_back();
}

void Compiler::compileExit(const Stmt& stmt)
{
    using E = Stmt::ExitKind;
    if (stmt.exitKind == E::Do || stmt.exitKind == E::For) {
        // Exit Do passes over While/Wend loops to the enclosing Do.
        const Loop::Kind wanted = stmt.exitKind == E::For ? Loop::For : Loop::Do;
        // Searches from the innermost loop outwards. For a While inside a Do, Exit Do skips the
        // While entry and adds its jump to the Do, which patches it when that loop is finished.
        for (auto loop = state_.loops.rbegin(); loop != state_.loops.rend(); ++loop) {
            if (loop->kind == wanted) {
                loop->exits.push_back(emit(Op::Jump));
                return;
            }
        }
        fail(1039, stmt.position);
    }
    const ProcedureDecl* decl = state_.decl;
    using P = ProcedureDecl::Kind;
    // decl is null in top-level code, so Exit Sub there fails with 1039, as does an Exit that
    // doesn't fit the kind of procedure around it.
    const bool valid = decl
        && ((stmt.exitKind == E::Sub && decl->kind == P::Sub)
            || (stmt.exitKind == E::Function && decl->kind == P::Function)
            || (stmt.exitKind == E::Property
                && (decl->kind == P::PropertyGet || decl->kind == P::PropertyLet || decl->kind == P::PropertySet)));
    if (!valid)
        fail(1039, stmt.position);
    emit(Op::Return);
}

void Compiler::compileWith(const Stmt& stmt)
{
    const int slot = hidden();
    // Evaluated once, and before the slot is pushed, so the target of a nested With can still
    // refer to the object of the enclosing one.
    compileValue(*stmt.target);
    emit(Op::SetLocal, slot);
    state_.withSlots.push_back(slot);
    compileBlock(stmt.body);
    // Makes the enclosing With current again for the statements that follow; the code below then
    // releases the object held in the hidden local.
    state_.withSlots.pop_back();
    emit(Op::PushEmpty);
    emit(Op::StoreLocal, slot, 0, FlagRaw);
}

} // namespace vb
