#pragma once
// Compiled form of scripts: compact instructions for a stack machine, the
// procedures and classes that hold them, and the unit that owns them.
#include "vbscript/Value.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vb {

// Operand conventions: a is a 32-bit operand (slot, constant, name or jump target),
// b a 16-bit one (argument count or hidden local), flags small options.
enum class Op : std::uint8_t {
    Constant,        // push constants[a]
    PushEmpty,
    Pop,
    LoadLocal,       // push locals[a]
    StoreLocal,      // locals[a] = pop (Let)
    SetLocal,        // locals[a] = pop (Set: must be an object)
    AddrLocal,       // push a reference to locals[a]
    LoadOuter,       // the same on the locals of the procedure that ran Execute/Eval (a >= 0)
                     // or on the variables its Execute code declared (a < 0: entry -1 - a)
    StoreOuter,
    SetOuter,
    AddrOuter,
    LoadGlobal,      // push globals[a]; a procedure is called without arguments
    StoreGlobal,
    SetGlobal,
    AddrGlobal,      // FlagCallProcedure: call a procedure instead of taking its address
    LoadField,       // fields of Me
    StoreField,
    SetField,
    AddrField,
    LoadMe,
    CallGlobal,      // globals[a] with b arguments: procedure call, array element or default member
    CallMethod,      // Me's member a with b arguments
    CallBuiltin,     // builtins[a] with b arguments
    CallMember,      // [object, args...]: member names[a] with b arguments
    Index,           // [reference or value, args...]: element, default member, or the value itself
    IndexRef,        // as Index, but an array element is pushed as a reference
    LetIndexed,      // [reference, args..., value]
    SetIndexed,
    LetMember,       // [object, args..., value]: names[a]
    SetMember,
    New,             // new instance of the class in globals[a]
    Add, Subtract, Multiply, Divide, IntegerDivide, Modulo, Power, Concatenate,
    Equal, NotEqual, Less, LessEqual, Greater, GreaterEqual,   // FlagLiteralLeft, FlagLiteralRight
    Is, And, Or, Xor, Eqv, Imp, Negate, Not,
    Jump,            // pc = a
    JumpIfFalse,     // pop; Null counts as False
    JumpIfTrue,
    ForCheck,        // pop counter; locals[b] end, locals[b+1] step, locals[b+2] set once both are; done: pc = a
    ForEachStart,    // pop collection into locals[b]
    ForEachNext,     // push the next item of locals[b], or pc = a when done
    Return,
    OnErrorResumeNext,
    OnErrorGoto0,
    DimArray,        // [reference, bounds x b]: fixed array (b == 0: dynamic, no elements)
    ReDim,           // [reference, bounds x b]; FlagPreserve
    Erase,           // [reference]
    Randomize,       // FlagSeed: a seed is on the stack
    CheckTime,       // a backward jump target: polls the stop flag and time budget
    AppendString,    // [reference, value]: x = x & value, appending in place when x owns its text
    CompareJump,     // a comparison fused with the conditional jump after it: the literal sides, the
                     // Comparison (kComparisonBits) and FlagJumpWhenTrue; pc = a. FlagConstantRight:
                     // the right operand is constants[b]
    IndexLocal,      // [subscript]: element of the array in locals[a] (else as Index)
    LetIndexedLocal, // [subscript, value]: locals[a](subscript) = value (else as LetIndexed)
    ForNextLocal,    // step a local counter (slot in the next instruction's a; limits at locals[b]);
                     // continue at a, or fall through past the slot word when done
    AddLocal,        // push locals[a] + constants[b] (LoadLocal and Add with a constant in one)
    SubtractLocal,   // the same for the other arithmetic with a constant right side
    MultiplyLocal,
    IntegerDivideLocal,
    ModuloLocal,
    AddStoreLocal,   // [left, right]: locals[a] = left + right (Add and StoreLocal in one)
    AddToLocal,      // [value]: locals[a] = locals[a] + value (x = x + y where y calls nothing)
    CompareJumpLocal,// CompareJump of locals[a] with constants[b] (flags as CompareJump's); the jump
                     // target is the a of the next instruction, a Jump, which is skipped when not taken
    ForNextGlobal,   // ForNextLocal for a counter that is a declared global variable (globals[a] of the
                     // next instruction)
    AddToGlobal,     // [value]: globals[a] = globals[a] + value, on a declared global variable
};

