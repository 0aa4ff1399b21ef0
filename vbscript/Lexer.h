#pragma once
// Splits script text into tokens: words (case-folded), numbers, strings, dates,
// operators, statement ends. Comments and line continuations are dropped here.
#include "vbscript/Value.h"

#include <string>
#include <string_view>
#include <vector>

namespace vb {

struct Token {
    enum class Kind : std::uint8_t {
        Word,          // identifier or keyword; folded holds the lower-case form
        Number,        // value holds Integer, Long or Double
        String,
        Date,
        Operator,      // text holds the operator: + - * / \ ^ & = <> < > <= >= ( ) , .
        Colon,
        Newline,
        End,
    };
    Kind kind = Kind::End;
    std::u16string text;
    std::u16string folded;
    Value value;
    int line = 1;
    int column = 1;
    bool spaceBefore = false;
    bool bracketed = false;   // [name] form: never a keyword
};

// Throws VbError (a compilation error with line and column) on bad input.
std::vector<Token> Tokenize(std::u16string_view source);

} // namespace vb
