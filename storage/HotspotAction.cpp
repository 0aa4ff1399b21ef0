/*
 * Converts a hotspot action between its struct and a flat run of items known by their position, so
 * the order of the calls is the format. The reader and the writer mirror each other: an item
 * moved, added or dropped in one needs the same change in the other. The reader asks goesOn()
 * between groups and raises groupsRead when a group is complete, while the writer has no such
 * borders and puts out all the groups. The load and save functions wrap that pair for a whole
 * working file.
 */
#include "storage/HotspotAction.h"

namespace storage {
namespace {

// The count goes first so that a reader knows where the names end: the names A and B become 2, A,
// B, and an empty list is the single item 0.
void WriteList(platform::SequentialWriter& w, const QStringList& names)
{
    w.writeInteger(names.size());
    for (const QString& name : names)
        w.writeString(name);
}

void WriteEmptyTexts(platform::SequentialWriter& w, int count)
{
    for (int i = 0; i < count; ++i)
        w.writeString(QString());
}

} // namespace

void ReadHotspotAction(RecordItems& items, HotspotAction& a, const HotspotActionRules& rules)
{
    // Stays 0 until group A is complete, so a failure inside it can be told from a record that
    // held A alone, which gives 1.
    a.groupsRead = 0;
    a.ChangeVariables = items.integer();
    a.OldVariable = items.text();
    a.OldVariableToZero = items.boolean();
    a.OldVariableToOne = items.boolean();
    a.RestartAnimation = items.boolean();
    a.ShowMessage = items.integer();
    a.MessageText = items.text();
    // Items 8 and 9 are retired. The writer fills them with 0 and an empty text, and skipping them
    // keeps HideHotspot on item 10.
    items.skip(2);
    a.HideHotspot = items.integer();
    a.QuitGame = items.integer();
    a.GoToFrame = items.integer();
    a.TargetFrame = items.text();
    a.groupsRead = 1;

    if (!items.goesOn())
        return;
    a.OldStopSound = items.integer();
    a.StopAllSounds = items.integer();
    // Stopping here leaves groupsRead at 1 although items 14 and 15 are already stored, because
    // group B counts from its last item.
    if (rules.dialog && !items.goesOn())
        return;
    a.PlayVideo = items.integer();
    a.VideoFile = items.text();
    a.VideoFullScreen = items.boolean();
    a.VideoAtPosition = items.boolean();
    a.VideoLeft = items.number();
    a.VideoTop = items.number();
    a.VideoWidth = items.number();
    a.VideoHeight = items.number();
    a.groupsRead = 2;

    if (!items.goesOn())
        return;
    a.OldStopMusic = items.integer();
    a.OldPlaySound = items.integer();
    a.OldSoundFile = items.text();
    a.OldPlayMusic = items.integer();
    a.OldMusicFile = items.text();
    a.groupsRead = 3;

    if (!items.goesOn())
        return;
    items.skip(3);
    a.GoBack = items.integer();
    a.groupsRead = 4;

    if (!items.goesOn())
        return;
    items.skip(3);
    a.MessageInBar = items.integer();
    a.groupsRead = 5;

    if (!items.goesOn())
        return;
    items.skip(3);
    a.ChangeVariablesLists = items.integer();
    // The lists are read whatever ChangeVariablesLists holds, as the writer stores them regardless
    // of it. A conditional read would shift the items that follow.
    a.VariablesToZero = items.list();
    a.VariablesToOne = items.list();
    a.VariablesToInvert = items.list();
    a.groupsRead = 6;

    if (!items.goesOn())
        return;
    a.OldSoundLoops = items.boolean();
    a.groupsRead = 7;

    if (!items.goesOn())
        return;
    a.UseTransition = items.integer();
    a.TransitionDuration = items.number();
    a.groupsRead = 8;

    if (!items.goesOn())
        return;
    a.RunScript = items.boolean();
    a.Script = items.text();
    a.groupsRead = 9;

    if (!items.goesOn())
        return;
    a.TransitionNumber = items.integer();
    // The number is stored before it is judged, so a refused 6 stays in TransitionNumber while
    // groupsRead remains 9.
    if (rules.refusesNumbers() && (a.TransitionNumber < 0 || a.TransitionNumber > 5))
        items.fail(QStringLiteral("Invalid transition number %1").arg(a.TransitionNumber));
    a.groupsRead = 10;

    if (!items.goesOn())
        return;
    // Six retired places, which the writer fills with two empty texts, two zeros and two false
    // values.
    items.skip(6);
    a.FadeDuration = items.number();
    ReadSoundChannelBlock(items, a.Channels, SoundChannelRules{rules.refusesNumbers()});
    a.groupsRead = 11;
    // When the block reports its records as not read, groupsRead stays at 11 and groups L and M
    // keep their defaults.
    if (!a.Channels.recordsRead())
        return;

    if (!items.goesOn())
        return;
    a.AddItem = items.boolean();
    a.ItemToAdd = items.text();
    a.groupsRead = 12;

    if (!items.goesOn())
        return;
    a.PluginData = items.text();
    a.groupsRead = 13;
}

HotspotAction LoadHotspotActionFile(const QString& path, const HotspotActionRules& rules)
{
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    RecordItems items(reader, RecordSource::WorkingFile);
    HotspotAction action;
    ReadHotspotAction(items, action, rules);
    return action;
}

void WriteHotspotAction(platform::SequentialWriter& w, const HotspotAction& a)
{
    w.writeInteger(a.ChangeVariables).writeString(a.OldVariable);
    w.writeBoolean(a.OldVariableToZero).writeBoolean(a.OldVariableToOne).writeBoolean(a.RestartAnimation);
    w.writeInteger(a.ShowMessage).writeString(a.MessageText).writeInteger(0).writeString(QString());
    w.writeInteger(a.HideHotspot).writeInteger(a.QuitGame).writeInteger(a.GoToFrame).writeString(a.TargetFrame);
    w.writeInteger(a.OldStopSound).writeInteger(a.StopAllSounds).writeInteger(a.PlayVideo).writeString(a.VideoFile);
    w.writeBoolean(a.VideoFullScreen).writeBoolean(a.VideoAtPosition);
    w.writeDouble(a.VideoLeft).writeDouble(a.VideoTop).writeDouble(a.VideoWidth).writeDouble(a.VideoHeight);
    w.writeInteger(a.OldStopMusic).writeInteger(a.OldPlaySound).writeString(a.OldSoundFile);
    w.writeInteger(a.OldPlayMusic).writeString(a.OldMusicFile);
    WriteEmptyTexts(w, 3);
    w.writeInteger(a.GoBack);
    WriteEmptyTexts(w, 3);
    w.writeInteger(a.MessageInBar);
    WriteEmptyTexts(w, 3);
    w.writeInteger(a.ChangeVariablesLists);
    WriteList(w, a.VariablesToZero);
    WriteList(w, a.VariablesToOne);
    WriteList(w, a.VariablesToInvert);
    w.writeBoolean(a.OldSoundLoops);
    w.writeInteger(a.UseTransition).writeDouble(a.TransitionDuration);
    w.writeBoolean(a.RunScript).writeString(a.Script);
    w.writeInteger(a.TransitionNumber);
    WriteEmptyTexts(w, 2);
    w.writeInteger(0).writeInteger(0).writeBoolean(false).writeBoolean(false);
    w.writeDouble(a.FadeDuration);
    WriteSoundChannelBlock(w, a.Channels);
    w.writeBoolean(a.AddItem).writeString(a.ItemToAdd);
    w.writeString(a.PluginData);
}

void SaveHotspotActionFile(const QString& path, const HotspotAction& action)
{
    // The path comes in at save, after the whole record has been put into the writer.
    platform::SequentialWriter writer;
    WriteHotspotAction(writer, action);
    writer.save(path);
}

} // namespace storage
