#include "FrameFixture.h"
#include "platform/FileError.h"
#include "storage/FrameHeader.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameErrorBox.h"
#include "storage/InterfaceTexts.h"

using namespace storage;

namespace {

FrameSettings FullSettings()
{
    FrameSettings s;
    s.FrameStyle = 1;
    s.FrameBackground = "hall.jpg";
    s.FrameTiled = true;
    s.TimerEnabled = true;
    s.TimerSeconds = "0.5";
    s.TimerDestination = "[Quit]";
    s.VideoFile = "intro.avi";
    s.StopAllSounds = true;
    s.VideoAtPosition = true;
    s.VideoLeft = 10;
    s.VideoTop = 20.5;
    s.VideoWidth = 640;
    s.VideoHeight = 480;
    s.OldSoundLoops = false;
    s.UseTransition = true;
    s.TransitionDuration = 800;
    s.TransitionNumber = 3;
    s.RunScript = true;
    s.Script = "MsgBox |Hi|";
    s.FadeDuration = 2000;
    s.Channels.present = true;
    s.Channels.records = {{0, true, true, 7, "rain.wav"}, {3, false, false, 10, ""}};
    s.VideoBeforeFrame = true;
    s.PluginData = "~a~";
    return s;
}

QByteArray Lines(const QByteArray& bytes, int count)
{
    QList<QByteArray> lines = bytes.split('\n');
    QByteArray out;
    for (int i = 0; i < count && i < lines.size(); ++i)
        out += lines[i] + '\n';
    return out;
}

} // namespace

class FrameSettingsFileTest : public FrameProjectTest {};

TEST_F(FrameSettingsFileTest, FullFileHasSeventyFiveItemsAndReadsBack)
{
    const QString path = paths().FramesPath + "Hall.fme";
    SaveFrameSettingsFile(path, FullSettings());
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes.count("\r\n"), 75);
    const FrameSettings read = LoadFrameSettingsFile(path);
    EXPECT_EQ(read.groupsRead, 10);
    EXPECT_EQ(read.FrameBackground, "hall.jpg");
    EXPECT_TRUE(read.FrameTiled);
    EXPECT_DOUBLE_EQ(read.TimerDelaySeconds(), 0.5);
    EXPECT_TRUE(read.TimerQuits());
    EXPECT_DOUBLE_EQ(read.VideoTop, 20.5);
    EXPECT_EQ(read.videoPlacement(), FrameSettings::VideoPlacement::AtPosition);
    EXPECT_FALSE(read.OldSoundLoops);
    EXPECT_EQ(read.TransitionNumber, 3);
    EXPECT_EQ(read.Script, "MsgBox |Hi|");
    ASSERT_EQ(read.Channels.records.size(), 7);
    EXPECT_EQ(read.Channels.records[0], (SoundChannelRecord{0, true, true, 7, "rain.wav"}));
    EXPECT_EQ(read.Channels.records[1].action, 3);
    EXPECT_TRUE(read.VideoBeforeFrame);
    EXPECT_EQ(read.PluginData, "~a~");
    // Written again, the same bytes.
    SaveFrameSettingsFile(path, read);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(FrameSettingsFileTest, NewFrameFileOfTenItemsLoadsWithTheDefaultsOfAbsentGroups)
{
    const QString path = paths().FramesPath + "Solid01.fme";
    SaveNewFrameSettingsFile(path, 0, "255", false);
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes, "0\r\n\"255\"\r\n#FALSE#\r\n#FALSE#\r\n\"\"\r\n#FALSE#\r\n4\r\n\"\"\r\n\"\"\r\n#TRUE#\r\n");
    const FrameSettings s = LoadFrameSettingsFile(path);
    EXPECT_EQ(s.groupsRead, 1);
    EXPECT_EQ(s.videoPlacement(), FrameSettings::VideoPlacement::FullScreen);
    EXPECT_EQ(s.FrameBackground, "255");
    EXPECT_DOUBLE_EQ(s.TimerDelaySeconds(), 4);
    EXPECT_FALSE(s.StopAllSounds);
    EXPECT_FALSE(s.VideoFullScreen);
    EXPECT_FALSE(s.VideoAtPosition);
    EXPECT_FALSE(s.UseTransition);
    EXPECT_EQ(s.TransitionNumber, 1);
    EXPECT_TRUE(s.OldSoundLoops);
    EXPECT_FALSE(s.Channels.present);
    EXPECT_FALSE(s.RunScript);
    EXPECT_TRUE(s.PluginData.isEmpty());
}

