// The report of a player's state: a player that waits in a query never keeps the window thread
// from reading what was reported before.
#include "platform/media/PlayerReport.h"

#include <QSemaphore>
#include <gtest/gtest.h>

#include <thread>

namespace {

using platform::media::PlayerReport;

TEST(PlayerReport, AQueryThatWaitsLeavesTheReportReadable)
{
    PlayerReport report;
    report.take([] { return platform::PlayStatePaused; }, [] { return qint64(500); });

    QSemaphore asked;
    QSemaphore answer;
    std::thread player([&] {
        report.take(
            [&] {
                asked.release();
                answer.acquire(); // a pipeline that does not answer
                return platform::PlayStatePlaying;
            },
            [] { return qint64(1234); });
    });
    ASSERT_TRUE(asked.tryAcquire(1, 60000));

    // Read from a thread of its own, so that a read that waits fails the test instead of hanging it.
    QSemaphore read;
    platform::MediaPlayState seenState = platform::PlayStateStopped;
    qint64 seenPosition = -1;
    std::thread window([&] {
        seenState = report.state();
        seenPosition = report.position();
        report.storePosition(600);
        read.release();
    });
    const bool readWhileWaiting = read.tryAcquire(1, 60000);
    answer.release();
    player.join();
    window.join();
    ASSERT_TRUE(readWhileWaiting) << "the window thread waited for the player's query";
    EXPECT_EQ(seenState, platform::PlayStatePaused);
    EXPECT_EQ(seenPosition, 500);

    // Once the player answers, its answer is what is read.
    EXPECT_EQ(report.state(), platform::PlayStatePlaying);
    EXPECT_EQ(report.position(), 1234);
    EXPECT_EQ(report.resolution(), std::nullopt);
    report.storeResolution(QSize(640, 480));
    EXPECT_EQ(report.resolution(), QSize(640, 480));
}

} // namespace
