/*
 * Maps the hotspot's working records to the dialog's values and back. A load applies its files one
 * after another to the same HotspotDialogValues, so a later file can replace what an earlier one
 * set, and a damaged appearance, action or item file ends the load with a report of what was lost.
 * Click and item-drop mode share ReadAction and ApplyAction, and differ in how a few older items
 * are understood. Variable lists are appended to, so a load expects values whose lists are still
 * empty. Saving builds complete records from the values and leaves the writing to FrameDocument.
 */
#include "properties/HotspotDialogFiles.h"

#include "platform/FileError.h"
#include "frame_editor/FrameDocument.h"
#include "platform/FileLookup.h"
#include "platform/SequentialFile.h"
#include "scripting/AudioFunctions.h"
#include "scripting/TransitionsModule.h"
#include "storage/FileHelpers.h"
#include "storage/FolderHelpers.h"
#include "storage/FramePacks.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/LoadFailures.h"
#include "storage/MediaNames.h"
#include "storage/RecordItems.h"

#include <algorithm>

namespace properties {
namespace {

// As a list index it is one less than the stored action: RecordOf writes this entry as action 3.
constexpr int StopSoundEntry = 2;  // "Stop Sound" in a row's list

// The dialog's names for the settings of the action record's groups A to M, in file order.
const char* const ActionGroupSettings[] = {
    "the variables to change, the message, hiding the hotspot, closing the program and the frame to go to",
    "stopping all sounds and the video",
    "the older sound settings",
    "going back to the previous frame",
    "the message's place",
    "the lists of variables",
    "the older sound's looping",
    "the transition",
    "the script",
    "the transition effect",
    "the fade duration and the sounds",
    "the item to pick up",
    "the plugins' settings",
};

// The action settings from the group after the last one read whole. An item-drop record's first
// group removes the dropped item where a click record hides the hotspot.
QStringList ActionSettingsFrom(int groupsRead, bool itemDrop = false)
{
    // The count of groups read whole is also the index of the first lost one. With 11 groups read,
    // the list holds the item to pick up and the plugins' settings; with 13 it is empty, and a
    // negative count is treated as 0.
    QStringList settings;
    for (int group = std::max(0, groupsRead); group < int(std::size(ActionGroupSettings)); ++group)
        settings << QString::fromLatin1(ActionGroupSettings[group]);
    // The wording to swap is in the first group's text, which heads the list only when no group
    // was read. In that case the list can't be empty, so first() is valid.
    if (itemDrop && groupsRead <= 0)
        settings.first().replace(QStringLiteral("hiding the hotspot"), QStringLiteral("removing the dropped item"));
    return settings;
}

// Fills in the details of the damage only; the callers set failed and failure themselves.
void NoteDamage(HotspotLoadReport& report, const QString& file, int packKind, const QStringList& lost)
{
    report.damagedFile = file;
    report.damagedPackKind = packKind;
    report.lostSettings = lost;
}
// These are indexes into the seven sound rows, counted from 0. The older sound goes to index 5 and
// the older music to index 6, clear of the five rows that LoadLegacyChannels fills.
constexpr int Channel6 = 5;
constexpr int Channel7 = 6;

// Stored actions 1 to 4 become list entries 0 to 3, and another number leaves nothing selected. A
// file name outranks the action, so a record with action 3 and a file selects the file entry
// rather than "Stop Sound".
void ApplyRecord(HotspotSoundRow& row, const storage::SoundChannelRecord& record)
{
    row.selected = record.action >= 1 && record.action <= 4 ? record.action - 1 : -1;
    row.fade = record.fade;
    row.loop = record.loop;
    // A stored volume outside the range is pulled to its nearest end, so 12 becomes 10.
    row.volume = std::clamp<qint32>(record.volume, 0, 10);
    if (!record.file.isEmpty()) {
        row.file = record.file;
        row.selected = HotspotSoundRow::FileEntry;
    }
}

// Reverses ApplyRecord. Entry 2 is stored as action 3; the file entry and an empty selection are
// both stored as action 0, and the file name tells them apart on the next load.
storage::SoundChannelRecord RecordOf(const HotspotSoundRow& row)
{
    storage::SoundChannelRecord record;
    record.action = row.selected == HotspotSoundRow::FileEntry || row.selected < 0 ? 0 : qint16(row.selected + 1);
    record.fade = row.fade;
    record.loop = row.loop;
    record.volume = row.volume;
    // A file left over in a row that now has another entry selected must not be written, because
    // ApplyRecord would then select the file again.
    record.file = row.selected == HotspotSoundRow::FileEntry ? row.file : QString();
    return record;
}

void PlayFileInRow(HotspotSoundRow& row, const QString& file)
{
    row.file = file;
    row.selected = HotspotSoundRow::FileEntry;
}

qint16 Value(bool ticked)
{
    return ticked ? 1 : 0;
}

// An older single variable (items 2 to 5) joins the lists its flags name.
void JoinOldVariable(const storage::HotspotAction& action, bool toInvert, HotspotDialogValues& values)
{
    // The flags are tested independently, so one variable can join several lists. With no variable
    // name the flags have no effect.
    if (action.OldVariable.isEmpty())
        return;
    if (action.OldVariableToZero)
        values.variables[2] << action.OldVariable;
    if (action.OldVariableToOne)
        values.variables[3] << action.OldVariable;
    if (toInvert)
        values.variables[4] << action.OldVariable;
}

// The groups of an action record that were read, applied as both modes share them. Returns
// whether item 36 asked for the message at the bottom (false when it wasn't read).
bool ApplyAction(const storage::HotspotAction& a, int itemsRead, bool failed, bool itemDrop, HotspotDialogValues& values,
                 bool& obsolete)
{
    // groupsRead counts the leading groups that were read whole, and each step below applies its
    // settings only when its group is within that count. Without the first group the values stay
    // untouched.
    if (a.groupsRead < 1)
        return false;
    values.changeVariables = a.ChangeVariables != 0;
    if (itemDrop) {
        // In an item-drop record this flag is taken as the inversion of the old variable, so it
        // doesn't reach the restartAnimation box.
        JoinOldVariable(a, a.RestartAnimation, values);
    } else if (!a.OldVariable.isEmpty()) {
        // An older file's item 5 inverts its single variable, as the game still does.
        JoinOldVariable(a, a.RestartAnimation, values);
    } else {
        values.restartAnimation = a.RestartAnimation;
    }
    values.showMessage = a.ShowMessage != 0;
    values.message = a.MessageText;
    values.hide = a.HideHotspot != 0;
    values.quit = a.QuitGame != 0;
    values.goToFrame = a.GoToFrame != 0;
    values.targetFrame = a.TargetFrame;

    // Items 14 and 15 stand alone in click mode: the dialog stops before 16 when the file ends.
    if (a.groupsRead >= 2 || (!itemDrop && itemsRead >= 15)) {
        // This selection is provisional: an older sound file in the next group, or the channel
        // record for the same row, replaces it further down.
        if (a.OldStopSound == 1) {
            values.sounds[Channel6].selected = StopSoundEntry;
            obsolete = true;
        }
        values.stopAllSounds = a.StopAllSounds != 0;
    }
    if (a.groupsRead >= 2) {
        values.playVideo = a.PlayVideo != 0;
        values.videoFile = a.VideoFile;
        // The two flags are tested in turn and the last one set wins. With neither the video is
        // stretched, and with both it is placed at the coordinates.
        values.placement = VideoPlacement::Stretched;
        if (a.VideoFullScreen)
            values.placement = VideoPlacement::FullScreen;
        if (a.VideoAtPosition)
            values.placement = VideoPlacement::AtCoordinates;
        const double rectangle[4] = {a.VideoLeft, a.VideoTop, a.VideoWidth, a.VideoHeight};
        for (int i = 0; i < 4; ++i)
            values.videoRectangle[static_cast<size_t>(i)] = NumberText(rectangle[i]);
    }
    // Remembered for the looping item, which comes four groups later and, in click mode, counts
    // only if an older sound was converted here.
    bool playsOldSound = false;
    if (a.groupsRead >= 3) {
        if (a.OldStopMusic == 1) {
            values.sounds[Channel7].selected = StopSoundEntry;
            obsolete = true;
        }
        // Play comes after stop, so a record that asks for both ends up with the file selected. A
        // play flag without a file name changes nothing and doesn't raise the notice.
        if (a.OldPlaySound == 1 && !a.OldSoundFile.isEmpty()) {
            PlayFileInRow(values.sounds[Channel6], a.OldSoundFile);
            playsOldSound = true;
            obsolete = true;
        }
        if (a.OldPlayMusic == 1 && !a.OldMusicFile.isEmpty()) {
            PlayFileInRow(values.sounds[Channel7], a.OldMusicFile);
            obsolete = true;
        }
    }
    if (a.groupsRead >= 4)
        values.goBack = a.GoBack != 0;
    // Handed back instead of being stored, so that the callers can drop it after a failed read. A
    // record read without failure but with fewer than five groups gives false, which then replaces
    // the initial true.
    const bool atBottom = a.groupsRead >= 5 && a.MessageInBar == 1;
    if (a.groupsRead >= 6) {
        // Replaces the tick taken from the first group, while the lists are added to whatever
        // JoinOldVariable has already put there. Duplicates are not removed.
        values.changeVariables = a.ChangeVariablesLists != 0;
        values.variables[2] << a.VariablesToZero;
        values.variables[3] << a.VariablesToOne;
        values.variables[4] << a.VariablesToInvert;
    }
    // An item-drop record needs just the loop flag, a click record also a converted sound. The
    // older music's row gets no loop from this item.
    if (a.groupsRead >= 7 && a.OldSoundLoops && (itemDrop || playsOldSound)) {
        values.sounds[Channel6].loop = true;
        obsolete = true;
    }
    if (a.groupsRead >= 8) {
        values.transition = a.UseTransition != 0;
        // The record holds milliseconds and the dialog shows seconds: 800 becomes 0.8.
        // ActionFromValues multiplies back through MillisecondsFromText.
        values.transitionDuration = NumberText(a.TransitionDuration / 1000.0);
    }
    if (a.groupsRead >= 9) {
        values.runScript = a.RunScript;
        // The script is stored in a converted form. This call and QuotesToBars in ActionFromValues
        // are a pair and have to change together, as do DecodeQuotes and EncodeQuotes for the
        // plugin data.
        values.script = storage::BarsToQuotes(a.Script);
    }
    if (a.groupsRead >= 10)
        values.transitionName = scripting::TransitionNameOf(a.TransitionNumber);
    // The channel block: what was read of it stays even when a later record of it was refused.
    if (a.groupsRead >= 11 || (failed && a.Channels.present && a.groupsRead >= 10)) {
        values.fadeDuration = NumberText(a.FadeDuration / 1000.0);
        if (a.Channels.recordsRead()) {
            // The limit of 7 is the size of the sounds array; further records are ignored. Because
            // this runs after the older sound groups, a channel record overrides the selection
            // they gave its row.
            for (int c = 0; c < a.Channels.records.size() && c < 7; ++c)
                ApplyRecord(values.sounds[static_cast<size_t>(c)], a.Channels.records[c]);
        }
    }
    if (a.groupsRead >= 12) {
        values.addItem = a.AddItem;
        values.item = a.ItemToAdd;
    }
    if (a.groupsRead >= 13)
        values.pluginData = storage::DecodeQuotes(a.PluginData);
    return atBottom;
}

// Reads an action record with the reader's own rules; failed and its description when it was
// damaged, the items that were read in any case.
storage::HotspotAction ReadAction(const QString& path, const storage::HotspotActionRules& rules, int& itemsRead,
                                  bool& failed, QString& failure)
{
    // Declared outside the try blocks so that the groups read before a failure, and their count,
    // still reach the caller.
    storage::HotspotAction action;
    itemsRead = 0;
    failed = false;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
        try {
            storage::ReadHotspotAction(items, action, rules);
        } catch (...) {
            // The count has to be taken here, since the reader is gone once the exception leaves
            // the outer try block. If the file can't be opened at all, the count stays 0.
            itemsRead = reader.itemsRead();
            throw;
        }
        itemsRead = reader.itemsRead();
    } catch (const platform::Error& error) {
        // A platform::Error becomes a flag and a text; other exceptions pass through to the
        // caller. The failure text is left as it was when the read succeeds.
        failed = true;
        failure = error.words();
    }
    return action;
}

void ApplyAppearance(const storage::HotspotAppearance& a, HotspotDialogValues& values)
{
    // The value -1 leaves the dialog's own setting in place; other values tick the box unless they
    // are 0.
    if (a.IsAnimatedGif != -1)
        values.animatedGif = a.IsAnimatedGif != 0;
    // The look is changed only by a flag that is set, and the looping video is tested later, so it
    // wins over a picture if a record has both.
    if (a.HasPicture)
        values.look = HotspotLook::Picture;
    values.pictureFile = a.PictureFile;
    values.stretch = a.StretchPicture != 0;
    values.cursor = a.Cursor;
    values.conditionalVisibility = a.HasVisibilityCondition != 0;
    values.variables[0] << a.VariablesThatMustBe0;
    values.variables[1] << a.VariablesThatMustBe1;
    // A speed of 0 stands for the default 50 and is tested before the clamp, which would otherwise
    // turn it into 1. A speed of 500 becomes 300.
    if (a.hasGifSpeed)
        values.gifSpeed = a.GifSpeed == 0 ? 50 : std::clamp<qint32>(a.GifSpeed, 1, 300);
    if (a.hasVideoItems) {
        if (a.IsLoopingVideo)
            values.look = HotspotLook::LoopingVideo;
        values.loopingVideoFile = a.LoopingVideoFile;
        values.loopingVideoStretched = a.StretchVideo != 0;
        values.loopingVideoVolume = std::clamp<qint32>(a.VideoVolume, 0, 10);
        // The record holds a factor and the dialog a percentage: 1.5 is shown as 150. A rate of 0
        // is shown as 100.
        values.loopingVideoSpeed = a.VideoRate == 0 ? QStringLiteral("100") : NumberText(a.VideoRate * 100.0);
        values.loopingVideoPlayCount = QString::number(a.VideoPlayCount);
    }
}

} // namespace

