/*
 * Checks the parts of the media layer that can be judged without hearing anything: the gain a
 * volume turns into, the action log of the recording player, and whether an ALSA configuration is
 * found for several ways of placing one. Two of the tests change state of the whole process, the
 * clock and three environment variables. Both undo that before they end, since tests later in the
 * same process would otherwise run with it.
 */
#include "platform/Clock.h"
#include "platform/MediaPlayer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace platform;

TEST(MediaPlayer, VolumesInHundredthsOfADecibelBecomeGains)
{
    EXPECT_FLOAT_EQ(VolumeToLinearGain(0), 1.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-2000), 0.1f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-4000), 0.01f);
    // By the rule of the lines above, 10 to the power of volume / 2000, this would be 0.00001;
    // -10000 is instead the floor and gives exact silence. Volumes beyond either end of the range
    // are held at that end.
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-10000), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(-20000), 0.0f);
    EXPECT_FLOAT_EQ(VolumeToLinearGain(500), 1.0f);
}

TEST(MediaPlayer, TheRecordingPlayerLogsWhatWasPlayedAtWhatVolumeAndWhen)
{
    FakeClock clock;
    SetClock(&clock);
    RecordingMediaPlayer player;
    player.setPlayCount(0);
    player.setFileName("/game/Areas/rain.wav");
    EXPECT_EQ(player.PlayState(), PlayStatePlaying); // AutoStart is on by default
    clock.advance(250);
    player.setVolume(-20000);
    EXPECT_EQ(player.Volume(), -10000);
    player.finish();
    EXPECT_EQ(player.PlayState(), PlayStateStopped);

    player.setAutoStart(false);
    player.setFileName("/game/Frames/intro.avi");
    EXPECT_EQ(player.PlayState(), PlayStateStopped);
    player.Play();
    player.Pause();
    EXPECT_EQ(player.PlayState(), PlayStatePaused);
    // finish() and setAutoStart() leave no entry, nor does the automatic start. The volume is
    // logged as clamped, not as asked.
    EXPECT_EQ(player.actions(), QStringList({"count:0", "file:/game/Areas/rain.wav", "volume:-10000",
                                             "file:/game/Frames/intro.avi", "play", "pause"}));
    EXPECT_EQ(player.events()[2].milliseconds, 250);
    EXPECT_EQ(player.events()[2].file, "/game/Areas/rain.wav");
    // SetClock was given the address of a local, so the clock must be let go before it is
    // destroyed.
    SetClock(nullptr);
}

// A machine whose only sound output is an ALSA device of a configuration file (a network or a
// file-backed device, no card) has a sound output: the channels' players must not be silent there.
TEST(MediaPlayer, AnAlsaConfigurationCountsAsASoundOutput)
{
    if (QFileInfo::exists(QStringLiteral("/etc/asound.conf")))
        GTEST_SKIP() << "this machine has a system-wide ALSA configuration";
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QStringList variables{"HOME", "XDG_CONFIG_HOME", "ALSA_CONFIG_PATH"};
    QMap<QString, QByteArray> saved;
    // An unset variable reads as a null array, one set to nothing as an empty one; the guard below
    // needs that difference to restore each as it was.
    for (const QString& name : variables)
        saved[name] = qgetenv(name.toLatin1());
    const auto restore = qScopeGuard([&] {
        for (const QString& name : variables) {
            if (saved[name].isNull())
                qunsetenv(name.toLatin1());
            else
                qputenv(name.toLatin1(), saved[name]);
        }
    });
    const auto write = [&](const QString& relative) {
        QDir().mkpath(QFileInfo(home.filePath(relative)).absolutePath());
        QFile file(home.filePath(relative));
        return file.open(QIODevice::WriteOnly) && file.write("pcm.!default { type null }\n") > 0;
    };
    struct Case {
        const char* file;       // written below the home folder; none when empty
        bool configHome;        // XDG_CONFIG_HOME set to home/conf
        bool namedByVariable;   // ALSA_CONFIG_PATH names the file
        bool present;
    };
    const Case cases[] = {
        {"", false, false, false},
        {".asoundrc", false, false, true},
        {".config/alsa/asoundrc", false, false, true},
        {"conf/alsa/asoundrc", true, false, true},
        {".config/alsa/asoundrc", true, false, false}, // the configuration folder is elsewhere
        {"elsewhere.conf", false, true, true},
        {"elsewhere.conf", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Each case starts from an empty home; a file left by the case before could be found where
        // none is expected.
        QDir(home.path()).removeRecursively();
        QDir().mkpath(home.path());
        if (*c.file)
            ASSERT_TRUE(write(QString::fromLatin1(c.file)));
        qputenv("HOME", home.path().toLocal8Bit());
        if (c.configHome)
            qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("conf")).toLocal8Bit());
        else
            qunsetenv("XDG_CONFIG_HOME");
        if (c.namedByVariable)
            qputenv("ALSA_CONFIG_PATH", home.filePath(QString::fromLatin1(c.file)).toLocal8Bit());
        else
            qunsetenv("ALSA_CONFIG_PATH");
        EXPECT_EQ(AlsaConfigurationPresent(), c.present);
    }
}
