// A program ends whatever its media players are waiting for: a player that waits for the media
// set-up (GStreamer's first start, seconds on a busy machine) gives up at the program's end, and
// the set-up, which may end after the program's application object has gone, never reaches it.
// The program is this test program again, run for the one test below that is otherwise left out.
#include "MidiTunes.h"
#include "PollUntil.h"
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/media/MediaSetUp.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

std::atomic<bool> setUpReleased{false};
std::atomic<bool> setUpHeld{false};

// At the program's very end, after the application object has gone: the set-up goes on, and the
// program waits until its thread has finished.
void ReleaseTheSetUpAndWaitForIt()
{
    setUpReleased = true;
    setUpReleased.notify_all();
    // No events run here any more: the application object has gone.
    fixtures::WaitUntil([] { return platform::media::MediaSetUpThreadFinished(); }, 60000, 10);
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
        setUpReleased.wait(false);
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

// The processor time this program has used, in milliseconds.
qint64 ProcessorMilliseconds()
{
    timespec used{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
    return qint64(used.tv_sec) * 1000 + used.tv_nsec / 1000000;
}

// The program that ends while its MIDI player is deep in FluidSynth's first block.
TEST(MediaExitProgram, DISABLED_EndsWhileAPlayerRendersAHeavyFirstBlock)
{
    static QTemporaryDir folder;
    const QString heavy = folder.filePath(QStringLiteral("heavy.mid"));
    QFile file(heavy);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::MidiOfResetsAtTheStart(1000000));
    file.close();
    std::unique_ptr<platform::MediaEngine> engine = platform::NewMediaEngine();
    ASSERT_NE(engine, nullptr);
    const qint64 before = ProcessorMilliseconds();
    engine->setSource(heavy);
    engine->play();
    // Busy in the file for a while: the sound font is read, the file parsed, the block begun.
    ASSERT_TRUE(QTest::qWaitFor([before] { return ProcessorMilliseconds() - before > 3000; }, 120000));
    // The monotonic clock at the exit's start, for the test that waits for the end.
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    std::printf("the program ends now at %lld ms\n", static_cast<long long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000);
    std::fflush(stdout);
}

// The program that plays a sound and then holds its window thread: the sound plays all the same.
TEST(MediaExitProgram, DISABLED_PlaysWhileItsWindowThreadIsHeld)
{
    platform::media::SetSoundSinkForTests("fakesink sync=true");
    static QTemporaryDir folder;
    const QString tone = folder.filePath(QStringLiteral("tone.wav"));
    QFile file(tone);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(fixtures::ToneWav(3000));
    file.close();
    std::unique_ptr<platform::MediaEngine> engine = platform::NewMediaEngine();
    ASSERT_NE(engine, nullptr);
    engine->setSource(tone);
    engine->play();
    // No event runs from here on.
    fixtures::WaitUntil([&] { return engine->positionMilliseconds() > 0; }, 15000, 10);
    std::printf("position while the window thread was held: %lld\n", static_cast<long long>(engine->positionMilliseconds()));
    std::fflush(stdout);
}

qint64 MonotonicMilliseconds()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Runs this test program for the one program test named, and gives what it wrote; endMs, from
// the exit's start as the program stamped it to its end as this program heard it.
QString RunProgramTest(const QString& name, qint64* endMs = nullptr)
{
    QProcess program;
    program.setProcessChannelMode(QProcess::MergedChannels);
    qint64 endedAt = -1;
    QString output;
    QObject::connect(&program, &QProcess::readyRead, [&] { output += QString::fromLocal8Bit(program.readAll()); });
    QObject::connect(&program, &QProcess::finished, [&] { endedAt = MonotonicMilliseconds(); });
    program.start(QCoreApplication::applicationFilePath(),
                  {QStringLiteral("--gtest_filter=MediaExitProgram.") + name, QStringLiteral("--gtest_also_run_disabled_tests")});
    const bool ended = QTest::qWaitFor([&] { return program.state() == QProcess::NotRunning; }, 180000);
    static const QRegularExpression exitStart(QStringLiteral("the program ends now at (\\d+) ms"));
    if (const QRegularExpressionMatch stamp = exitStart.match(output); endMs && stamp.hasMatch() && endedAt >= 0)
        *endMs = endedAt - stamp.captured(1).toLongLong();
    EXPECT_TRUE(ended) << "the program did not end";
    if (!ended)
        program.kill();
    output += QString::fromLocal8Bit(program.readAll());
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << qPrintable(output);
    EXPECT_EQ(program.exitCode(), 0) << qPrintable(output);
    return output;
}

// A program whose MIDI player is held in FluidSynth's first block ends all the same, without
// waiting for the block.
TEST(MediaExit, AProgramEndsWhileItsMidiPlayerRendersAHeavyFirstBlock)
{
    if (platform::media::GeneralMidiSoundFont().isEmpty())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    qint64 endMs = -1;
    const QString output = RunProgramTest(QStringLiteral("DISABLED_EndsWhileAPlayerRendersAHeavyFirstBlock"), &endMs);
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(output);
    ::testing::Test::RecordProperty("ended_after_ms", std::to_string(endMs));
    std::printf("ended %lld ms after its test\n", static_cast<long long>(endMs));
    EXPECT_GE(endMs, 0) << "no exit seen";
    EXPECT_LE(endMs, 1500);
}

// A program that plays a sound and then holds its window thread (a script that goes on running)
// hears its sound: the media set-up never waits for the window thread.
TEST(MediaExit, ASoundPlaysWhileTheWindowThreadIsHeldFromTheStart)
{
    const QString output = RunProgramTest(QStringLiteral("DISABLED_PlaysWhileItsWindowThreadIsHeld"));
    static const QRegularExpression position(QStringLiteral("position while the window thread was held: (\\d+)"));
    const QRegularExpressionMatch told = position.match(output);
    ASSERT_TRUE(told.hasMatch()) << qPrintable(output);
    EXPECT_GT(told.captured(1).toLongLong(), 0) << qPrintable(output);
}

TEST(MediaExit, AProgramEndsWhileAPlayerWaitsForTheSetUpAndTheSetUpNeverReachesItsApplication)
{
    const QString output = RunProgramTest(QStringLiteral("DISABLED_EndsWhileAPlayerWaitsForTheSetUp"));
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test."))) << qPrintable(output);
    EXPECT_TRUE(output.contains(QStringLiteral("set-up thread finished after the application: yes"))) << qPrintable(output);
    EXPECT_FALSE(output.contains(QStringLiteral("ERROR: AddressSanitizer"))) << qPrintable(output);
}

} // namespace