// Folder and name are joined as they are, here and in the three functions below; no separator is
// inserted.
QString AppearanceFilePath(const QString& tempPath, const QString& number)
{
    return tempPath + frame_editor::FrameDocument::HotspotFileName(number, 'a');
}

QString ClickActionFilePath(const QString& tempPath, const QString& number)
{
    return tempPath + frame_editor::FrameDocument::HotspotFileName(number, 'b');
}

QString ItemDropFilePath(const QString& tempPath, const QString& number, const QString& item)
{
    return tempPath + frame_editor::FrameDocument::ItemDropFileName(number, item);
}

QString ItemDropChannelsPath(const QString& tempPath, const QString& number, const QString& item)
{
    // The last argument selects the name of the legacy channel file instead of the action file.
    return tempPath + frame_editor::FrameDocument::ItemDropFileName(number, item, true);
}

storage::HotspotAppearance AppearanceFromValues(const HotspotDialogValues& v, const HotspotRectangle& r)
{
    storage::HotspotAppearance a;
    a.Left = r.left;
    a.Top = r.top;
    a.Width = r.width;
    a.Height = r.height;
    a.IsAnimatedGif = Value(v.animatedGif);
    // This flag and IsLoopingVideo both come from the one look, so at most one of them is true,
    // and a transparent hotspot has neither. The file names are stored whichever look is chosen.
    a.HasPicture = v.look == HotspotLook::Picture;
    a.PictureFile = v.pictureFile;
    a.StretchPicture = Value(v.stretch);
    a.Cursor = v.cursor;
    a.HasVisibilityCondition = Value(v.conditionalVisibility);
    a.VariablesThatMustBe0 = v.variables[0];
    a.VariablesThatMustBe1 = v.variables[1];
    a.GifSpeed = v.gifSpeed;
    a.IsLoopingVideo = v.look == HotspotLook::LoopingVideo;
    a.LoopingVideoFile = v.loopingVideoFile;
    a.StretchVideo = Value(v.loopingVideoStretched);
    a.VideoVolume = v.loopingVideoVolume;
    // The percentage goes back to a factor, so "150" is stored as 1.5. The play count below is
    // rounded to a whole number, "2.5" to 2.
    a.VideoRate = NumberValue(v.loopingVideoSpeed) / 100.0;
    a.VideoPlayCount = WholeValue(NumberValue(v.loopingVideoPlayCount));
    return a;
}

