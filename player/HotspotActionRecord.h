#pragma once
// The action record that a click on a hotspot or an item dropped on it performs, from the current
// frame's packs, with its error in the words the game reports. The lookup itself is storage's
// (storage/FrameRecords.h): a missing pack or record is no error (the action does nothing); a pack
// that cannot be read, or a record that ends or breaks inside an item it must hold, is. A damaged
// record keeps what was read before the damage, so the action can carry out the groups that came
// before it and then report the damage.
#include "storage/HotspotAction.h"

#include <QString>
#include <functional>

namespace platform {
class SequentialReader;
}

namespace player {

struct HotspotActionRecord {
    bool found = false;
    storage::HotspotAction action;
    // Why the pack or the record could not be read; empty when it was read whole.
    QString error;
};

// The click record of hotspot number (numbered by its place in the appearance pack, the merged
// pack first): the record of the click pack that carries the hotspot's own number within the same
// frame's part of the pack.
HotspotActionRecord ReadClickRecord(const QString& frame, int hotspotNumber);

// The item-drop record "<n>_<item>.drg" of the frame's item-drop pack (no merged pack), compared
// without regard to case; n is the hotspot's own number for the frame's own hotspots.
HotspotActionRecord ReadItemDropRecord(const QString& frame, int hotspotNumber, const QString& itemName);

// Scans the frame's pack of that kind (".fm4", ".fm5": records named by a bare hotspot number) for
// the first record whose number is hotspotNumber and hands the visitor a reader at its content.
// False when there is no pack or no such record; throws platform::FileError when the pack cannot
// be read. A record cut inside its header gives an empty reader.
bool VisitNumberedRecord(const QString& frame, int kind, int hotspotNumber,
                         const std::function<void(platform::SequentialReader&)>& visit);

} // namespace player
