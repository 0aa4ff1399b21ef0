#include "player/HotspotActionRecord.h"

#include "platform/Error.h"
#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "storage/FramePacks.h"
#include "storage/RecordItems.h"

#include <utility>

namespace player {

namespace {

// The frame part and name number of the appearance pack's record at position hotspotNumber;
// the frame's own part and the number itself past the end of the pack.
std::pair<int, int> HotspotKey(const QString& frame, int hotspotNumber)
{
    std::pair<int, int> key{0, hotspotNumber};
    const QString path = storage::PackToRead(frame, storage::AppearancePack);
    if (path.isEmpty() || hotspotNumber < 1)
        return key;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    int position = 0;
    storage::FramePack::scan(reader, [&](const storage::FramePack::Record& record, platform::SequentialReader&) {
        if (++position == hotspotNumber)
            key = {record.part, record.number};
    });
    return key;
}

void ReadRecordContent(platform::SequentialReader& reader, HotspotActionRecord& result)
{
    result.found = true;
    storage::RecordItems items(reader, storage::RecordSource::Pack);
    try {
        storage::ReadHotspotAction(items, result.action);
    } catch (const platform::FileError& error) {
        result.error = platform::ErrorText(error);
    }
}

// Scans the pack for the first record that match accepts and reads it as an action record.
template <typename Match>
HotspotActionRecord ReadMatchingRecord(const QString& path, Match match)
{
    HotspotActionRecord result;
    if (path.isEmpty())
        return result;
    try {
        platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
        storage::FramePack::scan(reader, [&](const storage::FramePack::Record& record,
                                             platform::SequentialReader& content) {
            if (!result.found && match(record))
                ReadRecordContent(content, result);
        });
    } catch (const platform::FileError& error) {
        result.found = true;
        result.error = platform::ErrorText(error);
    }
    return result;
}

} // namespace

HotspotActionRecord ReadClickRecord(const QString& frame, int hotspotNumber)
{
    const QString path = storage::PackToRead(frame, storage::ClickPack);
    if (path.isEmpty())
        return {};
    std::pair<int, int> key;
    try {
        key = HotspotKey(frame, hotspotNumber);
    } catch (const platform::FileError& error) {
        return {true, {}, platform::ErrorText(error)};
    }
    if (key.second < 0)
        return {};
    return ReadMatchingRecord(path, [&key](const storage::FramePack::Record& record) {
        return record.part == key.first && record.number == key.second;
    });
}

HotspotActionRecord ReadItemDropRecord(const QString& frame, int hotspotNumber, const QString& itemName)
{
    const QString path = storage::PackToRead(frame, storage::ItemDropPack);
    if (path.isEmpty())
        return {};
    int number = hotspotNumber;
    try {
        const std::pair<int, int> key = HotspotKey(frame, hotspotNumber);
        if (key.first == 0 && key.second >= 0)
            number = key.second;
    } catch (const platform::FileError& error) {
        return {true, {}, platform::ErrorText(error)};
    }
    const QString name = QStringLiteral("%1_%2.drg").arg(number).arg(itemName);
    return ReadMatchingRecord(path, [&name](const storage::FramePack::Record& record) {
        return record.name.compare(name, Qt::CaseInsensitive) == 0;
    });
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
