#include "vbscript/Lexer.h"

#include "vbscript/Conversions.h"
#include "vbscript/Object.h"
#include "vbscript/VbError.h"
#include "vbscript/VbNumbers.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace vb {
namespace {

bool IsLetter(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7);
}

bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

class Lexer {
public:
    explicit Lexer(std::u16string_view source) : source_(source) {}

    std::vector<Token> run()
    {
        while (pos_ < source_.size())
            next();
        if (tokens_.empty() || tokens_.back().kind != Token::Kind::Newline)
            push(Token::Kind::Newline, {}, pos_);
        push(Token::Kind::End, {}, pos_);
        return std::move(tokens_);
    }

private:
    [[noreturn]] void fail(int number, std::size_t at)
    {
        VbError error(number);
        error.setPosition(line_, static_cast<int>(at - lineStart_) + 1);
        throw error;
    }

    Token& push(Token::Kind kind, std::u16string text, std::size_t start)
    {
        Token token;
        token.kind = kind;
        token.text = std::move(text);
        token.line = line_;
        token.column = static_cast<int>(start - lineStart_) + 1;
        token.spaceBefore = space_;
        space_ = false;
        tokens_.push_back(std::move(token));
        return tokens_.back();
    }

    void newline(std::size_t start)
    {
        if (!tokens_.empty() && tokens_.back().kind != Token::Kind::Newline)
            push(Token::Kind::Newline, {}, start);
        ++line_;
        lineStart_ = pos_;
        space_ = false;
    }

    void skipToLineEnd()
    {
        while (pos_ < source_.size() && source_[pos_] != u'\n' && source_[pos_] != u'\r')
            ++pos_;
    }

    void next()
    {
        const std::size_t start = pos_;
        const char16_t c = source_[pos_];
        if (c == u' ' || c == u'\t' || c == 0xA0 || c == 0xFEFF) {
            ++pos_;
            space_ = true;
            return;
        }
        if (c == u'\r' || c == u'\n') {
            ++pos_;
            if (c == u'\r' && pos_ < source_.size() && source_[pos_] == u'\n')
                ++pos_;
            newline(start);
            return;
        }
        if (c == u'\'') {
            skipToLineEnd();
            return;
        }
        if (c == u'_' && continuation()) {
            return;
        }
        if (IsLetter(c) || c == u'_') {
            word();
            return;
        }
        if (c == u'[') {
            const std::size_t close = source_.find(u']', pos_);
            const std::size_t lineEnd = source_.find_first_of(u"\r\n", pos_);
            if (close == std::u16string_view::npos || (lineEnd != std::u16string_view::npos && lineEnd < close))
                fail(1032, start);
            std::u16string name(source_.substr(pos_ + 1, close - pos_ - 1));
            pos_ = close + 1;
            Token& token = push(Token::Kind::Word, name, start);
            token.folded = FoldCase(name);
            token.bracketed = true;
            return;
        }
        if (IsDigit(c) || (c == u'.' && pos_ + 1 < source_.size() && IsDigit(source_[pos_ + 1])
                           && (tokens_.empty() || space_ || !endsOperand()))) {
            number();
            return;
        }
        if (c == u'&' && radixNumberAhead()) {
            radixNumber();
            return;
        }
        if (c == u'"') {
            string();
            return;
        }
        if (c == u'#') {
            date();
            return;
        }
        if (c == u':') {
            ++pos_;
            push(Token::Kind::Colon, u":", start);
            return;
        }
        static const std::u16string_view twoCharacter[] = {u"<>", u"<=", u">=", u"=<", u"=>", u"><"};
        for (const auto op : twoCharacter) {
            if (source_.substr(pos_, 2) == op) {
                pos_ += 2;
                std::u16string text(op);
                if (text == u"=<")
                    text = u"<=";
                else if (text == u"=>")
                    text = u">=";
                else if (text == u"><")
                    text = u"<>";
                push(Token::Kind::Operator, text, start);
                return;
            }
        }
        if (std::u16string_view(u"+-*/\\^&=<>(),.").find(c) != std::u16string_view::npos) {
            ++pos_;
            push(Token::Kind::Operator, std::u16string(1, c), start);
            return;
        }
        fail(1032, start);
    }

