// How soon a sound is heard, and what playing MIDI files costs in memory.
//
// Each measure runs in a program of its own (this one, started again with "--child"), whose sound
// device is an ALSA device that writes what it plays to a file: the time from the file given to
// the player to the first bytes of sound in that file. Measured for a MIDI file through the media
// library (FluidSynth), for a WAV file of the same length through the media library (Qt
// Multimedia), and for the same MIDI file through a QMediaPlayer of its own, GStreamer's MIDI path
// that the library replaced (a new player for every file, as the library had then). "first" is the
// first file a program plays (the sound font is read then); "first of a game" is the first MIDI
// file of a game that holds MIDI files, whose start has the sound font read ahead (the file is given
// once that is done, as while a title screen shows); "next" is a second file on the same player (on
// a new player for GStreamer's path). The rounds are taken in turns and compared by their
// medians. Then the resident memory of a program with one and with seven MIDI files playing at
// once, both ways.
//
// Then, through a sound server of the bench's own (a PulseAudio server whose null sink plays in real
// time, recorded from its monitor), looped files and files played once: a pass of half a second
// (a quarter second of sound, then silence), as a WAV and as a MIDI file, looped for six seconds
// by the library and by Qt Multimedia's own loop (a QMediaPlayer with setLoops; for the MIDI file,
// GStreamer's MIDI path): the seam is how far each pass starts from one period after the one
// before. Played once, the end is the time from the play to the end event, less the file's length
// (so it holds the first sound's delay too). Beside them: each loop's mean period against the file's
// length; the time between the strokes of a tune (written 250 ms apart) whose volume changes every
// 16 ms, as a fade's does; and how soon a looped file played again after a stop sounds, by the
// server's recording. The resident memory is given for MIDI files and for as many WAV files
// (each of a different instrument, for seven MIDI files). Then, for dense MIDI and MIDI players
// beside each other: the level of a dense looped chord pass by pass, the end of a short note after a
// big chord against alone, the longest silence of a plain loop beside sixteen players that change
// instrument before every note, and the resident memory after they stop. Needs gstreamer1.0-alsa, gstreamer1.0-plugins-bad,
// fluid-soundfont-gm, pulseaudio, pulseaudio-utils and gstreamer1.0-pulseaudio.
#include "MidiTunes.h"
#include "ResidentMemory.h"
#include "SoundFixtures.h"
#include "SoundServer.h"
#include "support/RatioReporter.h"

#include "platform/MediaEngine.h"
#include "platform/MediaPlayer.h"
#include "platform/media/SystemMediaLibrary.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int Rounds = 7;
constexpr int TimeoutMs = 30000;

// ---- The child: one measure ----

// Waits until the device file holds sound (a byte that is not 0) after `from`; the milliseconds
// waited, or -1.
double WaitForSound(const QString& device, qint64 from, const QElapsedTimer& clock)
{
    QFile file(device);
    qint64 read = from;
    while (clock.elapsed() < TimeoutMs) {
        if (file.isOpen() || file.open(QIODevice::ReadOnly)) {
            // A device opened again (a player lets it go when idle) starts its file afresh.
            if (file.size() < read)
                read = 0;
            file.seek(read);
            const QByteArray bytes = file.readAll();
            if (std::any_of(bytes.cbegin(), bytes.cend(), [](char byte) { return byte != 0; }))
                return double(clock.nsecsElapsed()) / 1e6;
            read += bytes.size();
        }
        QTest::qWait(1);
    }
    return -1;
}

// Waits while events run until the device file stops growing.
void WaitForQuiet(const QString& device)
{
    qint64 size = -1;
    for (int steady = 0; steady < 5;) {
        QTest::qWait(100);
        const qint64 now = QFileInfo(device).size();
        steady = now == size ? steady + 1 : 0;
        size = now;
    }
}

// A player of either way, as the measure sees it.
class Player {
public:
    virtual ~Player() = default;
    virtual void play(const QString& file) = 0;
    virtual void stop() = 0;
};

class LibraryPlayer : public Player {
public:
    LibraryPlayer() { player_.setPlayCount(0); }
    void play(const QString& file) override { player_.setFileName(file); }
    void stop() override { player_.Stop(); }

private:
    platform::QtMediaPlayer player_;
};

