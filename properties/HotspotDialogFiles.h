#pragma once
// The hotspot dialog's working files in the project's Temp folder, mapped to the dialog's values:
// for a click on hotspot n the appearance "<n>a.dat", the action "<n>b.dat" and the legacy
// "<n>c.dat" (item to add) and "<n>d.dat" (old sound channels); for item I dropped on hotspot n
// the action "<n>_<I>.drg" and its legacy "<n>_<I>.chn". The records themselves are read and
// written by storage's HotspotAppearance and HotspotAction; this file decides which of their
// groups reach the dialog, converts the older sound settings, and writes the retired items with
// the values that mean "nothing old here".
#include "properties/HotspotDialogValues.h"

#include <QString>
#include <QStringList>

namespace frame_editor {
class FrameDocument;
}

namespace storage {
struct HotspotAction;
struct HotspotAppearance;
}

namespace properties {

// What a load leaves for the dialog to say, in this order.
struct HotspotLoadReport {
    bool failed = false;              // click mode: "Error while loading hotspot properties."
    QString failure;                  // the failure's description
    bool legacyChannelsFailed = false; // "Unable to load old sound system information."
    bool obsoleteAudio = false;       // the obsolete-data notice is due
    // When failed: the working file that could not be read, the pack kind it came from, and the
    // settings that were not read (and so are replaced by the window's values on OK).
    QString damagedFile;
    int damagedPackKind = -1;
    QStringList lostSettings;
};

// The question OK asks before replacing a hotspot whose files could not be read whole: it names
// the file and the settings that will be lost, and says that a copy is kept.
QString ReplaceDamagedHotspotQuestion(const HotspotLoadReport& report);

// Copies the frame's pack that the damaged working file came from to "<pack>.damaged" beside it
// (see storage::SetAsideDamagedFile); returns the copy's path, empty when there is no such pack
// or the copy failed.
QString SetAsideDamagedHotspotPack(const QString& frame, const HotspotLoadReport& report);

// The hotspot's rectangle as a.dat stores it (pixels × 15).
struct HotspotRectangle {
    double left = 0, top = 0, width = 0, height = 0;
};

QString AppearanceFilePath(const QString& tempPath, const QString& number);   // <n>a.dat
QString ClickActionFilePath(const QString& tempPath, const QString& number);  // <n>b.dat
QString ItemDropFilePath(const QString& tempPath, const QString& number, const QString& item);   // .drg
QString ItemDropChannelsPath(const QString& tempPath, const QString& number, const QString& item); // .chn

// Click mode. A failure ends the load where it happened: the values keep what was applied
// before it, and c.dat, d.dat and the notice are skipped.
HotspotLoadReport LoadAreaFiles(const QString& tempPath, const QString& number, HotspotDialogValues& values);
// Saves hotspot n's a.dat and b.dat and removes its c.dat and d.dat through the open frame's
// document, as one step. Throws platform::FileError when one can't be written or removed; the
// hotspot's files are then all as they were. The document refuses a number it does not count
// (platform::Error).
void SaveAreaFiles(const frame_editor::FrameDocument& document, int number, const HotspotDialogValues& values,
                   const HotspotRectangle& rectangle);
// The same files of the hotspot just drawn, added to the document with its count in one step
// (FrameDocument::AddHotspot); throws as that does.
void AddAreaFiles(const frame_editor::FrameDocument& document, int number, const HotspotDialogValues& values,
                  const HotspotRectangle& rectangle);

// Item-drop mode. A missing file loads nothing. A damaged file stops the load with the values as
// far as they were read, skips the message placement, the .chn and the notice, and is reported as
// LoadAreaFiles reports a damaged click record (the file, the lost settings, the item-drop pack).
HotspotLoadReport LoadItemDropFile(const QString& tempPath, const QString& number, const QString& item,
                                   HotspotDialogValues& values);
// Saves the .drg and removes the .chn through the open frame's document, as one step. Throws
// platform::FileError when one fails (both are then as they were) or the item's name can't name a
// file in Temp.
void SaveItemDropFile(const frame_editor::FrameDocument& document, int number, const QString& item,
                      const HotspotDialogValues& values);

// Reads a legacy sound-channel file into the first five rows; a missing file does nothing.
// Returns false when the file was damaged (the groups before the damage are applied).
bool LoadLegacyChannels(const QString& path, HotspotDialogValues& values, bool& obsoleteAudio);

// The records that the files hold for the values.
storage::HotspotAppearance AppearanceFromValues(const HotspotDialogValues& values, const HotspotRectangle& rectangle);
storage::HotspotAction ActionFromValues(const HotspotDialogValues& values, bool itemDrop);

} // namespace properties
