/*
 * Covers small text helpers ported to Visual Basic conventions, minimum sizes for windows, and the
 * pause used while a game runs. Most tests walk a table of inputs and expected results. The pause
 * tests replace the process-wide clock with a fake one, or use real time, and steer the pause
 * through the shared GameStopping flag, which they reset at the end.
 */
#include "platform/Clock.h"
#include "storage/EngineStatus.h"
#include "storage/Pause.h"
#include "storage/ScreenUnits.h"
#include "storage/TextHelpers.h"

#include "vbscript/VbError.h"

#include <QTimer>
#include <gtest/gtest.h>

using namespace storage;

TEST(TextHelpers, QuotesAndBars)
{
    EXPECT_EQ(RemoveQuotes("say \"hi\" \"\""), "say hi ");
    // The result starts after the last bar: a bar at the very end gives an empty text, and a text
    // without bars comes back whole.
    EXPECT_EQ(GetTextAfterLastBar("Pictures|*.bmp;*.jpg"), "*.bmp;*.jpg");
    EXPECT_EQ(GetTextAfterLastBar("a|b|"), "");
    EXPECT_EQ(GetTextAfterLastBar("no bar"), "no bar");
}

TEST(TextHelpers, MakeKeyFromNameMarksNumbers)
{
    struct Case { const char* name; const char* key; };
    // A text that reads as a number as a whole gets "numeric" appended, with its own blanks kept.
    // "1e" has an exponent mark but no exponent, so it is not a number and stays as it is.
    const Case cases[] = {
        {"12", "12numeric"},  {" -1.5e3 ", " -1.5e3 numeric"}, {"frame1", "frame1"},
        {"", ""},             {"1e", "1e"},                    {"Hall", "Hall"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeKeyFromName(c.name), c.key) << c.name;
}

// Three parts are joined as digits, so 4.7.1 gives 471. With fewer parts the joined digits are
// multiplied by ten and reduced by one: 4.7 gives 47 * 10 - 1 = 469, just below 4.7.0 at 470, and
// 10 gives 99.
TEST(TextHelpers, GetVersionNumberPutsTwoPartVersionsBelowThreePartOnes)
{
    EXPECT_EQ(GetVersionNumber("Version 4.7.1"), 471);
    EXPECT_EQ(GetVersionNumber("Version 4.7"), 469);
    EXPECT_EQ(GetVersionNumber("Version 4.7.0"), 470);
    EXPECT_EQ(GetVersionNumber("Version 10"), 99);
    EXPECT_THROW(GetVersionNumber("version 4.7.1"), vb::VbError); // "Version " is matched exactly
    EXPECT_THROW(GetVersionNumber("garbage"), vb::VbError);
    EXPECT_THROW(GetVersionNumber("Version 99999.9"), vb::VbError);
}

TEST(TextHelpers, CollectionToTextCutsAndReportsTheCount)
{
    const QStringList three{"one", "two", "three"};
    struct Case { int count; const char* text; int countAfter; };
    // The count is both limit and result. Only a limit between zero and the list size cuts, and
    // then "[...]" is added; zero, a negative or a larger number returns everything and sets the
    // count to the real size.
    const Case cases[] = {
        {2, "one\r\ntwo\r\n[...]", 2},
        {0, "one\r\ntwo\r\nthree", 3},
        {-4, "one\r\ntwo\r\nthree", 3},
        {5, "one\r\ntwo\r\nthree", 3},
    };
    for (const Case& c : cases) {
        int count = c.count;
        EXPECT_EQ(CollectionToText(three, count), c.text) << c.count;
        EXPECT_EQ(count, c.countAfter);
    }
    int count = 3;
    EXPECT_EQ(CollectionToText({}, count), "");
    EXPECT_EQ(count, 0);
}

namespace {

// Imitates a collection numbered from 1 that offers only Count and Remove, and notes what was
// removed in which order.
struct OneBasedCollection {
    QStringList items{"a", "b", "c"};
    QStringList removedOrder;
    int Count() const { return static_cast<int>(items.size()); }
    void Remove(int index)
    {
        removedOrder.append(items.at(index - 1));
        items.removeAt(index - 1);
    }
};

} // namespace

TEST(TextHelpers, ClearCollectionRemovesFromTheLast)
{
    QStringList list{"a", "b"};
    ClearCollection(list);
    EXPECT_TRUE(list.isEmpty());
    OneBasedCollection keyed;
    ClearCollection(keyed);
    EXPECT_EQ(keyed.Count(), 0);
    // Going from the last item down keeps the remaining numbers valid. Counting upwards, Remove(1)
    // would make "b" number 1, and the third call would ask for an item that no longer exists.
    EXPECT_EQ(keyed.removedOrder, QStringList({"c", "b", "a"}));
}

TEST(TextHelpers, IsBetweenReadsTheLeadingNumber)
{
    struct Case { const char* value; double low; double high; bool result; };
    // Both limits belong to the range. Reading stops at the first character that does not fit, so
    // " 12abc" is 12 and "abc" is 0; "&H10" is read as hexadecimal 16, and "1e999" lies above the
    // largest limit.
    const Case cases[] = {
        {"5", 1, 10, true},      {" 12abc", 1, 12, true},  {"abc", 0, 0, true},   {"abc", 1, 10, false},
        {"1e3", 1, 999, false},  {"&H10", 16, 16, true},   {"-2", -2, -1, true},  {"1e999", -1e308, 1e308, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsBetween(c.value, c.low, c.high), c.result) << c.value;
}

TEST(ScreenUnits, MinimumSizes)
{
    // With the flag false the sizes are twips, so the minimum is 15 for one pixel and 150 for ten.
    // With the flag true both helpers hold the value to at least 1.
    EXPECT_EQ(NotNegative(-3), 0);
    EXPECT_EQ(NotNegative(7), 7);
    EXPECT_EQ(AtLeastOnePixel(0, true), 1);
    EXPECT_EQ(AtLeastOnePixel(0, false), 15);
    EXPECT_EQ(AtLeastOnePixel(-40, false), 15);
    EXPECT_EQ(AtLeastOnePixel(200, false), 200);
    EXPECT_EQ(AtLeastTenPixels(0, true), 1);
    EXPECT_EQ(AtLeastTenPixels(5, true), 5);
    EXPECT_EQ(AtLeastTenPixels(0, false), 150);
    EXPECT_EQ(AtLeastTenPixels(151, false), 151);
}

namespace {

// Installs the fake clock for one test. The destructor body runs before the clock member is
// destroyed, so the global pointer never refers to a dead clock.
struct FakeClockScope {
    platform::FakeClock clock;
    FakeClockScope() { platform::SetClock(&clock); }
    ~FakeClockScope() { platform::SetClock(nullptr); }
};

} // namespace

TEST(PauseSeconds, WaitsOnTheClockAndEndsWhenTheGameStops)
{
    FakeClockScope scope;
    bool& gameStopping = EngineStatus().GameStopping;
    gameStopping = false;
    PauseSeconds(0.3);
    // The fake clock adds up all waits in milliseconds: 300, then 500 more makes 800. A negative
    // pause adds nothing.
    EXPECT_EQ(scope.clock.totalWaited(), 300);
    PauseSeconds(0.5, true);
    EXPECT_EQ(scope.clock.totalWaited(), 800);
    PauseSeconds(-1);
    EXPECT_EQ(scope.clock.totalWaited(), 800);

    gameStopping = true;
    PauseSeconds(2);
    EXPECT_EQ(scope.clock.totalWaited(), 800);

    // An event handled during the pause stops the game: the pause ends without waiting out.
    gameStopping = false;
    // A zero timer fires only when events are processed, so the flag can change only if the pause
    // handles events. The total staying at 800 shows that the flag is looked at again before any
    // waiting.
    QTimer::singleShot(0, [&] { gameStopping = true; });
    PauseSeconds(2);
    EXPECT_TRUE(gameStopping);
    EXPECT_EQ(scope.clock.totalWaited(), 800);
    ResetEngineStatus();
}

TEST(PauseSeconds, RealPauseEndsEarlyWhenAnEventSetsTheStoppingFlag)
{
    // Serves only to measure elapsed time here; it is not installed for the pause.
    platform::SystemClock clock;
    bool& gameStopping = EngineStatus().GameStopping;
    gameStopping = false;
    QTimer::singleShot(10, [&] { gameStopping = true; });
    const qint64 start = clock.milliseconds();
    PauseSeconds(120);
    EXPECT_TRUE(gameStopping);
    // The limit is the full 120 seconds, so a slow machine does not fail the test, while a pause
    // that ignored the flag would.
    EXPECT_LT(clock.milliseconds() - start, 120000); // ended before the full pause
    ResetEngineStatus();
}