// GStreamer's own path: a new QMediaPlayer for every file, as the library made before.
class GStreamerPlayer : public Player {
public:
    void play(const QString& file) override
    {
        output_ = std::make_unique<QAudioOutput>();
        player_ = std::make_unique<QMediaPlayer>();
        player_->setAudioOutput(output_.get());
        player_->setSource(QUrl::fromLocalFile(file));
        player_->play();
    }
    void stop() override
    {
        if (player_)
            player_->stop();
    }

private:
    std::unique_ptr<QAudioOutput> output_;
    std::unique_ptr<QMediaPlayer> player_;
};

std::unique_ptr<Player> NewPlayer(const QString& way)
{
    if (way == QLatin1String("library"))
        return std::make_unique<LibraryPlayer>();
    return std::make_unique<GStreamerPlayer>();
}


// Plays the file once into the sound server the environment names while its volume goes between
// two levels every 16 ms.
int PlayUnderAVolumeRamp(const QString& file)
{
    platform::QtMediaPlayer player;
    player.setPlayCount(1);
    player.setFileName(file);
    bool sawPlaying = false;
    for (int frame = 0; frame < TimeoutMs / 16; ++frame) {
        player.setVolume(frame % 2 ? -200 : 0);
        QTest::qWait(16);
        sawPlaying = sawPlaying || player.PlayState() == platform::PlayStatePlaying;
        if (sawPlaying && player.PlayState() == platform::PlayStateStopped)
            return 0;
    }
    return 1;
}

// The milliseconds recorded so far in the server's recording.
qint64 RecordedMs(const QString& recording)
{
    return QFileInfo(recording).size() * 1000 / (fixtures::RecordingRate * fixtures::RecordingFrameBytes);
}

int PlayAgainAfterAStop(const QString& file, const QString& recording)
{
    platform::QtMediaPlayer player;
    player.setPlayCount(0);
    const auto firstSoundAfter = [&](qint64 given) {
        qint64 first = -1;
        const bool heard = QTest::qWaitFor(
            [&] {
                QFile read(recording);
                if (!read.open(QIODevice::ReadOnly))
                    return false;
                for (const fixtures::SoundStretch& stretch : fixtures::SoundStretches(read.readAll())) {
                    if (stretch.startMs >= given) {
                        first = stretch.startMs;
                        return true;
                    }
                }
                return false;
            },
            TimeoutMs);
        return heard ? first : -1;
    };
    player.setFileName(file);
    if (firstSoundAfter(0) < 0)
        return 1;
    QTest::qWait(700);
    player.Stop();
    QTest::qWait(300);
    const qint64 given = RecordedMs(recording);
    player.Play();
    const qint64 first = firstSoundAfter(given);
    if (first < 0)
        return 1;
    std::printf("%lld\n", static_cast<long long>(first - given));
    return 0;
}

// Plays the file into the sound server the environment names: looped for `milliseconds`, or once,
// printing the milliseconds from the play to the end event less `milliseconds` (the file's length).
int PlayIntoServer(bool loop, const QString& way, const QString& file, int milliseconds)
{
    QElapsedTimer clock;
    bool ended = false;
    std::unique_ptr<platform::QtMediaPlayer> library;
    std::unique_ptr<QAudioOutput> output;
    std::unique_ptr<QMediaPlayer> qt;
    if (way == QLatin1String("library")) {
        library = std::make_unique<platform::QtMediaPlayer>();
        library->setPlayCount(loop ? 0 : 1);
        clock.start();
        library->setFileName(file);
    } else {
        output = std::make_unique<QAudioOutput>();
        qt = std::make_unique<QMediaPlayer>();
        qt->setAudioOutput(output.get());
        qt->setLoops(loop ? int(QMediaPlayer::Infinite) : 1);
        QObject::connect(qt.get(), &QMediaPlayer::mediaStatusChanged, [&ended](QMediaPlayer::MediaStatus status) {
            ended = ended || status == QMediaPlayer::EndOfMedia;
        });
        clock.start();
        qt->setSource(QUrl::fromLocalFile(file));
        qt->play();
    }
    if (loop) {
        QTest::qWait(milliseconds);
        return 0;
    }
    bool sawPlaying = false;
    const bool done = QTest::qWaitFor(
        [&] {
            if (qt)
                return ended;
            sawPlaying = sawPlaying || library->PlayState() == platform::PlayStatePlaying;
            return sawPlaying && library->PlayState() == platform::PlayStateStopped;
        },
        TimeoutMs);
    if (!done)
        return 1;
    std::printf("%.2f\n", double(clock.nsecsElapsed()) / 1e6 - milliseconds);
    return 0;
}

