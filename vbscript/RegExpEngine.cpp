/*
 * Compiles a regular expression pattern into a flat list of instructions and runs that list over a
 * text with backtracking. The CompiledRegex constructor hands the new object to RegexCompiler,
 * which parses the pattern into a tree of nodes, emits code from the tree and then derives facts
 * that speed up searching. search() uses those facts to pick start positions and lets a
 * RegexMatcher try each one. The matcher shares the captures with its caller and keeps choices and
 * undo records on an explicit stack, calling itself only for look-aheads.
 */
#include "vbscript/RegExpEngine.h"

#include "vbscript/VbError.h"

#include <algorithm>
#include <memory>

namespace vb {

// Maps the upper-case letters of the Latin, Greek and Cyrillic ranges below to lower case. Pattern
// characters are folded when code is generated and text characters when they are compared, so both
// sides depend on this one mapping. RegexCompiler::accepted() inverts it by trying the distances
// 0, 32 and 80, so a new distance here has to be added there as well.
char16_t FoldCharacter(char16_t c)
{
    // 0xD7, the multiplication sign, lies in the middle of the Latin letters but has no case.
    if ((c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9)
        || (c >= 0x410 && c <= 0x42F))
        return static_cast<char16_t>(c + 32);
    // These Cyrillic letters lie 80 below their lower-case forms, not 32: 0x401 becomes 0x451.
    if (c >= 0x400 && c <= 0x40F)
        return static_cast<char16_t>(c + 80);
    return c;
}

char16_t UpperCharacter(char16_t c)
{
    // 0xF7 is the division sign. 0x3C2, the final sigma, is left out because 32 below it, at
    // 0x3A2, there is no letter.
    if ((c >= u'a' && c <= u'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        || (c >= 0x430 && c <= 0x44F))
        return static_cast<char16_t>(c - 32);
    if (c >= 0x450 && c <= 0x45F)
        return static_cast<char16_t>(c - 80);
    return c;
}

namespace {

using Op = CompiledRegex::Op;
using Instruction = CompiledRegex::Instruction;
using CharClass = CompiledRegex::CharClass;

// Bounds the recursion of alternation() through group(). The whole pattern counts as level 1, so
// 199 groups inside one another still compile and 200 do not.
constexpr int kMaxNesting = 200;
// Counted repeats are expanded into copies, so a short pattern can ask for a huge program:
// (?:a{1000}){1000} would need a million instructions and stops here.
constexpr std::size_t kMaxProgram = 200000;

bool IsWord(char16_t c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_';
}

const std::vector<std::pair<char16_t, char16_t>>& SpaceRanges()
{
    // The list must stay sorted and free of overlaps, because \S is made from it by Complement().
    static const std::vector<std::pair<char16_t, char16_t>> ranges = {
        {u'\t', u'\r'}, {u' ', u' '}, {0xA0, 0xA0}, {0x1680, 0x1680}, {0x2000, 0x200A},
        {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF},
    };
    return ranges;
}

// The complement of sorted, non-overlapping ranges.
std::vector<std::pair<char16_t, char16_t>> Complement(const std::vector<std::pair<char16_t, char16_t>>& ranges)
{
    std::vector<std::pair<char16_t, char16_t>> result;
    // The first character not yet covered. It is wider than char16_t so that a range ending at
    // 0xFFFF moves it to 0x10000, which suppresses the tail below, where a 16-bit value would wrap
    // to 0. For the digits 0x30 to 0x39 the result is 0 to 0x2F and 0x3A to 0xFFFF.
    std::uint32_t next = 0;
    for (const auto& [low, high] : ranges) {
        if (low > next)
            result.emplace_back(static_cast<char16_t>(next), static_cast<char16_t>(low - 1));
        next = static_cast<std::uint32_t>(high) + 1;
    }
    if (next <= 0xFFFF)
        result.emplace_back(static_cast<char16_t>(next), u'\xFFFF');
    return result;
}

std::vector<std::pair<char16_t, char16_t>> ShorthandRanges(char16_t letter)
{
    std::vector<std::pair<char16_t, char16_t>> ranges;
    // Setting bit 0x20 turns the letter to lower case, so \D and \d choose the same ranges and the
    // return line decides about the complement. Both callers pass only d, w or s in either case,
    // which leaves s for the default.
    switch (letter | 0x20) {
    case u'd': ranges = {{u'0', u'9'}}; break;
    // Listed in code order, as Complement() requires for \W; the underscore lies between the two
    // alphabets.
    case u'w': ranges = {{u'0', u'9'}, {u'A', u'Z'}, {u'_', u'_'}, {u'a', u'z'}}; break;
    default: ranges = SpaceRanges(); break;
    }
    return letter >= u'A' && letter <= u'Z' ? Complement(ranges) : ranges;
}

bool InClass(const CharClass& cls, char16_t c)
{
    // Looks at the ranges alone. The negate flag of the class is left to the caller.
    for (const auto& [low, high] : cls.ranges) {
        if (c >= low && c <= high)
            return true;
    }
    return false;
}

using Ranges = std::vector<std::pair<char16_t, char16_t>>;

// Sorted ranges with overlapping and adjacent ones joined.
Ranges Normalized(Ranges ranges)
{
    std::sort(ranges.begin(), ranges.end());
    Ranges result;
    for (const auto& [low, high] : ranges) {
        // The sum is made in 32 bits so that a range ending at 0xFFFF does not wrap. Thanks to the
        // + 1, 0-4 and 5-9 become the single range 0-9.
        if (!result.empty() && static_cast<std::uint32_t>(low) <= static_cast<std::uint32_t>(result.back().second) + 1)
            result.back().second = std::max(result.back().second, high);
        else
            result.emplace_back(low, high);
    }
    return result;
}

// True when two normalized range lists share a character.
bool Overlap(const Ranges& x, const Ranges& y)
{
    std::size_t i = 0;
    std::size_t j = 0;
    // Walks both lists in step, which works only because they are sorted: of two ranges that do
    // not touch, the one that ends first cannot meet anything later in the other list and is
    // passed over.
    while (i < x.size() && j < y.size()) {
        if (x[i].second < y[j].first)
            ++i;
        else if (y[j].second < x[i].first)
            ++j;
        else
            return true;
    }
    return false;
}

void AddToLatin(CompiledRegex::LatinSet& set, const Ranges& ranges)
{
    for (const auto& [low, high] : ranges) {
        // The bitmap covers the characters below 256 in 64-bit words: the upper bits of c pick the
        // word and the low six the bit. The letter A, 65, is bit 1 of word 1. Higher characters
        // are left to the range lists.
        for (std::uint32_t c = low; c <= high && c < 256; ++c)
            set[c >> 6] |= std::uint64_t(1) << (c & 63);
    }
}

// c must be below 256; a larger value would index past the bitmap.
bool InLatin(const CompiledRegex::LatinSet& set, char16_t c)
{
    return (set[c >> 6] >> (c & 63)) & 1;
}

// A piece of the parsed pattern. Group, Look and Repeat have exactly one child, an Alternation has
// at least two, and a Concat may have none, which is how an empty pattern or an empty alternative
// is represented. Parents own their children, so the whole tree goes away when compile() ends.
struct Node {
    enum class Kind { Empty, Char, Any, Class, Bol, Eol, WordBoundary, NotWordBoundary, Group, Look, BackReference,
                      Concat, Alternation, Repeat };
    Kind kind = Kind::Empty;
    char16_t c = 0;
    int index = 0;           // class index, group number or back-reference number
    bool negate = false;     // Look
    int min = 0, max = 0;    // Repeat: max -1 for no limit
    bool greedy = true;
    std::vector<std::unique_ptr<Node>> children;
};
using NodePtr = std::unique_ptr<Node>;

} // namespace

// Parses a pattern into nodes and emits the program.
class RegexCompiler {
public:
    RegexCompiler(std::u16string_view pattern, CompiledRegex& target) : pattern_(pattern), target_(target)
    {
        // Counted before parsing because a back-reference may come ahead of its group, and
        // escape() needs the total to tell a group number from an octal escape.
        totalGroups_ = CountGroups();
    }

    void compile()
    {
        // alternation() returns at the end of the pattern or at a closing parenthesis it did not
        // open, so leftover text means an unmatched parenthesis.
        NodePtr root = alternation();
        if (at_ < pattern_.size())
            fail(pattern_[at_] == u')' ? 5017 : 5017);
        target_.groups_ = groups_;
        // Slots 0 and 1 hold the start and end of the whole match; group n uses slots 2n and 2n +
        // 1.
        emit({Op::Save, Op::Char, false, 0, 0, 0});
        generate(*root);
        emit({Op::Save, Op::Char, false, 0, 1, 0});
        emit({Op::Match});
        // Quick start tests for the search loop.
        const Node* first = root.get();
        // Goes down the leftmost branch through plain sequences only. Inside an alternation or a
        // repeat the first item need not take part in a match, so the descent stops there.
        while (first->kind == Node::Kind::Concat && !first->children.empty())
            first = first->children.front().get();
        // In multiline mode ^ also holds after a line break, so later positions have to be tried
        // too.
        if (first->kind == Node::Kind::Bol && !target_.multiline_)
            target_.anchoredStart_ = true;
        // search() looks for this character with an exact find, which would miss the other case
        // when case is ignored.
        if (first->kind == Node::Kind::Char && !target_.ignoreCase_)
            target_.literalFirst_ = first->c;
        // Needs the complete program with its jump targets filled in, so it runs last.
        analyse();
    }

private:
    [[noreturn]] void fail(int number) const { throw VbError(number); }

    // The characters of the text a one-character matcher (or a Star's) accepts, normalized.
    Ranges accepted(const Instruction& in) const
    {
        switch (in.op == Op::Star ? in.single : in.op) {
        case Op::Char: {
            if (!target_.ignoreCase_)
                return {{in.c, in.c}};
            // The folded character and those that fold to it.
            Ranges ranges;
            // Goes back from the folded character over each distance FoldCharacter() can add. For
            // k, delta 0 gives k itself, delta 32 gives K, and delta 80 gives a negative value
            // that is skipped.
            for (const int delta : {0, 32, 80}) {
                const int c = static_cast<int>(in.c) - delta;
                if (c >= 0 && FoldCharacter(static_cast<char16_t>(c)) == in.c)
                    ranges.emplace_back(static_cast<char16_t>(c), static_cast<char16_t>(c));
            }
            return Normalized(std::move(ranges));
        }
        case Op::Any: return Complement({{u'\n', u'\n'}});
        default: {
            // Complement() needs sorted ranges, so analyse() normalizes the classes before
            // anything asks for accepted characters.
            const CharClass& cls = target_.classes_[static_cast<std::size_t>(in.a)];
            return cls.negate ? Complement(cls.ranges) : cls.ranges;
        }
        }
    }

    // True when, after the Star at `star` took its longest run, no shorter run can lead to a
    // match: what follows it, read at any character the Star accepts, fails at once.
    bool noShorterRun(std::size_t star) const
    {
        // Follows the instructions after the Star without running them. In \d+x the x is not a
        // digit, so giving digits back can never help. In a*ab the next item is itself an a, so
        // the run has to be able to shrink.
        const std::vector<Instruction>& code = target_.code_;
        const Ranges mine = accepted(code[star]);
        std::size_t pc = star + 1;
        // Jumps can lead in a circle; the guard ends the walk after as many steps as there are
        // instructions, and the answer is then the cautious false.
        for (std::size_t guard = 0; guard < code.size(); ++guard) {
            const Instruction& in = code[pc];
            switch (in.op) {
            case Op::Save: case Op::Clear: ++pc; break;
            case Op::Jump: pc = static_cast<std::size_t>(in.a); break;
            case Op::Char: case Op::Any: case Op::Class: return !Overlap(mine, accepted(in));
            case Op::Star:
                // An optional run of other characters takes none of these and lets the next one decide.
                if (Overlap(mine, accepted(in)))
                    return false;
                // This run must take at least one character and accepts none of those the first
                // Star took, so it fails at once. With a minimum of 0 it can be empty, and the
                // walk goes on: in a*b*c the c decides.
                if (in.b > 0)
                    return true;
                ++pc;
                break;
            // After a shorter run the next character is one the Star accepts, so the end of the
            // text is not reached. In multiline mode $ also holds before a line break, which
            // matters only if the Star accepts line breaks.
            case Op::Eol: return !target_.multiline_ || !Overlap(mine, {{u'\n', u'\n'}, {u'\r', u'\r'}});
            case Op::Match: return true;   // the longest run matches: nothing is taken back
            // Branches, look-aheads, back-references and word tests are not examined. False is
            // always correct, as it merely keeps the choice point.
            default: return false;
            }
        }
        return false;
    }

    // Class bitmaps, possessive repeats and the search loop's start tests.
    void analyse()
    {
        for (CharClass& cls : target_.classes_) {
            cls.ranges = Normalized(std::move(cls.ranges));
            AddToLatin(cls.latin, cls.ranges);
            // The bitmap is inverted here, so a lookup in it already includes the negation, while
            // the ranges keep their positive form and need negate applied at each test.
            if (cls.negate) {
                for (std::uint64_t& word : cls.latin)
                    word = ~word;
            }
        }
        std::vector<Instruction>& code = target_.code_;
        bool backReferences = false;
        for (std::size_t pc = 0; pc < code.size(); ++pc) {
            if (code[pc].op == Op::Star)
                code[pc].possessive = noShorterRun(pc);
            // Any back-reference in the program turns off the run skipping in search(), as
            // explained below.
            backReferences = backReferences || code[pc].op == Op::BackReference;
        }
        std::size_t pc = 0;
        // Saves take no characters, so the first real test lies behind them. The Match that ends
        // every program stops this loop even for an empty pattern.
        while (code[pc].op == Op::Save)
            ++pc;
        const Instruction& first = code[pc];
        // Such a program must begin by taking one character, so a start where that character is
        // not accepted can be passed over. A Star with minimum 0 may take nothing and gives no
        // such filter.
        if (first.op == Op::Char || first.op == Op::Any || first.op == Op::Class || (first.op == Op::Star && first.b > 0)) {
            const Ranges ranges = accepted(first);
            target_.firstFilter_ = true;
            // The ranges are sorted, so the last one shows whether any character from 256 up is
            // accepted. If so, all of them pass the filter: it may let a hopeless start through
            // but never drops a possible one.
            target_.firstHigh_ = !ranges.empty() && ranges.back().second >= 256;
            AddToLatin(target_.firstLatin_, ranges);
        }
        // A back-reference can make a later start succeed. For (a*)b\1 on "aaba", start 0 captures
        // "aa" and fails, but start 1 captures "a" and matches; skipping the run would lose that
        // match.
        if (first.op == Op::Star && !backReferences)
            target_.leadingStar_ = static_cast<int>(pc);
    }

    bool more() const { return at_ < pattern_.size(); }
    char16_t peek() const { return pattern_[at_]; }

    int CountGroups() const
    {
        int count = 0;
        bool inClass = false;
        for (std::size_t i = 0; i < pattern_.size(); ++i) {
            const char16_t c = pattern_[i];
            if (c == u'\\') {
                // Steps over the escaped character, so \( opens no group and \] does not end a
                // class.
                ++i;
            } else if (inClass) {
                inClass = c != u']';
            } else if (c == u'[') {
                // Opening parentheses inside a class are plain characters and are not counted.
                inClass = true;
            } else if (c == u'(' && (i + 1 >= pattern_.size() || pattern_[i + 1] != u'?')) {
                ++count;
            }
        }
        return count;
    }

    NodePtr make(Node::Kind kind)
    {
        auto node = std::make_unique<Node>();
        node->kind = kind;
        return node;
    }

    NodePtr alternation()
    {
        // Each group comes back here through group(), so this counter measures nesting. A failure
        // throws and abandons the compiler, which is why only the normal returns lower it.
        if (++depth_ > kMaxNesting)
            fail(5017);
        NodePtr first = sequence();
        // Without a bar the sequence is returned as it is. An Alternation node therefore always
        // offers a real choice, and compile() can look straight into the sequence for its quick
        // start tests.
        if (!more() || peek() != u'|') {
            --depth_;
            return first;
        }
        NodePtr alternatives = make(Node::Kind::Alternation);
        alternatives->children.push_back(std::move(first));
        while (more() && peek() == u'|') {
            ++at_;
            alternatives->children.push_back(sequence());
        }
        --depth_;
        return alternatives;
    }

    NodePtr sequence()
    {
        NodePtr sequence = make(Node::Kind::Concat);
        // Leaves the bar to alternation() and the parenthesis to group(). Stopping at once gives a
        // Concat without children, as for the second alternative of "a|".
        while (more() && peek() != u'|' && peek() != u')') {
            NodePtr atom = this->atom();
            sequence->children.push_back(quantified(std::move(atom)));
        }
        return sequence;
    }

    // Reads {n}, {n,} or {n,m} at at_; false (position unchanged) when it is not one.
    bool braces(int& min, int& max)
    {
        std::size_t i = at_ + 1;
        auto number = [&](int& value) {
            const std::size_t start = i;
            long long n = 0;
            while (i < pattern_.size() && pattern_[i] >= u'0' && pattern_[i] <= u'9') {
                // Clamped at one million so that a long row of digits cannot overflow the int.
                n = std::min<long long>(n * 10 + (pattern_[i] - u'0'), 1000000);
                ++i;
            }
            value = static_cast<int>(n);
            return i > start;
        };
        if (!number(min))
            return false;
        max = min;
        // {3} gives 3 and 3, {3,} gives 3 and -1, and {3,5} gives 3 and 5. min and max may already
        // be overwritten when false is returned, so the caller uses them only on success.
        if (i < pattern_.size() && pattern_[i] == u',') {
            ++i;
            if (!number(max))
                max = -1;
        }
        if (i >= pattern_.size() || pattern_[i] != u'}')
            return false;
        at_ = i + 1;
        return true;
    }

    NodePtr quantified(NodePtr atom)
    {
        // Loops because quantifiers may follow one another, each wrapping what came before:
        // a{2}{3} is three times two. A brace that is no valid count ends the loop, and atom()
        // then reads it as an ordinary character.
        while (more()) {
            int min = 0, max = 0;
            const char16_t c = peek();
            if (c == u'*') { min = 0; max = -1; ++at_; }
            else if (c == u'+') { min = 1; max = -1; ++at_; }
            else if (c == u'?') { min = 0; max = 1; ++at_; }
            else if (c == u'{' && braces(min, max)) {}
            else break;
            if (max != -1 && max < min)
                fail(5017);
            // Only a bare assertion or look-ahead is refused. Inside a group, as in (?:^)*, the
            // node is a Concat or a Group and passes.
            switch (atom->kind) {
            case Node::Kind::Bol: case Node::Kind::Eol: case Node::Kind::WordBoundary: case Node::Kind::NotWordBoundary:
            case Node::Kind::Look:
                fail(5018);
            default: break;
            }
            NodePtr repeat = make(Node::Kind::Repeat);
            repeat->min = min;
            repeat->max = max;
            // A question mark right after a quantifier belongs to it and makes it lazy; only a
            // further one would count as a new quantifier.
            if (more() && peek() == u'?') {
                repeat->greedy = false;
                ++at_;
            }
            repeat->children.push_back(std::move(atom));
            atom = std::move(repeat);
        }
        return atom;
    }

    // Moves at_ only on success. After a -1 the caller returns the letter itself, so in \xZZ the
    // escape stands for x and ZZ is read as ordinary text.
    int hexValue(std::size_t count)
    {
        if (at_ + count > pattern_.size())
            return -1;
        int value = 0;
        for (std::size_t i = 0; i < count; ++i) {
            const char16_t c = pattern_[at_ + i];
            int digit = -1;
            if (c >= u'0' && c <= u'9') digit = c - u'0';
            else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
            else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
            if (digit < 0)
                return -1;
            value = value * 16 + digit;
        }
        at_ += count;
        return value;
    }

    // The character an escape stands for (after the backslash), for escapes that are one character.
    char16_t escapedCharacter(bool inClass)
    {
        // Both callers have checked that a character follows the backslash.
        const char16_t c = pattern_[at_++];
        switch (c) {
        case u'n': return u'\n';
        case u'r': return u'\r';
        case u't': return u'\t';
        case u'f': return u'\f';
        case u'v': return u'\v';
        case u'b': return inClass ? u'\b' : c;
        case u'x': { const int v = hexValue(2); return v < 0 ? u'x' : static_cast<char16_t>(v); }
        case u'u': { const int v = hexValue(4); return v < 0 ? u'u' : static_cast<char16_t>(v); }
        case u'c':
            // The remainder by 32 gives the control code for either case: A is 65 and a is 97, and
            // both give 1.
            if (more() && ((peek() >= u'a' && peek() <= u'z') || (peek() >= u'A' && peek() <= u'Z')))
                return static_cast<char16_t>(pattern_[at_++] % 32);
            // With no letter after \c, the backslash stands for itself and the c is handed back to
            // be read as the next character.
            --at_;
            return u'\\';
        case u'0': {
            int value = 0;
            // At most two more octal digits are taken, so \012 is 1 * 8 + 2 = 10, and \0 alone is
            // the null character.
            for (int i = 0; i < 2 && more() && peek() >= u'0' && peek() <= u'7'; ++i)
                value = value * 8 + (pattern_[at_++] - u'0');
            return static_cast<char16_t>(value);
        }
        default: return c;
        }
    }

    NodePtr atom()
    {
        const char16_t c = pattern_[at_++];
        switch (c) {
        case u'.': return make(Node::Kind::Any);
        case u'^': return make(Node::Kind::Bol);
        case u'$': return make(Node::Kind::Eol);
        // A quantifier seen here has nothing in front of it to repeat, since quantified() takes
        // those that follow an atom.
        case u'*': case u'+': case u'?': fail(5018);
        case u'[': return characterClass();
        case u'(': return group();
        case u'\\': return escape();
        default: {
            NodePtr node = make(Node::Kind::Char);
            node->c = c;
            return node;
        }
        }
    }

    NodePtr group()
    {
        NodePtr node;
        if (more() && peek() == u'?') {
            if (at_ + 1 >= pattern_.size())
                fail(5017);
            const char16_t kind = pattern_[at_ + 1];
            if (kind == u':') {
                // (?:...) needs no node kind of its own: a Concat holding the content groups it
                // without capturing.
                node = make(Node::Kind::Concat);
            } else if (kind == u'=' || kind == u'!') {
                node = make(Node::Kind::Look);
                node->negate = kind == u'!';
            } else {
                fail(5017);
            }
            at_ += 2;
        } else {
            node = make(Node::Kind::Group);
            // The number is taken before the content is parsed, so groups are numbered by their
            // opening parentheses and an outer group comes before those inside it.
            node->index = ++groups_;
        }
        node->children.push_back(alternation());
        // alternation() stops only at a closing parenthesis or the end of the pattern, so failing
        // here means that the group was never closed.
        if (!more() || peek() != u')')
            fail(5020);
        ++at_;
        return node;
    }

    NodePtr escape()
    {
        if (!more())
            fail(5017);
        const char16_t c = peek();
        if (c == u'b' || c == u'B') {
            ++at_;
            return make(c == u'b' ? Node::Kind::WordBoundary : Node::Kind::NotWordBoundary);
        }
        if (c == u'd' || c == u'D' || c == u'w' || c == u'W' || c == u's' || c == u'S') {
            ++at_;
            NodePtr node = make(Node::Kind::Class);
            node->index = addClass(CharClass{ShorthandRanges(c), false});
            return node;
        }
        if (c >= u'1' && c <= u'9') {
            int number = 0;
            std::size_t i = at_;
            // Stops as soon as the number exceeds the group count, which also keeps it from
            // overflowing on a long row of digits.
            while (i < pattern_.size() && pattern_[i] >= u'0' && pattern_[i] <= u'9' && number <= totalGroups_)
                number = number * 10 + (pattern_[i++] - u'0');
            if (number <= totalGroups_ || (number / 10 > 0 && number / 10 <= totalGroups_)) {
                // The last digit made the number too large and is given back. With three groups,
                // \12 becomes a reference to group 1 followed by the character 2.
                if (number > totalGroups_) {
                    number /= 10;
                    --i;
                }
                at_ = i;
                NodePtr node = make(Node::Kind::BackReference);
                node->index = number;
                return node;
            }
            // Not a group number: an octal escape, as JScript reads it.
            int value = 0;
            // The test against 32 keeps the result within 255: \101 goes 1, 8, 65 and gives A,
            // while \400 stops at 32 and leaves the last 0 as text.
            while (more() && peek() >= u'0' && peek() <= u'7' && value < 32)
                value = value * 8 + (pattern_[at_++] - u'0');
            NodePtr node = make(Node::Kind::Char);
            // 8 and 9 are not octal digits, so the loop above took nothing; \8 then stands for the
            // character 8, and at_ still has to be moved past it.
            node->c = static_cast<char16_t>(value == 0 && c > u'7' ? c : value);
            if (value == 0 && c > u'7')
                ++at_;
            return node;
        }
        NodePtr node = make(Node::Kind::Char);
        node->c = escapedCharacter(false);
        return node;
    }

    NodePtr characterClass()
    {
        CharClass cls;
        if (more() && peek() == u'^') {
            cls.negate = true;
            ++at_;
        }
        bool first = true;
        while (true) {
            if (!more())
                fail(5019);
            // A closing bracket in first place, also right after ^, is a member of the class, so
            // []a] accepts a bracket or an a.
            if (peek() == u']' && !first)
                break;
            first = false;
            std::vector<std::pair<char16_t, char16_t>> set;
            char16_t low = 0;
            if (!readClassAtom(low, set)) {
                cls.ranges.insert(cls.ranges.end(), set.begin(), set.end());
                continue;
            }
            // A hyphen just before the closing bracket is no range: in [a-] the a is added alone,
            // and the next turn reads the hyphen as a character.
            if (at_ + 1 < pattern_.size() && peek() == u'-' && pattern_[at_ + 1] != u']') {
                ++at_;
                char16_t high = 0;
                std::vector<std::pair<char16_t, char16_t>> otherSet;
                if (!readClassAtom(high, otherSet)) {
                    // [a-\d]: the hyphen is literal.
                    cls.ranges.emplace_back(low, low);
                    cls.ranges.emplace_back(u'-', u'-');
                    cls.ranges.insert(cls.ranges.end(), otherSet.begin(), otherSet.end());
                    continue;
                }
                if (high < low)
                    fail(5021);
                cls.ranges.emplace_back(low, high);
            } else {
                cls.ranges.emplace_back(low, low);
            }
        }
        ++at_;
        if (target_.ignoreCase_) {
            // Both cases of every letter in the ranges, so that matching needs one test.
            const std::size_t count = cls.ranges.size();
            // The count is taken beforehand because the loop appends to the list it walks; the
            // added characters need no second expansion.
            for (std::size_t i = 0; i < count; ++i) {
                // Copies the pair. A reference would dangle once emplace_back moves the vector's
                // storage.
                const auto [low, high] = cls.ranges[i];
                if (static_cast<int>(high) - static_cast<int>(low) > 2000)
                    continue;
                // The counter is wider than char16_t, so a range ending at 0xFFFF still ends the
                // loop.
                for (std::uint32_t ch = low; ch <= high; ++ch) {
                    const char16_t folded = FoldCharacter(static_cast<char16_t>(ch));
                    const char16_t upper = UpperCharacter(static_cast<char16_t>(ch));
                    if (folded != ch)
                        cls.ranges.emplace_back(folded, folded);
                    if (upper != ch)
                        cls.ranges.emplace_back(upper, upper);
                }
            }
        }
        NodePtr node = make(Node::Kind::Class);
        node->index = addClass(std::move(cls));
        return node;
    }

    // One class member: a character (true) or a shorthand set (false).
    bool readClassAtom(char16_t& c, std::vector<std::pair<char16_t, char16_t>>& set)
    {
        c = pattern_[at_++];
        if (c != u'\\')
            return true;
        if (!more())
            fail(5019);
        const char16_t e = peek();
        if (e == u'd' || e == u'D' || e == u'w' || e == u'W' || e == u's' || e == u'S') {
            ++at_;
            set = ShorthandRanges(e);
            return false;
        }
        c = escapedCharacter(true);
        return true;
    }

    int addClass(CharClass cls)
    {
        // Instructions refer to classes by index, which stays valid while this vector grows.
        target_.classes_.push_back(std::move(cls));
        return static_cast<int>(target_.classes_.size() - 1);
    }

    // Returns the index of the new instruction. Callers keep that index to fill in targets later,
    // as a reference into the vector could be invalidated by the next emit.
    std::size_t emit(Instruction instruction)
    {
        if (target_.code_.size() >= kMaxProgram)
            fail(5017);
        target_.code_.push_back(instruction);
        return target_.code_.size() - 1;
    }
    std::int32_t here() const { return static_cast<std::int32_t>(target_.code_.size()); }

    static bool SingleCharacter(const Node& node)
    {
        return node.kind == Node::Kind::Char || node.kind == Node::Kind::Any || node.kind == Node::Kind::Class;
    }

    // Tells whether a node can succeed without taking a character, which generateRepeat() uses to
    // decide whether a loop needs a progress check. It may answer true too often, at the price of
    // a needless check, but a wrong false would allow an endless loop.
    static bool CanBeEmpty(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::Char: case Node::Kind::Any: case Node::Kind::Class: return false;
        case Node::Kind::Group: return CanBeEmpty(*node.children[0]);
        case Node::Kind::Concat:
            for (const NodePtr& child : node.children) {
                if (!CanBeEmpty(*child))
                    return false;
            }
            return true;
        case Node::Kind::Alternation:
            for (const NodePtr& child : node.children) {
                if (CanBeEmpty(*child))
                    return true;
            }
            return false;
        // A repeat with minimum 0 can be skipped. With a higher minimum it is empty only if its
        // content can be.
        case Node::Kind::Repeat: return node.min == 0 || CanBeEmpty(*node.children[0]);
        // Assertions and look-aheads take no characters, and a back-reference may stand for empty
        // text.
        default: return true;
        }
    }

    void generateSingle(const Node& node)
    {
        Instruction instruction;
        switch (node.kind) {
        case Node::Kind::Char:
            instruction.op = Op::Char;
            // Folded once here, so that the matcher has to fold only the text.
            instruction.c = target_.ignoreCase_ ? FoldCharacter(node.c) : node.c;
            break;
        case Node::Kind::Any: instruction.op = Op::Any; break;
        default: instruction.op = Op::Class; instruction.a = node.index; break;
        }
        emit(instruction);
    }

    void generate(const Node& node)
    {
        switch (node.kind) {
        case Node::Kind::Empty: break;
        case Node::Kind::Char: case Node::Kind::Any: case Node::Kind::Class: generateSingle(node); break;
        case Node::Kind::Bol: emit({Op::Bol}); break;
        case Node::Kind::Eol: emit({Op::Eol}); break;
        case Node::Kind::WordBoundary: emit({Op::WordBoundary}); break;
        case Node::Kind::NotWordBoundary: emit({Op::NotWordBoundary}); break;
        case Node::Kind::BackReference: emit({Op::BackReference, Op::Char, false, 0, node.index, 0}); break;
        case Node::Kind::Group:
            emit({Op::Save, Op::Char, false, 0, node.index * 2, 0});
            generate(*node.children[0]);
            emit({Op::Save, Op::Char, false, 0, node.index * 2 + 1, 0});
            break;
        case Node::Kind::Look: {
            // The body follows directly and ends in its own Match, which returns from the nested
            // run. b is the instruction behind it, where the outer run goes on after the test.
            const std::size_t look = emit({Op::Look, Op::Char, node.negate, 0, 0, 0});
            target_.code_[look].a = here();
            generate(*node.children[0]);
            emit({Op::Match});
            target_.code_[look].b = here();
            break;
        }
        case Node::Kind::Concat:
            for (const NodePtr& child : node.children)
                generate(*child);
            break;
        case Node::Kind::Alternation: {
            // For a|b|c the layout is Split, a, Jump, Split, b, Jump, c. Each Split tries the
            // alternative behind it first and falls back to the next one, which gives the
            // left-to-right order; the Jumps all lead behind the last alternative.
            std::vector<std::size_t> jumps;
            for (std::size_t i = 0; i + 1 < node.children.size(); ++i) {
                const std::size_t split = emit({Op::Split});
                target_.code_[split].a = here();
                generate(*node.children[i]);
                jumps.push_back(emit({Op::Jump}));
                target_.code_[split].b = here();
            }
            generate(*node.children.back());
            for (const std::size_t jump : jumps)
                target_.code_[jump].a = here();
            break;
        }
        case Node::Kind::Repeat: generateRepeat(node); break;
        }
    }

    // The matcher tries target a first and keeps b for backtracking, so greedy and lazy repeats
    // differ only in which of the two gets the body.
    void split(std::size_t at, std::int32_t body, std::int32_t exit, bool greedy)
    {
        target_.code_[at].a = greedy ? body : exit;
        target_.code_[at].b = greedy ? exit : body;
    }

    static void CollectGroups(const Node& node, std::vector<int>& groups)
    {
        if (node.kind == Node::Kind::Group)
            groups.push_back(node.index);
        for (const NodePtr& child : node.children)
            CollectGroups(*child, groups);
    }

    // One pass of a repeated node: its groups start each pass unset, as in JScript.
    void generateIteration(const Node& child, const std::vector<int>& groups)
    {
        // Without this, (?:(a)|b)* on "ab" would still report the a of the first pass after the
        // second pass had matched b.
        for (const int group : groups) {
            emit({Op::Clear, Op::Char, false, 0, group * 2, 0});
            emit({Op::Clear, Op::Char, false, 0, group * 2 + 1, 0});
        }
        generate(child);
    }

    void generateRepeat(const Node& node)
    {
        const Node& child = *node.children[0];
        std::vector<int> groups;
        CollectGroups(child, groups);
        // A greedy unlimited repeat of one character, such as \d+ or a{3,}, becomes a single Star
        // that takes its run in a tight loop with at most one stack entry. Lazy, limited and
        // longer repeats need the general form below.
        if (node.max == -1 && node.greedy && SingleCharacter(child)) {
            const std::size_t before = target_.code_.size();
            generateSingle(child);
            Instruction star = target_.code_[before];
            // Turns the emitted instruction into a Star in place: single remembers which test to
            // apply, while its character or class index stays where it was.
            star.single = star.op;
            star.op = Op::Star;
            star.b = node.min;
            target_.code_[before] = star;
            return;
        }
        // The required passes are written out one after another: (?:ab){2,3} gives two plain
        // copies and then one optional copy.
        for (int i = 0; i < node.min; ++i)
            generateIteration(child, groups);
        if (node.max == -1) {
            // Content such as that of (?:a*)* can succeed without moving, and the loop would then
            // go round at the same position. Mark records where a pass begins and Progress rejects
            // a pass that ends there. Each such loop gets its own register.
            const bool check = CanBeEmpty(child);
            const std::int32_t reg = check ? target_.registers_++ : 0;
            const std::int32_t loop = here();
            const std::size_t choice = emit({Op::Split});
            const std::int32_t body = here();
            if (check)
                emit({Op::Mark, Op::Char, false, 0, reg, 0});
            generateIteration(child, groups);
            if (check)
                emit({Op::Progress, Op::Char, false, 0, reg, 0});
            emit({Op::Jump, Op::Char, false, 0, loop, 0});
            split(choice, body, here(), node.greedy);
            return;
        }
        std::vector<std::size_t> choices;
        // Every optional copy has its own Split, and all of them leave to the same point behind
        // the last copy. For x{2,4} that is x, x, Split, x, Split, x. With equal limits no copy is
        // added.
        for (int i = node.min; i < node.max; ++i) {
            choices.push_back(emit({Op::Split}));
            target_.code_[choices.back()].a = here();
            generateIteration(child, groups);
        }
        for (const std::size_t choice : choices)
            split(choice, target_.code_[choice].a, here(), node.greedy);
    }

    std::u16string_view pattern_;
    CompiledRegex& target_;
    std::size_t at_ = 0;
    int groups_ = 0;
    int totalGroups_ = 0;
    int depth_ = 0;
};

// The compiler writes straight into this object's fields. A bad pattern throws from here, so no
// half-built CompiledRegex is left behind.
CompiledRegex::CompiledRegex(std::u16string_view pattern, bool ignoreCase, bool multiline)
    : ignoreCase_(ignoreCase), multiline_(multiline)
{
    RegexCompiler(pattern, *this).compile();
}

} // namespace vb

namespace vb {

// Runs a compiled program over one text.
class RegexMatcher {
public:
    // Branch and StarBack are places to resume from; the two Restore kinds only put an old value
    // back as the stack is taken down.
    enum class Kind : std::uint8_t { Branch, RestoreCapture, RestoreRegister, StarBack };
    struct Entry {
        Kind kind;
        std::int32_t a;        // Branch/StarBack: instruction; Restore: slot
        std::ptrdiff_t b;      // Branch: position; Restore: old value; StarBack: lowest position
        std::ptrdiff_t c = 0;  // StarBack: current position
    };

