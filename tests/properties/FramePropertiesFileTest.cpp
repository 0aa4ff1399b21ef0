/*
 * Saves frame values to a settings file and loads them back, then edits the saved lines to imitate
 * shorter, older and damaged files. The fixture gives a test its own folder holding Hall.fme and,
 * for some tests, the older channel file Hall.chn. Loading starts from default values and
 * overwrites only what it can read, so a field still at its default shows that its item was not
 * taken. Items are counted from 1 in names and comments, while the line lists count from 0, so
 * item 26 is lines[25].
 */
#include "properties/FramePropertiesFile.h"

#include "../fixtures_support/TempFolder.h"
#include "storage/FrameSettingsFile.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace properties;

namespace {

// Used both as the starting point for loading and as the expected result for items that a file
// lacks, so the two cannot drift apart.
FramePropertiesValues Defaults()
{
    return DefaultFrameValues(640, 480, QStringLiteral("0.8"), QStringLiteral("2"));
}

// A frame whose every item differs from the dialog's defaults.
FramePropertiesValues BusyFrame()
{
    FramePropertiesValues v = Defaults();
    v.picture = true;
    v.pictureFile = QStringLiteral("hall.jpg");
    v.tiled = true;
    v.timer = true;
    v.seconds = QStringLiteral("1.5");
    v.destination = QStringLiteral("Garden");
    v.stopAllSounds = true;
    v.video = true;
    v.videoFile = QStringLiteral("intro.avi");
    v.videoBeforeFrame = true;
    v.placement = VideoPlacement::AtCoordinates;
    v.videoBox = {QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("100"), QStringLiteral("80")};
    v.transition = true;
    v.transitionName = QStringLiteral("Slide Up");
    v.transitionDuration = QStringLiteral("0.5");
    v.fadeDuration = QStringLiteral("1.5");
    // Channel 1 plays a file, channel 3 stops and channel 4 changes volume, so the three kinds of
    // entry other than no action are all saved. Channel 2 stays untouched and shows that
    // neighbouring groups are not mixed up.
    v.channels[0].play(QStringLiteral("rain.wav"));
    v.channels[0].loop = true;
    v.channels[0].fade = true;
    v.channels[0].volume = 9;
    v.channels[2].entry = FrameChannel::StopSound;
    v.channels[2].fade = true;
    v.channels[3].entry = FrameChannel::ChangeVolume;
    v.channels[3].volume = 3;
    v.runScript = true;
    // The quotes here and in the plugin data are deliberate test material, because a quote also
    // delimits a text item in the file and has to be stored as another character.
    v.script = QStringLiteral("MsgBox \"hi\"");
    v.pluginData = QStringLiteral("{Fog}\"dense\"");
    return v;
}

// Splits a saved file into its items, one per line, so that the size of the list is the number of
// items.
QList<QByteArray> Lines(const QByteArray& bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    // Text ending in a line break gives one empty element after the split. Without removing it, a
    // file of 75 items would count as 76.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // Takes off the carriage return that the split leaves behind, and nothing from a line that has
    // none.
    for (QByteArray& line : lines)
        line.chop(line.endsWith('\r') ? 1 : 0);
    return lines;
}

// Reverses Lines: every item gets a CR LF, the last one too, so an edited list can be written back
// as a file.
QByteArray Join(const QList<QByteArray>& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes += line + "\r\n";
    return bytes;
}

// Keeps the outcome beside the values, because a failed load still leaves values worth checking.
struct Loaded {
    FramePropertiesValues values;
    FrameLoadOutcome outcome;
};

// GoogleTest creates a new fixture object for each test, so the folder and its files are not
// shared between tests.
class FrameFile : public ::testing::Test {
protected:
    QString fme() const { return folder.file(QStringLiteral("Hall.fme")); }
    QString chn() const { return folder.file(QStringLiteral("Hall.chn")); }
    // Also leaves the saved Hall.fme on disk. Some tests call it only for that and ignore the
    // returned lines.
    QList<QByteArray> busyLines() const
    {
        SaveFrameValues(fme(), chn(), BusyFrame());
        return Lines(folder.read(QStringLiteral("Hall.fme")));
    }
    Loaded load() const
    {
        // Loading must start from defaults here, since the loader leaves fields alone when their
        // items are missing.
        Loaded loaded{Defaults(), {}};
        loaded.outcome = LoadFrameValues(fme(), chn(), loaded.values);
        return loaded;
    }
    // Replaces Hall.fme with the given items before loading, but leaves any Hall.chn in place.
    Loaded loadLines(const QList<QByteArray>& lines) const
    {
        folder.write(QStringLiteral("Hall.fme"), Join(lines));
        return load();
    }