// Plays the note file once, after the chord file looped for a second and stopped on the same player
// when one is given ("-" for none); prints the milliseconds from the note's play to its end event.
int NoteEndAfterAChord(const QString& chord, const QString& note)
{
    platform::QtMediaPlayer player;
    if (chord != QLatin1String("-")) {
        player.setPlayCount(0);
        player.setFileName(chord);
        if (!QTest::qWaitFor([&] { return player.CurrentPosition() > 0.8; }, TimeoutMs))
            return 1;
        player.Stop();
        if (!QTest::qWaitFor([&] { return player.PlayState() == platform::PlayStateStopped; }, TimeoutMs))
            return 1;
    }
    player.setPlayCount(1);
    QElapsedTimer clock;
    clock.start();
    player.setFileName(note);
    bool sawPlaying = false;
    if (!QTest::qWaitFor(
            [&] {
                sawPlaying = sawPlaying || player.PlayState() == platform::PlayStatePlaying;
                return sawPlaying && player.PlayState() == platform::PlayStateStopped;
            },
            TimeoutMs))
        return 1;
    std::printf("%.1f\n", double(clock.nsecsElapsed()) / 1e6);
    return 0;
}

// Loops the first file into the environment's sound server; beside it, sixteen players play the
// others (into a sink of no device, in real time) for six seconds, then stop. Prints where in the
// server's recording the others played (from and to, in ms), and the resident memory (KiB) before
// they started, while they played and three seconds after they stopped.
int LoopBesideStorms(const QStringList& files, const QString& recording)
{
    platform::QtMediaPlayer loop;
    loop.setPlayCount(0);
    loop.setFileName(files.front());
    if (!QTest::qWaitFor([&] { return loop.CurrentPosition() > 0.3; }, TimeoutMs))
        return 1;
    QTest::qWait(1000);
    const qint64 before = fixtures::ProcessStatusKiB("VmRSS");
    platform::media::SetSoundSinkForTests("fakesink sync=true");
    const qint64 from = RecordedMs(recording);
    qint64 during = 0;
    {
        std::vector<std::unique_ptr<platform::QtMediaPlayer>> storms;
        for (int i = 0; i < 16; ++i) {
            storms.push_back(std::make_unique<platform::QtMediaPlayer>());
            storms.back()->setPlayCount(0);
            storms.back()->setFileName(files[1 + i % (files.size() - 1)]);
        }
        QTest::qWait(6000);
        during = fixtures::ProcessStatusKiB("VmRSS");
        for (const auto& storm : storms)
            storm->Stop();
    }
    const qint64 to = RecordedMs(recording);
    QTest::qWait(3000);
    std::printf("%lld %lld %lld %lld %lld\n", static_cast<long long>(from), static_cast<long long>(to),
                static_cast<long long>(before), static_cast<long long>(during),
                static_cast<long long>(fixtures::ProcessStatusKiB("VmRSS")));
    return 0;
}

// --child loop|once <library|qt> <file> <milliseconds>: plays into the environment's sound server.
// --child first|ahead|next <library|gstreamer> <file> <device>: prints the milliseconds to sound.
// --child memory <library|gstreamer> <file[,file...]> <count>: prints the resident KiB with count
// playing (the files in turn).
// --child ramp library <file> 0: plays the file once while its volume changes every 16 ms.
// --child again library <file> <recording>: loops the file, stops it, plays it again, and prints
// the milliseconds from that play to its first sound in the server's recording.
// --child noteend library <chord file or -> <note file>: the note's end after the chord, or alone.
// --child storms library <loop,storm...> <recording>: a loop beside sixteen instrument storms.
int Child(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    platform::UseLinkedMediaLibrary();
    const QString what = QString::fromLocal8Bit(argv[2]);
    const QString way = QString::fromLocal8Bit(argv[3]);
    const QString file = QString::fromLocal8Bit(argv[4]);
    if (what == QLatin1String("memory")) {
        const int count = QString::fromLocal8Bit(argv[5]).toInt();
        std::vector<std::unique_ptr<Player>> players;
        const QStringList files = file.split(u',');
        for (int i = 0; i < count; ++i) {
            players.push_back(NewPlayer(way));
            players.back()->play(files[i % files.size()]);
        }
        QTest::qWait(3000);
        std::printf("%lld\n", static_cast<long long>(fixtures::ProcessStatusKiB("VmRSS")));
        return 0;
    }
    if (what == QLatin1String("ramp"))
        return PlayUnderAVolumeRamp(file);
    if (what == QLatin1String("noteend"))
        return NoteEndAfterAChord(file, QString::fromLocal8Bit(argv[5]));
    if (what == QLatin1String("storms"))
        return LoopBesideStorms(file.split(u','), QString::fromLocal8Bit(argv[5]));
    if (what == QLatin1String("again"))
        return PlayAgainAfterAStop(file, QString::fromLocal8Bit(argv[5]));
    if (what == QLatin1String("loop") || what == QLatin1String("once"))
        return PlayIntoServer(what == QLatin1String("loop"), way, file, QString::fromLocal8Bit(argv[5]).toInt());
    const QString device = QString::fromLocal8Bit(argv[5]);
    if (what == QLatin1String("ahead")) {
        // As a game that holds MIDI files starts.
        platform::PrepareMidi();
        if (!QTest::qWaitFor(platform::media::SynthesizerReadAheadWaits, TimeoutMs))
            return 1;
    }
    std::unique_ptr<Player> player = NewPlayer(way);
    if (what == QLatin1String("next")) {
        QElapsedTimer first;
        first.start();
        player->play(file);
        if (WaitForSound(device, 0, first) < 0)
            return 1;
        player->stop();
        WaitForQuiet(device);
        if (way != QLatin1String("library"))
            player = NewPlayer(way);
    }
    const qint64 from = QFileInfo(device).size();
    QElapsedTimer clock;
    clock.start();
    player->play(file);
    const double milliseconds = WaitForSound(device, std::max<qint64>(from, 0), clock);
    std::printf("%.2f\n", milliseconds);
    return milliseconds < 0 ? 1 : 0;
}

