#include "vbscript/ParserCore.h"

#include "vbscript/LanguageWords.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"

#include <algorithm>

namespace vb {

const std::unordered_set<std::u16string>& ReservedWords()
{
    static const std::unordered_set<std::u16string> words = [] {
        std::unordered_set<std::u16string> reserved;
        for (const LanguageWord& word : LanguageWords())
            if (word.reserved)
                reserved.insert(FoldCase(word.word));
        return reserved;
    }();
    return words;
}

// --- expressions --------------------------------------------------------
ExprPtr ParserCore::reference(std::size_t* lastArgs)
{
    ExprPtr e;
    const Token& first = peek();
    if (first.kind == K::Operator && first.text == u".") {
        e = nullptr;   // With member: handled by the chain below
    } else if (isWord(u"me")) {
        advance();
        e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Me;
        e->position = {first.line, first.column};
    } else {
        e = variable();
    }
    return chain(std::move(e), lastArgs);
}

ExprPtr ParserCore::chain(ExprPtr e, std::size_t* lastArgs)
{
    for (;;) {
        if (isOperator(u"(") && e && !(peek().spaceBefore && e->hasParens)) {
            if (lastArgs)
                *lastArgs = pos_;
            if (e->hasParens || (e->kind != Expr::Kind::Identifier && e->kind != Expr::Kind::Member)) {
                auto call = std::make_unique<Expr>();
                call->kind = Expr::Kind::Call;
                call->position = e->position;
                checkHeight(*call, e->height);
                call->object = std::move(e);
                e = std::move(call);
            }
            advance();
            e->hasParens = true;
            while (!isOperator(u")")) {
                if (isOperator(u",")) {
                    auto missing = std::make_unique<Expr>();
                    missing->kind = Expr::Kind::Missing;
                    e->args.push_back(std::move(missing));
                } else {
                    e->args.push_back(expression());
                }
                if (!isOperator(u","))
                    break;
                advance();
                if (isOperator(u")")) {
                    auto missing = std::make_unique<Expr>();
                    missing->kind = Expr::Kind::Missing;
                    e->args.push_back(std::move(missing));
                }
            }
            expectOperator(u")", 1006);
            for (const ExprPtr& arg : e->args)
                checkHeight(*e, std::max(e->height - 1, arg->height));
        } else if (isOperator(u".") && (!e || !peek().spaceBefore)) {
            const Token& dot = advance();
            const Token& name = peek();
            if (name.kind != K::Word)
                fail(1010);
            advance();
            auto member = std::make_unique<Expr>();
            member->kind = Expr::Kind::Member;
            member->position = {dot.line, dot.column};
            checkHeight(*member, e ? e->height : 0);
            member->object = std::move(e);
            member->name = name.folded;
            member->display = name.text;
            e = std::move(member);
        } else {
            return e;
        }
    }
}

ExprPtr ParserCore::binary(BinaryOp op, ExprPtr left, ExprPtr right, Position where)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Binary;
    e->op = op;
    e->position = where;
    const int childHeight = std::max(left->height, right->height);
    e->object = std::move(left);
    e->right = std::move(right);
    checkHeight(*e, childHeight);
    return e;
}

ExprPtr ParserCore::expression()
{
    NestingGuard guard(*this);
    return impLevel();
}