storage::HotspotAction ActionFromValues(const HotspotDialogValues& v, bool itemDrop)
{
    // The older variable, sound and music fields are not filled in here and keep the record's
    // defaults.
    storage::HotspotAction a;
    a.ChangeVariables = Value(v.changeVariables);
    // An item-drop load takes this flag as an inversion, so it is written as false in that mode.
    a.RestartAnimation = !itemDrop && v.restartAnimation;
    a.ShowMessage = Value(v.showMessage);
    a.MessageText = v.message;
    a.HideHotspot = Value(v.hide);
    a.QuitGame = Value(v.quit);
    a.GoToFrame = Value(v.goToFrame);
    a.TargetFrame = v.targetFrame;
    a.StopAllSounds = Value(v.stopAllSounds);
    a.PlayVideo = Value(v.playVideo);
    a.VideoFile = v.videoFile;
    // A stretched video is written with both flags false, which is how ApplyAction recognises it.
    a.VideoFullScreen = v.placement == VideoPlacement::FullScreen;
    a.VideoAtPosition = v.placement == VideoPlacement::AtCoordinates;
    a.VideoLeft = NumberValue(v.videoRectangle[0]);
    a.VideoTop = NumberValue(v.videoRectangle[1]);
    a.VideoWidth = NumberValue(v.videoRectangle[2]);
    a.VideoHeight = NumberValue(v.videoRectangle[3]);
    a.GoBack = Value(v.goBack);
    a.MessageInBar = Value(v.messageAtBottom);
    // The same tick as in the first group, written again because ApplyAction prefers this one when
    // it is there.
    a.ChangeVariablesLists = Value(v.changeVariables);
    a.VariablesToZero = v.variables[2];
    a.VariablesToOne = v.variables[3];
    a.VariablesToInvert = v.variables[4];
    a.OldSoundLoops = false; // "#FALSE#": nothing old to convert at the next opening
    a.UseTransition = Value(v.transition);
    a.TransitionDuration = MillisecondsFromText(v.transitionDuration);
    a.RunScript = v.runScript;
    a.Script = storage::QuotesToBars(v.script);
    a.TransitionNumber = scripting::TransitionNumberOf(v.transitionName);
    a.FadeDuration = MillisecondsFromText(v.fadeDuration);
    a.Channels.present = true;
    // The order of the rows is the only link between a record and its channel, as ApplyAction
    // assigns the records by position.
    for (const HotspotSoundRow& row : v.sounds)
        a.Channels.records << RecordOf(row);
    a.AddItem = v.addItem;
    a.ItemToAdd = v.item;
    a.PluginData = storage::EncodeQuotes(v.pluginData);
    return a;
}