// ---- Through a sound server of the bench's own ----

constexpr int PassMs = 500;
constexpr int LoopMs = 6000;

struct LoopHeard {
    // How far each pass started from one period after the one before, in milliseconds.
    std::vector<double> seams;
    // From the first pass's start to the last's, over the passes between: the loop's period.
    double periodMs = 0;
};

// Runs this program as a child (`arguments` after "--child") that plays into the server; what it
// printed once it has ended well, or nothing.
std::optional<QByteArray> RunChildIntoServer(const fixtures::SoundServer& server, const QStringList& arguments)
{
    if (!server.ok())
        return std::nullopt;
    QProcess child;
    child.setProcessEnvironment(server.clientEnvironment());
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    return child.readAllStandardOutput();
}

// Has the server's sink play as a desktop's does: a null sink that no one listens to closely plays
// what it is given in blocks of up to two seconds, so a new stream may wait that long to be heard.
// A reader of short latency keeps it at a sound card's pace.
bool AtADesktopsPace(fixtures::SoundServer& server)
{
    return server.startRecording();
}

// The number a child printed.
std::optional<double> PrintedNumber(const std::optional<QByteArray>& printed)
{
    bool ok = false;
    const double value = printed ? printed->trimmed().toDouble(&ok) : 0;
    return ok ? std::optional<double>(value) : std::nullopt;
}

// What a loop of the file sounds like; nothing when the server or the child failed.
std::optional<LoopHeard> HearLoop(const QString& way, const QString& file)
{
    fixtures::SoundServer server;
    if (!server.startRecording() || !RunChildIntoServer(server, {"loop", way, file, QString::number(LoopMs)}))
        return std::nullopt;
    server.stopRecording();
    const QList<fixtures::SoundStretch> passes = fixtures::JoinStretches(server.stretches(), 150);
    LoopHeard heard;
    for (qsizetype i = 1; i < passes.size(); ++i)
        heard.seams.push_back(std::abs(double(passes[i].startMs - passes[i - 1].startMs - PassMs)));
    if (passes.size() > 1)
        heard.periodMs = double(passes.last().startMs - passes.first().startMs) / double(passes.size() - 1);
    // A loop that fell silent has a seam as long as the silence left.
    if (passes.isEmpty() || server.recordedMs() - passes.last().endMs > PassMs)
        heard.seams.push_back(double(server.recordedMs() - (passes.isEmpty() ? 0 : passes.last().endMs)));
    return heard;
}

// The mean time between the strokes of a tune played once under a volume ramp, in milliseconds.
std::optional<double> StrokesApartUnderARamp(const QString& file)
{
    fixtures::SoundServer server;
    if (!server.startRecording() || !RunChildIntoServer(server, {"ramp", "library", file, "0"}))
        return std::nullopt;
    server.stopRecording();
    const QList<fixtures::SoundStretch> strokes = fixtures::JoinStretches(server.stretches(), 50);
    if (strokes.size() < 2)
        return std::nullopt;
    return double(strokes.last().startMs - strokes.first().startMs) / double(strokes.size() - 1);
}

