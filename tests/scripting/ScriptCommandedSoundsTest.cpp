// Sounds that a script commands through a MediaPlayer component while it goes on running, as a
// player hears them: the script waits between its commands in a loop on Timer (VBScript has no
// sleep), so the window thread runs no events meanwhile, and what the player plays goes to a sound
// server of the test's own whose sink plays in real time, as a desktop's does. Each play, stop,
// pause, seek and end is heard when the script gives it, and each file sounds whole.
#include "vbscript/Conversions.h"
#include "vbscript/Object.h"

#include "ComponentTestSupport.h"
#include "MidiTunes.h"
#include "SoundFixtures.h"
#include "SoundServer.h"
#include "TempFolder.h"

#include "platform/MediaPlayer.h"
#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"
#include "platform/media/PlayerWatch.h"
#include "platform/media/SoundSink.h"
#include "scripting/components/ComponentRegistry.h"
#include "scripting/components/ComponentScriptLink.h"
#include "scripting/components/ComponentSite.h"
#include "scripting/components/RuntimeComponents.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using fixtures::SoundServer;
using fixtures::SoundStretch;

QString Text(const vb::Value& value)
{
    return QString::fromStdU16String(vb::ToString(value));
}

// What the script's procedures leave to the game: nothing here.
class QuietScriptLink : public scripting::ComponentScriptLink {
public:
    void ResetActionRequests() override {}
    void RunComponentProcedure(const QString&, std::vector<vb::Value>) override {}
    void ExecuteConsequences() override {}
};

// How much later than the script gives a command its sound may start: the way through the player's
// thread and the sound server's sink, with a busy machine's margin (every processor spinning, a
// start takes a few turns of the player's thread). The faults this guards against came half a
// second to seconds late, or never.
constexpr double LateMs = 500;
// How much earlier: the edges of stretches are found within 5 ms windows, and the script's Timer
// counts in steps of about 8 ms.
constexpr double EarlyMs = 30;

// The script's helpers: Mark logs the seconds since the script started (in milliseconds, across
// midnight), WaitUntil waits until that many seconds have passed, as authors wait, on Timer.
const char* const ScriptHelpers = "Dim Start, Logged\r\n"
                                  "Function Elapsed()\r\n"
                                  "Dim t : t = Timer - Start : If t < 0 Then t = t + 86400\r\n"
                                  "Elapsed = t\r\n"
                                  "End Function\r\n"
                                  "Sub WaitUntil(t)\r\n"
                                  "Do While Elapsed() < t : Loop\r\n"
                                  "End Sub\r\n"
                                  "Sub Mark()\r\n"
                                  "Logged = Logged & CLng(Elapsed() * 1000) & \";\"\r\n"
                                  "End Sub\r\n"
                                  "Function Marks()\r\n"
                                  "Marks = Logged\r\n"
                                  "End Function\r\n";

// A script's commands and what they should sound like. The script gets the component as m and the
// file's path as %1; it marks each command it gives (Mark), and due() tells, from the times of the
// marks (in seconds), when each pass's first sound is due.
struct CommandedSound {
    const char* name;
    std::function<QByteArray()> file;
    const char* fileName;
    const char* script;
    std::function<QList<double>(const QList<double>& marks)> due;
    // The length each stretch heard must have (a file played whole), in milliseconds; 0 to leave it.
    double wholeMs = 0;
};

void PrintTo(const CommandedSound& sound, std::ostream* out)
{
    *out << sound.name;
}

// Passes of two seconds whose sound (a tone, or an organ's note and its ringing) is over within half
// a second: every command below falls 1.2 s into a pass, where the file is silent, with room either
// side for a busy machine's delays, and a sound long enough that a busy machine's loss of some of its
// samples leaves the rest.
QByteArray Blip()
{
    return fixtures::ToneAndSilenceWav({300, 1700});
}

QByteArray OrganBlip()
{
    // 100 ticks a quarter at 500,000 microseconds a quarter: a tick is 5 ms.
    QByteArray events = fixtures::MidiDelta(0) + QByteArray("\xFF\x51\x03\x07\xA1\x20", 6);
    events += fixtures::MidiDelta(0) + QByteArray("\xC0\x10", 2);
    events += fixtures::MidiDelta(0) + QByteArray("\x90\x48\x64", 3);
    events += fixtures::MidiDelta(60) + QByteArray("\x80\x48\x40", 3);
    events += fixtures::MidiDelta(340) + QByteArray("\xFF\x2F\x00", 3);
    return fixtures::MidiHeader(0, 1, 100) + fixtures::MidiTrack(events);
}