    RegexMatcher(const CompiledRegex& regex, std::u16string_view text, std::vector<std::ptrdiff_t>& captures,
                 std::uint64_t& steps)
        : regex_(regex), code_(regex.code_.data()), text_(text), captures_(captures),
          registers_(static_cast<std::size_t>(regex.registers_), -1), steps_(steps)
    {
        // The stack's memory is kept from one search to the next on this thread.
        stack_.swap(SpareStack());
    }
    ~RegexMatcher()
    {
        stack_.clear();
        // The constructor left an empty vector in the spare slot, so a stack that grew beyond the
        // limit is simply freed, and one large search does not hold memory for the life of the
        // thread.
        if (stack_.capacity() <= kKeptStack)
            stack_.swap(SpareStack());
    }
    RegexMatcher(const RegexMatcher&) = delete;
    RegexMatcher& operator=(const RegexMatcher&) = delete;

    // Tries one start position. Captures are reset because a failed attempt may leave some set.
    // Registers keep old values without harm, since a Mark always writes one before the matching
    // Progress reads it.
    bool matchAt(std::size_t start)
    {
        std::fill(captures_.begin(), captures_.end(), -1);
        stack_.clear();
        choices_ = 0;
        leadingEnd_ = -1;
        return run(0, static_cast<std::ptrdiff_t>(start), 0);
    }