// The milliseconds from a play after a stop to its first sound.
std::optional<double> PlayAfterAStop(const QString& file)
{
    fixtures::SoundServer server;
    if (!server.startRecording())
        return std::nullopt;
    return PrintedNumber(RunChildIntoServer(server, {"again", "library", file, server.recordingFile()}));
}

std::optional<double> EndDelay(const QString& way, const QString& file)
{
    fixtures::SoundServer server;
    if (!AtADesktopsPace(server))
        return std::nullopt;
    return PrintedNumber(RunChildIntoServer(server, {"once", way, file, QString::number(PassMs)}));
}

// ---- The parent: rounds in turns ----

struct Files {
    QTemporaryDir folder;
    QString midi, wav, home, device, passWav, passMidi, strokes, instruments, longWav;
};

Files* Prepared = nullptr;

// Runs this program as a child with its sound device in the prepared home; its one line of output.
std::optional<double> RunChild(const QStringList& arguments)
{
    QFile::remove(Prepared->device);
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), Prepared->home);
    environment.remove(QStringLiteral("PULSE_SERVER"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), Prepared->home);
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("--child")} + arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return std::nullopt;
    bool ok = false;
    const double value = child.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

struct Measure {
    const char* name;
    QStringList arguments;
    std::vector<double> milliseconds;
};

std::vector<Measure>& Measures()
{
    static std::vector<Measure> measures;
    return measures;
}

double Median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void ReportMedian(benchmark::State& state, const std::vector<double>& milliseconds)
{
    for (auto _ : state)
        state.SetIterationTime(Median(milliseconds) / 1000.0);
    state.counters["rounds"] = double(milliseconds.size());
}

void PrintServerFigures(const Files& files)
{
    if (!fixtures::SoundServer::MissingTools().isEmpty()) {
        std::printf("\nno sound server: needs %s\n", qPrintable(fixtures::SoundServer::MissingTools().join(", ")));
        return;
    }
    std::printf("\nthrough a sound server (a null sink in real time), a pass of %d ms looped for %d ms:\n", PassMs, LoopMs);
    std::printf("  %-34s %14s %14s %14s\n", "", "median seam", "worst seam", "mean period");
    const struct {
        const char* name;
        const char* way;
        const QString* file;
    } loops[] = {
        {"WAV, the library", "library", &files.passWav},
        {"WAV, Qt Multimedia's own loop", "qt", &files.passWav},
        {"MIDI, the library", "library", &files.passMidi},
        {"MIDI, GStreamer's MIDI path", "qt", &files.passMidi},
    };
    for (const auto& each : loops) {
        const std::optional<LoopHeard> heard = HearLoop(QString::fromLatin1(each.way), *each.file);
        if (!heard || heard->seams.empty()) {
            std::printf("  %-34s %14s\n", each.name, "not measured");
            continue;
        }
        std::printf("  %-34s %11.1f ms %11.1f ms %11.2f ms (file %d ms)\n", each.name, Median(heard->seams),
                    *std::max_element(heard->seams.begin(), heard->seams.end()), heard->periodMs, PassMs);
    }
    std::printf("\nplayed once: the end event after the file's length (medians of %d rounds, with the first sound's delay):\n", 3);
    for (const auto& each : loops) {
        std::vector<double> delays;
        for (int round = 0; round < 3; ++round) {
            if (const std::optional<double> delay = EndDelay(QString::fromLatin1(each.way), *each.file))
                delays.push_back(*delay);
        }
        if (delays.empty())
            std::printf("  %-34s %14s\n", each.name, "no end");
        else
            std::printf("  %-34s %11.1f ms\n", each.name, Median(delays));
    }
    std::printf("\nthe library, strokes written 250 ms apart, the volume changed every 16 ms (median of 3):\n");
    std::vector<double> apart;
    for (int round = 0; round < 3; ++round) {
        if (const std::optional<double> value = StrokesApartUnderARamp(files.strokes))
            apart.push_back(*value);
    }
    if (apart.empty())
        std::printf("  %-34s %14s\n", "MIDI", "not measured");
    else
        std::printf("  %-34s %11.1f ms (tempo %+.2f%%)\n", "MIDI", Median(apart), (250.0 / Median(apart) - 1) * 100);
    std::printf("\nthe library, a looped file played again 300 ms after a stop: its first sound (median, worst of 5):\n");
    for (const auto& each : {std::pair{"WAV", &files.passWav}, std::pair{"MIDI", &files.passMidi}}) {
        std::vector<double> delays;
        for (int round = 0; round < 5; ++round) {
            if (const std::optional<double> delay = PlayAfterAStop(*each.second))
                delays.push_back(*delay);
        }
        if (delays.empty())
            std::printf("  %-34s %14s\n", each.first, "not measured");
        else
            std::printf("  %-34s %11.1f ms %11.1f ms\n", each.first, Median(delays), *std::max_element(delays.begin(), delays.end()));
    }
}