// Runs after the action record has been applied, so a stop or a file found here replaces the
// selection already made for that row.
bool LoadLegacyChannels(const QString& path, HotspotDialogValues& values, bool& obsoleteAudio)
{
    if (!platform::FileExists(path))
        return true;
    bool failed = false;
    QList<scripting::LegacyChannelGroup> groups;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        // Damage can arrive in two ways: through the flag, with the groups read so far returned,
        // or as an exception, which leaves the list empty.
        groups = scripting::ReadLegacyChannelBlock(reader, 8, &failed);
    } catch (const platform::Error&) {
        failed = true;
    }
    for (int g = 1; g <= groups.size(); ++g) {
        const scripting::LegacyChannelGroup& group = groups[g - 1];
        // Groups 1 to 5 go to rows 0 to 4. A later group has no row, yet one that plays a file
        // still raises the notice.
        HotspotSoundRow* row = g <= 5 ? &values.sounds[static_cast<size_t>(g - 1)] : nullptr;
        if (row && group.stop)
            row->selected = StopSoundEntry;
        // Tested after stop, so a group with both ends up playing its file. A stop alone doesn't
        // raise the notice.
        if (group.play && !group.file.isEmpty()) {
            obsoleteAudio = true;
            if (row) {
                PlayFileInRow(*row, group.file);
                row->loop = group.loop != 0;
            }
        }
    }
    return !failed;
}

