#pragma once
// A hotspot action record: what a click on hotspot n does (working file "<n>b.dat", a record of
// the click pack) and what dropping item I on it does (working file "<n>_<I>.drg", the record of
// that name in the item-drop pack). Thirteen groups A to M; group A is always there, each later
// group is read only while the record goes on, and absent groups keep the defaults below.
#include "storage/RecordItems.h"
#include "storage/SoundChannelBlock.h"

#include <QStringList>

namespace storage {

struct HotspotAction {
    // A: items 1 to 13
    qint16 ChangeVariables = 0;       // first copy: gates the old single variable of items 2 to 5
    QString OldVariable;
    bool OldVariableToZero = false;
    bool OldVariableToOne = false;
    bool RestartAnimation = false;    // older files: invert OldVariable
    qint16 ShowMessage = 0;
    QString MessageText;
    qint16 HideHotspot = 0;           // item drop: remove the dragged item
    qint16 QuitGame = 0;
    qint16 GoToFrame = 0;
    QString TargetFrame;
    // B: items 14 to 23
    qint16 OldStopSound = 0;
    qint16 StopAllSounds = 0;
    qint16 PlayVideo = 0;
    QString VideoFile;
    bool VideoFullScreen = false;
    bool VideoAtPosition = false;
    double VideoLeft = 0, VideoTop = 0, VideoWidth = 0, VideoHeight = 0;
    // C: items 24 to 28
    qint16 OldStopMusic = 0;
    qint16 OldPlaySound = 0;
    QString OldSoundFile;
    qint16 OldPlayMusic = 0;
    QString OldMusicFile;
    // D: items 29 to 32
    qint16 GoBack = 0;
    // E: items 33 to 36
    qint16 MessageInBar = 0;
    // F: items 37 to 41
    qint16 ChangeVariablesLists = 0;  // second copy: gates the three lists
    QStringList VariablesToZero;
    QStringList VariablesToOne;
    QStringList VariablesToInvert;
    // G
    bool OldSoundLoops = true;
    // H
    qint16 UseTransition = 0;
    double TransitionDuration = 0;    // milliseconds
    // I
    bool RunScript = false;
    QString Script;                   // stored form: double quotes as "|"
    // J
    qint16 TransitionNumber = 0;
    // K
    double FadeDuration = 0;          // milliseconds
    SoundChannelBlock Channels;
    // L
    bool AddItem = false;
    QString ItemToAdd;
    // M
    QString PluginData;               // stored form: double quotes as "~"

    // How many groups the record held: 1 (A only) to 13 (A to M).
    int groupsRead = 0;
};

struct HotspotActionRules {
    // The hotspot properties dialog also stops between items 15 and 16 when the file ends there,
    // and refuses a transition number outside 0 to 5 and a sound action outside 0 to 4.
    bool dialog = false;
    // The item-drop dialog refuses the same numbers but reads items 14 to 23 as one group.
    bool refuseNumbers = false;

    bool refusesNumbers() const { return dialog || refuseNumbers; }
};

// Reads one record into action, group by group; throws FileError on a failure, leaving what was
// read before it in action.
void ReadHotspotAction(RecordItems& items, HotspotAction& action, const HotspotActionRules& rules = {});
HotspotAction LoadHotspotActionFile(const QString& path, const HotspotActionRules& rules = {});

// Every item, retired ones with their fixed values.
void WriteHotspotAction(platform::SequentialWriter& writer, const HotspotAction& action);
void SaveHotspotActionFile(const QString& path, const HotspotAction& action);

} // namespace storage