    // True when "&" starts a hex or octal literal: "&H", "&O" or "&" with digits, ending
    // where a name cannot go on. Otherwise "&" joins strings, as in "a" &hex or "a"&h1x.
    bool radixNumberAhead() const
    {
        std::size_t p = pos_ + 1;
        if (p >= source_.size())
            return false;
        bool hex = false;
        if (source_[p] == u'h' || source_[p] == u'H') {
            hex = true;
            ++p;
        } else if (source_[p] == u'o' || source_[p] == u'O') {
            ++p;
        } else if (!IsDigit(source_[p])) {
            return false;
        }
        const std::size_t first = p;
        while (p < source_.size() && (IsDigit(source_[p]) || (hex && std::u16string_view(u"abcdefABCDEF").find(source_[p]) != std::u16string_view::npos)))
            ++p;
        if (p == first)
            return false;
        if (p < source_.size() && source_[p] == u'&')
            return true;
        if (p >= source_.size() || !(IsLetter(source_[p]) || IsDigit(source_[p]) || source_[p] == u'_'))
            return true;
        // An operator word may touch the digits: "&h01Or&h02" is "&h01 Or &h02".
        std::size_t end = p;
        while (end < source_.size() && (IsLetter(source_[end]) || IsDigit(source_[end]) || source_[end] == u'_'))
            ++end;
        static constexpr std::u16string_view kOperatorWords[] = {u"and", u"or", u"xor", u"eqv", u"imp", u"mod", u"is"};
        const std::u16string word = FoldCase(source_.substr(p, end - p));
        return std::find(std::begin(kOperatorWords), std::end(kOperatorWords), word) != std::end(kOperatorWords);
    }

    // True when the previous token ends an operand, so "." is member access.
    bool endsOperand() const
    {
        const Token& last = tokens_.back();
        return last.kind == Token::Kind::Word || (last.kind == Token::Kind::Operator && last.text == u")");
    }

    // "_" followed by blanks and a line end joins the next line.
    bool continuation()
    {
        std::size_t p = pos_ + 1;
        if (p < source_.size() && (IsLetter(source_[p]) || IsDigit(source_[p]) || source_[p] == u'_'))
            return false;
        while (p < source_.size() && (source_[p] == u' ' || source_[p] == u'\t'))
            ++p;
        if (p < source_.size() && source_[p] != u'\r' && source_[p] != u'\n')
            return false;
        if (p < source_.size() && source_[p] == u'\r')
            ++p;
        if (p < source_.size() && source_[p] == u'\n')
            ++p;
        pos_ = p;
        ++line_;
        lineStart_ = pos_;
        // The next line's indent does not count as a blank: a member access may follow (d _ / .Count).
        while (pos_ < source_.size() && (source_[pos_] == u' ' || source_[pos_] == u'\t'))
            ++pos_;
        space_ = false;
        return true;
    }

    void word()
    {
        const std::size_t start = pos_;
        while (pos_ < source_.size() && (IsLetter(source_[pos_]) || IsDigit(source_[pos_]) || source_[pos_] == u'_'))
            ++pos_;
        std::u16string text(source_.substr(start, pos_ - start));
        if (text.size() > 255)
            fail(1030, start);
        std::u16string folded = FoldCase(text);
        const bool afterDot = !tokens_.empty() && tokens_.back().kind == Token::Kind::Operator
                           && tokens_.back().text == u".";
        if (folded == u"rem" && !afterDot) {
            skipToLineEnd();
            return;
        }
        Token& token = push(Token::Kind::Word, std::move(text), start);
        token.folded = std::move(folded);
    }

