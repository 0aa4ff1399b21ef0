// The media library's engines at a bounded cost: one player of each kind for each engine, reused
// file after file; players that stop answering abandoned with their files; MIDI files through
// FluidSynth, hostile ones included; a video's pictures through one slot.
#include "HangGuard.h"
#include "MidiTunes.h"
#include "PollUntil.h"
#include "ProcessThreads.h"
#include "RecordingSoundSink.h"
#include "SoundFixtures.h"
#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/FluidSynthLibrary.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundFont.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSemaphore>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QVideoFrame>
#include <QVideoSink>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <ctime>
#include <map>
#include <mutex>
#include <thread>

using namespace platform;

namespace {

// The threads of this program, by task number, with the processor time each has used (in clock
// ticks, hundredths of a second).
std::map<QString, qint64> ThreadTimes()
{
    std::map<QString, qint64> times;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile status(tasks.filePath(task + QStringLiteral("/stat")));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray line = status.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 12)
            times[task] = fields[11].toLongLong() + fields[12].toLongLong();
    }
    return times;
}

// The name a thread of this program was given.
QString ThreadName(const QString& task)
{
    QFile name(QStringLiteral("/proc/self/task/%1/comm").arg(task));
    return name.open(QIODevice::ReadOnly) ? QString::fromUtf8(name.readAll().trimmed()) : QString();
}

// The threads that used more than 15 hundredths of a second of processor time over a second and
// a half while events ran: a thread that spins shows, however busy the machine.
QStringList ThreadsBusyOnce()
{
    const std::map<QString, qint64> before = ThreadTimes();
    QTest::qWait(1500);
    QStringList busy;
    for (const auto& [task, time] : ThreadTimes()) {
        const auto earlier = before.find(task);
        if (earlier != before.end() && time - earlier->second > 15)
            busy << task + QStringLiteral(" (") + ThreadName(task) + u')';
    }
    return busy;
}

// The threads that spin, now and then or all the time. A thread still ending what it was doing when
// stopped (on a loaded machine that may take a while) gets up to twenty seconds to fall quiet; once
// a stretch of a second and a half has passed without work, any thread at work in one of the next
// three stretches spins.
QStringList BusyThreads()
{
    QStringList busy = ThreadsBusyOnce();
    QElapsedTimer waited;
    waited.start();
    while (!busy.isEmpty() && waited.elapsed() < 20000)
        busy = ThreadsBusyOnce();
    for (int stretch = 0; stretch < 3 && busy.isEmpty(); ++stretch)
        busy = ThreadsBusyOnce();
    return busy;
}

// A motion-JPEG AVI of test pictures at ten a second, made by gst-launch-1.0; false when it could
// not be made.
bool WriteTestVideo(const QString& gst, const QString& path, int pictures, int width, int height)
{
    return QProcess::execute(gst, {"-q", "videotestsrc", QStringLiteral("num-buffers=%1").arg(pictures), "!",
                                   QStringLiteral("video/x-raw,width=%1,height=%2,framerate=10/1").arg(width).arg(height), "!",
                                   "jpegenc", "!", "avimux", "!", "filesink", "location=" + path})
           == 0;
}

bool HasSoundFont()
{
    return !media::GeneralMidiSoundFont().isEmpty();
}