    // Where the program's leading repeat ended in the last matchAt, or -1.
    std::ptrdiff_t leadingEnd() const { return leadingEnd_; }

private:
    // Caps the entries at 4,194,304; beyond that the search ends with an out of memory error.
    static constexpr std::size_t kMaxStack = std::size_t(1) << 22;
    static constexpr std::size_t kKeptStack = std::size_t(1) << 12;
    // One step is one instruction, and a Star's whole run counts as one. The counter lives with
    // the caller of search(), so several searches can share one budget.
    static constexpr std::uint64_t kMaxSteps = 100'000'000;

    static std::vector<Entry>& SpareStack()
    {
        static thread_local std::vector<Entry> spare;
        return spare;
    }

    [[noreturn]] static void StackFull() { throw VbError(OutOfMemory); }

    void push(const Entry& entry)
    {
        if (stack_.size() >= kMaxStack) [[unlikely]]
            StackFull();
        stack_.push_back(entry);
    }
    void pushChoice(const Entry& entry)
    {
        push(entry);
        ++choices_;
    }
    // Saves a capture's old value for backtracking. With no choice point to go back to and
    // outside look-aheads, a failure ends the attempt, and the next one clears every capture.
    void saveCapture(std::int32_t slot)
    {
        // Inside a look-ahead a failure does not end the attempt, as the outer run goes on, so old
        // values have to be recorded there even without a choice point.
        if (choices_ > 0 || looks_ > 0)
            push({Kind::RestoreCapture, slot, captures_[static_cast<std::size_t>(slot)]});
    }

