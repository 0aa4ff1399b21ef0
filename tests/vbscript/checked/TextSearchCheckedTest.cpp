// The search behind InStr and InStrRev in libstdc++'s debug mode, which checks every range that the
// search hands the library's algorithms and ends the program on one that runs backwards (the
// sanitizer build's cheaper assertions check indexes, not ranges). Texts that match the needle's
// start and then fail close to their end, where the search must stop instead of looking on.
#include "vbscript/TextSearch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace {

using vb::TextSearch;

struct Case {
    const char16_t* text;
    const char16_t* what;
    std::size_t inStr;    // as InStr answers: where the first match starts, from 1; 0 for none
    std::size_t inStrRev; // as InStrRev answers over the whole text
};

const Case Cases[] = {
    {u"abx", u"aby", 0, 0},       {u"xba", u"yba", 0, 0},       {u"abxy", u"aby", 0, 0},
    {u"aab", u"abb", 0, 0},       {u"abab", u"abc", 0, 0},      {u"aaab", u"aab", 2, 2},
    {u"xaby", u"aby", 2, 2},      {u"abyaby", u"aby", 1, 4},    {u"ababx", u"abab", 1, 1},
    {u"abcabd", u"abd", 4, 4},    {u"xab", u"xab", 1, 1},       {u"ab", u"abc", 0, 0},
    {u"aaaa", u"aab", 0, 0},      {u"baaa", u"baab", 0, 0},     {u"abcab", u"bcb", 0, 0},
};

std::size_t FromOne(std::size_t found)
{
    return found == TextSearch::npos ? 0 : found + 1;
}

TEST(TextSearchChecked, TheProgramRunsInDebugModeAndSoDoesWhatItLinks)
{
    // Debug mode is on and ends the program on a range that runs backwards, as the search's own
    // find_if would be handed one.
    const std::u16string_view text = u"abcd";
    EXPECT_DEATH(static_cast<void>(std::find_if(text.begin() + 3, text.begin() + 1, [](char16_t) { return false; })),
                 "valid iterator range");
    // GoogleTest hands the test a vector of its making (the program's arguments): built in the
    // other layout it would be read as garbage here.
    const std::vector<std::string> arguments = testing::internal::GetArgvs();
    ASSERT_FALSE(arguments.empty());
    EXPECT_NE(arguments.front().find("text_search_checked_tests"), std::string::npos) << arguments.front();
}

TEST(TextSearchChecked, MismatchesNearTheEndStopTheSearchWithinTheText)
{
    for (const Case& c : Cases) {
        for (const bool textCompare : {false, true}) {
            std::u16string text(c.text);
            if (textCompare)
                for (char16_t& ch : text)
                    ch = ch >= u'a' && ch <= u'z' ? char16_t(ch - u'a' + u'A') : ch;
            SCOPED_TRACE(testing::Message() << (textCompare ? "text compare, case " : "binary, case ") << (&c - Cases));
            const TextSearch forward(c.what, textCompare);
            const TextSearch backward(c.what, textCompare, TextSearch::Direction::Backward);
            EXPECT_EQ(FromOne(forward.find(text, 0)), c.inStr);
            EXPECT_EQ(FromOne(backward.findLast(text, text.size())), c.inStrRev);
        }
    }
}

} // namespace
