/*
 * Turns a frame's packs into hotspots, texts and action records by running FramePack::scan with a
 * visitor for each purpose. A hotspot number is first translated, through the appearance pack,
 * into a part and a name number, and these select the record in the click or item-drop pack.
 * FrameClickRecords keeps both sides of that match in memory, so many lookups cost one reading.
 * Damage inside a record is stored with that record, while a pack that fails is either thrown to
 * the caller or returned as the error of a lookup.
 */
#include "storage/FrameRecords.h"

#include "platform/FileError.h"

namespace storage {
namespace {

// Visits every record of the pack the game reads for that kind; nothing when there is none.
void ScanPackOf(const QString& frame, int kind, const FramePack::RecordVisitor& visit)
{
    // The path is chosen anew on each call, so a merged pack takes the place of the frame's own
    // for all readers below. A FileError from opening or scanning passes through to the caller.
    const QString path = PackToRead(frame, kind);
    if (path.isEmpty())
        return;
    platform::SequentialReader reader = platform::SequentialReader::fromFile(path);
    FramePack::scan(reader, visit);
}

} // namespace

FrameHotspots ReadFrameHotspots(const QString& frame)
{
    FrameHotspots result;
    ScanPackOf(frame, AppearancePack, [&result](const FramePack::Record& record, platform::SequentialReader& reader) {
        SceneHotspot hotspot;
        // Taken from the count of hotspots so far, not from the name item: with names 1, 2, 3, 1,
        // 2 the fourth record is hotspot 4 though its nameNumber is 1.
        hotspot.number = int(result.hotspots.size()) + 1;
        hotspot.part = record.part;
        hotspot.nameNumber = record.number;
        if (record.part == 1 && result.mergedHotspotIndex == 1)
            result.mergedHotspotIndex = hotspot.number;
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadHotspotAppearance(items, hotspot.appearance);
        } catch (const platform::FileError& error) {
            // The error is caught per record, so a damaged hotspot still takes its place in the
            // list and those after it keep their numbers.
            hotspot.error = error.message();
        }
        result.hotspots.append(hotspot);
    });
    return result;
}

FrameTexts ReadFrameTexts(const QString& frame)
{
    FrameTexts result;
    ScanPackOf(frame, TextPack, [&result](const FramePack::Record& record, platform::SequentialReader& reader) {
        SceneText text;
        text.number = int(result.texts.size()) + 1;
        if (record.part == 1 && result.mergedTextIndex == 1)
            result.mergedTextIndex = text.number;
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadTextBox(items, text.text);
        } catch (const platform::FileError& error) {
            text.error = error.message();
        }
        // Appended even after an error, since leaving the text out would shift the number of each
        // later one.
        result.texts.append(text);
    });
    return result;
}

namespace {

// The part and name item of each record of the appearance pack, in pack order.
QList<std::pair<int, int>> ReadHotspotKeys(const QString& frame)
{
    QList<std::pair<int, int>> keys;
    // The visitor leaves the content unread and scan skips it, so damage in an appearance does not
    // matter here. Entry i belongs to hotspot i + 1.
    ScanPackOf(frame, AppearancePack, [&keys](const FramePack::Record& record, platform::SequentialReader&) {
        keys.append({record.part, record.number});
    });
    return keys;
}

// A found record read as an action record; the pack's own error, when there is one, is the one told.
ActionRecordLookup ReadFoundRecord(platform::SequentialReader content, const std::optional<platform::FileError>& packError)
{
    ActionRecordLookup result;
    result.found = true;
    RecordItems items(content, RecordSource::Pack);
    try {
        ReadHotspotAction(items, result.action);
    } catch (const platform::FileError& error) {
        result.error = error;
    }
    if (packError)
        result.error = packError;
    return result;
}

// A lookup that failed on an unreadable pack counts as found, so it gives an action with default
// values here, not nothing.
std::optional<HotspotAction> ActionOf(const ActionRecordLookup& lookup)
{
    return lookup.found ? std::optional<HotspotAction>(lookup.action) : std::nullopt;
}

} // namespace

// Reads both packs again on each call; for many hotspots, read FrameClickRecords once and ask it.
std::optional<HotspotAction> ReadClickAction(const QString& frame, int hotspotNumber)
{
    return FrameClickRecords::read(frame).click(hotspotNumber);
}

