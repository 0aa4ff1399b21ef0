// A game's channel in `run` as a user hears it: played into a sound server of the test's own whose
// sink plays in real time, as a desktop's does, and recorded there. A 0.5 s file, a WAV and a MIDI
// file, sounds at its own period for as long as it loops and until the game stops it, and a file
// played once ends on time.
#include "FrameFixtures.h"
#include "MidiTunes.h"
#include "ProjectFixture.h"
#include "RunningGame.h"
#include "SoundFixtures.h"
#include "SoundServer.h"
#include "Waits.h"
#include "XSessionTest.h"

#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/StoredColour.h"

#include <QDir>
#include <QImage>
#include <QScopeGuard>
#include <QStringList>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

namespace {

using fixtures::SoundServer;
using fixtures::SoundStretch;
using run_e2e::RunningGame;

// Every file here is a pass of 500 ms: a sound of 250 ms, then silence to its end.
constexpr qint64 PassMs = 500;
constexpr qint64 SoundMs = 250;
// Where a loop starts its next pass: at most one block after the pass's end. The MIDI player
// renders blocks of 512 samples (12 ms at 44.1 kHz), and each stretch's edge is found within a
// 5 ms window, so an onset may move by that each side.
constexpr qint64 SeamMs = 25;
// A file played once has ended (and may be played again) within this of its length, or of its
// last notes' ringing where that goes on longer.
constexpr qint64 EndMs = 100;
// After the game stops a channel (the next frame shows), the sound ends within this: the sink's
// buffer (200 ms in GStreamer's sink for the sound server) and the stop's way to the player.
constexpr qint64 StopMs = 500;
// GStreamer's sink for the server may leave out a stream's first samples (about 20 ms).
constexpr qint64 StreamStartMs = 30;
// How long a loop is listened to.
constexpr qint64 LoopListenedMs = 10000;

struct PassFile {
    const char* name;
    const char* file;
    std::function<QByteArray()> bytes;
    qint64 ringMs;   // how much longer than SoundMs its last notes may ring (a synthesizer's release)
};

const PassFile PassFiles[] = {
    {"Wav", "pass.wav", [] { return fixtures::ToneAndSilenceWav({int(SoundMs), int(PassMs - SoundMs)}); }, 0},
    {"Midi", "pass.mid", fixtures::OrganPassMidi, 150},
};

void PrintTo(const PassFile& file, std::ostream* out)
{
    *out << file.file;
}

const QColor FirstColour(40, 120, 60);
const QColor NextColour(120, 40, 160);

// The centre of the pixels of that colour on the screen; nothing when none shows.
std::optional<QPoint> ColourCentre(const QImage& screen, const QColor& colour)
{
    QRect box;
    const QImage image = screen.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if (std::abs(qRed(line[x]) - colour.red()) <= 6 && std::abs(qGreen(line[x]) - colour.green()) <= 6
                && std::abs(qBlue(line[x]) - colour.blue()) <= 6)
                box |= QRect(x, y, 1, 1);
    }
    return box.width() > 100 ? std::optional<QPoint>(box.center()) : std::nullopt;
}

// The passes among the stretches heard: stretches joined across gaps well shorter than the silence
// at the end of every pass (250 ms, less a synthesizer's ringing), which only a player that fell
// behind the server on a busy machine leaves within a pass (as silence in place of late samples,
// so that the passes keep their times).
QList<SoundStretch> Passes(const QList<SoundStretch>& heard)
{
    return fixtures::JoinStretches(heard, 150);
}

storage::SoundChannelBlock ChannelOne(const storage::SoundChannelRecord& record)
{
    storage::SoundChannelBlock block;
    block.present = true;
    block.records = QList<storage::SoundChannelRecord>(storage::SoundChannelBlock::ChannelCount);
    block.records[0] = record;
    return block;
}

class RunSoundThroughServer : public run_e2e::XSessionTest, public ::testing::WithParamInterface<PassFile> {
protected:
    static constexpr const char* Title = "Sound Porch";