QByteArray Second()
{
    return fixtures::ToneWav(1000);
}

// A looped file stopped, played, paused and played on, paused, stopped and played.
constexpr const char* LoopCommands = "m.PlayCount = 0\r\n"
                                     "m.FileName = \"%1\" : Mark\r\n"
                                     "WaitUntil 3.2 : m.Stop : Mark\r\n"
                                     "WaitUntil 3.7 : m.Play : Mark\r\n"
                                     "WaitUntil 6.9 : m.Pause : Mark\r\n"
                                     "WaitUntil 7.4 : m.Play : Mark\r\n"
                                     "WaitUntil 9.4 : m.Pause : Mark\r\n"
                                     "WaitUntil 9.7 : m.Stop : Mark\r\n"
                                     "WaitUntil 10.2 : m.Play : Mark\r\n"
                                     "WaitUntil 11.4 : m.Stop : Mark\r\n";

QList<double> LoopDue(const QList<double>& m)
{
    // The pass paused at m[3] goes on at m[4] from where it was, and the next starts when it is over.
    const double resumed = m[4] + 2.0 - (m[3] - (m[2] + 2.0));
    return {m[0], m[0] + 2.0, m[2], m[2] + 2.0, resumed, m[7]};
}

const CommandedSound CommandedSounds[] = {
    {"ALoopedSoundStoppedPausedAndPlayedAgain", Blip, "blip.wav", LoopCommands, LoopDue},
    {"ALoopedMidiFileStoppedPausedAndPlayedAgain", OrganBlip, "organ.mid", LoopCommands, LoopDue},
    // PlayCount 3, moved to its start 1.2 s into the second pass and to 0.3 s 1.2 s into the
    // third: four first sounds, then the end.
    {"ACountedLoopMovedWhileItPlays", Blip, "blip.wav",
     "m.PlayCount = 3\r\n"
     "m.FileName = \"%1\" : Mark\r\n"
     "WaitUntil 3.2 : m.CurrentPosition = 0 : Mark\r\n"
     "WaitUntil 6.4 : m.CurrentPosition = 0.3 : Mark\r\n"
     "WaitUntil 8.5\r\n",
     [](const QList<double>& m) { return QList<double>{m[0], m[0] + 2.0, m[1], m[1] + 2.0}; }},
    // A file loaded with AutoStart off, played once the script has waited a while.
    {"AFileLoadedAndPlayedAfterAWait", Second, "second.wav",
     "m.AutoStart = False\r\n"
     "m.FileName = \"%1\" : Mark\r\n"
     "WaitUntil 0.8 : m.Play : Mark\r\n"
     "WaitUntil 2.2\r\n",
     [](const QList<double>& m) { return QList<double>{m[1]}; }, 1000},
    {"AFileGivenAfterAWait", Second, "second.wav",
     "WaitUntil 1.0 : m.FileName = \"%1\" : Mark\r\n"
     "WaitUntil 2.5\r\n",
     [](const QList<double>& m) { return QList<double>{m[0]}; }, 1000},
    // Played again after its end while the script runs on: the end, heard by the window thread
    // only once the script is over, takes nothing back of the second play.
    {"AFilePlayedAgainAfterItsEnd", Second, "second.wav",
     "m.FileName = \"%1\" : Mark\r\n"
     "WaitUntil 1.3 : m.Play : Mark\r\n"
     "WaitUntil 1.8\r\n",
     [](const QList<double>& m) { return QList<double>{m[0], m[1]}; }, 1000},
};

class ScriptCommandedSounds : public ::testing::TestWithParam<CommandedSound> {
protected:
    void SetUp() override
    {
        if (!SoundServer::MissingTools().isEmpty())
            GTEST_SKIP() << "needs " << SoundServer::MissingTools().join(", ").toStdString()
                         << " (bash scripts/install-deps.sh installs them)";
        platform::media::ForgetAbandonedPlayers();
        server = std::make_unique<SoundServer>();
        ASSERT_TRUE(server->ok()) << server->error().toStdString();
        platform::media::SetSoundSinkForTests(server->playerSink());
        ASSERT_TRUE(server->startRecording()) << server->error().toStdString();
        platform::SetMessageBoxService(&messages);
        components.setScriptLink(&link);
        action = ComponentActions(components);
    }
    void TearDown() override
    {
        components.ResetComponents();
        platform::media::SetSoundSinkForTests({});
        platform::SetMessageBoxService(nullptr);
    }

