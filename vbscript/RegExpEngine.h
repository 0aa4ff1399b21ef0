#pragma once
// The regular-expression matcher behind the RegExp object: VBScript's dialect
// (that of JScript 5.5): . [] [^] \d \w \s \D \W \S \b \B ^ $ | () (?:) (?=) (?!)
// * + ? {n} {n,} {n,m} with lazy forms, \1..\9, \xhh, \uhhhh, \cX and the usual
// control escapes. Patterns compile to a program for a backtracking machine with
// an explicit stack, so long texts cost heap, never the call stack.
// Errors are VbError 5017..5021 for bad patterns, 7 "Out of memory" when the
// backtracking stack grows past its bound, and 5017 with its own description when a
// search takes more steps than a pattern can sensibly need.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

class CompiledRegex {
public:
    CompiledRegex(std::u16string_view pattern, bool ignoreCase, bool multiline);

    // Number of capturing groups.
    int groupCount() const { return groups_; }

    // Searches text from position from on. On success fills captures with
    // 2 * (groupCount() + 1) offsets: start and end of the match, then of each group
    // (-1 for a group that took no part).
    // steps, when given, counts the machine's steps across the searches of one
    // operation (a global Replace searches many times) against one bound.
    bool search(std::u16string_view text, std::size_t from, std::vector<std::ptrdiff_t>& captures,
                std::uint64_t* steps = nullptr) const;

    enum class Op : std::uint8_t {
        Char, Any, Class,                  // one character
        Star,                              // greedy repeat of one character matcher, at least `b` times
        Bol, Eol, WordBoundary, NotWordBoundary,
        Split, Jump, Save, Clear, Mark, Progress, BackReference, Look, Match,
    };
    struct Instruction {
        Op op = Op::Match;
        Op single = Op::Char;   // Star: the matcher repeated
        bool negate = false;    // Look: (?!...)
        char16_t c = 0;
        std::int32_t a = 0;     // Split: first choice; Jump: target; Save/Clear/Mark/Progress/BackReference: slot; Class: index
        std::int32_t b = 0;     // Split: second choice; Look: instruction after the look-ahead
        bool possessive = false;   // Star: no shorter repeat can lead to a match, so none is tried
    };
    // A set of characters below 256 as bits.
    using LatinSet = std::array<std::uint64_t, 4>;
    struct CharClass {
        std::vector<std::pair<char16_t, char16_t>> ranges;   // sorted and joined once compiled
        bool negate = false;
        LatinSet latin {};   // membership of characters below 256, negation applied
    };

private:
    friend class RegexCompiler;
    friend class RegexMatcher;

    std::vector<Instruction> code_;
    std::vector<CharClass> classes_;
    int groups_ = 0;
    int registers_ = 0;
    bool ignoreCase_ = false;
    bool multiline_ = false;
    bool anchoredStart_ = false;   // starts with ^ outside multiline mode
    int literalFirst_ = -1;        // a character every match starts with, or -1
    // Every match starts with a character of firstLatin_, or one above 255 when firstHigh_:
    // the search loop skips other start positions.
    bool firstFilter_ = false;
    bool firstHigh_ = false;
    LatinSet firstLatin_ {};
    // A greedy repeat that every match starts with, preceded by nothing that reads the text or
    // branches, in a program without back-references: when a search from p fails, the searches
    // from inside the run it took fail too, so the next start is where that run ended.
    int leadingStar_ = -1;
};

// Simple case folding used by IgnoreCase: ASCII, Latin-1, Greek and Cyrillic letters.
char16_t FoldCharacter(char16_t c);
char16_t UpperCharacter(char16_t c);

} // namespace vb