    TempFolder folder;
};

// Compares field by field with EXPECT, so one run reports every field that differs. A field added
// to the values has to be added here as well, or its loss in a save goes unnoticed.
void ExpectSameValues(const FramePropertiesValues& a, const FramePropertiesValues& b)
{
    EXPECT_EQ(a.picture, b.picture);
    EXPECT_EQ(a.colour, b.colour);
    EXPECT_EQ(a.pictureFile, b.pictureFile);
    EXPECT_EQ(a.tiled, b.tiled);
    EXPECT_EQ(a.timer, b.timer);
    EXPECT_EQ(a.seconds, b.seconds);
    EXPECT_EQ(a.destination, b.destination);
    EXPECT_EQ(a.transition, b.transition);
    EXPECT_EQ(a.transitionName, b.transitionName);
    EXPECT_EQ(a.transitionDuration, b.transitionDuration);
    EXPECT_EQ(a.fadeDuration, b.fadeDuration);
    EXPECT_EQ(a.stopAllSounds, b.stopAllSounds);
    EXPECT_EQ(a.video, b.video);
    EXPECT_EQ(a.videoFile, b.videoFile);
    EXPECT_EQ(a.videoBeforeFrame, b.videoBeforeFrame);
    EXPECT_EQ(a.placement, b.placement);
    EXPECT_EQ(a.videoBox, b.videoBox);
    for (int i = 0; i < FramePropertiesValues::ChannelCount; ++i) {
        const FrameChannel& x = a.channels[std::size_t(i)];
        const FrameChannel& y = b.channels[std::size_t(i)];
        // Channels are numbered from 1 in the output, so index 5 is reported as channel 6.
        EXPECT_EQ(x.entry, y.entry) << "channel " << i + 1;
        EXPECT_EQ(x.file, y.file) << "channel " << i + 1;
        EXPECT_EQ(x.fade, y.fade) << "channel " << i + 1;
        EXPECT_EQ(x.loop, y.loop) << "channel " << i + 1;
        EXPECT_EQ(x.volume, y.volume) << "channel " << i + 1;
    }
    EXPECT_EQ(a.runScript, b.runScript);
    EXPECT_EQ(a.script, b.script);
    EXPECT_EQ(a.pluginData, b.pluginData);
}

} // namespace

TEST_F(FrameFile, AllSeventyFiveItemsComeBackAsWrittenAndASecondSaveKeepsTheBytes)
{
    // The raw lines are checked before loading, because a matching mistake in saving and loading
    // would cancel out in the round trip.
    const QList<QByteArray> lines = busyLines();
    ASSERT_EQ(lines.size(), 75);
    EXPECT_EQ(lines[22], "#FALSE#");      // item 23, the older loop flag
    EXPECT_EQ(lines[24], "500");          // item 25 in milliseconds
    EXPECT_EQ(lines[25], "4");            // item 26, "Slide Up"
    // A quote inside the script is stored as a bar, and one inside the plugin data as a tilde. A
    // bar typed in a script would thus look the same as a stored quote.
    EXPECT_EQ(lines[27], "\"MsgBox |hi|\"");
    EXPECT_EQ(lines[74], "\"{Fog}~dense~\"");

    const Loaded loaded = load();
    EXPECT_FALSE(loaded.outcome.failed);
    EXPECT_FALSE(loaded.outcome.obsoleteAudio);
    ExpectSameValues(loaded.values, BusyFrame());

    const QByteArray first = folder.read(QStringLiteral("Hall.fme"));
    // Saving the loaded values over the first file must reproduce it byte for byte, so opening and
    // saving a frame unchanged does not alter it.
    SaveFrameValues(fme(), chn(), loaded.values);
    EXPECT_EQ(folder.read(QStringLiteral("Hall.fme")), first);
}