    char16_t fold(char16_t c) const { return regex_.ignoreCase_ ? FoldCharacter(c) : c; }

    bool single(const Instruction& in, char16_t c) const
    {
        switch (in.op == Op::Star ? in.single : in.op) {
        case Op::Char: return fold(c) == in.c;
        case Op::Any: return c != u'\n';
        default: {
            const CharClass& cls = regex_.classes_[static_cast<std::size_t>(in.a)];
            // Negation is already part of the bitmap; above it the ranges are scanned and negate
            // is applied separately.
            if (c < 256)
                return InLatin(cls.latin, c);
            return InClass(cls, c) != cls.negate;
        }
        }
    }

    bool wordAt(std::ptrdiff_t pos) const
    {
        // Positions before the start and behind the end count as non-word, so \b holds at the edge
        // of a text that begins or ends with a word character.
        return pos >= 0 && pos < static_cast<std::ptrdiff_t>(text_.size()) && IsWord(text_[static_cast<std::size_t>(pos)]);
    }

    static bool IsChoice(Kind kind) { return kind == Kind::Branch || kind == Kind::StarBack; }

    // Drops the choice points above base but keeps what undoes captures made since,
    // so that a look-ahead's groups stay set until an outer choice is taken back.
    void keepRestores(std::size_t base)
    {
        // Compacts in place and keeps the order of the remaining entries, which matters because
        // undoing must go from the newest to the oldest.
        std::size_t out = base;
        for (std::size_t i = base; i < stack_.size(); ++i) {
            if (IsChoice(stack_[i].kind))
                --choices_;
            else
                stack_[out++] = stack_[i];
        }
        stack_.resize(out);
    }