    void SetUp() override
    {
        XSessionTest::SetUp();
        if (!Ready())
            return;
        if (!SoundServer::MissingTools().isEmpty())
            GTEST_SKIP() << "needs " << SoundServer::MissingTools().join(", ").toStdString()
                         << " (bash scripts/install-deps.sh installs them)";
        server = std::make_unique<SoundServer>();
        ASSERT_TRUE(server->ok()) << server->error().toStdString();
        project.emplace(temp.path(), QStringLiteral("Porch"));
        WriteGameStartingOn(*project, QStringLiteral("First"), QString::fromLatin1(Title));
        project->settings().RunInWindow = true;
        project->writeGeneral();
        project->writeFile(QStringLiteral("Areas/") + GetParam().file, GetParam().bytes());
    }
    void TearDown() override
    {
        XSessionTest::TearDown();
        if (game)
            game->killGroup();
        storage::ResetProjectPaths();
    }

    // A frame on a colour whose channel 1 plays the test's file; a click anywhere on it carries out
    // the click record, when there is one.
    void WriteFrame(const QString& frame, const QColor& colour, const storage::SoundChannelRecord& channel,
                    const std::optional<storage::HotspotAction>& click)
    {
        storage::FrameSettings settings;
        settings.FrameStyle = 0;
        settings.FrameBackground = QString::number(storage::StoredColourNumber(colour));
        settings.Channels = ChannelOne(channel);
        WriteFrameSettings(*project, frame, settings);
        if (click)
            WriteFramePacks(*project, frame, {{HotspotRect(0, 0, 320, 200), *click, {}}});
    }
    storage::SoundChannelRecord playRecord(bool loop) const
    {
        return {0, false, loop, 10, QString::fromLatin1(GetParam().file)};
    }

    // Starts recording, then the game, which plays into the server.
    void StartGame()
    {
        ASSERT_TRUE(server->startRecording()) << server->error().toStdString();
        game = std::make_unique<RunningGame>(QStringLiteral(VH_RUN_PROGRAM), QDir::cleanPath(project->path()),
                                             QString::fromLatin1(Title));
        ASSERT_TRUE(game->ok()) << game->error().toStdString();
        const QMap<QString, QString> variables = server->clientVariables();
        for (auto it = variables.cbegin(); it != variables.cend(); ++it)
            qputenv(it.key().toLatin1(), it.value().toLocal8Bit());
        const auto unset = qScopeGuard([&] {
            for (const QString& name : variables.keys())
                qunsetenv(name.toLatin1());
        });
        ASSERT_TRUE(game->start(x.display())) << game->error().toStdString();
    }

    // Waits for the frame's colour and clicks its middle; the recording's length at the click.
    qint64 ClickOn(const QColor& colour)
    {
        std::optional<QPoint> centre;
        EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the frame"), [&] {
            return (centre = ColourCentre(x.screenshot(), colour)).has_value();
        })) << game->errorOutput().toStdString();
        const qint64 at = server->recordedMs();
        if (centre)
            x.click(*centre);
        return at;
    }

    // Waits until the frame's colour shows; the recording's length then.
    qint64 WaitForFrame(const QColor& colour, const QString& what)
    {
        EXPECT_TRUE(run_e2e::WaitFor(x, what, [&] { return ColourCentre(x.screenshot(), colour).has_value(); }))
            << game->errorOutput().toStdString();
        return server->recordedMs();
    }

    // Waits until the server hears the first sound; its stretch so far.
    std::optional<SoundStretch> WaitForFirstSound()
    {
        std::optional<SoundStretch> first;
        EXPECT_TRUE(run_e2e::WaitFor(x, QStringLiteral("the first sound at the server"), [&] {
            const QList<SoundStretch> heard = server->stretches();
            if (!heard.isEmpty())
                first = heard.first();
            return first.has_value();
        })) << game->errorOutput().toStdString() << server->log().toStdString();
        return first;
    }

    std::unique_ptr<SoundServer> server;
    std::optional<ProjectFixture> project;
    std::unique_ptr<RunningGame> game;
};

