#include "storage/FrameRecords.h"

#include "platform/FileError.h"

namespace storage {
namespace {

FramePack ReadPackOf(const QString& frame, int kind)
{
    const QString path = PackToRead(frame, kind);
    return path.isEmpty() ? FramePack() : FramePack::read(path);
}

// The part and own number of hotspot n of the scene; a hotspot past the appearance pack keeps n.
std::pair<int, int> HotspotKey(const FramePack& appearance, int hotspotNumber)
{
    if (hotspotNumber >= 1 && hotspotNumber <= appearance.records().size()) {
        const FramePack::Record& record = appearance.records().at(hotspotNumber - 1);
        return {record.part, record.number};
    }
    return {0, hotspotNumber};
}

HotspotAction ReadActionAt(const FramePack& pack, int index)
{
    platform::SequentialReader reader = pack.readerAt(index);
    RecordItems items(reader, RecordSource::Pack);
    HotspotAction action;
    try {
        ReadHotspotAction(items, action);
    } catch (const platform::FileError&) {
        // A damaged record acts with what it holds up to the damage.
    }
    return action;
}

} // namespace

FrameHotspots ReadFrameHotspots(const QString& frame)
{
    FrameHotspots result;
    const FramePack pack = ReadPackOf(frame, AppearancePack);
    result.mergedHotspotIndex = pack.mergedIndex();
    for (int i = 0; i < pack.records().size(); ++i) {
        SceneHotspot hotspot;
        hotspot.number = i + 1;
        hotspot.part = pack.records()[i].part;
        hotspot.nameNumber = pack.records()[i].number;
        platform::SequentialReader reader = pack.readerAt(i);
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadHotspotAppearance(items, hotspot.appearance);
        } catch (const platform::FileError& error) {
            hotspot.error = error.message();
        }
        result.hotspots.append(hotspot);
    }
    return result;
}

FrameTexts ReadFrameTexts(const QString& frame)
{
    FrameTexts result;
    const FramePack pack = ReadPackOf(frame, TextPack);
    result.mergedTextIndex = pack.mergedIndex();
    for (int i = 0; i < pack.records().size(); ++i) {
        SceneText text;
        text.number = i + 1;
        platform::SequentialReader reader = pack.readerAt(i);
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadTextBox(items, text.text);
        } catch (const platform::FileError& error) {
            text.error = error.message();
        }
        result.texts.append(text);
    }
    return result;
}

std::optional<HotspotAction> ReadClickAction(const QString& frame, int hotspotNumber)
{
    const QString clickPath = PackToRead(frame, ClickPack);
    if (clickPath.isEmpty())
        return std::nullopt;
    const FramePack clicks = FramePack::read(clickPath);
    const auto [part, number] = HotspotKey(ReadPackOf(frame, AppearancePack), hotspotNumber);
    const int index = clicks.findNumbered(part, number);
    if (index < 0)
        return std::nullopt;
    return ReadActionAt(clicks, index);
}

std::optional<HotspotAction> ReadItemDropAction(const QString& frame, int hotspotNumber, const QString& item)
{
    const QString dropPath = PackToRead(frame, ItemDropPack);
    if (dropPath.isEmpty())
        return std::nullopt;
    const FramePack drops = FramePack::read(dropPath);
    const auto [part, number] = HotspotKey(ReadPackOf(frame, AppearancePack), hotspotNumber);
    const int own = part == 0 && number >= 0 ? number : hotspotNumber;
    const int index = drops.findNamed(QStringLiteral("%1_%2.drg").arg(own).arg(item));
    if (index < 0)
        return std::nullopt;
    return ReadActionAt(drops, index);
}

} // namespace storage