ExprPtr ParserCore::impLevel()
{
    ExprPtr left = eqvLevel();
    while (isWord(u"imp")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Imp, std::move(left), eqvLevel(), where);
    }
    return left;
}
ExprPtr ParserCore::eqvLevel()
{
    ExprPtr left = xorLevel();
    while (isWord(u"eqv")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Eqv, std::move(left), xorLevel(), where);
    }
    return left;
}
ExprPtr ParserCore::xorLevel()
{
    ExprPtr left = orLevel();
    while (isWord(u"xor")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Xor, std::move(left), orLevel(), where);
    }
    return left;
}
ExprPtr ParserCore::orLevel()
{
    ExprPtr left = andLevel();
    while (isWord(u"or")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Or, std::move(left), andLevel(), where);
    }
    return left;
}
ExprPtr ParserCore::andLevel()
{
    ExprPtr left = notLevel();
    while (isWord(u"and")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::And, std::move(left), notLevel(), where);
    }
    return left;
}
ExprPtr ParserCore::notLevel()
{
    NestingGuard guard(*this);
    if (isWord(u"not")) {
        const Position where = position();
        advance();
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Not;
        e->position = where;
        e->object = notLevel();
        checkHeight(*e, e->object->height);
        return e;
    }
    return comparison();
}
ExprPtr ParserCore::comparison()
{
    ExprPtr left = concatenation();
    for (;;) {
        static const std::pair<std::u16string_view, BinaryOp> ops[] = {
            {u"=", BinaryOp::Equal}, {u"<>", BinaryOp::NotEqual}, {u"<", BinaryOp::Less},
            {u"<=", BinaryOp::LessEqual}, {u">", BinaryOp::Greater}, {u">=", BinaryOp::GreaterEqual}};
        const Position where = position();
        BinaryOp op;
        bool found = false;
        if (isWord(u"is")) {
            op = BinaryOp::Is;
            found = true;
        }
        for (const auto& [text, binaryOp] : ops) {
            if (isOperator(text)) {
                op = binaryOp;
                found = true;
            }
        }
        if (!found)
            return left;
        advance();
        left = binary(op, std::move(left), concatenation(), where);
    }
}
ExprPtr ParserCore::concatenation()
{
    ExprPtr left = additive();
    while (isOperator(u"&")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Concat, std::move(left), additive(), where);
    }
    return left;
}
ExprPtr ParserCore::additive()
{
    ExprPtr left = modulo();
    while (isOperator(u"+") || isOperator(u"-")) {
        const Position where = position();
        const BinaryOp op = advance().text == u"+" ? BinaryOp::Add : BinaryOp::Subtract;
        left = binary(op, std::move(left), modulo(), where);
    }
    return left;
}
ExprPtr ParserCore::modulo()
{
    ExprPtr left = integerDivision();
    while (isWord(u"mod")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::Mod, std::move(left), integerDivision(), where);
    }
    return left;
}
ExprPtr ParserCore::integerDivision()
{
    ExprPtr left = multiplicative();
    while (isOperator(u"\\")) {
        const Position where = position();
        advance();
        left = binary(BinaryOp::IntDivide, std::move(left), multiplicative(), where);
    }
    return left;
}
ExprPtr ParserCore::multiplicative()
{
    ExprPtr left = unary();
    while (isOperator(u"*") || isOperator(u"/")) {
        const Position where = position();
        const BinaryOp op = advance().text == u"*" ? BinaryOp::Multiply : BinaryOp::Divide;
        left = binary(op, std::move(left), unary(), where);
    }
    return left;
}
ExprPtr ParserCore::unary()
{
    NestingGuard guard(*this);
    // Not where an operand goes (1 = Not x, a + Not b) takes what follows up to the next And, Or,
    // Xor, Eqv or Imp.
    if (isWord(u"not"))
        return notLevel();
    return power();
}
// A sign binds tighter than ^: -3 ^ 2 is (-3) ^ 2.
ExprPtr ParserCore::signedOperand()
{
    NestingGuard guard(*this);
    if (isWord(u"not"))
        return notLevel();
    if (isOperator(u"-") || isOperator(u"+")) {
        const Position where = position();
        const bool negate = advance().text == u"-";
        ExprPtr operand = signedOperand();
        if (!negate)
            return operand;
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Negate;
        e->position = where;
        checkHeight(*e, operand->height);
        e->object = std::move(operand);
        return e;
    }
    return primary();
}
ExprPtr ParserCore::power()
{
    ExprPtr left = signedOperand();
    while (isOperator(u"^")) {
        const Position where = position();
        advance();
        // A sign or Not may open the exponent; Not then takes what follows up to the
        // next And, Or, Xor, Eqv or Imp, as it does in any operand.
        ExprPtr right = signedOperand();
        left = binary(BinaryOp::Power, std::move(left), std::move(right), where);
    }
    return left;
}

ExprPtr ParserCore::literal(Value value, const Token& token)
{
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Literal;
    e->position = {token.line, token.column};
    e->value = std::move(value);
    return e;
}

ExprPtr ParserCore::primary()
{
    const Token& t = peek();
    switch (t.kind) {
    case K::Number: case K::String: case K::Date:
        advance();
        return literal(t.value, t);
    case K::Operator:
        if (t.text == u"(") {
            advance();
            ExprPtr inner = expression();
            expectOperator(u")", 1006);
            inner->parenthesized = true;
            return chain(std::move(inner), nullptr);
        }
        if (t.text == u".")
            return reference();
        fail(1023);
    case K::Word:
        if (!t.bracketed) {
            if (t.folded == u"true") { advance(); return literal(Value::boolean(true), t); }
            if (t.folded == u"false") { advance(); return literal(Value::boolean(false), t); }
            if (t.folded == u"empty") { advance(); return literal(Value(), t); }
            if (t.folded == u"null") { advance(); return literal(Value::null(), t); }
            if (t.folded == u"nothing") { advance(); return literal(Value::nothing(), t); }
            if (t.folded == u"new") {
                advance();
                const Token& name = identifier();
                auto e = std::make_unique<Expr>();
                e->kind = Expr::Kind::New;
                e->position = {t.line, t.column};
                e->name = name.folded;
                e->display = name.text;
                return e;
            }
        }
        return reference();
    default:
        fail(1023);
    }
}

ExprPtr ParserCore::variable()
{
    const Token& name = identifier();
    auto e = std::make_unique<Expr>();
    e->kind = Expr::Kind::Identifier;
    e->position = {name.line, name.column};
    e->name = name.folded;
    e->display = name.text;
    return e;
}


} // namespace vb