TEST_F(FrameSettingsFileTest, ColourBareOrQuotedAndTimerDestinationsInAnyCase)
{
    const QString path = paths().FramesPath + "A.fme";
    FrameSettings colour;
    colour.FrameBackground = "255";
    colour.TimerDestination = "[LAST visited FRAME]";
    SaveFrameSettingsFile(path, colour);
    EXPECT_TRUE(readBytes(path).startsWith("0\r\n255\r\n"));
    const FrameSettings bare = LoadFrameSettingsFile(path);
    SaveNewFrameSettingsFile(path, 0, "255", false);
    EXPECT_EQ(LoadFrameSettingsFile(path).FrameBackground, bare.FrameBackground);
    EXPECT_TRUE(bare.TimerGoesBack());
    FrameSettings quit;
    quit.TimerDestination = "[quit]";
    EXPECT_TRUE(quit.TimerQuits());
    quit.TimerSeconds = "abc";
    EXPECT_EQ(quit.TimerDelaySeconds(), 0);
}

TEST_F(FrameSettingsFileTest, ChannelWidthAboveFiveStopsReadingAfterItem38)
{
    const QString path = paths().FramesPath + "Hall.fme";
    SaveFrameSettingsFile(path, FullSettings());
    QByteArray bytes = readBytes(path);
    QList<QByteArray> lines = bytes.split('\n');
    ASSERT_EQ(lines[36], "5\r");
    lines[36] = "6\r";
    writeBytes(path, lines.join('\n'));
    const FrameSettings s = LoadFrameSettingsFile(path);
    EXPECT_EQ(s.groupsRead, 8);
    EXPECT_FALSE(s.Channels.recordsRead());
    EXPECT_TRUE(s.Channels.records.isEmpty());
    EXPECT_FALSE(s.VideoBeforeFrame);
    EXPECT_TRUE(s.PluginData.isEmpty());
    EXPECT_DOUBLE_EQ(s.FadeDuration, 2000);
}

TEST_F(FrameSettingsFileTest, FilesCutAfterAnyItemLoadOrFailCleanly)
{
    const QString path = paths().FramesPath + "Hall.fme";
    SaveFrameSettingsFile(path, FullSettings());
    const QByteArray whole = readBytes(path);
    // Group boundaries: the file may end after items 10, 13, 22, 23, 25, 26, 28, 73 and 74.
    const QMap<int, int> groupsAt = {{10, 1}, {13, 2}, {22, 3}, {23, 4}, {25, 5},
                                     {26, 6}, {28, 7}, {73, 8}, {74, 9}, {75, 10}};
    for (int items = 0; items <= 75; ++items) {
        writeBytes(path, Lines(whole, items));
        SCOPED_TRACE(items);
        if (groupsAt.contains(items)) {
            EXPECT_EQ(LoadFrameSettingsFile(path).groupsRead, groupsAt[items]);
        } else {
            EXPECT_THROW(LoadFrameSettingsFile(path), platform::FileError);
        }
    }
}

TEST_F(FrameSettingsFileTest, DialogRulesRefuseOutOfRangeNumbersKeepingWhatWasRead)
{
    const QString path = paths().FramesPath + "Hall.fme";
    FrameSettings s = FullSettings();
    s.TransitionNumber = 7;
    SaveFrameSettingsFile(path, s);
    EXPECT_EQ(LoadFrameSettingsFile(path).TransitionNumber, 7); // the game passes it on
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    FrameSettings read;
    EXPECT_THROW(ReadFrameSettings(reader, read, FrameSettingsRules{true}), platform::FileError);
    EXPECT_TRUE(read.UseTransition);
    EXPECT_FALSE(read.RunScript);

    s.TransitionNumber = 2;
    s.Channels.records[1].action = 9;
    SaveFrameSettingsFile(path, s);
    EXPECT_THROW(LoadFrameSettingsFile(path, FrameSettingsRules{true}), platform::FileError);
}

