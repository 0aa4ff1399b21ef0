#pragma once
// The syntax tree the parser builds and the compiler turns into bytecode.
#include "vbscript/Value.h"

#include <memory>
#include <string>
#include <vector>

namespace vb {

struct Position {
    int line = 0;
    int column = 0;
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

enum class BinaryOp : std::uint8_t {
    Imp, Eqv, Xor, Or, And,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual, Is,
    Concat, Add, Subtract, Mod, IntDivide, Multiply, Divide, Power,
};

struct Expr {
    enum class Kind : std::uint8_t {
        Literal,      // value
        Identifier,   // name [ (args) ]
        Member,       // object.name [ (args) ]; object null inside With means the With object
        Call,         // callee(args) on any other expression
        Negate,
        Not,
        Binary,
        New,          // New name
        Me,
        Missing,      // an omitted argument: f(1, , 3)
    };
    Kind kind = Kind::Literal;
    Position position;
    Value value;
    std::u16string name;     // folded
    std::u16string display;  // as written, for messages
    ExprPtr object;          // Member/Call target, Negate/Not operand, Binary left
    ExprPtr right;           // Binary right
    std::vector<ExprPtr> args;
    bool hasParens = false;       // args were given in parentheses
    bool parenthesized = false;   // the whole expression was in parentheses: passed ByVal
    BinaryOp op = BinaryOp::Add;
    int height = 1;   // depth of the subtree: bounded so that compiling never recurses too deep
};

// A value written in the program as it stands, as comparisons tell it from a computed one (a
// negated literal, -5, is computed).
inline bool IsLiteralOperand(const Expr& e)
{
    return e.kind == Expr::Kind::Literal;
}

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;
using Block = std::vector<StmtPtr>;

struct DimItem {
    std::u16string name;
    std::u16string display;
    bool isArray = false;
    std::vector<ExprPtr> bounds;   // upper bounds; empty with isArray is a dynamic array
    Position position;
};

struct CaseItem {
    enum class Kind : std::uint8_t { Value, Range, Is };
    Kind kind = Kind::Value;
    BinaryOp op = BinaryOp::Equal;   // for Is
    ExprPtr first;
    ExprPtr last;   // for Range
};

struct CaseClause {
    std::vector<CaseItem> items;   // empty: Case Else
    Block body;
};

struct Stmt {
    enum class Kind : std::uint8_t {
        Dim, ReDim, Erase, Const, Assign, Set, Call, If, Select, For, ForEach, Do, While,
        Exit, OnErrorResumeNext, OnErrorGoto0, With, Randomize,
    };
    enum class ExitKind : std::uint8_t { Do, For, Sub, Function, Property };
    Kind kind = Kind::Call;
    Position position;
    ExprPtr target;   // Assign/Set/Call/For/ForEach variable, With object, Erase target
    ExprPtr value;    // Assign/Set value, For start, ForEach collection, Do/While condition, Select subject
    ExprPtr limit;    // For end
    ExprPtr step;     // For step
    std::vector<DimItem> items;   // Dim/ReDim/Const (Const keeps its value in bounds[0])
    bool preserve = false;        // ReDim Preserve
    bool conditionFirst = true;   // Do While ... Loop vs Do ... Loop While
    bool until = false;
    std::vector<std::pair<ExprPtr, Block>> branches;   // If/ElseIf
    Block body;                   // loops, With, Else of If
    std::vector<CaseClause> cases;
    ExitKind exitKind = ExitKind::Do;
};

struct Parameter {
    std::u16string name;
    std::u16string display;
    bool byRef = true;
    bool isArray = false;
};

struct ProcedureDecl {
    enum class Kind : std::uint8_t { Sub, Function, PropertyGet, PropertyLet, PropertySet };
    Kind kind = Kind::Sub;
    std::u16string name;
    std::u16string display;
    std::vector<Parameter> params;
    Block body;
    bool isPublic = true;
    bool isDefault = false;
    Position position;
};

struct FieldDecl {
    DimItem item;
    bool isPublic = true;
};

struct ClassDecl {
    std::u16string name;
    std::u16string display;
    std::vector<FieldDecl> fields;
    std::vector<ProcedureDecl> procedures;
    Position position;
};

struct Program {
    Block statements;   // top-level code in order
    std::vector<ProcedureDecl> procedures;
    std::vector<ClassDecl> classes;
    bool optionExplicit = false;
};

} // namespace vb