// The first frame's channel 1 loops the file; a click there stops the channel and opens the next
// frame. For ten seconds each pass starts one period after the one before, within a seam of one
// block; the loop still sounds when the click comes, and falls silent soon after the next frame
// shows.
TEST_P(RunSoundThroughServer, ALoopedFileSoundsAtItsPeriodUntilTheGameStopsIt)
{
    storage::HotspotAction stop = GoToAction(QStringLiteral("Next"));
    stop.Channels = ChannelOne({3, false, false, 10, QString()});
    WriteFrame(QStringLiteral("First"), FirstColour, playRecord(true), stop);
    WriteNewFrame(*project, QStringLiteral("Next"), 0, QString::number(storage::StoredColourNumber(NextColour)));
    ASSERT_NO_FATAL_FAILURE(StartGame());

    const std::optional<SoundStretch> first = WaitForFirstSound();
    ASSERT_TRUE(first);
    ASSERT_TRUE(server->waitForRecordedMs(first->startMs + LoopListenedMs + PassMs / 2));
    const qint64 clickMs = ClickOn(FirstColour);
    const qint64 stoppedMs = WaitForFrame(NextColour, QStringLiteral("the next frame, after the stop"));
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(server->waitForRecordedMs(stoppedMs + 3 * StopMs));
    server->stopRecording();

    const QList<SoundStretch> heard = Passes(server->stretches());
    const std::string text = "heard (ms from the recording's start): " + fixtures::StretchesText(heard).toStdString()
                             + "; clicked at " + std::to_string(clickMs) + ", next frame at " + std::to_string(stoppedMs);
    QList<qint64> periods;
    for (qsizetype i = 1; i < heard.size() && heard[i].startMs <= first->startMs + LoopListenedMs; ++i)
        periods << heard[i].startMs - heard[i - 1].startMs;
    EXPECT_GE(periods.size(), LoopListenedMs / PassMs - 1) << "too few passes in 10 s; " << text;
    for (qsizetype i = 0; i < periods.size(); ++i) {
        EXPECT_LE(periods[i], PassMs + SeamMs) << "a pass " << periods[i] << " ms after the one before; " << text;
        EXPECT_GE(periods[i], PassMs - SeamMs - (i == 0 ? StreamStartMs : 0))
            << "a pass " << periods[i] << " ms after the one before; " << text;
    }
    EXPECT_GE(heard.last().startMs, clickMs - PassMs - SeamMs) << "the loop fell silent before the stop; " << text;
    EXPECT_LE(heard.last().endMs, stoppedMs + StopMs) << "the loop sounds on after the stop; " << text;
}

// The first frame's channel 1 plays the file once; the next frame's channel 1 plays the same file,
// which a channel leaves alone while it still plays. Once the file has sounded its length (and its
// notes rung out), it has ended: the next frame, opened then, plays it again.
TEST_P(RunSoundThroughServer, AFilePlayedOnceEndsOnTime)
{
    WriteFrame(QStringLiteral("First"), FirstColour, playRecord(false), GoToAction(QStringLiteral("Next")));
    WriteFrame(QStringLiteral("Next"), NextColour, playRecord(false), std::nullopt);
    ASSERT_NO_FATAL_FAILURE(StartGame());

    const std::optional<SoundStretch> first = WaitForFirstSound();
    ASSERT_TRUE(first);
    // The file's length and its last notes' ringing from the first sound, then the end's allowance.
    const qint64 endedMs = first->startMs + std::max(PassMs, SoundMs + GetParam().ringMs) + EndMs;
    ASSERT_TRUE(server->waitForRecordedMs(endedMs));
    const qint64 clickMs = ClickOn(FirstColour);
    WaitForFrame(NextColour, QStringLiteral("the next frame"));
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(run_e2e::WaitUntil([&] { return Passes(server->stretches()).size() >= 2; }, 10000));
    server->stopRecording();

    const QList<SoundStretch> heard = Passes(server->stretches());
    const std::string text = "heard (ms from the recording's start): " + fixtures::StretchesText(heard).toStdString()
                             + "; clicked at " + std::to_string(clickMs);
    ASSERT_FALSE(heard.isEmpty());
    EXPECT_GE(heard[0].lengthMs(), SoundMs - SeamMs - StreamStartMs) << "the sound stopped early; " << text;
    EXPECT_LE(heard[0].lengthMs(), SoundMs + GetParam().ringMs + SeamMs) << "the sound went on; " << text;
    ASSERT_GE(heard.size(), 2) << "the file still played " << clickMs - first->startMs
                               << " ms after its first sound: the next frame did not play it again; " << text;
    EXPECT_GE(heard[1].startMs, clickMs) << "the file sounded again before the click; " << text;
}

INSTANTIATE_TEST_SUITE_P(Files, RunSoundThroughServer, ::testing::ValuesIn(PassFiles),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