// A thread that spins for half a second of processor time, then rests two and a half seconds, is
// seen within seconds; one that has ended its work is not. The spin is counted in the thread's own
// processor time: on a loaded machine half a second of the clock may give it far less.
TEST(BusyThreads, SeesAThreadThatSpinsNowAndThen)
{
    std::mutex mutex;
    std::condition_variable told;
    bool done = false;
    std::atomic<bool> ending{false};
    std::thread spinner([&] {
        const auto processorMs = [] {
            timespec now{};
            clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
            return qint64(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
        };
        std::unique_lock lock(mutex);
        while (!done) {
            lock.unlock();
            const qint64 from = processorMs();
            volatile unsigned long long count = 0;
            while (processorMs() - from < 500 && !ending)
                count = count + 1;
            lock.lock();
            // Rests until it is told to end, two and a half seconds at most.
            told.wait_for(lock, std::chrono::milliseconds(2500), [&] { return done; });
        }
    });
    QElapsedTimer looked;
    looked.start();
    const QStringList busy = BusyThreads();
    ending = true;
    {
        std::lock_guard lock(mutex);
        done = true;
    }
    told.notify_all();
    spinner.join();
    EXPECT_FALSE(busy.isEmpty());
    EXPECT_LT(looked.elapsed(), 40000);
    EXPECT_TRUE(BusyThreads().isEmpty());
}

class MediaEngine : public ::testing::Test {
protected:
    void SetUp() override { media::ForgetAbandonedPlayers(); }
    void TearDown() override
    {
        media::SetPlayerHold({});
        media::SetCommandDeadlineMilliseconds(0);
        media::ForgetAbandonedPlayers();
    }

    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Waits until the player has played its file and stopped, or has said why it cannot.
    static bool EndsOrSaysWhy(const QtMediaPlayer& player, int timeoutMs = 60000)
    {
        bool sawPlaying = false;
        return QTest::qWaitFor(
            [&] {
                sawPlaying = sawPlaying || player.PlayState() == PlayStatePlaying;
                return !player.lastError().isEmpty() || (sawPlaying && player.PlayState() == PlayStateStopped);
            },
            timeoutMs);
    }

    // A new engine whose ends and errors the test counts in `ends` and `errors`.
    std::unique_ptr<platform::MediaEngine> heardEngine()
    {
        std::unique_ptr<platform::MediaEngine> engine = NewMediaEngine();
        if (engine) {
            engine->setEndHandler([this] { ++ends; });
            engine->setErrorHandler([this](const QString& text) { errors << text; });
        }
        return engine;
    }

    QTemporaryDir folder;
    int ends = 0;
    QStringList errors;
};

// A player holds one thread for its sounds and one for its MIDI files, whatever it plays: files
// given faster than any player could end leave the thread count where one play leaves it, and
// the next files play to their ends.
TEST_F(MediaEngine, FileAfterFileReusesOnePlayerOfEachKind)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const QString sound = write("quiet.wav", fixtures::SilentWav(300));
    const QString tune = write("tune.mid", fixtures::MidiTune(2));
    QtMediaPlayer channel;
    QtMediaPlayer music;
    channel.setVolume(-3000);
    music.setVolume(-3000);
    channel.setFileName(sound);
    music.setFileName(tune);
    ASSERT_TRUE(EndsOrSaysWhy(music));
    ASSERT_EQ(music.lastError(), "");
    const int threadsAfterOnePlay = fixtures::ThreadCount();

    for (int round = 0; round < 1000; ++round) {
        // As the sound channels do: nothing, then the file.
        channel.setFileName(QString());
        channel.setFileName(sound);
        music.setFileName(QString());
        music.setFileName(round % 2 ? tune : sound);
    }
    EXPECT_LE(media::RunningPlayerThreads(), 4);
    EXPECT_TRUE(fixtures::PlaysToItsEnd(channel));
    EXPECT_EQ(channel.lastError(), "");
    music.setFileName(tune);
    EXPECT_TRUE(fixtures::PlaysToItsEnd(music));
    EXPECT_EQ(music.lastError(), "");
    EXPECT_LE(fixtures::ThreadCount(), threadsAfterOnePlay + 8);
}