HotspotLoadReport LoadAreaFiles(const QString& tempPath, const QString& number, HotspotDialogValues& values)
{
    HotspotLoadReport report;
    bool obsolete = false;
    try {
        storage::HotspotAppearance appearance;
        platform::SequentialReader reader = platform::SequentialReader::fromFile(AppearanceFilePath(tempPath, number));
        storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
        try {
            storage::ReadHotspotAppearance(items, appearance);
        } catch (const platform::Error&) {
            // The items read before the damage reach the controls; the load then ends.
            ApplyAppearance(appearance, values);
            throw;
        }
        // Reached when the whole record was read; the handler above has already applied a partial
        // one, so the values are filled once either way.
        ApplyAppearance(appearance, values);
    } catch (const platform::Error& error) {
        report.failed = true;
        report.failure = error.words();
        // The action record has not been opened at this point, so its thirteen groups are listed
        // as lost along with the rest of the appearance.
        NoteDamage(report, AppearanceFilePath(tempPath, number), storage::AppearancePack,
                   QStringList{QStringLiteral("the appearance settings from the damaged item on")} + ActionSettingsFrom(0));
        return report;
    }

    int itemsRead = 0;
    storage::HotspotAction action = ReadAction(ClickActionFilePath(tempPath, number), storage::HotspotActionRules{true},
                                               itemsRead, report.failed, report.failure);
    // Applied before the failure is looked at, so the groups read ahead of the damage still reach
    // the window.
    const bool atBottom = ApplyAction(action, itemsRead, report.failed, false, values, obsolete);
    if (report.failed) {
        NoteDamage(report, ClickActionFilePath(tempPath, number), storage::ClickPack, ActionSettingsFrom(action.groupsRead));
        return report;
    }
    values.messageAtBottom = atBottom;

    const QString legacyItem = tempPath + frame_editor::FrameDocument::HotspotFileName(number, 'c');
    // When this file exists, its item replaces the one from the action record.
    if (platform::FileExists(legacyItem)) {
        try {
            platform::SequentialReader reader = platform::SequentialReader::fromFile(legacyItem);
            storage::RecordItems items(reader, storage::RecordSource::WorkingFile);
            // Older versions wrote the flag as a Boolean, others as a number.
            if (!items.goesOn())
                items.fail(QStringLiteral("The item to add is missing"));
            const platform::SequentialItem flag = reader.readItem();
            const bool addItem = flag.kind == platform::SequentialItem::Kind::Boolean ? flag.boolean : NumberValue(flag.toText()) != 0;
            // Stored before the name is read. If the name then fails, the tick has already changed
            // while the item keeps its earlier value.
            values.addItem = addItem;
            values.item = items.text();
        } catch (const platform::Error& error) {
            report.failed = true;
            report.failure = error.words();
            QStringList lost{QStringLiteral("the item to pick up")};
            // The return below skips the older sound file, so its settings are lost too, provided
            // there is such a file.
            if (platform::FileExists(tempPath + frame_editor::FrameDocument::HotspotFileName(number, 'd')))
                lost << QStringLiteral("the older sound settings");
            NoteDamage(report, legacyItem, storage::LegacyItemPack, lost);
            return report;
        }
    }
    // Damage here has its own flag: the load still counts as successful, and no damaged file or
    // lost settings are noted.
    report.legacyChannelsFailed = !LoadLegacyChannels(tempPath + frame_editor::FrameDocument::HotspotFileName(number, 'd'), values, obsolete);
    report.obsoleteAudio = obsolete;
    return report;
}