TEST_F(FrameSettingsFileTest, HotspotCountFile)
{
    platform::MessageRequests problems;
    EXPECT_EQ(ReadHotspotsCount("Hall", problems), 0);
    CurrentFrame().CurrentFrameName = "Hall";
    SaveHotspotsCount(12, problems);
    EXPECT_EQ(CurrentFrame().FrameHotspotCount, 12);
    EXPECT_EQ(readBytes(paths().FramesPath + "Hall.lks"), "12\r\n");
    EXPECT_EQ(ReadHotspotsCount("HALL", problems), 12);
    EXPECT_TRUE(problems.isEmpty());

    writeBytes(paths().FramesPath + "Hall.lks", "many\r\n");
    EXPECT_EQ(ReadHotspotsCount("Hall", problems), 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Warning);
    EXPECT_EQ(problems[0].buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(problems[0].text.startsWith("Error reading the hotspots count from the file \""
                                            + paths().FramesPath + "Hall.lks\".\n\n"));

    // The working copy's reading hands back the same box, naming the working copy.
    writeBytes(WorkingHotspotCountPath("Hall"), "");
    problems.clear();
    EXPECT_EQ(ReadWorkingHotspotsCount("Hall", problems), 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("Error reading the hotspots count from the file \""
                                            + WorkingHotspotCountPath("Hall") + "\".\n\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrameSettingsFileTest, SavingTheHotspotCountIntoAMissingFolderShowsTheReadOnlyBox)
{
    platform::MessageRequests problems;
    ProjectPaths().FramesPath = temp.path() + "Project/NoSuchFolder/";
    CurrentFrame().CurrentFrameName = "Hall";
    SaveHotspotsCount(3, problems);
    EXPECT_EQ(CurrentFrame().FrameHotspotCount, 3);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].text, "Unable to access project files. The project folder may be Read-Only.");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(boxes.shown().isEmpty());
}

TEST_F(FrameSettingsFileTest, FrameHeaderReadsTheBackgroundAndTheHotspotCount)
{
    platform::MessageRequests problems;
    SaveNewFrameSettingsFile(paths().FramesPath + "Hall.fme", 1, "hall.jpg", true);
    CurrentFrame().CurrentFrameName = "Hall";
    SaveHotspotsCount(4, problems);
    ResetCurrentFrame();
    ReadFrameHeader("hall", problems);
    EXPECT_EQ(CurrentFrame().CurrentFrameName, "hall");
    EXPECT_EQ(CurrentFrame().FrameStyle, 1);
    EXPECT_EQ(CurrentFrame().FrameBackground, "hall.jpg");
    EXPECT_TRUE(CurrentFrame().FrameTiled);
    EXPECT_EQ(CurrentFrame().FrameHotspotCount, 4);
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_TRUE(boxes.shown().isEmpty());

    // A damaged count hands its box back; the header read before it stays.
    writeBytes(paths().FramesPath + "Hall.lks", "four\r\n");
    ReadFrameHeader("Hall", problems);
    EXPECT_EQ(CurrentFrame().FrameBackground, "hall.jpg");
    EXPECT_EQ(CurrentFrame().FrameHotspotCount, 0);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_TRUE(problems[0].text.startsWith("Error reading the hotspots count from the file \""));
    EXPECT_TRUE(boxes.shown().isEmpty());

    problems.clear();
    SetDefaultTexts(true);
    ReadFrameHeader("Missing", problems);
    ASSERT_EQ(problems.size(), 1);
    const std::optional<platform::MessageRequest> box = problems[0];
    EXPECT_EQ(CurrentFrame().CurrentFrameName, "Missing");
    EXPECT_EQ(CurrentFrame().FrameBackground, "hall.jpg"); // what was read before stays
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title, InterfaceText(29));
    EXPECT_EQ(box->icon, platform::MessageIcon::Critical);
    EXPECT_EQ(box->buttons, platform::MessageButtons::Ok);
    EXPECT_TRUE(box->text.startsWith(GameErrorBoxText(" Unable to load the frame called 'Missing'. ")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    ResetInterfaceTexts();
}