TEST_F(FrameFile, SolidColourIsStoredAsAWindowsColourNumber)
{
    FramePropertiesValues v = Defaults();
    // Red is in the lowest byte, then green, then blue: 0x20, 0x40 and 0x80 give 0x804020, which
    // the file holds in decimal as 8405024.
    v.colour = 0x20 + 256 * 0x40 + 65536 * 0x80;
    SaveFrameValues(fme(), chn(), v);
    const QList<QByteArray> lines = Lines(folder.read(QStringLiteral("Hall.fme")));
    EXPECT_EQ(lines[0], "0");
    EXPECT_EQ(lines[1], QByteArray::number(0x804020));
    EXPECT_EQ(lines[2], "#FALSE#");
    EXPECT_EQ(load().values.colour, 0x804020);
}

TEST_F(FrameFile, ANewFramesTenItemsLoadWithEveryLaterFieldAtItsDefaultAndSaveWritesAll)
{
    // This writes only the first ten items, with 1 as the picture flag. That is a complete file,
    // so loading must neither fail nor report older audio items.
    storage::SaveNewFrameSettingsFile(fme(), 1, QStringLiteral("hall.jpg"), true);
    const Loaded loaded = load();
    EXPECT_FALSE(loaded.outcome.failed);
    EXPECT_FALSE(loaded.outcome.obsoleteAudio);
    FramePropertiesValues expected = Defaults();
    expected.picture = true;
    expected.pictureFile = QStringLiteral("hall.jpg");
    expected.tiled = true;
    ExpectSameValues(loaded.values, expected);

    SaveFrameValues(fme(), chn(), loaded.values);
    EXPECT_EQ(Lines(folder.read(QStringLiteral("Hall.fme"))).size(), 75);
}

// A file that ends where an older version stopped keeps the defaults for everything after it.
TEST_F(FrameFile, AFileEndingAfterAGroupKeepsTheDefaultsOfTheRest)
{
    const QList<QByteArray> full = busyLines();
    const FramePropertiesValues busy = BusyFrame();
    // The lengths are the points where a file may end. The five-item groups of the seven channels
    // fill items 39 to 73, item 74 is the flag for playing the video before the frame, and item 75
    // the plugin data. With 25 items, for example, the duration is the saved 0.5 but the
    // transition name is still the default.
    for (int last : {10, 13, 22, 23, 25, 26, 28, 73, 74}) {
        SCOPED_TRACE(last);
        const Loaded loaded = loadLines(full.mid(0, last));
        EXPECT_FALSE(loaded.outcome.failed);
        const FramePropertiesValues& v = loaded.values;
        const FramePropertiesValues d = Defaults();
        EXPECT_EQ(v.pictureFile, busy.pictureFile);
        EXPECT_EQ(v.stopAllSounds, last >= 13 ? busy.stopAllSounds : d.stopAllSounds);
        EXPECT_EQ(v.placement, last >= 22 ? busy.placement : d.placement);
        EXPECT_EQ(v.videoBox, last >= 22 ? busy.videoBox : d.videoBox);
        EXPECT_EQ(v.transitionDuration, last >= 25 ? busy.transitionDuration : d.transitionDuration);
        EXPECT_EQ(v.transitionName, last >= 26 ? busy.transitionName : QStringLiteral("Alphablending"));
        EXPECT_EQ(v.script, last >= 28 ? busy.script : QString());
        EXPECT_EQ(v.fadeDuration, last >= 73 ? busy.fadeDuration : d.fadeDuration);
        EXPECT_EQ(v.channels[0].file, last >= 73 ? busy.channels[0].file : QString());
        EXPECT_EQ(v.videoBeforeFrame, last >= 74 && busy.videoBeforeFrame);
        // Empty at all of these lengths, since even 74 items stop just before the plugin data.
        EXPECT_EQ(v.pluginData, QString());
    }
}