// ---- Dense MIDI and players beside each other ----

// A file of one track of the events, which ends that many ticks after the last.
QByteArray MidiOf(const QByteArray& events, int endTicks = 0)
{
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events + fixtures::MidiDelta(endTicks) + QByteArray("\xFF\x2F\x00", 3));
}

QByteArray Tempo()
{
    return fixtures::MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
}

// A pass of 1.5 s: a chord of 16 notes of strings for 0.4 s, then one of `notes` from 0.5 s,
// silenced at 1 s (all sound off).
QByteArray DenseChordMidi(int notes)
{
    using fixtures::MidiDelta;
    QByteArray events = Tempo() + MidiDelta(0) + QByteArray("\xC0\x30", 2);
    for (int i = 0; i < 16; ++i)
        events += MidiDelta(0) + char(0x90) + char(40 + i * 3) + char(100);
    for (int i = 0; i < 16; ++i)
        events += MidiDelta(i == 0 ? 77 : 0) + char(0x80) + char(40 + i * 3) + char(64);
    for (int i = 0; i < notes; ++i)
        events += MidiDelta(i == 0 ? 19 : 0) + char(0x90) + char(64 - notes / 2 + i) + char(100);
    return MidiOf(events + MidiDelta(96) + QByteArray("\xB0\x78\x00", 3), 96);
}

// A file of 32 notes of an eighth of a second, each on an instrument of its own, with a drum.
QByteArray InstrumentStormMidi(int first)
{
    using fixtures::MidiDelta;
    QByteArray events = Tempo();
    for (int i = 0; i < 32; ++i) {
        events += MidiDelta(0) + char(0xC0) + char((first + 37 * i) % 128);
        events += MidiDelta(0) + char(0x90) + char(48 + i % 24) + char(100) + MidiDelta(0) + char(0x99) + char(35 + (first + i) % 47) + char(100);
        events += MidiDelta(24) + char(0x80) + char(48 + i % 24) + char(64) + MidiDelta(0) + char(0x89) + char(35 + (first + i) % 47) + char(64);
    }
    return MidiOf(events);
}

// An organ chord held through a pass of half a second.
QByteArray HeldOrganMidi()
{
    using fixtures::MidiDelta;
    QByteArray events = Tempo() + MidiDelta(0) + QByteArray("\xC0\x13", 2) + MidiDelta(0) + QByteArray("\x90\x3C\x64", 3) + MidiDelta(0)
                        + QByteArray("\x90\x40\x64", 3) + MidiDelta(0) + QByteArray("\x90\x43\x64", 3);
    return MidiOf(events + MidiDelta(96) + QByteArray("\x80\x3C\x40", 3) + MidiDelta(0) + QByteArray("\x80\x40\x40", 3)
                  + MidiDelta(0) + QByteArray("\x80\x43\x40", 3));
}

