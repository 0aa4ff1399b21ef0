/*
 * Saves hotspot settings to files in a temporary folder, loads them back and checks the result,
 * for a hotspot's own files (3a.dat, 3b.dat) and for the .drg file of an item drop. Many tests let
 * the real save write a file, then replace or cut single lines and load it again, so a test names
 * only the items it changes. The loads fill a values object that the caller prepared, often with
 * HotspotDialogValues::Initial, which is how a test tells a setting that was read from one that
 * was left alone. Older files (.chn, 3c.dat, 3d.dat) are written by hand.
 */
#include "properties/HotspotDialogFiles.h"
#include "frame_editor/FrameDocument.h"
#include "storage/FramePacks.h"

#include "TempFolder.h"
#include "platform/Error.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRandomGenerator>

using namespace properties;

namespace {

// Four different numbers, so that swapped fields would show. The round trip reads the first back
// as Left and the last as Height.
const HotspotRectangle Rectangle{150, 300, 1500, 750};

frame_editor::FrameDocument Doc(const TempFolder& temp)
{
    return frame_editor::FrameDocument(temp.path(), QStringLiteral("Hall"));
}

// Settings for the round trips. A setting lost on the way is noticed only if its value here
// differs from the one the load starts with, so a new field needs a distinct value here as well.
HotspotDialogValues EveryValue(HotspotLook look)
{
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    v.goToFrame = true;
    v.targetFrame = "Cellar";
    v.transition = true;
    v.transitionName = "Slide Left";
    v.transitionDuration = "1.5";
    v.cursor = "hand.cur";
    v.look = look;
    v.pictureFile = "door.gif";
    v.stretch = true;
    v.animatedGif = true;
    v.gifSpeed = 120;
    v.restartAnimation = true;
    v.loopingVideoFile = "fire.avi";
    v.loopingVideoStretched = true;
    v.loopingVideoSpeed = "150";
    v.loopingVideoPlayCount = "3";
    v.loopingVideoVolume = 4;
    v.hide = true;
    v.stopAllSounds = true;
    v.playVideo = true;
    v.videoFile = "intro.avi";
    v.placement = VideoPlacement::Stretched;
    v.videoRectangle = {"10", "20", "320", "240"};
    v.showMessage = true;
    v.messageAtBottom = false;
    v.message = "It is locked.";
    v.sounds[0] = {HotspotSoundRow::FileEntry, "creak.wav", true, true, 9};
    // Rows 3 and 6 select an entry other than a file and so have no name. A null QString equals an
    // empty one, so a name read back as "" still compares equal.
    v.sounds[3] = {2, QString(), true, false, 7};
    v.sounds[6] = {3, QString(), false, false, 2};
    v.fadeDuration = "0.5";
    v.addItem = true;
    v.item = "Key";
    v.changeVariables = true;
    v.conditionalVisibility = true;
    // The lists differ in content, and some in length, so that two lists swapped in the file
    // cannot compare equal.
    v.variables = {QStringList{"Dark"}, QStringList{"Lit", "Open"}, QStringList{"A"}, QStringList{"B"}, QStringList{"C", "D"}};
    v.runScript = true;
    // The quotes inside the script, and those in the plugin data below, have to survive a file
    // format that itself puts text in quotes.
    v.script = "MsgBox \"Hi\"";
    v.pluginData = "{Weather}\"rain\"";
    return v;
}

// The file's lines without their CR LF. The terminator of the last line would add an empty piece
// at the end: "a\r\nb\r\n" splits into three, and dropping the last gives the two real lines. A
// file that cannot be opened gives an empty list, so indexing the result needs a file that was
// really written.
QStringList Lines(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QStringList lines = QString::fromLatin1(file.readAll()).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// The reverse of Lines: puts CR LF between the lines and after the last one, and replaces the old
// content. Text goes out as Latin-1, one byte a character, matching how Lines reads it.
void WriteLines(const QString& path, const QStringList& lines)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write((lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
}

// A saved hotspot 3 whose b.dat items (1-based, lists empty) are then replaced.
struct SavedHotspot {
    TempFolder temp;
    HotspotDialogValues saved = HotspotDialogValues::Initial(640, 480);

    explicit SavedHotspot(const QMap<int, QString>& items = {}, int keepItems = -1)
    {
        SaveAreaFiles(Doc(temp), 3, saved, Rectangle);
        QStringList lines = Lines(b());
        for (auto it = items.begin(); it != items.end(); ++it)
            lines[it.key() - 1] = it.value();
        if (keepItems >= 0)
            lines = lines.mid(0, keepItems);
        WriteLines(b(), lines);
    }
    QString b() const { return temp.file("3b.dat"); }
    // Loads on top of what the caller put into values; nothing is reset here, so each check needs
    // freshly prepared values.
    HotspotLoadReport load(HotspotDialogValues& values) const { return LoadAreaFiles(temp.path(), "3", values); }
};

} // namespace

TEST(HotspotFiles, SaveAndLoadGiveBackEverySetting)
{
    // EveryValue fills in the picture and the video file whatever the look, so the comparison also
    // demands that the settings of the looks not chosen come back.
    for (HotspotLook look : {HotspotLook::Transparent, HotspotLook::Picture, HotspotLook::LoopingVideo}) {
        TempFolder temp;
        const HotspotDialogValues saved = EveryValue(look);
        SaveAreaFiles(Doc(temp), 3, saved, Rectangle);
        HotspotDialogValues loaded = HotspotDialogValues::Initial(640, 480);
        const HotspotLoadReport report = LoadAreaFiles(temp.path(), "3", loaded);
        EXPECT_FALSE(report.failed) << report.failure.toStdString();
        EXPECT_FALSE(report.obsoleteAudio);
        EXPECT_TRUE(loaded == saved) << int(look);
        // The rectangle is handed to the save beside the dialog values and is no part of the
        // comparison above, so it is read from the appearance file directly.
        const storage::HotspotAppearance a = storage::LoadHotspotAppearanceFile(temp.file("3a.dat"));
        EXPECT_EQ(a.Left, 150);
        EXPECT_EQ(a.Height, 750);
    }
    // The item drop's file keeps the same settings (not the appearance, which it has none of).
    TempFolder temp;
    HotspotDialogValues saved = EveryValue(HotspotLook::Transparent);
    SaveItemDropFile(Doc(temp), 3, "Key", saved);
    HotspotDialogValues loaded = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = LoadItemDropFile(temp.path(), "3", "Key", loaded);
    EXPECT_FALSE(report.obsoleteAudio);
    // Lists 0 and 1 are emptied on both sides, which limits the comparison of variables below to
    // lists 2, 3 and 4.
    for (auto* v : {&saved, &loaded}) {
        v->cursor.clear(), v->pictureFile.clear(), v->loopingVideoFile.clear();
        v->variables[0].clear(), v->variables[1].clear();
    }
    EXPECT_EQ(loaded.message, saved.message);
    EXPECT_EQ(loaded.sounds, saved.sounds);
    EXPECT_EQ(loaded.variables, saved.variables);
    EXPECT_EQ(loaded.pluginData, saved.pluginData);
    EXPECT_EQ(loaded.placement, VideoPlacement::Stretched);
    // This was true in the values saved, so false shows that the drop file does not bring it back.
    EXPECT_FALSE(loaded.restartAnimation);
}

TEST(HotspotFiles, ShortClickFilesChooseTheMessagePlacementFromItem36)
{
    // Ends after 13: the click actions are read, the rest keeps the defaults, "Popup window".
    SavedHotspot short13({{6, "1"}, {7, "\"Hello\""}, {12, "1"}, {13, "\"Cellar\""}}, 13);
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    EXPECT_FALSE(short13.load(v).failed);
    EXPECT_TRUE(v.showMessage);
    EXPECT_EQ(v.message, "Hello");
    EXPECT_EQ(v.targetFrame, "Cellar");
    // Initial starts with true here, so the load itself must have switched to the popup window for
    // a file that ends before item 36. The fade duration below, by contrast, is simply left at its
    // starting value.
    EXPECT_FALSE(v.messageAtBottom);
    EXPECT_EQ(v.fadeDuration, "2");

    SavedHotspot short36({{36, "1"}}, 36);
    v = HotspotDialogValues::Initial(640, 480);
    EXPECT_FALSE(short36.load(v).failed);
    EXPECT_TRUE(v.messageAtBottom);

    // Ending between items 15 and 16 still gives "Stop all sounds".
    SavedHotspot short15({{15, "1"}}, 15);
    v = HotspotDialogValues::Initial(640, 480);
    EXPECT_FALSE(short15.load(v).failed);
    EXPECT_TRUE(v.stopAllSounds);
}

TEST(HotspotFiles, DurationsStoreWholeMillisecondsFromTheDigitsTyped)
{
    // The result is rounded down to a whole millisecond: 1.2345 s is 1234.5 ms and gives 1234, and
    // -0.0005 s is -0.5 ms and gives -1, not 0. 1.001 must give 1001, although multiplying the
    // double by 1000 lands just below it and would round down to 1000; hence the work on the typed
    // digits. Reading stops at the first character that does not fit, so " 2,5" counts as 2 s, and
    // text without a number gives 0.
    const struct {
        const char* typed;
        double stored;
    } cases[] = {{"0.8", 800}, {"1.2345", 1234}, {"1.001", 1001}, {" 2,5", 2000}, {"abc", 0}, {"-0.0005", -1}, {"3e-1", 300}};
    for (const auto& c : cases)
        EXPECT_EQ(MillisecondsFromText(c.typed), c.stored) << c.typed;

    // Item 46 holds milliseconds while the dialog shows seconds, so 800 has to appear as 0.8.
    SavedHotspot hotspot({{46, "800"}});
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    hotspot.load(v);
    EXPECT_EQ(v.transitionDuration, "0.8");
}

TEST(HotspotFiles, TransitionStyleOutsideTheListFailsBeforeTheLegacyFiles)
{
    SavedHotspot hotspot({{49, "7"}});
    // If the load got as far as this file, it would turn addItem on and set the item to Lamp. Both
    // staying unset proves that the bad item 49 ended the load earlier.
    hotspot.temp.write("3c.dat", "#TRUE#\r\n\"Lamp\"\r\n");
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = hotspot.load(v);
    EXPECT_TRUE(report.failed);
    EXPECT_FALSE(v.addItem);
    EXPECT_TRUE(v.item.isEmpty());
}

TEST(HotspotFiles, FieldCountAboveFiveLeavesChannelsItemAndPlugins)
{
    SavedHotspot hotspot({{36, "1"}, {58, "6"}});
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    // A marker that tells plugin data left alone from plugin data cleared or read from the file.
    v.pluginData = "kept";
    const HotspotLoadReport report = hotspot.load(v);
    // A field count of 6 in item 58 is no failure: the groups after it are skipped and the load
    // still succeeds.
    EXPECT_FALSE(report.failed);
    EXPECT_EQ(v.sounds, HotspotDialogValues().sounds);
    EXPECT_EQ(v.pluginData, "kept");
    EXPECT_TRUE(v.messageAtBottom);
}

TEST(HotspotFiles, AppearanceItemsReadAsTheDialogShowsThem)
{
    const struct {
        int item;
        const char* value;
        // A plain function pointer, which works because the lambdas below capture nothing. A case
        // that needed a local variable would not compile.
        void (*expect)(const HotspotDialogValues&);
    } cases[] = {
        {5, "-1", [](const HotspotDialogValues& v) { EXPECT_TRUE(v.animatedGif); }},
        {13, "0", [](const HotspotDialogValues& v) { EXPECT_EQ(v.gifSpeed, 50); }},
        {20, "0", [](const HotspotDialogValues& v) { EXPECT_EQ(v.loopingVideoSpeed, "100"); }},
        {20, "1.5", [](const HotspotDialogValues& v) { EXPECT_EQ(v.loopingVideoSpeed, "150"); }},
    };
    for (const auto& c : cases) {
        TempFolder temp;
        SaveAreaFiles(Doc(temp), 3, HotspotDialogValues::Initial(640, 480), Rectangle);
        QStringList lines = Lines(temp.file("3a.dat"));
        // Lists 11 and 12 are empty, so item k is line k.
        lines[c.item - 1] = c.value;
        WriteLines(temp.file("3a.dat"), lines);
        HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
        v.animatedGif = true;
        // A value that is neither stored nor expected, so the 50 in the case for item 13 must come
        // from the load and cannot be left over.
        v.gifSpeed = 7;
        EXPECT_FALSE(LoadAreaFiles(temp.path(), "3", v).failed) << c.item;
        c.expect(v);
    }
}

TEST(HotspotFiles, OldChannelSixMusicIsConvertedOnceAndSavedInItsGroup)
{
    // Items 25, 26 and 44 are where the old format keeps the music's action, file and loop flag;
    // the load must move them to row 5, the sixth channel. The file is cut after item 59, so it
    // has no channel records of its own.
    SavedHotspot hotspot({{25, "1"}, {26, "\"theme.mid\""}, {44, "#TRUE#"}, {58, "5"}, {59, "0"}}, 59);
    // An empty 3d.dat must not make the load fail, and its presence lets the test see that the
    // save deletes it.
    hotspot.temp.write("3d.dat", "");
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = hotspot.load(v);
    EXPECT_FALSE(report.failed);
    EXPECT_TRUE(report.obsoleteAudio);
    EXPECT_EQ(v.sounds[5].selected, HotspotSoundRow::FileEntry);
    EXPECT_EQ(v.sounds[5].file, "theme.mid");
    EXPECT_TRUE(v.sounds[5].loop);

    SaveAreaFiles(Doc(hotspot.temp), 3, v, Rectangle);
    const QStringList lines = Lines(hotspot.b());
    EXPECT_EQ(lines[24], "0");
    EXPECT_EQ(lines[25], "\"\"");
    EXPECT_EQ(lines[43], "#FALSE#");
    const storage::HotspotAction saved = storage::LoadHotspotActionFile(hotspot.b());
    EXPECT_EQ(saved.Channels.records[5].file, "theme.mid");
    EXPECT_EQ(saved.Channels.records[5].action, 0);
    EXPECT_FALSE(QFile::exists(hotspot.temp.file("3d.dat")));

    HotspotDialogValues again = HotspotDialogValues::Initial(640, 480);
    EXPECT_FALSE(hotspot.load(again).obsoleteAudio);
}

TEST(HotspotFiles, LegacyItemFileOverridesTheActionFile)
{
    SavedHotspot hotspot;
    HotspotDialogValues withItem = HotspotDialogValues::Initial(640, 480);
    withItem.addItem = true;
    withItem.item = "Key";
    // Writes over the files the constructor made, so 3b.dat now says to add Key. The 3c.dat below
    // contradicts both the flag and the name, and must win on both.
    SaveAreaFiles(Doc(hotspot.temp), 3, withItem, Rectangle);
    hotspot.temp.write("3c.dat", "#FALSE#\r\n\"Lamp\"\r\n");
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = hotspot.load(v);
    EXPECT_FALSE(report.failed) << report.failure.toStdString();
    EXPECT_FALSE(v.addItem);
    EXPECT_EQ(v.item, "Lamp");

    // A c.dat of one item is a load failure.
    hotspot.temp.write("3c.dat", "#TRUE#\r\n");
    HotspotDialogValues damaged = HotspotDialogValues::Initial(640, 480);
    EXPECT_TRUE(hotspot.load(damaged).failed);
}

TEST(HotspotFiles, LegacyChannelFileReachesTheFirstFiveRows)
{
    // 22 leading items, then groups of five: an ignored field, stop, play, file, loop.
    QString text;
    for (int i = 0; i < 22; ++i)
        text += "0\r\n";
    // Builds one group of five lines. The loop field is a number, while stop and play are #TRUE#
    // or #FALSE#.
    auto group = [](bool stop, bool play, const char* file, int loop) {
        return QString("0\r\n%1\r\n%2\r\n\"%3\"\r\n%4\r\n").arg(stop ? "#TRUE#" : "#FALSE#", play ? "#TRUE#" : "#FALSE#", file).arg(loop);
    };
    text += group(true, false, "", 0) + group(false, true, "rain.wav", 1);
    for (int g = 3; g <= 5; ++g)
        text += group(false, false, "", 0);
    // A sixth group with a sound in it, to show that it does not reach the sixth row: sounds[5]
    // must still be untouched.
    text += group(false, true, "bell.wav", 0);
    TempFolder temp;
    const QString path = temp.write("old.chn", text.toLatin1());
    HotspotDialogValues v;
    bool obsolete = false;
    EXPECT_TRUE(LoadLegacyChannels(path, v, obsolete));
    EXPECT_TRUE(obsolete);
    EXPECT_EQ(v.sounds[0].selected, 2);
    EXPECT_EQ(v.sounds[1].file, "rain.wav");
    EXPECT_TRUE(v.sounds[1].loop);
    EXPECT_EQ(v.sounds[5], HotspotSoundRow());

    // Damaged after the first group: the stop stays, the failure is reported.
    QString damaged = text.left(text.indexOf("\"rain.wav\""));
    damaged += "#TRUE#\r\n";
    const QString broken = temp.write("broken.chn", damaged.toLatin1());
    HotspotDialogValues w;
    obsolete = false;
    EXPECT_FALSE(LoadLegacyChannels(broken, w, obsolete));
    EXPECT_EQ(w.sounds[0].selected, 2);
}

TEST(ItemDropFile, FirstDropShowsDefaultsAndCancelLeavesNoFile)
{
    TempFolder temp;
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = LoadItemDropFile(temp.path(), "2", "Key", v);
    EXPECT_FALSE(report.obsoleteAudio);
    EXPECT_TRUE(v == HotspotDialogValues::Initial(640, 480));
    EXPECT_TRUE(v.messageAtBottom);
    // Loading must not create the drop file; otherwise opening the dialog and cancelling would
    // leave one behind.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
}

TEST(ItemDropFile, OlderSingleVariableJoinsTheListsItsFlagsName)
{
    TempFolder temp;
    SaveItemDropFile(Doc(temp), 2, "Key", HotspotDialogValues::Initial(640, 480));
    QStringList lines = Lines(temp.file("2_Key.drg"));
    // Item 2 is the old variable's name, and items 3, 4 and 5 say whether it belongs to lists 2, 3
    // and 4. With true, false, true, Door joins lists 2 and 4 but not 3. The click file further
    // down has the same layout, so its item 4 puts Lamp into list 3.
    lines[1] = "\"Door\"";
    lines[2] = "#TRUE#";
    lines[3] = "#FALSE#";
    lines[4] = "#TRUE#";
    WriteLines(temp.file("2_Key.drg"), lines);
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    LoadItemDropFile(temp.path(), "2", "Key", v);
    EXPECT_EQ(v.variables[2], QStringList{"Door"});
    EXPECT_TRUE(v.variables[3].isEmpty());
    EXPECT_EQ(v.variables[4], QStringList{"Door"});

    // The click file's old variable joins the lists too, instead of vanishing at the next OK.
    SavedHotspot hotspot({{2, "\"Lamp\""}, {4, "#TRUE#"}});
    HotspotDialogValues click = HotspotDialogValues::Initial(640, 480);
    hotspot.load(click);
    EXPECT_EQ(click.variables[3], QStringList{"Lamp"});
}

TEST(ItemDropFile, AnUnreadableRecordStopsKeepingBottomAndNamesTheFileAndWhatIsLost)
{
    TempFolder temp;
    HotspotDialogValues saved = HotspotDialogValues::Initial(640, 480);
    // The opposite of the starting value, as is addItem below. Finding the starting values after
    // the load shows that these settings of the damaged record were not applied.
    saved.messageAtBottom = false;
    saved.addItem = true;
    saved.item = "Lamp";
    SaveItemDropFile(Doc(temp), 2, "Key", saved);
    QStringList lines = Lines(temp.file("2_Key.drg"));
    lines[48] = "9";
    WriteLines(temp.file("2_Key.drg"), lines);
    HotspotDialogValues v = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport report = LoadItemDropFile(temp.path(), "2", "Key", v);
    EXPECT_TRUE(v.messageAtBottom);
    EXPECT_FALSE(v.addItem);
    // An assertion rather than an expectation, because the checks below make sense only for a
    // report of a failure.
    ASSERT_TRUE(report.failed);
    EXPECT_EQ(report.damagedFile, temp.file("2_Key.drg"));
    EXPECT_EQ(report.damagedPackKind, storage::ItemDropPack);
    // The record is read up to the transition effect: from there on, every later group is lost.
    EXPECT_TRUE(report.lostSettings.contains("the transition effect")) << qPrintable(report.lostSettings.join(" / "));
    EXPECT_TRUE(report.lostSettings.contains("the item to pick up"));
    EXPECT_FALSE(report.lostSettings.contains("the script"));
    const QString question = ReplaceDamagedHotspotQuestion(report);
    EXPECT_TRUE(question.contains(temp.file("2_Key.drg")));
    EXPECT_TRUE(question.contains("the transition effect"));

    // Cut inside the first group: everything is lost, and the first group removes the dropped item.
    WriteLines(temp.file("2_Key.drg"), Lines(temp.file("2_Key.drg")).mid(0, 6));
    HotspotDialogValues cut = HotspotDialogValues::Initial(640, 480);
    const HotspotLoadReport truncated = LoadItemDropFile(temp.path(), "2", "Key", cut);
    ASSERT_TRUE(truncated.failed);
    // first() must not be called on an empty list, so the test has to end here if nothing was
    // reported lost.
    ASSERT_FALSE(truncated.lostSettings.isEmpty());
    EXPECT_TRUE(truncated.lostSettings.first().contains("removing the dropped item")) << qPrintable(truncated.lostSettings.first());
    // The script survived the damage at item 49 but lies beyond the sixth item, where the file now
    // ends.
    EXPECT_TRUE(truncated.lostSettings.contains("the script"));
}

TEST(ItemDropFile, SavingWritesTheDropFileAndDeletesTheOldChannels)
{
    TempFolder temp;
    temp.write("2_Key.chn", "old");
    SaveItemDropFile(Doc(temp), 2, "Key", HotspotDialogValues::Initial(640, 480));
    EXPECT_TRUE(QFile::exists(temp.file("2_Key.drg")));
    EXPECT_FALSE(QFile::exists(temp.file("2_Key.chn")));

    // A .chn that can't be deleted (here a folder with a file in it) doesn't stop the .drg.
    temp.write("2_Lamp.chn/inside", "x");
    SaveItemDropFile(Doc(temp), 2, "Lamp", HotspotDialogValues::Initial(640, 480));
    EXPECT_TRUE(QFile::exists(temp.file("2_Lamp.drg")));

    // A name that would lead out of the Temp folder writes nothing.
    EXPECT_THROW(SaveItemDropFile(Doc(temp), 2, "../Key", HotspotDialogValues()), platform::Error);
    EXPECT_FALSE(QFile::exists(temp.file("Key.drg")));
}

TEST(HotspotFiles, DamagedFilesNeverCrashTheLoad)
{
    // A fixed seed makes the damage the same on each run, so a crash can be repeated.
    QRandomGenerator random(35);
    TempFolder temp;
    SaveAreaFiles(Doc(temp), 3, EveryValue(HotspotLook::Picture), Rectangle);
    SaveItemDropFile(Doc(temp), 3, "Key", EveryValue(HotspotLook::Picture));
    // The intact bytes are kept, and each round damages a new copy, so damage does not pile up
    // from round to round.
    const QByteArray files[] = {temp.read("3a.dat"), temp.read("3b.dat"), temp.read("3_Key.drg")};
    for (int round = 0; round < 60; ++round) {
        for (int f = 0; f < 3; ++f) {
            QByteArray bytes = files[f];
            // Odd rounds cut the file short before the bytes are changed; even rounds keep its
            // length.
            if (round % 2)
                bytes.truncate(random.bounded(bytes.size()));
            for (int k = 0; k < 4; ++k)
                bytes[random.bounded(bytes.size())] = char(random.bounded(256));
            temp.write(f == 0 ? "3a.dat" : f == 1 ? "3b.dat" : "3_Key.drg", bytes);
        }
        // The legacy file grows by one character a round, from empty to 59 of them.
        temp.write("3d.dat", QByteArray(round, '#'));
        // The reports are ignored, since either outcome is acceptable for such input. Only a crash
        // or an exception that escapes the load fails the test.
        HotspotDialogValues v;
        LoadAreaFiles(temp.path(), "3", v);
        LoadItemDropFile(temp.path(), "3", "Key", v);
    }
    SUCCEED();
}
