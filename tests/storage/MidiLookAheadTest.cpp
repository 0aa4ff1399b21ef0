// Whether a game holds MIDI files, looked for beside its start: a game that does has its sound font
// read ahead before any player asks for it, and a game without reads none.
#include "FrameFixtures.h"
#include "ProjectFixture.h"
#include "TempFolder.h"
#include "platform/media/SoundFont.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/MidiLookAhead.h"
#include "storage/ProjectPaths.h"

#include <QDir>
#include <QTest>
#include <functional>
#include <optional>
#include <gtest/gtest.h>

using namespace storage;
namespace media = platform::media;

namespace {

// Channel `channel` (1 to 7) plays the file; the others take no action.
SoundChannelBlock Playing(int channel, const QString& file)
{
    // The channel number counts from 1 but the list from 0, so channel 3 lands in records[2]. A
    // channel below 1 or above ChannelCount would index outside the list.
    SoundChannelBlock block;
    block.present = true;
    block.records = QList<SoundChannelRecord>(SoundChannelBlock::ChannelCount);
    block.records[channel - 1].action = 0;
    block.records[channel - 1].file = file;
    return block;
}

// Starts from default settings, so a test names only the fields it cares about, and always writes
// the frame "Hall". The callback runs before the write, which is why lambdas holding references to
// the caller's locals work here.
void WriteFrameWith(ProjectFixture& project, const std::function<void(FrameSettings&)>& change)
{
    FrameSettings settings;
    change(settings);
    WriteFrameSettings(project, "Hall", settings);
}

// Builds a default action, lets the callback change it and returns it by value, so an action can
// be written inline inside the nested hotspot lists.
HotspotAction ActionWith(const std::function<void(HotspotAction&)>& change)
{
    HotspotAction action;
    change(action);
    return action;
}

// A game whose frame plays a sound file, and whose hotspot's click plays the given file.
void WriteGameWhoseClickPlays(ProjectFixture& project, const QString& file)
{
    // The frame itself plays a plain sound file, so whether the game counts as holding MIDI
    // depends on the click's file alone.
    WriteFrameWith(project, [](FrameSettings& s) { s.Channels = Playing(1, "door.wav"); });
    WriteFramePacks(project, "Hall",
                    {{HotspotRect(0, 0, 20, 20), ActionWith([&file](HotspotAction& a) { a.Channels = Playing(4, file); }), {}}});
}

// Keeps one project at a time under a temporary folder. Making a project current changes the
// global project paths, so they are reset after each test.
class MidiLookAhead : public ::testing::Test {
protected:
    void TearDown() override { ResetProjectPaths(); }

    // Each call destroys the previous fixture and makes a new one current. A reference from an
    // earlier call is dead afterwards.
    ProjectFixture& project()
    {
        project_.emplace(parent_.path());
        project_->makeCurrent();
        return *project_;
    }

    // Declared before project_, so it is destroyed after it: the project's parent folder outlives
    // the project.
    TempFolder parent_;
    std::optional<ProjectFixture> project_;
};

} // namespace