QString ReplaceDamagedHotspotQuestion(const HotspotLoadReport& report)
{
    QString text = QStringLiteral("Some of this hotspot's settings could not be read");
    // The failure's description is shown only together with a file name, as " (file:
    // description)", or " (file)" when there is no description.
    if (!report.damagedFile.isEmpty())
        text += QStringLiteral(" (") + report.damagedFile + (report.failure.isEmpty() ? QString() : QStringLiteral(": ") + report.failure)
                + u')';
    text += QStringLiteral(". If you go on, they will be replaced by what the window shows now.");
    if (!report.lostSettings.isEmpty())
        text += QStringLiteral("\n\nThese settings will be lost: ") + report.lostSettings.join(QStringLiteral("; ")) + u'.';
    text += QStringLiteral("\n\nA copy of the frame's data as it is now is kept beside it, ending with \".damaged\".");
    return text + QStringLiteral("\n\nDo you want to continue?");
}

QString SetAsideDamagedHotspotPack(const QString& frame, const HotspotLoadReport& report)
{
    // The pack kind is -1 until NoteDamage sets it, so a report without damage ends here with an
    // empty path.
    if (frame.isEmpty() || report.damagedPackKind < 0)
        return QString();
    const QString pack = storage::FramePackPath(frame, report.damagedPackKind);
    return platform::FileExists(pack) ? storage::SetAsideDamagedFile(pack) : QString();
}