    // Plays the file to its end on a player of its own first: the media library's start and the
    // sound font's loading, done once in a program, are no part of what the script's commands do.
    void warmUp(const QString& path)
    {
        platform::QtMediaPlayer player;
        player.setFileName(path);
        ASSERT_TRUE(fixtures::PlaysToItsEnd(player)) << player.lastError().toStdString();
        ASSERT_EQ(player.lastError(), "");
    }

    // Runs the commands in a script of their own; the times of its marks, in seconds.
    QList<double> runScript(const QString& commands)
    {
        control.SetLanguage("VBScript");
        // The longest schedule runs past the control's default limit of ten seconds.
        control.SetTimeout(platform::ScriptControl::NoTimeout);
        control.Reset();
        control.AddObject("Action", action.get(), true);
        control.AddCode(QString::fromLatin1(ScriptHelpers) + "Sub Main\r\n"
                        + "AddComponent \"MediaPlayer.MediaPlayer.1\", \"Player\", False, False\r\n"
                        + "Set m = COMPONENT(\"Player\")\r\n" + "Start = Timer\r\n" + commands + "End Sub\r\n");
        control.Run("Main");
        QList<double> marks;
        for (const QString& mark : Text(control.Run("Marks")).split(u';', Qt::SkipEmptyParts))
            marks << mark.toDouble() / 1000;
        return marks;
    }

    TempFolder folder;
    std::unique_ptr<SoundServer> server;
    platform::RecordingMessageBox messages;
    scripting::ComponentRegistry registry =
        scripting::BuiltInComponentRegistry([] { return std::make_unique<platform::QtMediaPlayer>(); });
    scripting::DetachedComponentSite site;
    scripting::RuntimeComponents components{registry, site};
    QuietScriptLink link;
    platform::ScriptControl control;
    vb::Ref<vb::HostObject> action;
};

TEST_P(ScriptCommandedSounds, AreHeardWhenTheScriptGivesThem)
{
    const CommandedSound& sound = GetParam();
    const QString file = folder.write(QString::fromLatin1(sound.fileName), sound.file());
    ASSERT_NO_FATAL_FAILURE(warmUp(file));
    // A silence after the warm-up's sound, so that nothing of it joins what the script plays.
    ASSERT_TRUE(server->waitForRecordedMs(server->recordedMs() + 300));
    const qint64 from = server->recordedMs();
    const QList<double> marks = runScript(QString::fromLatin1(sound.script).arg(file));
    ASSERT_TRUE(messages.shown().isEmpty()) << messages.shown().last().text.toStdString();
    const QList<double> due = sound.due(marks);
    // Whatever sounds after the script is heard too: the window thread runs its events again.
    const qint64 over = server->recordedMs();
    ASSERT_TRUE(QTest::qWaitFor([&] { return server->recordedMs() >= over + 1500; }, 60000));

    // The passes heard since the script started: stretches joined across gaps well shorter than
    // any file's own silence between its sounds.
    QList<SoundStretch> heard;
    for (const SoundStretch& stretch : fixtures::JoinStretches(server->stretches(), 150))
        if (stretch.startMs >= from)
            heard << stretch;
    QStringList dueText;
    for (double at : due)
        dueText << QString::number(qint64(at * 1000));
    QStringList heardText;
    for (const SoundStretch& stretch : heard)
        heardText << QStringLiteral("%1-%2").arg(stretch.startMs - from).arg(stretch.endMs - from);
    const std::string text = "due (ms from the script's start): " + dueText.join(u' ').toStdString()
                             + "; heard: " + heardText.join(u' ').toStdString();
    ASSERT_EQ(heard.size(), due.size()) << text;
    for (qsizetype i = 0; i < due.size(); ++i) {
        const double late = double(heard[i].startMs - from) - due[i] * 1000;
        EXPECT_GE(late, -EarlyMs) << "sound " << i << " came early; " << text;
        EXPECT_LE(late, LateMs) << "sound " << i << " came " << late << " ms late; " << text;
        if (sound.wholeMs > 0) {
            // A busy machine may leave out some samples; a sound cut or played on by a command's
            // fault is off by half a second or more.
            EXPECT_GE(double(heard[i].lengthMs()), sound.wholeMs - 150) << "sound " << i << " was cut; " << text;
            EXPECT_LE(double(heard[i].lengthMs()), sound.wholeMs + 150) << "sound " << i << " went on; " << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, ScriptCommandedSounds, ::testing::ValuesIn(CommandedSounds),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
