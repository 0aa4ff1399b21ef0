// What playing MIDI files costs in memory against playing as many sound files: each measured in a
// program of its own (this one, run again for one test), whose resident memory is read once every
// file sounds.
#include "MidiTunes.h"
#include "ResidentMemory.h"
#include "SoundFixtures.h"
#include "TempFolder.h"
#include "platform/MediaPlayer.h"
#include "platform/media/SoundFont.h"
#include "platform/media/SoundSink.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

// Set for the program run again: "midi" or "wav", how many files, and the folder they are in.
constexpr const char* PlayingVariable = "VH_MEDIA_MEMORY_PLAYING";

// The programs of the MIDI files played at once: as many instruments as files.
constexpr int Programs[] = {0, 19, 24, 40, 56, 73, 48};

// In the program run again: plays the files at once, looped, into a sink that plays in real time,
// and prints the resident memory once each has played a while.
TEST(MediaMemoryPlaying, FilesAtOnce)
{
    const QString variable = qEnvironmentVariable(PlayingVariable);
    // The folder's path may hold spaces.
    const QStringList playing{variable.section(u' ', 0, 0), variable.section(u' ', 1, 1), variable.section(u' ', 2)};
    if (playing[2].isEmpty())
        GTEST_SKIP() << "run by the MediaMemory tests";
    platform::media::SetSoundSinkForTests("fakesink sync=true");
    const bool midi = playing[0] == QLatin1String("midi");
    const int count = playing[1].toInt();
    std::vector<std::unique_ptr<platform::QtMediaPlayer>> players;
    for (int i = 0; i < count; ++i) {
        players.push_back(std::make_unique<platform::QtMediaPlayer>());
        players.back()->setPlayCount(0);
        players.back()->setFileName(playing[2] + QStringLiteral("/%1.%2").arg(i).arg(midi ? "mid" : "wav"));
    }
    for (const auto& player : players)
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->CurrentPosition() > 0.5 || !player->lastError().isEmpty(); }, 60000));
    for (const auto& player : players)
        ASSERT_EQ(player->lastError(), "");
    // Each has played a second more, its instruments taken up (the files last 4 s).
    for (const auto& player : players)
        ASSERT_TRUE(QTest::qWaitFor([&] { return player->CurrentPosition() > 1.5 || !player->lastError().isEmpty(); }, 60000));
    std::printf("resident %lld\n", static_cast<long long>(fixtures::ProcessStatusKiB("VmRSS")));
    std::fflush(stdout);
}

class MediaMemory : public ::testing::Test {
protected:
    void SetUp() override
    {
        for (int i = 0; i < int(std::size(Programs)); ++i) {
            folder.write(QStringLiteral("%1.mid").arg(i), fixtures::MidiInstrumentTune(Programs[i], 16));
            folder.write(QStringLiteral("%1.wav").arg(i), fixtures::ToneWav(4000));
        }
    }

    // The resident memory, in KiB, of this program run again to play that many files of the kind.
    std::optional<qint64> residentPlaying(const char* kind, int count)
    {
        QProcess child;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(PlayingVariable),
                           QStringLiteral("%1 %2 %3").arg(QLatin1String(kind)).arg(count).arg(folder.path()));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        child.setProcessEnvironment(environment);
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=MediaMemoryPlaying.FilesAtOnce")});
        if (!child.waitForFinished(180000)) {
            child.kill();
            child.waitForFinished();
            return std::nullopt;
        }
        const QByteArray output = child.readAllStandardOutput();
        const qsizetype at = output.indexOf("resident ");
        if (child.exitCode() != 0 || at < 0) {
            ADD_FAILURE() << output.toStdString() << child.readAllStandardError().toStdString();
            return std::nullopt;
        }
        return output.mid(at + 9).split('\n').value(0).trimmed().toLongLong();
    }

    TempFolder folder;
};

// A program playing MIDI files costs at most twice what one playing as many sound files does: the
// sound font is loaded once for every synthesizer, and its samples are read for the instruments the
// files play, not the whole font.
TEST_F(MediaMemory, MidiFilesCostAtMostTwiceAsManySoundFiles)
{
    if (platform::media::GeneralMidiSoundFont().isEmpty())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    for (const int count : {1, int(std::size(Programs))}) {
        const std::optional<qint64> wav = residentPlaying("wav", count);
        const std::optional<qint64> midi = residentPlaying("midi", count);
        ASSERT_TRUE(wav && midi) << count << " files";
        std::printf("%d files: MIDI %lld KiB, WAV %lld KiB\n", count, static_cast<long long>(*midi), static_cast<long long>(*wav));
        EXPECT_LE(*midi, 2 * *wav) << count << " files: MIDI " << *midi << " KiB, WAV " << *wav << " KiB";
    }
}

} // namespace