// A player whose thread does not carry out a command within the deadline is abandoned: its file
// is refused from then on (until it changes), the engine makes a new player for the next file,
// and the window thread never waits. Past the limit of abandoned players no new one is made, while
// players that answer play on.
TEST_F(MediaEngine, APlayerThatStopsAnsweringIsAbandonedWithItsFile)
{
    const QString sound = write("quiet.wav", fixtures::SilentWav(300));
    // Shared with the held threads, which may wait in it after the test has ended.
    const auto released = std::make_shared<QSemaphore>();
    media::SetPlayerHold([released](const QString& path) {
        if (path.contains("held"))
            released->acquire();
    });
    media::SetCommandDeadlineMilliseconds(5000);
    QtMediaPlayer answering;
    answering.setVolume(-3000);
    answering.setFileName(sound);
    ASSERT_TRUE(fixtures::PlaysToItsEnd(answering));

    std::vector<std::unique_ptr<QtMediaPlayer>> players;
    for (int held = 0; held < media::AbandonedPlayerLimit; ++held) {
        SCOPED_TRACE(held);
        const QString path = write(QStringLiteral("held%1.wav").arg(held), fixtures::SilentWav(300));
        auto player = std::make_unique<QtMediaPlayer>();
        {
            fixtures::HangGuard guard("giving a file to a player, and asking it, while its thread is held");
            player->setFileName(path);
            player->Stop();
            player->Play();
            EXPECT_EQ(player->PlayState(), PlayStatePlaying);
            EXPECT_EQ(player->CurrentPosition(), 0.0);
            EXPECT_EQ(player->ImageSourceSize(), std::nullopt);
        }
        const QString stuck = media::StuckFileError(path);
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->lastError() == stuck; }, 30000)) << qPrintable(player->lastError());
        EXPECT_EQ(player->PlayState(), PlayStateStopped);
        // The same file is refused at once; another plays on a new player.
        player->setFileName(path);
        EXPECT_EQ(player->lastError(), stuck);
        if (held + 1 < media::AbandonedPlayerLimit) {
            player->setVolume(-3000);
            player->setFileName(sound);
            EXPECT_TRUE(fixtures::PlaysToItsEnd(*player));
            EXPECT_EQ(player->lastError(), "");
        }
        players.push_back(std::move(player));
    }
    // A changed file is given another chance; none is made past the limit.
    write("held0.wav", fixtures::SilentWav(400));
    EXPECT_FALSE(media::IsStuckFile(folder.filePath("held0.wav")));
    QtMediaPlayer late;
    late.setFileName(sound);
    EXPECT_EQ(late.lastError(), media::NoPlayerError(sound));
    EXPECT_EQ(late.PlayState(), PlayStateStopped);
    // The player that answered plays on.
    answering.setFileName(sound);
    EXPECT_TRUE(fixtures::PlaysToItsEnd(answering));
    {
        fixtures::HangGuard guard("deleting players whose threads are held");
        players.clear();
    }
    // Once the held threads have carried out what they were given and ended, their players no
    // longer count and their files play again.
    EXPECT_EQ(media::AbandonedPlayers(), media::AbandonedPlayerLimit);
    EXPECT_TRUE(media::IsStuckFile(folder.filePath("held1.wav")));
    released->release(media::AbandonedPlayerLimit);
    ASSERT_TRUE(QTest::qWaitFor([] { return media::AbandonedPlayers() == 0; }, 30000)) << media::AbandonedPlayers();
    EXPECT_FALSE(media::IsStuckFile(folder.filePath("held1.wav")));
    media::SetPlayerHold({});
    QtMediaPlayer again;
    again.setVolume(-3000);
    again.setFileName(folder.filePath("held1.wav"));
    EXPECT_TRUE(fixtures::PlaysToItsEnd(again));
    EXPECT_EQ(again.lastError(), "");
}

// The sound font read ahead (a game that holds MIDI files asks for it as it starts) is read once,
// before any MIDI player is made, and the first MIDI file plays with it: no player reads it again.
TEST_F(MediaEngine, TheSoundFontReadAheadServesTheFirstMidiFile)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    media::ForgetSoundFontReadAhead();
    const int loads = media::SoundFontLoads();
    platform::PrepareMidi();
    ASSERT_TRUE(QTest::qWaitFor(media::SynthesizerReadAheadWaits, 120000));
    EXPECT_EQ(media::SoundFontLoads(), loads + 1);

    QtMediaPlayer music;
    music.setVolume(-3000);
    music.setFileName(write("tune.mid", fixtures::MidiTune(2)));
    EXPECT_TRUE(fixtures::PlaysToItsEnd(music));
    EXPECT_EQ(music.lastError(), "");
    EXPECT_FALSE(media::SynthesizerReadAheadWaits());
    EXPECT_EQ(media::SoundFontLoads(), loads + 1);
}

// A MIDI player whose sound font waits its turn behind another player's load of it, itself or
// through the font read ahead, waits against its own deadline and is given up; the player whose
// load takes long (the system's work) is not, and plays once its load is done.
TEST_F(MediaEngine, AWaitBehindAnotherPlayersSoundFontLoadCountsAgainstTheDeadline)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    media::ForgetSoundFontReadAhead();
    media::SetCommandDeadlineMilliseconds(3000);
    // Shared with the loading thread, which may wait in the hold after the test has ended.
    const auto released = std::make_shared<QSemaphore>();
    const auto loads = std::make_shared<std::atomic<int>>(0);
    media::SetSoundFontLoadHold([released, loads] {
        if (loads->fetch_add(1) == 0)
            released->acquire();
    });
    const auto release = qScopeGuard([released] {
        media::SetSoundFontLoadHold({});
        released->release();
    });
    QtMediaPlayer loading;
    loading.setVolume(-3000);
    loading.setFileName(write("loading.mid", fixtures::MidiTune(2)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return loads->load() > 0; }, 60000));
    // The font read ahead now waits behind that load, and so does the player that takes it; the
    // one after loads the font itself, after that load too.
    platform::PrepareMidi();
    std::vector<std::unique_ptr<QtMediaPlayer>> behind;
    for (const QString name : {"ahead.mid", "itself.mid"}) {
        behind.push_back(std::make_unique<QtMediaPlayer>());
        behind.back()->setVolume(-3000);
        behind.back()->setFileName(write(name, fixtures::MidiTune(2)));
    }
    for (const auto& player : behind) {
        const QString stuck = media::StuckFileError(player->FileName());
        EXPECT_TRUE(QTest::qWaitFor([&] { return player->lastError() == stuck; }, 30000))
            << qPrintable(player->FileName()) << ": " << qPrintable(player->lastError());
    }
    EXPECT_EQ(loading.lastError(), "");
    media::SetSoundFontLoadHold({});
    released->release();
    ASSERT_TRUE(QTest::qWaitFor([] { return media::AbandonedPlayers() == 0; }, 60000)) << media::AbandonedPlayers();
    EXPECT_TRUE(EndsOrSaysWhy(loading));
    EXPECT_EQ(loading.lastError(), "");
    behind.clear();
    media::ForgetSoundFontReadAhead();
}