TEST_F(MidiLookAhead, AFramesOrAHotspotsSoundNamingAMidiFileCounts)
{
    struct Case {
        const char* where;
        bool holds;
        std::function<void(ProjectFixture&)> write;
    };
    // The two false rows use names that come close, such as .mp3 and an upper-case .WAV. The true
    // rows put .mid, .MID, .midi and .rmi each in a different place: frame channel, older music,
    // click, dropped item and older sound.
    const Case cases[] = {
        {"no sound", false, [](ProjectFixture& p) { WriteNewFrame(p, "Hall", 0, "255"); }},
        {"sound files only", false,
         [](ProjectFixture& p) {
             WriteFrameWith(p, [](FrameSettings& s) {
                 s.Channels = Playing(2, "Music\\Theme.mp3");
                 s.OldMusicFile = "march.wav";
             });
             WriteFramePacks(p, "Hall",
                             {{HotspotRect(0, 0, 20, 20), ActionWith([](HotspotAction& a) { a.Channels = Playing(1, "bell.WAV"); }),
                               {{"Key", ActionWith([](HotspotAction& a) { a.OldSoundFile = "click.wav"; })}}}});
         }},
        {"a frame's channel", true,
         [](ProjectFixture& p) { WriteFrameWith(p, [](FrameSettings& s) { s.Channels = Playing(3, "Music\\Theme.MID"); }); }},
        {"a frame's older music", true,
         [](ProjectFixture& p) { WriteFrameWith(p, [](FrameSettings& s) { s.OldMusicFile = "theme.midi"; }); }},
        {"a hotspot's click channel", true, [](ProjectFixture& p) { WriteGameWhoseClickPlays(p, "tune.mid"); }},
        {"an item dropped on a hotspot", true,
         [](ProjectFixture& p) {
             WriteNewFrame(p, "Hall", 0, "255");
             WriteFramePacks(p, "Hall",
                             {{HotspotRect(0, 0, 20, 20), std::nullopt,
                               {{"Key", ActionWith([](HotspotAction& a) { a.Channels = Playing(7, "song.rmi"); })}}}});
         }},
        {"a hotspot's older sound", true,
         [](ProjectFixture& p) {
             WriteNewFrame(p, "Hall", 0, "255");
             WriteFramePacks(p, "Hall",
                             {{HotspotRect(0, 0, 20, 20), ActionWith([](HotspotAction& a) { a.OldSoundFile = "fanfare.mid"; }), {}}});
         }},
    };
    for (const Case& c : cases) {
        ProjectFixture& game = project();
        c.write(game);
        // The search takes a cancel flag by reference; false lets it run to its end.
        const std::atomic<bool> going{false};
        EXPECT_EQ(GameHoldsMidiFiles(ProjectPaths().FramesPath, ProjectPaths().FramesDataPath, going), c.holds) << c.where;
        // With the flag already set the answer is false even for games that do hold MIDI files, so
        // false can also mean that the search was given up.
        const std::atomic<bool> cancelled{true};
        EXPECT_FALSE(GameHoldsMidiFiles(ProjectPaths().FramesPath, ProjectPaths().FramesDataPath, cancelled)) << c.where;
        // The next case's project is made under the same parent folder, so this one's files are
        // removed to keep a MIDI name from carrying over.
        QDir(game.path()).removeRecursively();
    }
}

TEST_F(MidiLookAhead, AGameWithMidiFilesHasItsSoundFontReadAheadAndOneWithoutReadsNone)
{
    if (media::GeneralMidiSoundFont().isEmpty())
        GTEST_SKIP() << "needs the General MIDI sound font (fluid-soundfont-gm; scripts/install-deps.sh installs it)";
    // The load counter is compared with its value at this point, not with zero, because earlier
    // tests in the same process may have loaded the font.
    media::ForgetSoundFontReadAhead();
    const int loads = media::SoundFontLoads();

    WriteGameWhoseClickPlays(project(), "door.wav");
    LookForMidiFilesAhead(ProjectPaths().FramesPath, ProjectPaths().FramesDataPath);
    // The answer comes later, so the test polls while events run, for up to 60 seconds. Checking
    // sooner could pass merely because the search had not finished.
    ASSERT_TRUE(QTest::qWaitFor(MidiLookAheadAnswered, 60000));
    EXPECT_FALSE(media::SoundFontReadAheadComing());
    EXPECT_FALSE(media::SynthesizerReadAheadWaits());
    EXPECT_EQ(media::SoundFontLoads(), loads);

    WriteGameWhoseClickPlays(project(), "tune.mid");
    LookForMidiFilesAhead(ProjectPaths().FramesPath, ProjectPaths().FramesDataPath);
    // No player is made: the font is read all the same, once.
    EXPECT_TRUE(QTest::qWaitFor(media::SynthesizerReadAheadWaits, 120000));
    // Exactly one more load than the baseline: the first game added none and the second added one.
    EXPECT_EQ(media::SoundFontLoads(), loads + 1);
    media::ForgetSoundFontReadAhead();
}