void PrintDenseMidiFigures(const QTemporaryDir& folder)
{
    if (!fixtures::SoundServer::MissingTools().isEmpty())
        return;
    const auto write = [&folder](const QString& name, const QByteArray& bytes) {
        const QString path = folder.filePath(name);
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() ? path : QString();
    };
    std::printf("\nthe library, a looped pass of a chord of 16 notes of strings then one of 52, silenced at once: the big\n"
                "chord's level in each pass, through a sound server:\n");
    {
        fixtures::SoundServer server;
        const QString dense = write(QStringLiteral("dense.mid"), DenseChordMidi(52));
        if (server.startRecording() && RunChildIntoServer(server, {"loop", "library", dense, "8000"})) {
            server.stopRecording();
            const QByteArray recording = server.recording();
            const QList<fixtures::SoundStretch> heard = server.stretches();
            if (!heard.isEmpty()) {
                std::printf(" ");
                for (int pass = 0; pass < 5; ++pass) {
                    const qint64 at = heard.front().startMs + pass * 1500;
                    const double rms = std::max(fixtures::RootMeanSquare(recording, at + 650, at + 950), 1e-3);
                    std::printf(" pass %d: %.1f dB;", pass + 1, 20 * std::log10(rms / 32768));
                }
                std::printf("\n");
            }
        }
    }
    std::printf("\nthe library, a quarter-second note played once: from its play to its end event (median of 3):\n");
    const QString note = write(QStringLiteral("note.mid"), MidiOf(Tempo() + fixtures::MidiDelta(0) + QByteArray("\xC0\x00", 2) + fixtures::MidiDelta(0) + QByteArray("\x90\x3C\x64", 3)
                                                                  + fixtures::MidiDelta(48) + QByteArray("\x80\x3C\x40", 3)));
    QByteArray held = Tempo() + fixtures::MidiDelta(0) + QByteArray("\xC0\x30", 2);
    for (int i = 0; i < 64; ++i)
        held += fixtures::MidiDelta(0) + char(0x90) + char(32 + i) + char(100);
    const QString chord = write(QStringLiteral("held.mid"), MidiOf(held, 192));
    for (const auto& [name, first] : {std::pair{"alone", QStringLiteral("-")}, std::pair{"after 64 held notes of strings", chord}}) {
        std::vector<double> ends;
        for (int round = 0; round < 3; ++round) {
            fixtures::SoundServer server;
            if (!AtADesktopsPace(server))
                continue;
            if (const std::optional<double> end = PrintedNumber(RunChildIntoServer(server, {"noteend", "library", first, note})))
                ends.push_back(*end);
        }
        std::printf("  %-34s %11s\n", name, ends.empty() ? "not measured" : qPrintable(QStringLiteral("%1 ms").arg(Median(ends), 0, 'f', 1)));
    }
    std::printf("\nthe library, an organ looped beside sixteen players that change instrument before every note, for 6 s:\n");
    QStringList files{write(QStringLiteral("organ.mid"), HeldOrganMidi())};
    for (int i = 0; i < 16; ++i)
        files << write(QStringLiteral("storm%1.mid").arg(i), InstrumentStormMidi(i * 5));
    fixtures::SoundServer server;
    if (!server.startRecording())
        return;
    const std::optional<QByteArray> printed = RunChildIntoServer(server, {"storms", "library", files.join(u','), server.recordingFile()});
    server.stopRecording();
    const QList<QByteArray> numbers = printed ? printed->trimmed().split(' ') : QList<QByteArray>();
    if (numbers.size() != 5) {
        std::printf("  not measured\n");
        return;
    }
    const qint64 from = numbers[0].toLongLong();
    const qint64 to = numbers[1].toLongLong();
    qint64 longest = 0;
    qint64 soundEnd = from;
    for (const fixtures::SoundStretch& stretch : server.stretches()) {
        if (stretch.endMs <= from || stretch.startMs >= to)
            continue;
        longest = std::max(longest, stretch.startMs - soundEnd);
        soundEnd = std::max(soundEnd, stretch.endMs);
    }
    longest = std::max(longest, to - soundEnd);
    std::printf("  the loop's longest silence while they played: %lld ms\n", static_cast<long long>(longest));
    std::printf("  resident memory: %.1f MiB before them, %.1f MiB while they played, %.1f MiB 3 s after they stopped\n",
                numbers[2].toDouble() / 1024, numbers[3].toDouble() / 1024, numbers[4].toDouble() / 1024);
}