// Where FluidSynth cannot be loaded, MIDI files alone do not play, and say so naming it; a sound
// file plays on, and MIDI files play again once FluidSynth can be loaded.
TEST_F(MediaEngine, WithoutFluidSynthOnlyMidiFilesFailAndSaySo)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    media::ForgetSoundFontReadAhead();
    media::SetFluidSynthLibraryFileForTests("libfluidsynth-not-installed.so.3");
    auto restored = qScopeGuard([] { media::SetFluidSynthLibraryFileForTests(QByteArray()); });
    const QString tune = write("tune.mid", fixtures::MidiTune(2));
    // Read ahead too, as a game that holds MIDI files asks.
    platform::PrepareMidi();

    QtMediaPlayer music;
    music.setVolume(-3000);
    music.setFileName(tune);
    // The error and the stop come apart, in either order.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !music.lastError().isEmpty() && music.PlayState() == PlayStateStopped; }, 60000))
        << int(music.PlayState()) << qPrintable(music.lastError());
    EXPECT_TRUE(music.lastError().contains("FluidSynth")) << qPrintable(music.lastError());
    EXPECT_TRUE(music.lastError().contains("libfluidsynth-not-installed.so.3")) << qPrintable(music.lastError());
    EXPECT_EQ(music.PlayState(), PlayStateStopped);

    QtMediaPlayer sound;
    sound.setVolume(-3000);
    sound.setFileName(write("quiet.wav", fixtures::SilentWav(300)));
    EXPECT_TRUE(fixtures::PlaysToItsEnd(sound));
    EXPECT_EQ(sound.lastError(), "");

    restored.dismiss();
    media::SetFluidSynthLibraryFileForTests(QByteArray());
    QtMediaPlayer again;
    again.setVolume(-3000);
    again.setFileName(tune);
    EXPECT_TRUE(fixtures::PlaysToItsEnd(again));
    EXPECT_EQ(again.lastError(), "");
}

// A MIDI file plays through FluidSynth: it plays to its end, counted loops play it again before
// the end, an endless loop goes on until stopped, and pause and position act.
TEST_F(MediaEngine, AMidiFilePlaysItsLoopsPausesAndSeeks)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    const QString tune = write("tune.mid", fixtures::MidiTune(8)); // two seconds
    std::unique_ptr<platform::MediaEngine> engine = heardEngine();
    ASSERT_NE(engine, nullptr);
    engine->setGain(0.1f);

    // Twice through: the position goes back to the start once, and the end comes once.
    engine->setLoops(2);
    engine->setSource(tune);
    engine->play();
    qint64 previous = 0;
    int wraps = 0;
    // Counts the times the position goes back while the file plays.
    const auto countWraps = [&] {
        const qint64 at = engine->positionMilliseconds();
        if (engine->state() == PlayStatePlaying) {
            if (at + 500 < previous)
                ++wraps;
            previous = at;
        }
    };
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            countWraps();
            return ends > 0;
        },
        60000))
        << qPrintable(errors.join('\n'));
    EXPECT_EQ(wraps, 1);
    EXPECT_EQ(engine->state(), PlayStateStopped);
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    QTest::qWait(300);
    EXPECT_EQ(ends, 1);

    // Without end: three times round, still playing; then paused, moved, resumed and stopped.
    engine->setLoops(-1);
    engine->setSource(tune);
    engine->play();
    previous = 0;
    wraps = 0;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            countWraps();
            return wraps >= 3;
        },
        60000));
    EXPECT_EQ(engine->state(), PlayStatePlaying);
    EXPECT_EQ(ends, 1);
    engine->pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->state() == PlayStatePaused; }, 10000));
    engine->setPositionMilliseconds(1500);
    EXPECT_EQ(engine->positionMilliseconds(), 1500);
    QTest::qWait(300);
    EXPECT_NEAR(double(engine->positionMilliseconds()), 1500.0, 100.0); // paused: it stays
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return engine->positionMilliseconds() > 1600; }, 10000));
    engine->stop();
    EXPECT_EQ(engine->state(), PlayStateStopped);
    EXPECT_EQ(engine->positionMilliseconds(), 0);
    EXPECT_TRUE(BusyThreads().isEmpty());
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