// Flags of instructions; the comment names the instructions that read each one.
enum InstructionFlags : std::uint8_t {
    FlagCallProcedure = 1,    // AddrGlobal: a procedure is called instead
    FlagStatement = 1,        // CallGlobal, CallMethod, CallMember: the result is not used
    FlagPreserve = 1,         // ReDim: keep the elements
    FlagSeed = 1,             // Randomize: the seed is on the stack
    FlagLiteralLeft = 1,      // comparisons, CompareJump: the left operand is a literal
    FlagLiteralRight = 2,     // ... and the right one
    FlagExplicit = 2,         // global access under Option Explicit
    FlagRaw = 4,              // Store*: no default-value conversion of objects
    FlagWantReference = 8,    // CallGlobal: an array element is pushed as a reference
    FlagJumpWhenTrue = 32,    // CompareJump: jump when the comparison holds (else when it fails)
    FlagConstantRight = 64,   // Add ... Modulo: the right operand is constants[a], not on the stack;
                              // CompareJump: constants[b]
};
// CompareJump keeps its Comparison in the bits above the literal sides.
constexpr int kComparisonShift = 2;
constexpr std::uint8_t kLiteralSides = FlagLiteralLeft | FlagLiteralRight;
constexpr std::uint8_t kComparisonBits = 7 << kComparisonShift;

struct Instruction {
    Op op;
    std::uint8_t flags = 0;
    std::uint16_t b = 0;
    std::int32_t a = 0;
};

struct SourcePosition {
    std::uint32_t pc;
    std::int32_t line;
    std::int32_t column;
};

struct ClassInfo;
struct Unit;

// Variables that Dim inside Execute declared in one call of a procedure: they live
// as long as the call. The values keep their addresses while the table grows.
struct DynamicLocals {
    std::vector<std::u16string> names;   // folded
    std::deque<Value> values;
};

struct Function {
    enum class Kind : std::uint8_t { TopLevel, Sub, Function, PropertyGet, PropertyLet, PropertySet };
    Kind kind = Kind::TopLevel;
    std::u16string name;   // folded
    std::u16string display;
    int paramCount = 0;
    std::vector<std::uint8_t> byRef;   // per parameter: 1 ByRef, 0 ByVal
    int localCount = 0;    // parameters first, then declared, result and hidden locals
    int resultSlot = -1;
    int maxStack = 0;      // deepest operand stack the code needs
    bool isPublic = true;
    std::vector<Instruction> code;
    std::vector<Value> constants;
    std::vector<std::u16string> names;        // member names, folded
    // Per name: the class last seen with it and the member's index there.
    mutable std::vector<std::pair<const ClassInfo*, int>> memberCache;
    std::vector<std::uint32_t> statementStarts;   // statement boundaries, ascending
    std::vector<SourcePosition> positions;        // ascending by pc
    std::vector<std::u16string> localNames;       // for Execute/Eval in this procedure
    ClassInfo* owner = nullptr;
    Unit* unit = nullptr;

    SourcePosition positionAt(std::uint32_t pc) const;
};

struct ClassMember {
    enum class Kind : std::uint8_t { Field, Method, Property };
    Kind kind = Kind::Field;
    std::u16string display;
    bool isPublic = true;
    int field = -1;
    Function* method = nullptr;   // Sub or Function
    Function* get = nullptr;
    Function* let = nullptr;
    Function* set = nullptr;
};

struct FieldInfo {
    std::u16string name;
    std::vector<std::int32_t> bounds;   // upper bounds of a fixed array
    bool isArray = false;
};

struct ClassInfo {
    Unit* unit = nullptr;   // the unit that owns the class
    std::u16string name;
    std::u16string display;
    std::vector<FieldInfo> fields;
    std::vector<ClassMember> members;
    std::unordered_map<std::u16string, int> memberIndex;   // folded name -> members
    Function* initialize = nullptr;
    Function* terminate = nullptr;
    int defaultMember = -1;
};

// One piece of compiled code (AddCode, ExecuteGlobal, Execute, Eval): owns its
// procedures and classes for the life of the engine.
struct Unit : std::enable_shared_from_this<Unit> {
    std::u16string sourceName;
    std::uint64_t generation = 0;   // the engine's reset count when the unit was compiled
    bool optionExplicit = false;
    std::vector<std::unique_ptr<Function>> functions;
    std::vector<std::unique_ptr<ClassInfo>> classes;
    Function* topLevel = nullptr;
};

} // namespace vb
