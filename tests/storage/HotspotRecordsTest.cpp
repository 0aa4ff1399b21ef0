/*
 * Checks the text records of hotspots, frame settings and text boxes against the lines they should
 * hold. Records are filled, written and read back, and in several tests cut or edited in between,
 * so writer and reader are held to one layout. LinesOf takes a file apart and Join puts together
 * the lines a test keeps, which is how short and partial records are made. A round trip alone
 * would miss two fields swapped in both writer and reader, so the last test pins texts to line
 * numbers. Each name in a list takes a line of its own and moves the items after it down.
 */
#include "FrameFixture.h"
#include "platform/FileError.h"
#include "storage/FramePacks.h"

using namespace storage;

namespace {

// Several values differ from what the reader fills in for an absent group, so a missing group
// shows: OldSoundLoops is false here because the reader takes true without its group. The lists
// hold 1, 2 and 0 names, 3 extra lines in the record. Line numbers in the tests below rest on
// that, so a change to a list here moves them.
HotspotAction FullAction()
{
    HotspotAction a;
    a.ChangeVariables = 1;
    a.RestartAnimation = true;
    a.ShowMessage = 1;
    a.MessageText = "It is locked.";
    a.HideHotspot = 1;
    a.GoToFrame = 1;
    a.TargetFrame = "Cellar";
    a.StopAllSounds = 1;
    a.PlayVideo = 1;
    a.VideoFile = "door.avi";
    a.VideoFullScreen = true;
    a.VideoWidth = 640;
    a.VideoHeight = 480.5;
    a.GoBack = 1;
    a.MessageInBar = 1;
    a.ChangeVariablesLists = 1;
    a.VariablesToZero = {"DoorOpen"};
    a.VariablesToOne = {"HasKey", "Visited"};
    a.VariablesToInvert = {};
    a.OldSoundLoops = false;
    a.UseTransition = 1;
    a.TransitionDuration = 800;
    a.RunScript = true;
    a.Script = "MsgBox |Hi|";
    a.TransitionNumber = 2;
    a.FadeDuration = 2000;
    a.Channels.present = true;
    a.Channels.records = {{0, true, false, 8, "creak.wav"}};
    a.AddItem = true;
    a.ItemToAdd = "Lamp";
    a.PluginData = "x=~1~";
    return a;
}

// The file's lines, each without its CR LF.
QList<QByteArray> LinesOf(const QByteArray& bytes)
{
    // A file ending in CR LF splits into one empty piece too many: two lines "1" and "2" give "1"
    // and "2", each with its CR, and an empty one, which is dropped. chop does not look at what it
    // removes, so a line ended by a bare LF would lose its last character.
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QByteArray& line : lines)
        line.chop(1);
    return lines;
}

