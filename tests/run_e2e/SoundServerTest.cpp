// The sound server of the tests' own: it hears a plain GStreamer pipeline that plays into it in
// real time and finds where its sound starts and stops; each server hears only what is played into
// it, and leaves nothing behind.
#include "SoundFixtures.h"
#include "SoundServer.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace {

using fixtures::SoundServer;
using fixtures::SoundStretch;

// Why the pipeline below cannot run here; empty when it can.
QString MissingPlayer()
{
    if (!SoundServer::MissingTools().isEmpty())
        return QStringLiteral("needs ") + SoundServer::MissingTools().join(QStringLiteral(", "));
    const QString inspect = QStandardPaths::findExecutable(QStringLiteral("gst-inspect-1.0"));
    if (inspect.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")).isEmpty())
        return QStringLiteral("needs gstreamer1.0-tools");
    if (QProcess::execute(inspect, {QStringLiteral("--exists"), QStringLiteral("pulsesink")}) != 0)
        return QStringLiteral("needs GStreamer's pulsesink (gstreamer1.0-pulseaudio)");
    return {};
}

// Plays the WAV file into the server through GStreamer, as a program of the user's desktop does,
// and waits for the pipeline to end (its sink ends once the server has played the last sample).
// The sink holds a second of sound ahead, so that a busy machine does not leave holes in it.
::testing::AssertionResult PlayInto(const SoundServer& server, const QString& wav)
{
    QProcess player;
    player.setProcessEnvironment(server.clientEnvironment());
    player.setProcessChannelMode(QProcess::MergedChannels);
    player.start(QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0")),
                 {QStringLiteral("-q"), QStringLiteral("filesrc"), QStringLiteral("location=") + wav,
                  QStringLiteral("!"), QStringLiteral("wavparse"), QStringLiteral("!"), QStringLiteral("audioconvert"),
                  QStringLiteral("!"), QStringLiteral("audioresample"), QStringLiteral("!"), QStringLiteral("pulsesink"),
                  QStringLiteral("buffer-time=1000000")});
    if (!player.waitForFinished(60000) || player.exitCode() != 0)
        return ::testing::AssertionFailure() << "the pipeline failed: " << player.readAll().toStdString();
    return ::testing::AssertionSuccess();
}

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString missing = MissingPlayer();
        if (!missing.isEmpty())
            GTEST_SKIP() << missing.toStdString() << " (bash scripts/install-deps.sh installs it)";
        ASSERT_TRUE(temp.isValid());
    }

    QString writeWav(const QList<int>& milliseconds)
    {
        const QString path = temp.filePath(QStringLiteral("played.wav"));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(fixtures::ToneAndSilenceWav(milliseconds)) > 0);
        return path;
    }

    QTemporaryDir temp;
};

// 500 ms of a tone, 500 ms of silence and 500 ms of the tone: two stretches of 500 ms, 500 ms
// apart. The times are counted in recorded samples, which the sink makes at its own rate however
// busy the machine is; a pipeline that fell behind would break a stretch in two.
TEST_F(SoundServerTest, FindsTheStretchesOfAToneAndTheSilenceBetween)
{
    SoundServer server;
    ASSERT_TRUE(server.ok()) << server.error().toStdString();
    ASSERT_TRUE(server.startRecording()) << server.error().toStdString();
    ASSERT_TRUE(PlayInto(server, writeWav({500, 500, 500})));
    ASSERT_TRUE(server.waitForRecordedMs(server.recordedMs() + 300));
    server.stopRecording();

    const QList<SoundStretch> stretches = server.stretches();
    const std::string heard = fixtures::StretchesText(stretches).toStdString();
    ASSERT_EQ(stretches.size(), 2) << heard;
    // One 5 ms window each side, and the resampling's edges.
    constexpr int toleranceMs = 15;
    EXPECT_NEAR(stretches[0].lengthMs(), 500, toleranceMs) << heard;
    EXPECT_NEAR(stretches[1].lengthMs(), 500, toleranceMs) << heard;
    EXPECT_NEAR(stretches[1].startMs - stretches[0].endMs, 500, toleranceMs) << heard;
}

// Two servers at once, as tests running side by side have: the sound played into one is not
// heard by the other; a server gone leaves no process and no folder.
TEST_F(SoundServerTest, EachServerHearsOnlyItsOwnAndLeavesNothingBehind)
{
    auto first = std::make_unique<SoundServer>();
    SoundServer second;
    ASSERT_TRUE(first->ok()) << first->error().toStdString();
    ASSERT_TRUE(second.ok()) << second.error().toStdString();
    EXPECT_NE(first->clientVariables().value(QStringLiteral("PULSE_SERVER")).toStdString(),
              second.clientVariables().value(QStringLiteral("PULSE_SERVER")).toStdString());
    ASSERT_TRUE(first->startRecording()) << first->error().toStdString();
    ASSERT_TRUE(second.startRecording()) << second.error().toStdString();
    ASSERT_TRUE(PlayInto(*first, writeWav({300})));
    ASSERT_TRUE(first->waitForRecordedMs(first->recordedMs() + 300));

    EXPECT_EQ(first->stretches().size(), 1) << fixtures::StretchesText(first->stretches()).toStdString();
    EXPECT_TRUE(second.stretches().isEmpty()) << fixtures::StretchesText(second.stretches()).toStdString();

    const qint64 process = first->serverProcessId();
    const QString folder = first->folder();
    ASSERT_NE(process, 0);
    first.reset();
    EXPECT_FALSE(QDir(QStringLiteral("/proc/%1").arg(process)).exists()) << "the server still runs";
    EXPECT_FALSE(QDir(folder).exists()) << folder.toStdString() << " is left";
}

} // namespace