void SaveAreaFiles(const frame_editor::FrameDocument& document, int number, const HotspotDialogValues& values,
                   const HotspotRectangle& rectangle)
{
    // False selects the click form of the record, which keeps the restartAnimation tick.
    document.SaveHotspot(number, AppearanceFromValues(values, rectangle), ActionFromValues(values, false));
}

void AddAreaFiles(const frame_editor::FrameDocument& document, int number, const HotspotDialogValues& values,
                  const HotspotRectangle& rectangle)
{
    document.AddHotspot(number, AppearanceFromValues(values, rectangle), ActionFromValues(values, false));
}

HotspotLoadReport LoadItemDropFile(const QString& tempPath, const QString& number, const QString& item,
                                   HotspotDialogValues& values)
{
    HotspotLoadReport report;
    const QString path = ItemDropFilePath(tempPath, number, item);
    // The report returned here is the default one, so a missing file looks like a successful load
    // and the values stay as they were.
    if (!platform::FileExists(path))
        return report;
    int itemsRead = 0;
    bool failed = false;
    QString failure;
    bool obsolete = false;
    storage::HotspotActionRules rules;
    rules.refuseNumbers = true;
    const storage::HotspotAction action = ReadAction(path, rules, itemsRead, failed, failure);
    // With item-drop set to true, the old variable's inversion and the older sound's looping
    // follow the item-drop rules.
    const bool atBottom = ApplyAction(action, itemsRead, failed, true, values, obsolete);
    if (failed) {
        // As for a click record: the question on OK names the file and what is lost, and the
        // frame's item-drop pack is kept aside before the record is replaced.
        report.failed = true;
        report.failure = failure;
        NoteDamage(report, path, storage::ItemDropPack, ActionSettingsFrom(action.groupsRead, true));
        return report;
    }
    // Set only after a whole read, so a damaged record leaves the window's own message placement.
    values.messageAtBottom = atBottom;
    report.legacyChannelsFailed = !LoadLegacyChannels(ItemDropChannelsPath(tempPath, number, item), values, obsolete);
    report.obsoleteAudio = obsolete;
    return report;
}

void SaveItemDropFile(const frame_editor::FrameDocument& document, int number, const QString& item,
                      const HotspotDialogValues& values)
{
    // True selects the item-drop form of the record. No appearance is passed, since an item drop
    // has none of its own.
    document.SaveItemDrop(number, item, ActionFromValues(values, true));
}

} // namespace properties