// Hostile MIDI files play (their sound reaches the sound output) or say why; once stopped, none
// leaves a thread at work, and a tune plays after them on the same player.
// Two seconds of notes on channel 0 and the drum channel, each note on an instrument of its own:
// the programs from `first`, seven apart.
QByteArray InstrumentChangingMidi(int first)
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    for (int i = 0; i < 32; ++i) {
        events += MidiDelta(0) + char(0xC0) + char((first + 7 * i) % 128);
        events += MidiDelta(0) + char(0x90) + char(48 + i % 24) + char(100);
        events += MidiDelta(0) + char(0x99) + char(35 + i % 47) + char(100);
        events += MidiDelta(12) + char(0x80) + char(48 + i % 24) + char(64);
        events += MidiDelta(0) + char(0x89) + char(35 + i % 47) + char(64);
    }
    events += MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

// MIDI players share the sound font, whose instruments are taken up and let go as their channels
// change: six players, rendering as fast as they can, each changing its instrument every note, given
// new files three times over, all play with none failing.
TEST_F(MediaEngine, MidiPlayersSharingTheSoundFontPlayAtOnce)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    media::SetSoundSinkForTests("fakesink sync=false");
    const auto restored = qScopeGuard([] { media::SetSoundSinkForTests(QByteArray()); });
    std::vector<std::unique_ptr<QtMediaPlayer>> players;
    for (int i = 0; i < 6; ++i) {
        players.push_back(std::make_unique<QtMediaPlayer>());
        players.back()->setPlayCount(0);
    }
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        for (std::size_t i = 0; i < players.size(); ++i) {
            const int first = int(round * players.size() + i);
            players[i]->setFileName(write(QStringLiteral("changing%1.mid").arg(first), InstrumentChangingMidi(first)));
        }
        for (const auto& player : players) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return player->CurrentPosition() > 1.5 || !player->lastError().isEmpty(); }, 60000))
                << qPrintable(player->FileName()) << " at " << player->CurrentPosition() << " s";
            EXPECT_EQ(player->lastError(), "") << qPrintable(player->FileName());
        }
    }
}

TEST_F(MediaEngine, HostileMidiFilesPlayOrSayWhyAndLeaveNoThreadAtWork)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    struct Case {
        const char* name;
        QByteArray bytes;
        const char* error; // empty: it plays; "*": it plays or says why
    };
    const Case cases[] = {
        {"random events", fixtures::MidiThatHoldsItsParser(), ""},
        {"65535 tracks claimed, two there", fixtures::MidiClaimingTracks(65535), ""},
        {"three tracks claimed, two there, in RIFF", fixtures::RmidFile(fixtures::MidiClaimingTracks(3)), ""},
        {"tempo events of 0", fixtures::MidiOfTempoZero(), ""},
        {"division 0", fixtures::MidiHeader(0, 1, 0) + fixtures::MidiTrack(fixtures::MidiTuneEvents(4, 48, 500000)),
         "The MIDI file's header gives a division of 0."},
        {"broken structure", fixtures::MidiOfBrokenStructure(), "The MIDI file's header gives a division of 0."},
        {"endless events one tick apart", fixtures::MidiOfEndlessEvents(), "*"},
        {"no track", fixtures::MidiHeader(1, 2, 96), "The MIDI file holds no track."},
    };
    const QString tune = write("tune.mid", fixtures::MidiTune(2));
    fixtures::RecordingSoundSink sink(folder.filePath("played.raw"));
    QtMediaPlayer player;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const QString path = write(QStringLiteral("hostile.mid"), test.bytes);
        sink.forget();
        {
            fixtures::HangGuard guard(std::string("giving the player ") + test.name);
            player.setFileName(path);
        }
        const auto heard = [&sink] { return !sink.stretches().isEmpty(); };
        const bool playsOrSaysWhy = QTest::qWaitFor([&] { return !player.lastError().isEmpty() || heard(); }, 60000);
        if (QByteArray(test.error) == "*") {
            EXPECT_TRUE(playsOrSaysWhy);
        } else if (test.error[0]) {
            EXPECT_EQ(player.lastError(), test.error);
            EXPECT_FALSE(heard());
        } else {
            EXPECT_TRUE(heard()) << "no sound reached the output";
            EXPECT_EQ(player.lastError(), "");
        }
        {
            fixtures::HangGuard guard(std::string("stopping the player of ") + test.name);
            player.Stop();
        }
        const QStringList busy = BusyThreads();
        EXPECT_TRUE(busy.isEmpty()) << qPrintable(busy.join(", "));
        sink.forget();
        player.setFileName(tune);
        EXPECT_TRUE(fixtures::PlaysToItsEnd(player));
        EXPECT_EQ(player.lastError(), "");
        EXPECT_TRUE(heard()) << "the tune after it was not heard";
    }
}

