#include "storage/FrameRecords.h"

#include "platform/FileError.h"

namespace storage {
namespace {

// Visits every record of the pack the game reads for that kind; nothing when there is none.
void ScanPackOf(const QString& frame, int kind, const FramePack::RecordVisitor& visit)
{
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
        hotspot.number = int(result.hotspots.size()) + 1;
        hotspot.part = record.part;
        hotspot.nameNumber = record.number;
        if (record.part == 1 && result.mergedHotspotIndex == 1)
            result.mergedHotspotIndex = hotspot.number;
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadHotspotAppearance(items, hotspot.appearance);
        } catch (const platform::FileError& error) {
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
        result.texts.append(text);
    });
    return result;
}

std::optional<HotspotAction> ReadClickAction(const QString& frame, int hotspotNumber)
{
    if (PackToRead(frame, ClickPack).isEmpty())
        return std::nullopt;
    return FrameClickRecords::read(frame).click(hotspotNumber);
}

void FrameClickRecords::readClicks(const QString& frame)
{
    ScanPackOf(frame, ClickPack, [this](const FramePack::Record& record, platform::SequentialReader& reader) {
        Click click{record.part, record.number, HotspotAction()};
        RecordItems items(reader, RecordSource::Pack);
        try {
            ReadHotspotAction(items, click.action);
        } catch (const platform::FileError&) {
            // A damaged record acts with what it holds up to the damage.
        }
        clicks_.append(click);
    });
}

FrameClickRecords FrameClickRecords::read(const QString& frame)
{
    FrameClickRecords records;
    records.readClicks(frame);
    if (!records.clicks_.isEmpty()) {
        ScanPackOf(frame, AppearancePack, [&records](const FramePack::Record& record, platform::SequentialReader&) {
            records.keys_.append({record.part, record.number});
        });
    }
    return records;
}

FrameClickRecords FrameClickRecords::read(const QString& frame, const FrameHotspots& scene)
{
    FrameClickRecords records;
    records.readClicks(frame);
    for (const SceneHotspot& hotspot : scene.hotspots)
        records.keys_.append({hotspot.part, hotspot.nameNumber});
    return records;
}

std::optional<HotspotAction> FrameClickRecords::click(int hotspotNumber) const
{
    // A hotspot past the appearance pack keeps its number within the frame's own part.
    const auto [part, number] = hotspotNumber >= 1 && hotspotNumber <= keys_.size()
                                    ? keys_.at(hotspotNumber - 1)
                                    : std::pair<int, int>{0, hotspotNumber};
    if (number < 0)
        return std::nullopt;
    for (const Click& click : clicks_) {
        if (click.part == part && click.number == number)
            return click.action;
    }
    return std::nullopt;
}

std::optional<HotspotAction> ReadItemDropAction(const QString& frame, int hotspotNumber, const QString& item)
{
    const QString dropPath = PackToRead(frame, ItemDropPack);
    if (dropPath.isEmpty())
        return std::nullopt;
    const FramePack drops = FramePack::read(dropPath);
    int number = hotspotNumber;
    int index = 0;
    ScanPackOf(frame, AppearancePack, [&](const FramePack::Record& record, platform::SequentialReader&) {
        if (++index == hotspotNumber && record.part == 0 && record.number >= 0)
            number = record.number;
    });
    const int found = drops.findNamed(QStringLiteral("%1_%2.drg").arg(number).arg(item));
    if (found < 0)
        return std::nullopt;
    platform::SequentialReader reader = drops.readerAt(found);
    RecordItems items(reader, RecordSource::Pack);
    HotspotAction action;
    try {
        ReadHotspotAction(items, action);
    } catch (const platform::FileError&) {
        // A damaged record acts with what it holds up to the damage.
    }
    return action;
}

} // namespace storage