// Strokes of a wood block 250 ms apart (96 ticks a half second), eight of them.
QByteArray StrokesMidi()
{
    using fixtures::MidiDelta;
    QByteArray events = MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    for (int i = 0; i < 8; ++i) {
        events += MidiDelta(i == 0 ? 0 : 24) + QByteArray("\x99\x4C\x78", 3);
        events += MidiDelta(24) + QByteArray("\x89\x4C\x40", 3);
    }
    events += MidiDelta(24) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 96) + fixtures::MidiTrack(events);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 6 && QByteArray(argv[1]) == "--child")
        return Child(argc, argv);
    QCoreApplication application(argc, argv);
    Files files;
    Prepared = &files;
    files.midi = files.folder.filePath(QStringLiteral("tune.mid"));
    files.wav = files.folder.filePath(QStringLiteral("tone.wav"));
    files.home = files.folder.filePath(QStringLiteral("home"));
    files.device = files.folder.filePath(QStringLiteral("played.raw"));
    QDir().mkpath(files.home);
    QFile::setPermissions(files.home, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const auto write = [](const QString& path, const QByteArray& bytes) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    files.passWav = files.folder.filePath(QStringLiteral("pass.wav"));
    files.passMidi = files.folder.filePath(QStringLiteral("pass.mid"));
    files.strokes = files.folder.filePath(QStringLiteral("strokes.mid"));
    QStringList instruments;
    for (const int program : {0, 19, 24, 40, 56, 73, 48}) {
        instruments << files.folder.filePath(QStringLiteral("instrument%1.mid").arg(program));
        if (!write(instruments.last(), fixtures::MidiInstrumentTune(program, 8))) {
            std::printf("cannot write the files\n");
            return 1;
        }
    }
    files.instruments = instruments.join(u',');
    if (!write(files.midi, fixtures::MidiTune(8)) || !write(files.wav, fixtures::ToneWav(2000))
        || !write(files.passWav, fixtures::ToneAndSilenceWav({PassMs / 2, PassMs / 2})) || !write(files.passMidi, fixtures::OrganPassMidi())
        || !write(files.strokes, StrokesMidi())
        || !write(files.home + QStringLiteral("/.asoundrc"),
                  "pcm.!default {\n  type file\n  slave.pcm \"null\"\n  file \"" + files.device.toLocal8Bit()
                      + "\"\n  format \"raw\"\n}\n")) {
        std::printf("cannot write the files\n");
        return 1;
    }

    Measures() = {
        {"BM_MidiFirstFile", {"first", "library", files.midi, files.device}, {}},
        {"BM_MidiFirstFileOfAGame", {"ahead", "library", files.midi, files.device}, {}},
        {"BM_WavFirstFile", {"first", "library", files.wav, files.device}, {}},
        {"BM_GStreamerMidiFirstFile", {"first", "gstreamer", files.midi, files.device}, {}},
        {"BM_MidiNextFile", {"next", "library", files.midi, files.device}, {}},
        {"BM_WavNextFile", {"next", "library", files.wav, files.device}, {}},
        {"BM_GStreamerMidiNextFile", {"next", "gstreamer", files.midi, files.device}, {}},
    };
    for (int round = 0; round < Rounds; ++round) {
        for (Measure& measure : Measures()) {
            if (const std::optional<double> value = RunChild(measure.arguments))
                measure.milliseconds.push_back(*value);
        }
    }
    for (Measure& measure : Measures()) {
        if (measure.milliseconds.empty()) {
            std::printf("%s: no sound reached the device (needs gstreamer1.0-alsa and fluid-soundfont-gm)\n", measure.name);
            return 1;
        }
        benchmark::RegisterBenchmark(measure.name, [&measure](benchmark::State& state) { ReportMedian(state, measure.milliseconds); })
            ->UseManualTime()
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }

    benchmark::Initialize(&argc, argv);
    bench::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\n");
    constexpr int Width = 48;
    reporter.PrintRatio("BM_MidiFirstFile/iterations:1/manual_time", "BM_WavFirstFile/iterations:1/manual_time",
                        "a WAV's first file", Width);
    reporter.PrintRatio("BM_MidiFirstFileOfAGame/iterations:1/manual_time", "BM_WavFirstFile/iterations:1/manual_time",
                        "a WAV's first file (MIDI read ahead)", Width);
    reporter.PrintRatio("BM_MidiFirstFile/iterations:1/manual_time", "BM_GStreamerMidiFirstFile/iterations:1/manual_time",
                        "GStreamer's MIDI path, first file", Width);
    reporter.PrintRatio("BM_MidiNextFile/iterations:1/manual_time", "BM_WavNextFile/iterations:1/manual_time",
                        "a WAV's next file", Width);
    reporter.PrintRatio("BM_MidiNextFile/iterations:1/manual_time", "BM_GStreamerMidiNextFile/iterations:1/manual_time",
                        "GStreamer's MIDI path, next file", Width);

    std::printf("\nresident memory (VmRSS) with files playing at once, looped, after 3 s (seven MIDI files of seven "
                "instruments):\n");
    const struct {
        const char* name;
        const char* way;
        QString file;
    } memories[] = {{"library, WAV", "library", files.wav}, {"library, MIDI", "library", files.instruments},
                    {"gstreamer, MIDI", "gstreamer", files.instruments}};
    for (const auto& each : memories) {
        for (const int count : {1, 7}) {
            const std::optional<double> kib = RunChild({"memory", each.way, each.file, QString::number(count)});
            std::printf("  %-16s %d file%s: %s\n", each.name, count, count == 1 ? " " : "s",
                        kib ? qPrintable(QStringLiteral("%1 MiB").arg(*kib / 1024, 0, 'f', 1)) : "not measured");
        }
    }
    PrintServerFigures(files);
    PrintDenseMidiFigures(files.folder);
    benchmark::Shutdown();
    return 0;
}