// Undoes LinesOf. The last line gets its CR LF too, so a record cut with mid() still ends in a
// complete line.
QByteArray Join(const QList<QByteArray>& lines)
{
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace

class HotspotRecordsTest : public FrameProjectTest {};

TEST_F(HotspotRecordsTest, AppearanceRoundTripAndLineCounts)
{
    HotspotAppearance a = appearance(150, "door.gif");
    a.IsAnimatedGif = 1;
    a.HasVisibilityCondition = 1;
    // 23 fixed lines and these 40 names make the 63 lines counted below.
    for (int i = 0; i < 40; ++i)
        a.VariablesThatMustBe0.append(QString("V%1").arg(i));
    a.GifSpeed = 20;
    a.VideoRate = 1.5;
    a.VideoPlayCount = 3;
    const QString path = working("1a.dat");
    SaveHotspotAppearanceFile(path, a);
    const QByteArray bytes = readBytes(path);
    EXPECT_EQ(bytes.count("\r\n"), 63);
    const HotspotAppearance read = LoadHotspotAppearanceFile(path);
    EXPECT_EQ(read.kind(), HotspotAppearance::Kind::AnimatedGif);
    EXPECT_EQ(read.VariablesThatMustBe0.size(), 40);
    EXPECT_TRUE(read.VariablesThatMustBe1.isEmpty());
    EXPECT_EQ(read.GifSpeed, 20);
    EXPECT_DOUBLE_EQ(read.VideoRate, 1.5);
    EXPECT_TRUE(read.hasVideoItems);
    // Writing back what was read and comparing the bytes also covers the fields that have no check
    // of their own above.
    SaveHotspotAppearanceFile(path, read);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(HotspotRecordsTest, AppearanceEndingAfterTheListsIsAStillHotspotWithGifSpeed50)
{
    const QString path = working("1a.dat");
    SaveHotspotAppearanceFile(path, appearance(0));
    writeBytes(path, Join(LinesOf(readBytes(path)).mid(0, 12)));
    const HotspotAppearance read = LoadHotspotAppearanceFile(path);
    EXPECT_EQ(read.GifSpeed, 50);
    // The flag tells a speed that stood in the file from the 50 that was filled in.
    EXPECT_FALSE(read.hasGifSpeed);
    EXPECT_FALSE(read.IsLoopingVideo);
    EXPECT_EQ(read.kind(), HotspotAppearance::Kind::Transparent);
    // Cut inside the lists: a failure, not a guess.
    writeBytes(path, Join(LinesOf(readBytes(path)).mid(0, 11)));
    EXPECT_THROW(LoadHotspotAppearanceFile(path), platform::FileError);
}

TEST_F(HotspotRecordsTest, CursorItemsThatMeanTheDefaultCursor)
{
    HotspotAppearance a;
    // The word is compared without regard to case, and no text at all means the same as the word.
    for (const char* cursor : {"", "Default", "DEFAULT"}) {
        a.Cursor = cursor;
        EXPECT_TRUE(a.usesDefaultCursor()) << cursor;
    }
    a.Cursor = "hand.cur";
    EXPECT_FALSE(a.usesDefaultCursor());
    // A negative speed plays at 50, the speed a record without one gets.
    a.GifSpeed = -3;
    EXPECT_EQ(a.effectiveGifSpeed(), 50);
}

TEST_F(HotspotRecordsTest, MovingAHotspotChangesOnlyItsFirstFourLines)
{
    HotspotAppearance a = appearance(15);
    // Sixty names behind the rectangle would show a rewrite that drops, repeats or reorders the
    // rest of the file.
    for (int i = 0; i < 60; ++i)
        a.VariablesThatMustBe1.append(QString("Flag%1").arg(i));
    const QString path = working("4a.dat");
    SaveHotspotAppearanceFile(path, a);
    const QList<QByteArray> before = LinesOf(readBytes(path));
    RewriteHotspotRectangle(path, 300, 45, 90, 60.5);
    const QList<QByteArray> after = LinesOf(readBytes(path));
    ASSERT_EQ(after.size(), before.size());
    // A fraction is written with a point, and whole numbers get none.
    EXPECT_EQ(after.mid(0, 4), (QList<QByteArray>{"300", "45", "90", "60.5"}));
    EXPECT_EQ(after.mid(4), before.mid(4));
    RewriteHotspotRectangle(path, 300, 45, 90, 60.5, 1);
    EXPECT_EQ(LinesOf(readBytes(path))[7], "1");
}

TEST_F(HotspotRecordsTest, ActionRoundTripKeepsEveryFieldAndByte)
{
    const QString path = working("3b.dat");
    SaveHotspotActionFile(path, FullAction());
    const QByteArray bytes = readBytes(path);
    // 59 single items, three list counts with 1 + 2 + 0 names, seven channel records of five fields.
    EXPECT_EQ(bytes.count("\r\n"), 59 + 3 + 3 + 35);
    const HotspotAction read = LoadHotspotActionFile(path);
    // A complete record counts 13 groups; the shorter ones in the next tests count fewer.
    EXPECT_EQ(read.groupsRead, 13);
    EXPECT_EQ(read.TargetFrame, "Cellar");
    EXPECT_DOUBLE_EQ(read.VideoHeight, 480.5);
    EXPECT_EQ(read.VariablesToOne, (QStringList{"HasKey", "Visited"}));
    EXPECT_FALSE(read.OldSoundLoops);
    EXPECT_EQ(read.Script, "MsgBox |Hi|");
    EXPECT_EQ(read.Channels.records[0], (SoundChannelRecord{0, true, false, 8, "creak.wav"}));
    // FullAction gives one channel record. The writer fills up to seven, and an added one reads
    // back equal to a default record.
    EXPECT_EQ(read.Channels.records[6], SoundChannelRecord());
    EXPECT_EQ(read.ItemToAdd, "Lamp");
    EXPECT_EQ(read.PluginData, "x=~1~");
    SaveHotspotActionFile(path, read);
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(HotspotRecordsTest, OldAndPartialActionRecordsTakeTheValuesOfAbsentGroups)
{
    const QString path = working("1b.dat");
    SaveHotspotActionFile(path, FullAction());
    const QList<QByteArray> lines = LinesOf(readBytes(path));
    struct Case {
        int lines;
        int groups;
    };
    // Group ends: A 13, B 23, C 28, D 32, E 36, F 46 (lists of 1, 2, 0 names), G 47, H 49, I 51, J 52.
    for (const Case& c : {Case{13, 1}, Case{23, 2}, Case{36, 5}, Case{46, 6}, Case{47, 7}, Case{52, 10}}) {
        writeBytes(path, Join(lines.mid(0, c.lines)));
        const HotspotAction a = LoadHotspotActionFile(path);
        SCOPED_TRACE(c.lines);
        EXPECT_EQ(a.groupsRead, c.groups);
        EXPECT_EQ(a.MessageText, "It is locked.");
        // Even the longest cut, 52 lines, ends before the channel block, so this and the next two
        // checks hold in every case.
        EXPECT_FALSE(a.Channels.present);
        EXPECT_FALSE(a.AddItem);
        EXPECT_TRUE(a.PluginData.isEmpty());
        // Each check turns at the group that holds its field: OldSoundLoops at the 7th,
        // MessageInBar at the 5th, PlayVideo at the 2nd, RunScript at the 9th. With 36 lines five
        // groups are read, so MessageInBar is the record's 1, while OldSoundLoops is the filled-in
        // true and RunScript is false.
        EXPECT_EQ(a.OldSoundLoops, c.groups < 7);
        EXPECT_EQ(a.MessageInBar, c.groups >= 5 ? 1 : 0);
        EXPECT_EQ(a.PlayVideo, c.groups >= 2 ? 1 : 0);
        EXPECT_EQ(a.RunScript, c.groups >= 9);
    }
    // Cut inside group A: the record can not be read.
    writeBytes(path, Join(lines.mid(0, 12)));
    EXPECT_THROW(LoadHotspotActionFile(path), platform::FileError);
    // The dialog stops quietly between items 15 and 16; the game needs all of group B.
    writeBytes(path, Join(lines.mid(0, 15)));
    EXPECT_EQ(LoadHotspotActionFile(path, HotspotActionRules{true}).StopAllSounds, 1);
    EXPECT_THROW(LoadHotspotActionFile(path), platform::FileError);
}

TEST_F(HotspotRecordsTest, ChannelBlockWidthDecidesWhatFollows)
{
    const QString path = working("1b.dat");
    SaveHotspotActionFile(path, FullAction());
    QList<QByteArray> lines = LinesOf(readBytes(path));
    // indexOf finds the first line that is exactly 4, so this works only while no earlier field of
    // FullAction holds 4. The assertion after it catches a change that breaks this.
    const int width = lines.indexOf("4") + 1; // item 55 holds 4, item 56 the width
    ASSERT_EQ(lines[width], "5");

    // Width 6: everything up to the counts, no channel, no item to add, no plugin data.
    lines[width] = "6";
    writeBytes(path, Join(lines));
    HotspotAction a = LoadHotspotActionFile(path);
    // The groups before the channels still count, so FadeDuration keeps the file's 2000. With
    // width 5 the same record gives 13 groups.
    EXPECT_EQ(a.groupsRead, 11);
    EXPECT_FALSE(a.Channels.recordsRead());
    EXPECT_FALSE(a.AddItem);
    EXPECT_TRUE(a.PluginData.isEmpty());
    EXPECT_DOUBLE_EQ(a.FadeDuration, 2000);

    // Width 2 with two records: later fields keep the previous record's values.
    QList<QByteArray> narrow = lines.mid(0, width);
    // In order: width 2, two records, 0 and true for the first, 3 and false for the second, then
    // the item to add. A reader that took five fields per record would swallow the item's lines as
    // channel data.
    narrow += {"2", "2", "0", "#TRUE#", "3", "#FALSE#", "#TRUE#", "\"Lamp\""};
    writeBytes(path, Join(narrow));
    a = LoadHotspotActionFile(path);
    ASSERT_EQ(a.Channels.records.size(), 2);
    // Neither record brings fields three to five, so both show the defaults: false, 10 and no
    // file.
    EXPECT_EQ(a.Channels.records[0], (SoundChannelRecord{0, true, false, 10, QString()}));
    EXPECT_EQ(a.Channels.records[1], (SoundChannelRecord{3, false, false, 10, QString()}));
    EXPECT_TRUE(a.AddItem);

    // The dialog refuses a sound action above 4 and a transition above 5.
    lines[width] = "5";
    // width + 1 is the number of records, so width + 2 is the first field of the first channel,
    // its sound action.
    lines[width + 2] = "9";
    writeBytes(path, Join(lines));
    EXPECT_NO_THROW(LoadHotspotActionFile(path));
    EXPECT_THROW(LoadHotspotActionFile(path, HotspotActionRules{true}), platform::FileError);
}

TEST_F(HotspotRecordsTest, ARecordInAPackEndsAtItsSeparator)
{
    // A list count larger than the names that follow must not read into the next record.
    const QByteArray broken = "1\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n0\r\n\"\"\r\n0\r\n\"\"\r\n0\r\n0\r\n0\r\n"
                              "\"\"\r\n0\r\n0\r\n0\r\n\"\"\r\n#FALSE#\r\n#FALSE#\r\n0\r\n0\r\n0\r\n0\r\n"
                              "0\r\n0\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n\"\"\r\n\"\"\r\n\"\"\r\n0\r\n"
                              "\"\"\r\n\"\"\r\n\"\"\r\n1\r\n5\r\n\"A\"\r\n";
    platform::SequentialWriter next;
    WriteHotspotAction(next, action("second"));
    const FramePack pack = FramePack::fromBytes(
        PackRecordBytes("1", broken) + PackRecordBytes("2", next.bytes()), "Hall.fm3");
    ASSERT_EQ(pack.records().size(), 2);
    platform::SequentialReader first = pack.readerAt(0);
    RecordItems items(first, RecordSource::Pack);
    HotspotAction a;
    EXPECT_THROW(ReadHotspotAction(items, a), platform::FileError);
    // The one name that was there is not left behind in the action: a list that fails stays empty.
    EXPECT_TRUE(a.VariablesToZero.isEmpty());
    // The second record gets its own reader from the pack, so nothing depends on where the failed
    // read stopped.
    platform::SequentialReader second = pack.readerAt(1);
    RecordItems secondItems(second, RecordSource::Pack);
    HotspotAction b;
    ReadHotspotAction(secondItems, b);
    EXPECT_EQ(b.MessageText, "second");
    // The read must also use up the record exactly; an item left over would show here.
    EXPECT_TRUE(IsEndOfRecord(second));
}

TEST_F(HotspotRecordsTest, TextBoxFileHasTenItemsAndKeepsTwoLineTexts)
{
    const QString path = working("Text01.lbl");
    TextBoxFile t = textBox("Welcome");
    SaveTextBoxFile(path, t);
    EXPECT_EQ(readBytes(path).count("\r\n"), 10);
    // A line break inside a text is stored as it is, so the same ten items now take 11 lines.
    // Counting lines is not counting items here.
    t.Caption = "First line\r\nSecond line";
    t.FontSize = 9.6;
    t.FontBold = true;
    t.FontUnderline = true;
    SaveTextBoxFile(path, t);
    EXPECT_EQ(readBytes(path).count("\r\n"), 11);
    const TextBoxFile read = LoadTextBoxFile(path);
    EXPECT_EQ(read.Caption, "First line\r\nSecond line");
    EXPECT_DOUBLE_EQ(read.FontSize, 9.6);
    EXPECT_TRUE(read.FontBold);
    EXPECT_FALSE(read.FontItalic);
    EXPECT_TRUE(read.FontUnderline);
    EXPECT_EQ(read.ForeColor, 255);
    EXPECT_EQ(read.effectiveFontName(), "Tahoma");

    // [EMPTY] stands for a caption with nothing to show, and a box whose font was never set gets
    // Arial.
    TextBoxFile blank;
    blank.Caption = "[EMPTY]";
    EXPECT_TRUE(blank.shownCaption().isEmpty());
    EXPECT_EQ(blank.effectiveFontName(), "Arial");
    // Numbers are padded to two digits and simply grow longer from 100 on.
    EXPECT_EQ(TextBoxFileName(3), "Text03.lbl");
    EXPECT_EQ(TextBoxFileName(100), "Text100.lbl");

    // Every item must be there.
    writeBytes(path, Join(LinesOf(readBytes(path)).mid(0, 10)));
    // The two-line caption gives the file 11 lines at this point, so keeping 10 loses just the
    // last one.
    EXPECT_THROW(LoadTextBoxFile(path), platform::FileError);

    // A new text box takes the first free number.
    writeBytes(working("text02.LBL"), "x");
    // 1 is taken by Text01.lbl and 2 by text02.LBL: the different case must not hide a file, and
    // its content does not matter.
    EXPECT_EQ(NextFreeTextBoxNumber(paths().ProjectTempPath), 3);
    QFile::remove(path);
    // The lowest gap is taken, not the number after the highest, so 1 is free again although 2 is
    // still in use.
    EXPECT_EQ(NextFreeTextBoxNumber(paths().ProjectTempPath), 1);
}

TEST_F(HotspotRecordsTest, ItemsStandAtTheirPositionsInTheFile)
{
    // Distinct texts in every text field, so each one's line shows where the writer put it.
    HotspotAction a;
    a.OldVariable = "oldvar";
    a.MessageText = "message";
    a.TargetFrame = "target";
    a.VideoFile = "video";
    a.OldSoundFile = "oldsound";
    a.OldMusicFile = "oldmusic";
    a.VariablesToZero = {"zero"};
    a.VariablesToOne = {"one"};
    a.VariablesToInvert = {"invert"};
    a.Script = "script";
    a.ItemToAdd = "item";
    a.PluginData = "plugin";
    a.Channels.records = {{0, false, false, 10, "channel1"}};
    platform::SequentialWriter action;
    WriteHotspotAction(action, a);
    const QList<QByteArray> lines = LinesOf(action.bytes());
    // Lines counted from 1; after the lists (items 41) every later item moves down by the names.
    const QList<std::pair<int, QByteArray>> expected = {
        {2, "\"oldvar\""}, {7, "\"message\""}, {13, "\"target\""}, {17, "\"video\""}, {26, "\"oldsound\""},
        {28, "\"oldmusic\""}, {41, "1"}, {42, "\"zero\""}, {44, "\"one\""}, {46, "\"invert\""},
        {51, "\"script\""}, {67, "\"channel1\""}, {99, "\"item\""}, {100, "\"plugin\""}};
    ASSERT_EQ(lines.size(), 100);
    for (const auto& [line, text] : expected)
        EXPECT_EQ(lines[line - 1], text) << "line " << line;

    HotspotAppearance h;
    h.PictureFile = "picture";
    h.Cursor = "cursor";
    h.VariablesThatMustBe1 = {"must1"};
    h.LoopingVideoFile = "loop";
    platform::SequentialWriter appearanceFile;
    WriteHotspotAppearance(appearanceFile, h);
    const QList<QByteArray> appearanceLines = LinesOf(appearanceFile.bytes());
    ASSERT_EQ(appearanceLines.size(), 24);
    EXPECT_EQ(appearanceLines[6], "\"picture\"");
    EXPECT_EQ(appearanceLines[8], "\"cursor\"");
    EXPECT_EQ(appearanceLines[12], "\"must1\"");
    EXPECT_EQ(appearanceLines[13], "50");
    EXPECT_EQ(appearanceLines[15], "\"loop\"");

    FrameSettings s;
    s.FrameStyle = 1;
    s.FrameBackground = "background";
    s.OldSoundFile = "oldsound";
    s.TimerSeconds = "seconds";
    s.TimerDestination = "destination";
    s.VideoFile = "video";
    s.OldMusicFile = "oldmusic";
    s.Script = "script";
    s.Channels.records = {{0, false, false, 10, "channel1"}};
    s.PluginData = "plugin";
    platform::SequentialWriter settingsFile;
    WriteFrameSettings(settingsFile, s);
    const QList<QByteArray> settingsLines = LinesOf(settingsFile.bytes());
    ASSERT_EQ(settingsLines.size(), 75);
    const QList<std::pair<int, QByteArray>> settingsExpected = {
        {2, "\"background\""}, {5, "\"oldsound\""}, {7, "\"seconds\""}, {8, "\"destination\""}, {9, "\"video\""},
        {13, "\"oldmusic\""}, {26, "1"}, {28, "\"script\""}, {36, "4"}, {37, "5"}, {38, "7"}, {43, "\"channel1\""},
        {75, "\"plugin\""}};
    for (const auto& [line, text] : settingsExpected)
        EXPECT_EQ(settingsLines[line - 1], text) << "line " << line;
}
