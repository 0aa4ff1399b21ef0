/*
 * Holds the tokens of one source text and a cursor over them, with the tests, error reporting and
 * expression grammar that a statement parser builds on. The source is tokenized up front, so a
 * derived parser can look ahead or move the cursor back. Tests such as isWord() leave the cursor
 * alone, while advance() and the expect functions consume. Failures throw VbError with the
 * position of a token, and nesting and tree height are limited along the way.
 */
#pragma once
// Token cursor and expression parsing shared by the statement parser and Eval.
#include "vbscript/Ast.h"
#include "vbscript/Lexer.h"
#include "vbscript/VbError.h"

#include <string>
#include <unordered_set>

namespace vb {

// Words that can't name a variable or procedure.
const std::unordered_set<std::u16string>& ReservedWords();

class ParserCore {
public:
    // The list must not be empty and must finish with an End token: peek() computes size() - 1,
    // and parsing loops rely on meeting K::End.
    explicit ParserCore(std::u16string_view source) : tokens_(Tokenize(source)) {}

protected:
    using K = Token::Kind;

    // --- tokens -------------------------------------------------------------
    const Token& peek(std::size_t ahead = 0) const
    {
        // Beyond the end this keeps returning the last token, so lookahead needs no bounds check.
        return tokens_[std::min(pos_ + ahead, tokens_.size() - 1)];
    }
    const Token& advance()
    {
        const Token& t = peek();
        if (pos_ < tokens_.size() - 1)
            ++pos_;
        return t;
    }
    bool at(K kind) const { return peek().kind == kind; }
    bool isWord(std::u16string_view word, std::size_t ahead = 0) const
    {
        // The folded text is compared as it stands, so word must be given in lower case. A
        // bracketed name such as [end] does not count as a keyword.
        const Token& t = peek(ahead);
        return t.kind == K::Word && !t.bracketed && t.folded == word;
    }
    bool isOperator(std::u16string_view op) const { return peek().kind == K::Operator && peek().text == op; }
    bool atStatementEnd() const
    {
        // Else ends a statement in "If a Then f Else g", though endStatement() does not accept it.
        return at(K::Newline) || at(K::Colon) || at(K::End) || isWord(u"else");
    }

    [[noreturn]] void fail(int number) const { failAt(number, peek()); }
    [[noreturn]] static void failAt(int number, const Token& token)
    {
        VbError error(number);
        error.setPosition(token.line, token.column);
        throw error;
    }

    Position position() const { return {peek().line, peek().column}; }
    void expectWord(std::u16string_view word, int number)
    {
        if (!isWord(word))
            fail(number);
        advance();
    }
    void expectOperator(std::u16string_view op, int number)
    {
        if (!isOperator(op))
            fail(number);
        advance();
    }
    const Token& identifier()
    {
        // Brackets lift the ban on reserved words, so [next] is a valid name.
        const Token& t = peek();
        if (t.kind != K::Word || (!t.bracketed && ReservedWords().count(t.folded)))
            fail(1010);
        return advance();
    }
    void skipNewlines()
    {
        while (at(K::Newline) || at(K::Colon))
            advance();
    }
    void endStatement()
    {
        // Only checks the separator and leaves it for skipNewlines().
        if (at(K::Newline) || at(K::Colon) || at(K::End))
            return;
        fail(1025);
    }

    // --- expressions (ExpressionParser.cpp) ---------------------------------
    ExprPtr expression();
    // A variable, member or call chain: the target of assignments and calls.
    ExprPtr reference(std::size_t* lastArgs = nullptr);
    ExprPtr chain(ExprPtr e, std::size_t* lastArgs);
    ExprPtr variable();
    ExprPtr concatenation();
    // A literal, a parenthesised expression with what follows it, New, or a reference.
    ExprPtr primary();

    // Nesting limits: deeper input is refused with "Out of stack space" instead of
    // exhausting the native stack while parsing or compiling it.
    static constexpr int kMaxNesting = 200;
    // Separate from nesting, because a long chain of operators can make a tall tree from source
    // that is not nested.
    static constexpr int kMaxHeight = 2000;
    class NestingGuard {
    public:
        explicit NestingGuard(ParserCore& parser) : parser_(parser)
        {
            // The 200th level passes and the 201st throws.
            if (++parser_.nesting_ > kMaxNesting)
                parser_.fail(28);
        }
        ~NestingGuard() { --parser_.nesting_; }

    private:
        ParserCore& parser_;
    };
    void checkHeight(Expr& e, int childHeight)
    {
        e.height = childHeight + 1;
        if (e.height > kMaxHeight)
            fail(28);
    }

    std::vector<Token> tokens_;
    std::size_t pos_ = 0;
    int nesting_ = 0;

private:
    ExprPtr binary(BinaryOp op, ExprPtr left, ExprPtr right, Position where);
    ExprPtr impLevel();
    ExprPtr eqvLevel();
    ExprPtr xorLevel();
    ExprPtr orLevel();
    ExprPtr andLevel();
    ExprPtr notLevel();
    ExprPtr comparison();
    ExprPtr additive();
    ExprPtr modulo();
    ExprPtr integerDivision();
    ExprPtr multiplicative();
    ExprPtr unary();
    ExprPtr power();
    ExprPtr signedOperand();
    ExprPtr literal(Value value, const Token& token);
};

} // namespace vb
