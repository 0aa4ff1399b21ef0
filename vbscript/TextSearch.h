#pragma once
// Finding a text in a text, as InStr, InStrRev, InStrB, Replace, Split and Filter do, in time
// linear in the text however nearly the needle matches: each character of the text is read once.
#include "vbscript/Object.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace vb {

// One needle, prepared once for any number of searches (Replace and Split search on from each
// match). Knuth-Morris-Pratt: when a partial match fails, the needle's own borders say how much of
// it still matches, so the search never goes back in the text to try a later start.
template <typename Char>
class BasicTextSearch {
public:
    using View = std::basic_string_view<Char>;
    static constexpr std::size_t npos = View::npos;

    enum class Direction : std::uint8_t { Forward, Backward };

    // `what` must outlive the search unless it is folded. `textCompare` compares as vbTextCompare
    // does (through FoldChar; only for UTF-16 text). A search made Backward serves findLast only.
    BasicTextSearch(View what, bool textCompare, Direction direction = Direction::Forward)
        : fold_(textCompare)
    {
        if (textCompare || direction == Direction::Backward) {
            if (direction == Direction::Backward)
                owned_.assign(what.rbegin(), what.rend());
            else
                owned_.assign(what.begin(), what.end());
            if (textCompare)
                for (Char& c : owned_)
                    c = Fold{}(c);
            what_ = owned_;
        } else {
            what_ = what;
        }
    }
    BasicTextSearch(const BasicTextSearch&) = delete;   // what_ may point into owned_
    BasicTextSearch& operator=(const BasicTextSearch&) = delete;

    // Where the first match at or after `from` starts; an empty needle matches at `from`. npos
    // when there is none or `from` lies past the end.
    std::size_t find(View text, std::size_t from) const
    {
        return fold_ ? find(text, from, Fold{}) : find(text, from, Same{});
    }

    // Where the last match that ends at or before `end` (at most text.size()) starts; an empty
    // needle matches at `end`.
    std::size_t findLast(View text, std::size_t end) const
    {
        return fold_ ? findLast(text, end, Fold{}) : findLast(text, end, Same{});
    }

    // The same, reading each character of the text through `read` (which must fold as the needle
    // was folded): lets a test count what a search reads.
    template <typename Read>
    std::size_t find(View text, std::size_t from, Read read) const
    {
        if (from > text.size())
            return npos;
        const std::size_t end = Scan(text.begin() + static_cast<std::ptrdiff_t>(from), text.size() - from, read);
        return end == npos ? npos : from + end - what_.size();
    }

    template <typename Read>
    std::size_t findLast(View text, std::size_t end, Read read) const
    {
        const std::size_t found = Scan(std::make_reverse_iterator(text.begin() + static_cast<std::ptrdiff_t>(end)), end, read);
        return found == npos ? npos : end - found;
    }

private:
    struct Same {
        Char operator()(Char c) const { return c; }
    };
    struct Fold {
        Char operator()(Char c) const
        {
            if constexpr (sizeof(Char) == sizeof(char16_t))
                return static_cast<Char>(FoldChar(static_cast<char16_t>(c)));
            else
                return c;
        }
    };

    // borders_[j]: the length of the longest proper prefix of what_[0..j] that also ends it (the
    // last character's entry is never needed). Made when a partial match first fails: most
    // searches never need them.
    void MakeBorders() const
    {
        borders_.resize(what_.size() - 1);
        borders_[0] = 0;
        std::uint32_t k = 0;
        for (std::size_t i = 1; i + 1 < what_.size(); ++i) {
            while (k > 0 && what_[i] != what_[k])
                k = borders_[k - 1];
            if (what_[i] == what_[k])
                ++k;
            borders_[i] = k;
        }
    }

    // Reads the `length` characters from `text` on through `read`, each once at most, and
    // returns how many were read when the first match was complete, or npos.
    template <typename Iterator, typename Read>
    std::size_t Scan(Iterator text, std::size_t length, Read read) const
    {
        const std::size_t m = what_.size();
        if (m == 0)
            return 0;
        if (length < m)
            return npos;
        const std::size_t lastStart = length - m;
        const Char first = what_[0];
        std::size_t matched = 0;   // how much of the needle ends before i
        std::size_t i = 0;         // the next character to read
        for (;;) {
            if (matched == 0) {
                // A mismatch can leave i past the last start; the range below would then run backwards.
                if (i > lastStart)
                    return npos;
                // Nothing matches: look for the needle's first character alone (the library's
                // find_if goes faster than a loop of ours).
                const Iterator found = std::find_if(text + static_cast<std::ptrdiff_t>(i), text + static_cast<std::ptrdiff_t>(lastStart + 1),
                                                    [&](Char c) { return read(c) == first; });
                i = static_cast<std::size_t>(found - text);
                if (i > lastStart)
                    return npos;
                matched = 1;
                ++i;
            } else {
                if (i - matched > lastStart)
                    return npos;
                const Char c = read(text[static_cast<std::ptrdiff_t>(i++)]);
                if (c != what_[matched]) {
                    if (borders_.empty())
                        MakeBorders();
                    do
                        matched = borders_[matched - 1];
                    while (matched > 0 && c != what_[matched]);
                }
                if (c == what_[matched])
                    ++matched;
            }
            if (matched == m)
                return i;
        }
    }

    std::basic_string<Char> owned_;   // the needle when folded or reversed
    View what_;                        // the needle in the order it is read
    mutable std::vector<std::uint32_t> borders_;
    bool fold_;
};

using TextSearch = BasicTextSearch<char16_t>;
using ByteSearch = BasicTextSearch<char>;

} // namespace vb
