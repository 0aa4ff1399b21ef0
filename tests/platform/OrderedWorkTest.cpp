// Work done on several threads comes back in the order it was given, with no more items in
// flight than the window allows; a failure on a worker reaches the caller, and leaving early
// (a failing sink) ends the workers without a hang.
#include "platform/OrderedWork.h"

#include <QRandomGenerator>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>
#include <vector>

using platform::OrderedWork;

namespace {

// One unit of work: the pushing loop sets index and the delay, a worker fills squared, and the
// sink reads the result.
struct Item {
    int index = 0;
    int squared = 0;
    int sleepMicroseconds = 0;
};

} // namespace

TEST(OrderedWork, DeliversInOrderWithinTheWindow)
{
    // The pairs cover one item at a time, a window smaller than the number of threads (3 and 2),
    // and one larger (8 and 24).
    for (const auto& [threads, window] : {std::pair{1, 1}, std::pair{3, 2}, std::pair{8, 24}}) {
        SCOPED_TRACE(testing::Message() << threads << " threads, window " << window);
        std::atomic<int> inFlight{0};
        std::atomic<int> mostInFlight{0};
        std::vector<int> delivered;
        {
            OrderedWork<Item> work(
                threads, std::size_t(window),
                [&](Item& item) {
                    std::this_thread::sleep_for(std::chrono::microseconds(item.sleepMicroseconds));
                    item.squared = item.index * item.index;
                },
                [&](Item& item) {
                    EXPECT_EQ(item.squared, item.index * item.index);
                    delivered.push_back(item.index);
                    // The count rises only after push returns and falls here, so an item delivered
                    // before its push returns lowers it first. It can therefore read too low but
                    // never above the real number in flight.
                    --inFlight;
                });
            // The fixed seed repeats the same delays on each run. Delays from 0 to 299
            // microseconds let a later item finish its work before an earlier one.
            QRandomGenerator random(7);
            for (int i = 0; i < 300; ++i) {
                work.push(Item{i, 0, int(random.bounded(300))});
                const int now = ++inFlight;
                mostInFlight = std::max(mostInFlight.load(), now);
            }
            work.finish();
        }
        // Stops the test here on a wrong size, since the loop below indexes 300 elements.
        ASSERT_EQ(delivered.size(), 300u);
        for (int i = 0; i < 300; ++i)
            EXPECT_EQ(delivered[std::size_t(i)], i);
        EXPECT_LE(mostInFlight.load(), window);
    }
}

TEST(OrderedWork, AWorkerFailureReachesTheCallerAfterTheItemsBeforeIt)
{
    std::vector<int> delivered;
    auto run = [&] {
        OrderedWork<Item> work(
            4, 8,
            [](Item& item) {
                // Item 50 fails, so exactly items 0 to 49 may reach the sink, even if workers
                // finish 51 or later first.
                if (item.index == 50)
                    throw std::runtime_error("bad item");
            },
            [&](Item& item) { delivered.push_back(item.index); });
        for (int i = 0; i < 200; ++i)
            work.push(Item{i, 0, 0});
        work.finish();
    };
    // The lambda covers construction, pushes and finish, so the failure may surface from any of
    // them.
    EXPECT_THROW(run(), std::runtime_error);
    ASSERT_EQ(delivered.size(), 50u);
    EXPECT_EQ(delivered.back(), 49);
}

TEST(OrderedWork, AFailingSinkEndsTheWorkWithoutWaitingForTheRest)
{
    int delivered = 0;
    auto run = [&] {
        OrderedWork<Item> work(
            3, 6, [](Item& item) { std::this_thread::sleep_for(std::chrono::microseconds(item.sleepMicroseconds)); },
            [&](Item&) {
                // The count rises before the throw, so the tenth call leaves 10 and a further call
                // to the sink would show as 11.
                if (++delivered == 10)
                    throw std::runtime_error("disk full");
            });
        for (int i = 0; i < 1000; ++i)
            work.push(Item{i, 0, 100});
        work.finish();
    };
    EXPECT_THROW(run(), std::runtime_error);
    EXPECT_EQ(delivered, 10);
}
