#include "player/HotspotActionRecord.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/FramePacks.h"
#include "storage/FrameRecords.h"

namespace player {

namespace {

// The lookup's error in the words the game's box shows.
HotspotActionRecord Reported(const storage::ActionRecordLookup& lookup)
{
    return {lookup.found, lookup.action, lookup.error ? platform::ErrorText(*lookup.error) : QString()};
}

} // namespace

HotspotActionRecord ReadClickRecord(const QString& frame, int hotspotNumber)
{
    return Reported(storage::FrameClickRecords::read(frame).lookup(hotspotNumber));
}

HotspotActionRecord ReadItemDropRecord(const QString& frame, int hotspotNumber, const QString& itemName)
{
    return Reported(storage::FindItemDropRecord(frame, hotspotNumber, itemName));
}

bool VisitNumberedRecord(const QString& frame, int kind, int hotspotNumber,
                         const std::function<void(platform::SequentialReader&)>& visit)
{
    const QString path = storage::FramePackPath(frame, kind);
    if (!platform::FileExists(path))
        return false;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    bool found = false;
    storage::FramePack::scan(reader, [&](const storage::FramePack::Record& record, platform::SequentialReader& content) {
        if (found || record.number != hotspotNumber)
            return;
        found = true;
        visit(content);
    });
    return found;
}

} // namespace player