void FrameClickRecords::readClicks(const QString& frame)
{
    clickPackExists_ = !PackToRead(frame, ClickPack).isEmpty();
    if (!clickPackExists_)
        return;
    try {
        ScanPackOf(frame, ClickPack, [this](const FramePack::Record& record, platform::SequentialReader& reader) {
            // Copies the reader while it stands at the record's content; the action is parsed only
            // when lookup asks for it.
            clicks_.append(Click{record.part, record.number, reader});
        });
    } catch (const platform::FileError& error) {
        // Records gathered before the failure stay in clicks_, so lookup can still serve them,
        // with this error attached.
        clicksError_ = error;
    }
}

FrameClickRecords FrameClickRecords::read(const QString& frame)
{
    FrameClickRecords records;
    records.readClicks(frame);
    // Without a click pack lookup returns before it needs the keys, so the appearance pack is not
    // read.
    if (records.clickPackExists_) {
        try {
            records.keys_ = ReadHotspotKeys(frame);
        } catch (const platform::FileError& error) {
            records.keysError_ = error;
        }
    }
    return records;
}

FrameClickRecords FrameClickRecords::read(const QString& frame, const FrameHotspots& scene)
{
    FrameClickRecords records;
    records.readClicks(frame);
    // The scene list must be in ReadFrameHotspots order, because lookup uses a key's position as
    // the hotspot number.
    for (const SceneHotspot& hotspot : scene.hotspots)
        records.keys_.append({hotspot.part, hotspot.nameNumber});
    return records;
}

// With appearance names 1, 2, 3, 1, 2, hotspot 5 has the key part 1, number 2, so it takes the
// click record numbered 2 in part 1. Hotspot 7 has no key and looks for number 7 in part 0.
ActionRecordLookup FrameClickRecords::lookup(int hotspotNumber) const
{
    if (!clickPackExists_)
        return {};
    // A hotspot numbered from 1 needs the appearance pack; without it nothing can be matched.
    if (hotspotNumber >= 1 && keysError_)
        return {true, {}, keysError_};
    // A hotspot past the appearance pack keeps its number within the frame's own part.
    const auto [part, number] = hotspotNumber >= 1 && hotspotNumber <= keys_.size()
                                    ? keys_.at(hotspotNumber - 1)
                                    : std::pair<int, int>{0, hotspotNumber};
    // Names that are no number are -1 in both packs; matching them would join records that have
    // nothing in common.
    if (number < 0)
        return {};
    for (const Click& click : clicks_) {
        if (click.part == part && click.number == number)
            return ReadFoundRecord(click.content, clicksError_);
    }
    // The record may lie in the stretch that was not read, so the error is reported rather than a
    // plain "not found".
    if (clicksError_)
        return {true, {}, clicksError_};
    return {};
}

std::optional<HotspotAction> FrameClickRecords::click(int hotspotNumber) const
{
    return ActionOf(lookup(hotspotNumber));
}

ActionRecordLookup FindItemDropRecord(const QString& frame, int hotspotNumber, const QString& item)
{
    if (PackToRead(frame, ItemDropPack).isEmpty())
        return {};
    int number = hotspotNumber;
    if (hotspotNumber >= 1) {
        try {
            const QList<std::pair<int, int>> keys = ReadHotspotKeys(frame);
            // With names 1, 3, 4, hotspot 2 searches for "3_Lamp.drg". A hotspot in part 1, or one
            // without a usable name number, keeps its scene number: with 1, 2, 3, 1, 2, hotspot 5
            // searches for "5_Lamp.drg".
            if (hotspotNumber <= keys.size() && keys.at(hotspotNumber - 1).first == 0 && keys.at(hotspotNumber - 1).second >= 0)
                number = keys.at(hotspotNumber - 1).second;
        } catch (const platform::FileError& error) {
            return {true, {}, error};
        }
    }
    // The item goes in last, so a "%1" or "%2" within its name is left as it is.
    const QString name = QStringLiteral("%1_%2.drg").arg(number).arg(item);
    std::optional<platform::SequentialReader> found;
    std::optional<platform::FileError> packError;
    try {
        ScanPackOf(frame, ItemDropPack, [&](const FramePack::Record& record, platform::SequentialReader& reader) {
            // The first match wins. The reader is copied now because scan moves the original on to
            // the next record.
            if (!found && record.name.compare(name, Qt::CaseInsensitive) == 0)
                found = reader;
        });
    } catch (const platform::FileError& error) {
        packError = error;
    }
    // A record found before the pack failed is still read, and carries the pack's error with it.
    if (found)
        return ReadFoundRecord(*found, packError);
    if (packError)
        return {true, {}, packError};
    return {};
}

std::optional<HotspotAction> ReadItemDropAction(const QString& frame, int hotspotNumber, const QString& item)
{
    return ActionOf(FindItemDropRecord(frame, hotspotNumber, item));
}

} // namespace storage