// Three organ notes of 250 ms, one every 500 ms: a tempo track (250,000 microseconds a quarter at
// 100 ticks a quarter make a tick 2.5 ms, where the tempo a file leaves out would make it 5 ms),
// then the notes' track, in a format-1 file whose header claims `claimed` tracks.
struct TuneNote {
    qint64 startMs;
    qint64 lengthMs;
};
const TuneNote OrganNotes[] = {{0, 250}, {500, 250}, {1000, 250}};
constexpr double OrganTickMs = 2.5;

QByteArray OrganNotesClaimingTracks(quint16 claimed)
{
    using fixtures::MidiDelta;
    const QByteArray tempo = MidiDelta(0) + QByteArray("\xFF\x51\x03\x03\xD0\x90", 6) + MidiDelta(0) + QByteArray("\xFF\x2F\x00", 3);
    QByteArray notes = MidiDelta(0) + QByteArray("\xC0\x10", 2);
    qint64 at = 0;
    for (const TuneNote& note : OrganNotes) {
        notes += MidiDelta(quint32((note.startMs - at) / OrganTickMs)) + QByteArray("\x90\x48\x64", 3);
        notes += MidiDelta(quint32(note.lengthMs / OrganTickMs)) + QByteArray("\x80\x48\x40", 3);
        at = note.startMs + note.lengthMs;
    }
    notes += MidiDelta(quint32(250 / OrganTickMs)) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(1, claimed, 100) + fixtures::MidiTrack(tempo) + fixtures::MidiTrack(notes);
}

// The same tune behind a header that claims as many tracks as it holds, or more, in a RIFF file or
// not, plays as the tune does: each note sounds at its time for its length (and the ringing of an
// organ's release), and nothing else sounds.
TEST_F(MediaEngine, AFileClaimingMoreTracksThanItHoldsPlaysAsTheTuneDoes)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    // A note's edges are found within a block of samples and a 5 ms window; an organ rings for
    // 150 ms at most after its note ends.
    constexpr qint64 EdgeMs = 20;
    constexpr qint64 RingMs = 150;
    fixtures::RecordingSoundSink sink(folder.filePath("played.raw"));
    for (const quint16 claimed : {quint16(2), quint16(3), quint16(65535)}) {
        for (const bool riff : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1 tracks claimed%2").arg(claimed).arg(riff ? " in RIFF" : "").toStdString());
            const QByteArray midi = OrganNotesClaimingTracks(claimed);
            sink.forget();
            QtMediaPlayer player;
            player.setFileName(write("claims.mid", riff ? fixtures::RmidFile(midi) : midi));
            EXPECT_TRUE(fixtures::PlaysToItsEnd(player));
            EXPECT_EQ(player.lastError(), "");
            const QList<fixtures::SoundStretch> heard = sink.stretches(50);
            const std::string text = "heard " + fixtures::StretchesText(heard).toStdString();
            ASSERT_EQ(heard.size(), qsizetype(std::size(OrganNotes))) << text;
            for (qsizetype i = 0; i < heard.size(); ++i) {
                EXPECT_NEAR(double(heard[i].startMs), double(OrganNotes[i].startMs), double(EdgeMs)) << "note " << i << "; " << text;
                EXPECT_GE(heard[i].lengthMs(), OrganNotes[i].lengthMs - EdgeMs) << "note " << i << "; " << text;
                EXPECT_LE(heard[i].lengthMs(), OrganNotes[i].lengthMs + RingMs) << "note " << i << "; " << text;
            }
        }
    }
}

