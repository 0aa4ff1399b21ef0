#pragma once
// The game's view of a frame's packed records: hotspots and texts from the merged pack when it
// exists, else from the frame's own pack; the click and item-drop records of a hotspot.
//
// Hotspots are numbered by record position across the appearance pack, so a merged-in frame's
// hotspots follow the frame's own and MergedHotspotIndex is the number of the first of them. A
// hotspot's click record is the record of the click pack that carries the same name item within
// the same frame's part of the pack, so a hotspot without a click record never takes its
// neighbour's.
#include "platform/FileError.h"
#include "storage/FramePacks.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/TextBoxFile.h"

#include <optional>

namespace storage {

struct SceneHotspot {
    int number = 0;               // position in the appearance pack, from 1
    int part = 0;                 // 0: the frame's own, 1: the merged-in frame's
    int nameNumber = 0;           // the record's name item: the hotspot number in its own frame
    HotspotAppearance appearance;
    QString error;                // why the record could not be read; empty when it was
};

struct FrameHotspots {
    QList<SceneHotspot> hotspots;
    int mergedHotspotIndex = 1;
};

struct SceneText {
    int number = 0;
    TextBoxFile text;
    QString error;
};

struct FrameTexts {
    QList<SceneText> texts;
    int mergedTextIndex = 1;
};

// Throw FileError when a pack exists but cannot be read; a missing pack gives an empty list.
FrameHotspots ReadFrameHotspots(const QString& frame);
FrameTexts ReadFrameTexts(const QString& frame);

// A hotspot's action record as the game looks it up. A missing pack or record is not found (the
// action does nothing); a pack that cannot be read is found with that error; a record that ends or
// breaks inside an item it must hold keeps what was read before the damage, with the error.
struct ActionRecordLookup {
    bool found = false;
    HotspotAction action;
    std::optional<platform::FileError> error;
};

// The click records of a frame read once, for callers that look up many hotspots. With the
// scene's hotspots given, their frame parts and name items are taken from them. A pack that cannot
// be read is kept as the error of the lookups that need it.
class FrameClickRecords {
public:
    static FrameClickRecords read(const QString& frame);
    static FrameClickRecords read(const QString& frame, const FrameHotspots& scene);
    // The click record of hotspot number (numbered as ReadFrameHotspots numbers them).
    ActionRecordLookup lookup(int hotspotNumber) const;
    // The action of lookup, errors aside; nothing when no record was found.
    std::optional<HotspotAction> click(int hotspotNumber) const;

private:
    struct Click {
        int part;
        int number;
        platform::SequentialReader content; // at the record's first content item
    };
    void readClicks(const QString& frame);

    bool clickPackExists_ = false;
    QList<std::pair<int, int>> keys_; // part and name item of each scene hotspot
    std::optional<platform::FileError> keysError_;
    QList<Click> clicks_;
    std::optional<platform::FileError> clicksError_;
};

// The click record of hotspot number; nothing when there is no pack, no such hotspot or no record
// for it. A record that cannot be read gives what was read before the failure.
std::optional<HotspotAction> ReadClickAction(const QString& frame, int hotspotNumber);

// The record "<n>_<item>.drg" of the frame's item-drop pack, compared without regard to case.
// n is the hotspot's own number for the frame's hotspots, its number in the scene for merged-in
// ones (they have no item-drop records of their own).
ActionRecordLookup FindItemDropRecord(const QString& frame, int hotspotNumber, const QString& item);
// The action of FindItemDropRecord, errors aside; nothing when no record was found.
std::optional<HotspotAction> ReadItemDropAction(const QString& frame, int hotspotNumber, const QString& item);

} // namespace storage
