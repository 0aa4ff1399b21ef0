#pragma once
// Turns a parsed program into bytecode: resolves every name to a local, a field,
// a member of Me, a global slot, a built-in or a member of a host object at
// compile time, so that the virtual machine never looks names up in its hot path.
#include "vbscript/Ast.h"
#include "vbscript/Builtins.h"
#include "vbscript/Bytecode.h"
#include "vbscript/Globals.h"

#include <unordered_map>
#include <vector>

namespace vb {

// Where Execute or Eval runs: the procedure (and object) whose locals it sees.
struct OuterScope {
    const Function* function = nullptr;
    ClassInfo* owner = nullptr;
    // The variables earlier Execute code declared in this call; Dim and ReDim in the
    // code compiled now add theirs (the caller drops them again when compiling fails).
    std::vector<std::u16string>* declared = nullptr;
};

class Compiler {
public:
    Compiler(Globals& globals, const Builtins& builtins, const std::vector<GlobalMemberObject>& hostMembers, Unit& unit);

    // Declares the program's procedures, classes and global variables, compiles
    // everything and returns the top-level code. Throws VbError on compile errors.
    Function* compileScript(Program& program, const OuterScope* outer = nullptr);
    // Compiles one expression into a function that returns its value.
    Function* compileExpression(Expr& expression, const OuterScope* outer = nullptr);

private:
    enum class NameKind { Local, Outer, Field, Member, Global, Builtin, Constant, HostMember };
    struct Resolved {
        NameKind kind = NameKind::Global;
        int index = -1;
        int hostSlot = -1;
        Value constant;
    };
    enum class Mode { Value, Reference, Statement };
    struct Loop {
        enum Kind { Do, For, While };
        Kind kind = Do;
        std::vector<std::size_t> exits;
    };
    struct State {
        Function* function = nullptr;
        const ProcedureDecl* decl = nullptr;
        std::unordered_map<std::u16string, int> locals;
        std::unordered_map<std::u16string, Value> constants;
        std::vector<Loop> loops;
        std::vector<int> withSlots;
        int depth = 0;
    };

    // Compiler.cpp: declarations and statements
    Function* compileDeclaredScript(Program& program, const OuterScope* outer);
    void declareProgram(Program& program);
    void compileClass(ClassDecl& decl, ClassInfo& info);
    Function* compileProcedure(ProcedureDecl& decl, ClassInfo* owner);
    void collectLocals(const Block& block, bool implicitLocals);
    void compileBlock(const Block& block);
    void compileStatement(const Stmt& stmt);
    void compileStatementBody(const Stmt& stmt);
    void compileDim(const Stmt& stmt);
    void compileConst(const Stmt& stmt);
    void compileIf(const Stmt& stmt);
    void compileSelect(const Stmt& stmt);
    void compileFor(const Stmt& stmt);
    void compileForEach(const Stmt& stmt);
    void compileDo(const Stmt& stmt);
    void compileExit(const Stmt& stmt);
    void compileWith(const Stmt& stmt);

    // CompileExpressions.cpp
    Resolved resolve(const Expr& name, bool assigning);
    void compileValue(const Expr& e);
    void compileName(const Expr& e, Mode mode);
    void compileMember(const Expr& e, Mode mode);
    void compileArguments(const std::vector<ExprPtr>& args, bool asReferences);
    void compileAssignment(const Expr& target, const Expr& value, bool isSet);
    void compileStore(const Expr& target, bool isSet, bool raw);   // the value is already on the stack
    // True when the expression is made of literals, this procedure's variables and constants, and
    // arithmetic or concatenation only.
    bool readsOnlyLocals(const Expr& e);
    // True for a global variable the script declared (no constant, procedure, class or host object).
    bool plainGlobal(int slot);
    // As readsOnlyLocals, also reading such global variables: nothing in e calls anything.
    bool readsWithoutCalls(const Expr& e);
    void compileAddress(const Expr& target);                      // reference to a variable
    void compileCallStatement(const Expr& target);
    void compileBinary(const Expr& e);

    // Emission
    std::size_t emit(Op op, std::int32_t a = 0, std::uint16_t b = 0, std::uint8_t flags = 0);
    void patch(std::size_t at, std::size_t target);
    std::size_t here() const;
    int constant(Value value);
    int name(const std::u16string& folded);
    int hidden(int count = 1);
    void markStatement(Position position);
    void markPosition(Position position);
    std::uint8_t explicitFlag() const;
    [[noreturn]] void fail(int number, Position position) const;

    Globals& globals_;
    const Builtins& builtins_;
    const std::vector<GlobalMemberObject>& hostMembers_;
    Unit& unit_;
    const OuterScope* outer_ = nullptr;
    ClassInfo* owner_ = nullptr;
    State state_;
    std::vector<std::pair<int, Global>> saved_;   // global slots as they were before declaring
};

} // namespace vb