    // Undoes everything above base.
    void unwind(std::size_t base)
    {
        // Newest first, so a slot changed several times ends with its oldest value.
        while (stack_.size() > base) {
            const Entry entry = stack_.back();
            stack_.pop_back();
            if (entry.kind == Kind::RestoreCapture)
                captures_[static_cast<std::size_t>(entry.a)] = entry.b;
            else if (entry.kind == Kind::RestoreRegister)
                registers_[static_cast<std::size_t>(entry.a)] = entry.b;
            else
                --choices_;
        }
    }

    // Runs from pc at pos until a Match is reached or no choice above base is left. On failure the
    // stack is back at base with its changes undone; on success the entries above base remain and
    // the caller decides about them. A look-ahead passes the current stack height as base, so its
    // failure cannot use up outer choices.
    bool run(std::int32_t pc, std::ptrdiff_t pos, std::size_t base)
    {
        const auto length = static_cast<std::ptrdiff_t>(text_.size());
        while (true) {
            if (++steps_ > kMaxSteps)
                throw VbError(5017, u"The regular expression needs too many steps for this text");
            const Instruction& in = code_[pc];
            bool ok = true;
            switch (in.op) {
            case Op::Char: case Op::Any: case Op::Class:
                ok = pos < length && single(in, text_[static_cast<std::size_t>(pos)]);
                if (ok) {
                    ++pos;
                    ++pc;
                }
                break;
            case Op::Star: {
                const std::ptrdiff_t start = pos;
                while (pos < length && single(in, text_[static_cast<std::size_t>(pos)]))
                    ++pos;
                // Recorded before the minimum is tested, because search() can skip the run after a
                // failure of either sort.
                if (pc == regex_.leadingStar_)
                    leadingEnd_ = pos;
                if (pos - start < in.b) {
                    ok = false;
                    break;
                }
                // One entry stands for all shorter runs. For a*ab on "aaab" the run ends at 3 with
                // lowest position 0; the next a fails at 3, the entry gives 2, and "ab" matches
                // from there. A possessive Star, or a run at its minimum, has nothing to give
                // back.
                if (pos > start + in.b && !in.possessive)
                    pushChoice({Kind::StarBack, pc + 1, start + in.b, pos});
                ++pc;
                break;
            }
            case Op::Bol:
                // The test for 0 comes first and keeps the read at pos - 1 inside the text; $
                // guards its own read in the same way with the length.
                ok = pos == 0 || (regex_.multiline_ && (text_[static_cast<std::size_t>(pos - 1)] == u'\n'
                                                        || text_[static_cast<std::size_t>(pos - 1)] == u'\r'));
                ++pc;
                break;
            case Op::Eol:
                ok = pos == length || (regex_.multiline_ && (text_[static_cast<std::size_t>(pos)] == u'\n'
                                                             || text_[static_cast<std::size_t>(pos)] == u'\r'));
                ++pc;
                break;
            case Op::WordBoundary: case Op::NotWordBoundary:
                ok = (wordAt(pos - 1) != wordAt(pos)) == (in.op == Op::WordBoundary);
                ++pc;
                break;
            case Op::Split:
                pushChoice({Kind::Branch, in.b, pos});
                pc = in.a;
                break;
            case Op::Jump:
                pc = in.a;
                break;
            case Op::Save:
                saveCapture(in.a);
                captures_[static_cast<std::size_t>(in.a)] = pos;
                ++pc;
                break;
            case Op::Clear:
                saveCapture(in.a);
                captures_[static_cast<std::size_t>(in.a)] = -1;
                ++pc;
                break;
            case Op::Mark:
                // An outer loop can enter this loop again and overwrite the register, so going
                // back to an earlier pass must bring back the position where that pass began.
                push({Kind::RestoreRegister, in.a, registers_[static_cast<std::size_t>(in.a)]});
                registers_[static_cast<std::size_t>(in.a)] = pos;
                ++pc;
                break;
            case Op::Progress:
                ok = registers_[static_cast<std::size_t>(in.a)] != pos;
                ++pc;
                break;
            case Op::BackReference: {
                const std::ptrdiff_t from = captures_[static_cast<std::size_t>(in.a * 2)];
                const std::ptrdiff_t to = captures_[static_cast<std::size_t>(in.a * 2 + 1)];
                // A group that is unset or still open matches empty text, so the instruction then
                // succeeds without moving.
                if (from >= 0 && to >= from) {
                    const std::ptrdiff_t n = to - from;
                    ok = pos + n <= length;
                    for (std::ptrdiff_t i = 0; ok && i < n; ++i)
                        ok = fold(text_[static_cast<std::size_t>(from + i)]) == fold(text_[static_cast<std::size_t>(pos + i)]);
                    if (ok)
                        pos += n;
                }
                ++pc;
                break;
            }
            case Op::Look: {
                const std::size_t mark = stack_.size();
                ++looks_;
                // The nested run gets its own copy of the position, so a look-ahead takes no
                // characters whatever it finds.
                const bool found = run(in.a, pos, mark);
                --looks_;
                // A successful (?=...) keeps its captures but gives up its remaining choices, so
                // it is never retried in another way. For (?!...) finding a match is the failure,
                // and the captures made inside are undone. When nothing was found, the nested run
                // has already restored everything.
                if (found && !in.negate)
                    keepRestores(mark);
                else if (found)
                    unwind(mark);
                ok = found != in.negate;
                pc = in.b;
                break;
            }
            case Op::Match:
                matchEnd_ = pos;
                return true;
            }
            if (ok)
                continue;
            // Back to the latest choice point above base.
            bool resumed = false;
            // Restores met on the way down are applied before a choice is resumed, so captures and
            // registers are again as they were when that choice was made.
            while (stack_.size() > base && !resumed) {
                Entry& entry = stack_.back();
                switch (entry.kind) {
                case Kind::RestoreCapture:
                    captures_[static_cast<std::size_t>(entry.a)] = entry.b;
                    stack_.pop_back();
                    break;
                case Kind::RestoreRegister:
                    registers_[static_cast<std::size_t>(entry.a)] = entry.b;
                    stack_.pop_back();
                    break;
                case Kind::Branch:
                    pc = entry.a;
                    pos = entry.b;
                    stack_.pop_back();
                    --choices_;
                    resumed = true;
                    break;
                case Kind::StarBack:
                    pc = entry.a;
                    // The entry is changed in place and gives back one character at a time. It is
                    // removed together with its last use, when the lowest position is reached.
                    pos = --entry.c;
                    if (entry.c <= entry.b) {
                        stack_.pop_back();
                        --choices_;
                    }
                    resumed = true;
                    break;
                }
            }
            if (!resumed)
                return false;
        }
    }

