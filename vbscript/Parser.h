#pragma once
// Recursive-descent parser from tokens to the syntax tree. Errors are VbError
// compilation errors (1002 "Syntax error", 1025 "Expected end of statement", ...)
// carrying the line and column of the offending token.
#include "vbscript/Ast.h"
#include "vbscript/Lexer.h"

namespace vb {

enum class ParseMode : std::uint8_t {
    Script,       // a whole script: statements, procedures and classes
    Expression,   // Eval: one expression
};

Program ParseProgram(std::u16string_view source);
ExprPtr ParseExpression(std::u16string_view source);

} // namespace vb
