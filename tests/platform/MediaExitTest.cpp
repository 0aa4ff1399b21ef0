// A program ends whatever its media players are waiting for: a player that waits for the media
// set-up (GStreamer's first start, seconds on a busy machine) gives up at the program's end, and
// the set-up, which may end after the program's application object has gone, never reaches it.
// The program is this test program again, run for the one test below that is otherwise left out.
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/media/MediaSetUp.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

std::atomic<bool> setUpReleased{false};
std::atomic<bool> setUpHeld{false};

// At the program's very end, after the application object has gone: the set-up goes on, and the
// program waits until its thread has finished.
void ReleaseTheSetUpAndWaitForIt()
{
    setUpReleased = true;
    const QDeadlineTimer deadline(60000);
    while (!platform::media::MediaSetUpThreadFinished() && !deadline.hasExpired())
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::printf("set-up thread finished after the application: %s\n",
                platform::media::MediaSetUpThreadFinished() ? "yes" : "no");
    std::fflush(stdout);
}

// The program that ends: a sound is played while the set-up is held, and the set-up is let go
// only once the application object has gone.
TEST(MediaExitProgram, DISABLED_EndsWhileAPlayerWaitsForTheSetUp)
{
    platform::media::SetMediaSetUpHold([] {
        setUpHeld = true;
        while (!setUpReleased)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    });
    std::atexit(ReleaseTheSetUpAndWaitForIt);
    static QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    QFile file(tone);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::ToneWav(500));
    file.close();
    std::unique_ptr<platform::MediaEngine> engine = platform::NewMediaEngine();
    ASSERT_NE(engine, nullptr);
    engine->setSource(tone);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([] { return setUpHeld.load(); }, 60000));
}

TEST(MediaExit, AProgramEndsWhileAPlayerWaitsForTheSetUpAndTheSetUpNeverReachesItsApplication)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=MediaExitProgram.DISABLED_EndsWhileAPlayerWaitsForTheSetUp"),
                   QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(program.waitForFinished(180000)) << "the program did not end";
    const QString output = QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(program.exitCode(), 0) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("set-up thread finished after the application: yes"))) << qPrintable(output);
    EXPECT_FALSE(output.contains(QStringLiteral("ERROR: AddressSanitizer"))) << qPrintable(output);
}

} // namespace