TEST_F(FrameFile, AChannelFieldCountAboveFiveReadsItemsOneToThirtyEightOnly)
{
    QList<QByteArray> lines = busyLines();
    // Item 37 is the number of fields per channel. With 6, the channel groups and what follows
    // them are skipped without failing the load, while the fade duration, which comes earlier, is
    // still read.
    lines[36] = "6";
    const Loaded loaded = loadLines(lines);
    EXPECT_FALSE(loaded.outcome.failed);
    EXPECT_EQ(loaded.values.fadeDuration, QStringLiteral("1.5"));
    EXPECT_EQ(loaded.values.channels[0].entry, FrameChannel::NoAction);
    EXPECT_FALSE(loaded.values.videoBeforeFrame);
    EXPECT_TRUE(loaded.values.pluginData.isEmpty());
}

TEST_F(FrameFile, DamagedFilesFailAndKeepWhatWasReadBefore)
{
    const QList<QByteArray> full = busyLines();
    QList<QByteArray> badTransition = full;
    // Style 7 is refused at item 26, after items 24 and 25 have been stored, so the transition
    // tick stays but the name keeps its default.
    badTransition[25] = "7";
    QList<QByteArray> badAction = full;
    // Item 39 is the action of channel 1. The value 5 fails the load with the earlier items kept
    // and the channel still at no action.
    badAction[38] = "5";
    const struct {
        const char* name;
        QByteArray bytes;
        // The first ten items are stored together: with nine present, the picture name in item 2
        // is not taken over either.
        bool generalRead;    // items 1 to 10
        bool transitionRead; // items 24 and 25
        bool styleRead;      // item 26
    } cases[] = {
        {"transition style 7", Join(badTransition), true, true, false},
        {"sound action 5", Join(badAction), true, true, true},
        {"ends inside items 11 to 13", Join(full.mid(0, 11)), true, false, false},
        {"ends before item 10", Join(full.mid(0, 9)), false, false, false},
        {"empty", QByteArray(), false, false, false},
        {"garbage", QByteArray("\x01\x02\"unterminated\r\n#WHAT#\r\n", 24), false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        folder.write(QStringLiteral("Hall.fme"), c.bytes);
        folder.write(QStringLiteral("Hall.chn"), QByteArray()); // never read after a failure
        const Loaded loaded = load();
        EXPECT_TRUE(loaded.outcome.failed);
        EXPECT_FALSE(loaded.outcome.obsoleteAudio);
        EXPECT_EQ(loaded.values.pictureFile, c.generalRead ? QStringLiteral("hall.jpg") : QString());
        EXPECT_EQ(loaded.values.transition, c.transitionRead);
        EXPECT_EQ(loaded.values.transitionName, c.styleRead ? QStringLiteral("Slide Up") : QStringLiteral("Alphablending"));
        EXPECT_EQ(loaded.values.channels[0].entry, FrameChannel::NoAction);
    }
    // A missing settings file is reported as a failure in the same way as an empty one.
    QFile::remove(fme());
    EXPECT_TRUE(load().outcome.failed);
}

TEST_F(FrameFile, OlderSoundItemsBecomeChannelsSixAndSevenOnceAndSavingEmptiesThem)
{
    // Builds a file that ends at item 23, with its sounds in the older items: 4, 5 and 23 for
    // channel 6, 12 and 13 for channel 7.
    storage::SaveNewFrameSettingsFile(fme(), 0, QStringLiteral("0"), false);
    QList<QByteArray> lines = Lines(folder.read(QStringLiteral("Hall.fme")));
    lines[4] = "\"bell.wav\"";                         // item 5
    lines << "#FALSE#" << "#TRUE#" << "\"\"";          // items 11 to 13: channel 7 stops
    // Items 14 to 22, needed only so that the loop flag lands on item 23.
    lines << "\"\"" << "\"\"" << "\"\"" << "#TRUE#" << "#FALSE#" << "0" << "0" << "640" << "480";
    lines << "#TRUE#";                                 // item 23: channel 6 loops
    Loaded loaded = loadLines(lines);
    EXPECT_FALSE(loaded.outcome.failed);
    EXPECT_TRUE(loaded.outcome.obsoleteAudio);
    EXPECT_TRUE(loaded.values.channels[5].playsFile());
    EXPECT_EQ(loaded.values.channels[5].file, QStringLiteral("bell.wav"));
    EXPECT_TRUE(loaded.values.channels[5].loop);
    EXPECT_EQ(loaded.values.channels[6].entry, FrameChannel::StopSound);

    // Saving moves the sounds into the channel groups and clears the older items. If those kept
    // their values, the next load would find older audio again.
    SaveFrameValues(fme(), chn(), loaded.values);
    const QList<QByteArray> saved = Lines(folder.read(QStringLiteral("Hall.fme")));
    EXPECT_EQ(saved[3], "#FALSE#");
    EXPECT_EQ(saved[4], "\"\"");
    EXPECT_EQ(saved[11], "#FALSE#");
    EXPECT_EQ(saved[12], "\"\"");
    EXPECT_EQ(saved[22], "#FALSE#");
    // Channel 6's group: items 39 + 5 x 5 onwards.
    EXPECT_EQ(saved[63], "0");
    EXPECT_EQ(saved[65], "#TRUE#");
    EXPECT_EQ(saved[67], "\"bell.wav\"");
    loaded = load();
    EXPECT_FALSE(loaded.outcome.obsoleteAudio);
    EXPECT_EQ(loaded.values.channels[5].file, QStringLiteral("bell.wav"));
}

namespace {

// A legacy channel file: 22 leading items, then per record an unused item, stop, play, file, loop.
QByteArray LegacyChannels(const QList<std::tuple<bool, bool, QByteArray, QByteArray>>& records)
{
    QList<QByteArray> lines;
    for (int i = 0; i < 22; ++i)
        lines << "0";
    for (const auto& [stop, play, file, loop] : records)
        lines << "0" << (stop ? "#TRUE#" : "#FALSE#") << (play ? "#TRUE#" : "#FALSE#") << "\"" + file + "\"" << loop;
    return Join(lines);
}

} // namespace

TEST_F(FrameFile, ALegacyChannelFileSetsChannelsOneToFiveAfterTheSettingsAndIsDeletedBySaving)
{
    // Puts the busy frame in Hall.fme, so that the channel file has existing channels to override.
    busyLines();
    folder.write(QStringLiteral("Hall.chn"),
                 LegacyChannels({{false, true, "old1.wav", "1"}, {true, false, "", "0"}, {false, false, "", "0"},
                                 {false, false, "", "0"}, {false, true, "old5.mid", "0"}, {false, true, "old6.wav", "1"},
                                 {true, false, "", "0"}, {false, true, "old8.mp3", "0"}}));
    const Loaded loaded = load();
    EXPECT_FALSE(loaded.outcome.failed);
    EXPECT_FALSE(loaded.outcome.legacyFailed);
    EXPECT_TRUE(loaded.outcome.obsoleteAudio);
    // A record with both flags off leaves its channel as the settings file set it, which is why
    // channels 3 and 4 keep their stop and volume entries.
    const auto& ch = loaded.values.channels;
    EXPECT_EQ(ch[0].file, QStringLiteral("old1.wav")); // overrides the settings file's rain.wav
    EXPECT_TRUE(ch[0].loop);
    EXPECT_EQ(ch[1].entry, FrameChannel::StopSound);
    EXPECT_EQ(ch[2].entry, FrameChannel::StopSound);  // from the settings file
    EXPECT_EQ(ch[3].entry, FrameChannel::ChangeVolume);
    EXPECT_EQ(ch[4].file, QStringLiteral("old5.mid"));
    EXPECT_FALSE(ch[4].loop);
    EXPECT_TRUE(ch[5].file.isEmpty());                  // records 6 to 8 are not used
    EXPECT_EQ(ch[6].entry, FrameChannel::NoAction);

    // The channels are now in the settings file. A channel file left behind would override them
    // again on the next load.
    SaveFrameValues(fme(), chn(), loaded.values);
    EXPECT_FALSE(QFile::exists(chn()));
}

TEST_F(FrameFile, ADamagedLegacyChannelFileKeepsTheChannelsSetBeforeTheDamage)
{
    busyLines();
    // One whole record followed by a broken one: channel 1 is already set when the reading fails,
    // and it stays set.
    QByteArray bytes = LegacyChannels({{false, true, "old1.wav", "0"}});
    bytes += "0\r\n#TRUE#\r\n"; // the second record breaks off
    folder.write(QStringLiteral("Hall.chn"), bytes);
    Loaded loaded = load();
    EXPECT_TRUE(loaded.outcome.legacyFailed);
    EXPECT_EQ(loaded.values.channels[0].file, QStringLiteral("old1.wav"));

    // Here the second record is complete but its loop item is 3. Its file name is not used, so a
    // channel changes only once its whole record is accepted.
    folder.write(QStringLiteral("Hall.chn"), LegacyChannels({{false, true, "a.wav", "1"}, {false, true, "b.wav", "3"}}));
    loaded = load();
    EXPECT_TRUE(loaded.outcome.legacyFailed);
    EXPECT_EQ(loaded.values.channels[0].file, QStringLiteral("a.wav"));
    EXPECT_EQ(loaded.values.channels[1].file, QString());
}

// Item 17, full screen, wins whatever item 18 says. Item 18 only decides between coordinates and
// stretched.
TEST_F(FrameFile, VideoPlacementComesFromItemsSeventeenAndEighteen)
{
    QList<QByteArray> lines = busyLines();
    const struct {
        const char* fullScreen;
        const char* atCoordinates;
        VideoPlacement placement;
    } cases[] = {
        {"#TRUE#", "#TRUE#", VideoPlacement::FullScreen},
        {"#TRUE#", "#FALSE#", VideoPlacement::FullScreen},
        {"#FALSE#", "#TRUE#", VideoPlacement::AtCoordinates},
        {"#FALSE#", "#FALSE#", VideoPlacement::Stretched},
    };
    for (const auto& c : cases) {
        lines[16] = c.fullScreen;
        lines[17] = c.atCoordinates;
        EXPECT_EQ(loadLines(lines).values.placement, c.placement) << c.fullScreen << c.atCoordinates;
    }
}

// The result is rounded down to whole milliseconds: 1.0015 gives 1001 and -0.0005 gives -1. Going
// through a binary fraction could put 1.001 just under 1001 and lose one. Reading stops at the
// first character that does not fit, so 4,5 counts as 4 seconds, while text without a number and
// 1e400 give 0.
TEST(FrameValues, MillisecondsComeFromTheDecimalTextExactly)
{
    const struct {
        const char* text;
        double milliseconds;
    } cases[] = {{"0.8", 800}, {"1.001", 1001}, {"2", 2000}, {"0.0005", 0}, {"1.0015", 1001},
                 {" 1.5s", 1500}, {"4,5", 4000}, {"abc", 0}, {"-0.0005", -1}, {"1e400", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(MillisecondsFromText(QString::fromLatin1(c.text)), c.milliseconds) << c.text;
}

// A tag is used as the category if it is a number from 1 to 9. Anything else, including 0, 10,
// words and an empty tag, falls back to 7.
TEST(FrameValues, PluginFileParametersPickFromTheirTagsCategoryOrExternalFiles)
{
    const struct {
        const char* tag;
        int category;
    } cases[] = {{"1", 1}, {"4", 4}, {"9", 9}, {"0", 7}, {"-2", 7}, {"10", 7}, {"sound", 7}, {"", 7}};
    for (const auto& c : cases)
        EXPECT_EQ(PluginParameterCategory(QString::fromLatin1(c.tag)), c.category) << c.tag;
}