// A MIDI file whose rendering costs more processor time than most of the time it plays is stopped
// with its error once it has played a stretch, long before its end, and tells no end; the next
// file plays on the same engine.
TEST_F(MediaEngine, AMidiFileThatCostsMoreProcessorTimeThanItPlaysIsStopped)
{
    if (!HasSoundFont())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    fixtures::RecordingSoundSink sink(folder.filePath("played.raw"));
    const QString heavy = write("heavy.mid", fixtures::MidiOfResetFlood());
    const QString tune = write("tune.mid", fixtures::MidiTune(2));
    std::unique_ptr<platform::MediaEngine> engine = heardEngine();
    ASSERT_NE(engine, nullptr);
    engine->setSource(heavy);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty() || ends > 0; }, 120000)) << "recorded " << sink.recordedMs() << " ms";
    EXPECT_EQ(errors.join('\n').toStdString(), "The MIDI file \"heavy.mid\" holds more events than can be played; it is stopped.");
    EXPECT_EQ(ends, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return engine->state() == PlayStateStopped; }, 10000));
    // Stopped after the stretch of two seconds it is measured over, of the ten it lasts.
    EXPECT_LE(sink.recordedMs(), 3000);
    EXPECT_TRUE(BusyThreads().isEmpty());

    errors.clear();
    sink.forget();
    engine->setSource(tune);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty() || ends > 0; }, 60000));
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(sink.stretches().isEmpty()) << "the tune after it was not heard";
}

// A player abandoned with the file it was given: what its thread tells of that file once it answers
// again (here, that the file is gone) is not heard, though no other file has been given since.
TEST_F(MediaEngine, WhatAnAbandonedPlayerTellsLateIsNotHeard)
{
    const QString held = write("held.mid", fixtures::MidiTune(2));
    const auto released = std::make_shared<QSemaphore>();
    media::SetPlayerHold([released, held](const QString& path) {
        if (path == held)
            released->acquire();
    });
    media::SetCommandDeadlineMilliseconds(3000);
    std::unique_ptr<platform::MediaEngine> engine = heardEngine();
    ASSERT_NE(engine, nullptr);
    engine->setSource(held);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errors.isEmpty(); }, 60000));
    EXPECT_EQ(errors, QStringList{media::StuckFileError(held)});
    // Its thread then finds no file.
    ASSERT_TRUE(QFile::remove(held));
    released->release();
    ASSERT_TRUE(QTest::qWaitFor([] { return media::AbandonedPlayers() == 0; }, 30000)) << media::AbandonedPlayers();
    // What the thread posted before it ended has come by now.
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, QStringList{media::StuckFileError(held)});
    EXPECT_EQ(ends, 0);
}

// A rate that cannot play (0, negative, not a number) plays a video at its own pace, as it does a
// sound file or a MIDI file: the video plays to its end.
TEST_F(MediaEngine, AVideoGivenARateThatCannotPlayPlaysAtItsOwnPace)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools; scripts/install-deps.sh installs it)";
    const QString video = folder.filePath("short.avi");
    ASSERT_TRUE(WriteTestVideo(gst, video, 10, 64, 48));
    for (const double rate : {0.0, -1.0, std::nan("")}) {
        SCOPED_TRACE(rate);
        QVideoSink output;
        QtMediaPlayer player;
        player.setVideoOutput(&output);
        player.setVolume(-3000);
        player.setRate(rate);
        player.setFileName(video);
        EXPECT_TRUE(EndsOrSaysWhy(player, 30000)) << "still " << player.PlayState() << " at " << player.CurrentPosition();
        EXPECT_EQ(player.lastError(), "");
    }
}

// Engines ended while their files start, their video output given and taken back meanwhile, again
// and again: nothing their threads do after reaches what has gone (the sanitizer build tells).
TEST_F(MediaEngine, EnginesEndedWhileTheirFilesStartLeaveNothingBehind)
{
    QStringList files{write("quiet.wav", fixtures::SilentWav(200))};
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    const QString video = folder.filePath("short.avi");
    if (!gst.isEmpty() && WriteTestVideo(gst, video, 5, 32, 24))
        files << video;
    for (int round = 0; round < 200; ++round) {
        auto output = std::make_unique<QVideoSink>();
        std::unique_ptr<platform::MediaEngine> engine = heardEngine();
        ASSERT_NE(engine, nullptr);
        engine->setGain(0);
        engine->setVideoOutput(output.get());
        engine->setSource(files[round % files.size()]);
        engine->play();
        engine->setVideoOutput(nullptr);
        output.reset();
        if (round % 10 == 0)
            QCoreApplication::processEvents();
    }
    EXPECT_TRUE(QTest::qWaitFor([] { return media::RunningPlayerThreads() == 0; }, 120000)) << media::RunningPlayerThreads();
    EXPECT_TRUE(errors.isEmpty()) << qPrintable(errors.join('\n'));
}