    void number()
    {
        const std::size_t start = pos_;
        while (pos_ < source_.size() && IsDigit(source_[pos_]))
            ++pos_;
        bool isFloat = false;
        if (pos_ < source_.size() && source_[pos_] == u'.') {
            isFloat = true;
            ++pos_;
            while (pos_ < source_.size() && IsDigit(source_[pos_]))
                ++pos_;
        }
        if (pos_ < source_.size() && (source_[pos_] == u'e' || source_[pos_] == u'E')) {
            std::size_t p = pos_ + 1;
            if (p < source_.size() && (source_[p] == u'+' || source_[p] == u'-'))
                ++p;
            if (p < source_.size() && IsDigit(source_[p])) {
                isFloat = true;
                pos_ = p;
                while (pos_ < source_.size() && IsDigit(source_[pos_]))
                    ++pos_;
            } else {
                fail(1031, start);
            }
        }
        const std::u16string text(source_.substr(start, pos_ - start));
        if (pos_ < source_.size() && (IsLetter(source_[pos_]) || source_[pos_] == u'_'))
            fail(1025, pos_);
        Value value;
        double number = 0;
        try {
            number = TextToDouble(text);
        } catch (const VbError&) {
            fail(1031, start);
        }
        if (!isFloat && number <= 32767)
            value = Value::integer(static_cast<std::int16_t>(number));
        else if (!isFloat && number <= 2147483647.0)
            value = Value::lng(static_cast<std::int32_t>(number));
        else
            value = Value::dbl(number);
        push(Token::Kind::Number, text, start).value = std::move(value);
    }

    void radixNumber()
    {
        const std::size_t start = pos_;
        ++pos_;
        int radix = 8;
        if (source_[pos_] == u'h' || source_[pos_] == u'H') {
            radix = 16;
            ++pos_;
        } else if (source_[pos_] == u'o' || source_[pos_] == u'O') {
            ++pos_;
        }
        std::uint64_t bits = 0;
        std::size_t digits = 0;
        while (pos_ < source_.size()) {
            const char16_t c = source_[pos_];
            int digit = -1;
            if (IsDigit(c))
                digit = c - u'0';
            else if (radix == 16 && c >= u'a' && c <= u'f')
                digit = c - u'a' + 10;
            else if (radix == 16 && c >= u'A' && c <= u'F')
                digit = c - u'A' + 10;
            if (digit < 0 || digit >= radix)
                break;
            bits = bits * static_cast<unsigned>(radix) + static_cast<unsigned>(digit);
            if (bits > 0xFFFFFFFFull)
                fail(1031, start);
            ++digits;
            ++pos_;
        }
        if (digits == 0)
            fail(1031, start);
        bool forceLong = false;
        if (pos_ < source_.size() && source_[pos_] == u'&') {
            forceLong = true;
            ++pos_;
        }
        Value value;
        if (bits <= 0xFFFF && !forceLong)
            value = Value::integer(static_cast<std::int16_t>(static_cast<std::uint16_t>(bits)));
        else
            value = Value::lng(static_cast<std::int32_t>(static_cast<std::uint32_t>(bits)));
        push(Token::Kind::Number, std::u16string(source_.substr(start, pos_ - start)), start).value = std::move(value);
    }

    void string()
    {
        const std::size_t start = pos_;
        ++pos_;
        std::u16string text;
        for (;;) {
            if (pos_ >= source_.size() || source_[pos_] == u'\r' || source_[pos_] == u'\n')
                fail(1033, start);
            const char16_t c = source_[pos_++];
            if (c == u'"') {
                if (pos_ < source_.size() && source_[pos_] == u'"') {
                    text += u'"';
                    ++pos_;
                    continue;
                }
                break;
            }
            text += c;
        }
        Token& token = push(Token::Kind::String, text, start);
        token.value = Value::string(std::move(text));
    }

    void date()
    {
        const std::size_t start = pos_;
        const std::size_t close = source_.find(u'#', pos_ + 1);
        const std::size_t lineEnd = source_.find_first_of(u"\r\n", pos_);
        if (close == std::u16string_view::npos || (lineEnd != std::u16string_view::npos && lineEnd < close))
            fail(1032, start);
        const std::u16string_view text = source_.substr(pos_ + 1, close - pos_ - 1);
        double date = 0;
        if (!ParseDate(text, date))
            fail(1002, start);
        pos_ = close + 1;
        push(Token::Kind::Date, std::u16string(text), start).value = Value::date(date);
    }

    std::u16string_view source_;
    std::size_t pos_ = 0;
    std::size_t lineStart_ = 0;
    int line_ = 1;
    bool space_ = false;
    std::vector<Token> tokens_;
};

} // namespace

std::vector<Token> Tokenize(std::u16string_view source)
{
    return Lexer(source).run();
}

} // namespace vb