    const CompiledRegex& regex_;
    const Instruction* code_;
    std::u16string_view text_;
    std::vector<std::ptrdiff_t>& captures_;
    std::vector<std::ptrdiff_t> registers_;
    std::vector<Entry> stack_;
    std::uint64_t& steps_;
    std::size_t choices_ = 0;   // Branch and StarBack entries on the stack
    int looks_ = 0;             // look-aheads being tried
    std::ptrdiff_t matchEnd_ = 0;
    std::ptrdiff_t leadingEnd_ = -1;
};

bool CompiledRegex::search(std::u16string_view text, std::size_t from, std::vector<std::ptrdiff_t>& captures,
                           std::uint64_t* steps) const
{
    // Two slots for the whole match and two for each group; -1 marks a slot that is not set.
    captures.assign(static_cast<std::size_t>(groups_ + 1) * 2, -1);
    std::uint64_t ownSteps = 0;
    RegexMatcher matcher(*this, text, captures, steps ? *steps : ownSteps);
    // The end of the text is itself a start position, since an empty match is possible there.
    for (std::size_t start = from; start <= text.size(); ++start) {
        if (anchoredStart_ && start > 0)
            return false;
        if (literalFirst_ >= 0) {
            const std::size_t next = text.find(static_cast<char16_t>(literalFirst_), start);
            if (next == std::u16string_view::npos)
                return false;
            start = next;
        } else if (firstFilter_) {
            // Skips characters that cannot begin a match. Reaching the end means failure, because
            // a program with this filter needs at least one character.
            while (start < text.size() && !(text[start] < 256 ? InLatin(firstLatin_, text[start]) : firstHigh_))
                ++start;
            if (start >= text.size())
                return false;
        }
        if (matcher.matchAt(start))
            return true;
        // A failed search from inside the leading repeat's run would fail the same way.
        const std::ptrdiff_t runEnd = matcher.leadingEnd();
        // Later starts in the run meet the same end positions, or fewer. For \d+x on "12345 6x",
        // start 0 fails with its run ending at 5; start becomes 4 and the loop raises it to 5,
        // saving four attempts. The comparison also rules out -1 and runs of at most one
        // character, where nothing can be skipped.
        if (runEnd > static_cast<std::ptrdiff_t>(start) + 1)
            start = static_cast<std::size_t>(runEnd) - 1;
    }
    return false;
}

} // namespace vb