// A video's pictures wait in one slot for the window thread: while it is busy, one picture is
// fetched when it comes back, not every picture made meanwhile; after another file is given, no
// picture of the first reaches the output.
TEST_F(MediaEngine, AVideosPicturesWaitInOneSlotAndNoneOfThePreviousFileShows)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools; scripts/install-deps.sh installs it)";
    const auto video = [&](const char* name, int width, int height) {
        const QString path = folder.filePath(name);
        EXPECT_EQ(QProcess::execute(gst, {"-q", "videotestsrc", "num-buffers=300", "!",
                                          QStringLiteral("video/x-raw,width=%1,height=%2,framerate=25/1").arg(width).arg(height),
                                          "!", "jpegenc", "!", "avimux", "!", "filesink", "location=" + path}),
                  0);
        return path;
    };
    const QString first = video("first.avi", 64, 48);
    const QString second = video("second.avi", 96, 72);
    QVideoSink output;
    QList<QSize> shown;
    QObject::connect(&output, &QVideoSink::videoFrameChanged, [&shown](const QVideoFrame& frame) {
        if (frame.isValid())
            shown << frame.size();
    });
    std::unique_ptr<platform::MediaEngine> engine = NewMediaEngine();
    ASSERT_NE(engine, nullptr);
    engine->setVideoOutput(&output);
    engine->setSource(first);
    engine->play();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 60000)) << "no picture of the video is shown";

    // The window thread is busy while the video plays on for a second: some 25 pictures are made
    // meanwhile. (The position comes from the player's thread, without the window thread.)
    const auto busyWhileItPlays = [&engine](qint64 milliseconds) {
        const qint64 from = engine->positionMilliseconds();
        return fixtures::WaitUntil([&] { return engine->positionMilliseconds() >= from + milliseconds; }, 60000, 10);
    };
    ASSERT_TRUE(busyWhileItPlays(1000)) << "the video does not play on";
    shown.clear();
    QCoreApplication::processEvents();
    EXPECT_LE(shown.size(), 1);

    // Another file is given while pictures of the first are on their way.
    ASSERT_TRUE(busyWhileItPlays(300)) << "the video does not play on";
    engine->setSource(second);
    engine->play();
    shown.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.size() >= 3; }, 60000)) << "no picture of the second video is shown";
    for (const QSize& size : shown)
        EXPECT_EQ(size, QSize(96, 72));
    engine->stop();
}

// Videos that cannot play (noise, an empty file, a file cut inside its header), given to the video
// player one after another as a frame's video is (twice, then played, then stopped), again and
// again: each time the player says it cannot play and stops. GStreamer's decoder drops the error of
// a demuxer that fails while it is still being tried, which it does now and then for the cut file
// (the busier the machine, the more often): that file never loads, and the player says so once the
// deadline has passed.
TEST_F(MediaEngine, VideosThatCannotPlaySaySoEveryTime)
{
    const QString gst = QStandardPaths::findExecutable(QStringLiteral("gst-launch-1.0"));
    if (gst.isEmpty())
        GTEST_SKIP() << "gst-launch-1.0 is not installed (gstreamer1.0-tools; scripts/install-deps.sh installs it)";
    const QString whole = folder.filePath("whole.avi");
    ASSERT_TRUE(WriteTestVideo(gst, whole, 30, 64, 48));
    QFile wholeFile(whole);
    ASSERT_TRUE(wholeFile.open(QIODevice::ReadOnly));
    QByteArray noise;
    for (int i = 0; i < 2000; ++i)
        noise += char((i * 7919) % 251);
    const QString files[] = {write("noise.avi", noise), write("empty.avi", QByteArray()),
                             write("cut.avi", wholeFile.readAll().left(100))};
    media::SetCommandDeadlineMilliseconds(3000);
    QVideoSink output;
    QtMediaPlayer player;
    player.setVideoOutput(&output);
    player.setAutoStart(false);
    for (int round = 0; round < 8; ++round) {
        for (const QString& file : files) {
            SCOPED_TRACE(QStringLiteral("round %1, %2").arg(round).arg(QFileInfo(file).fileName()).toStdString());
            player.setFileName(file);
            player.setFileName(file);
            player.Play();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !player.lastError().isEmpty(); }, 60000)) << "no error told";
            EXPECT_TRUE(QTest::qWaitFor([&] { return player.PlayState() == PlayStateStopped; }, 60000)) << "still playing";
            player.Stop();
        }
    }
}

} // namespace
