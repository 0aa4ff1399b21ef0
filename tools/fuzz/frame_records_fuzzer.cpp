// Feeds arbitrary bytes to every frame record reader: the first byte chooses the reader, the rest
// is the file. Packs are split into records and each record is read as each record kind.
#include "platform/FileError.h"
#include "storage/FrameFolders.h"
#include "storage/FrameMerging.h"
#include "storage/FramePacks.h"
#include "storage/FrameSettingsFile.h"
#include "storage/HotspotAction.h"
#include "storage/HotspotAppearance.h"
#include "storage/TextBoxFile.h"

#include <cstddef>
#include <cstdint>

using namespace storage;

namespace {

template <typename Read>
void Guarded(Read read)
{
    try {
        read();
    } catch (const platform::FileError&) {
    }
}

void ReadAsEveryRecordKind(platform::SequentialReader reader, RecordSource source)
{
    const qsizetype start = reader.position();
    Guarded([&] {
        RecordItems items(reader, source);
        HotspotAppearance appearance;
        ReadHotspotAppearance(items, appearance);
        (void)appearance.kind();
    });
    for (bool dialog : {false, true}) {
        reader.setPosition(start);
        Guarded([&] {
            RecordItems items(reader, source);
            HotspotAction action;
            ReadHotspotAction(items, action, HotspotActionRules{dialog});
        });
    }
    reader.setPosition(start);
    Guarded([&] {
        RecordItems items(reader, source);
        TextBoxFile text;
        ReadTextBox(items, text);
        (void)text.shownCaption();
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    const QString name = QStringLiteral("fuzz");
    switch (data[0] % 6) {
    case 0: {
        const FramePack pack = FramePack::fromBytes(bytes, name);
        for (int i = 0; i < pack.records().size(); ++i) {
            (void)pack.contentItems(i);
            ReadAsEveryRecordKind(pack.readerAt(i), RecordSource::Pack);
        }
        (void)pack.findNumbered(1, 1);
        (void)pack.findNamed(QStringLiteral("1_a.drg"));
        break;
    }
    case 1:
        ReadAsEveryRecordKind(platform::SequentialReader(bytes, name), RecordSource::WorkingFile);
        break;
    case 2:
        for (bool rules : {false, true}) {
            platform::SequentialReader reader(bytes, name);
            FrameSettings settings;
            Guarded([&] { ReadFrameSettings(reader, settings, FrameSettingsRules{rules}); });
            (void)settings.TimerDelaySeconds();
        }
        break;
    case 3: {
        platform::SequentialReader reader(bytes, name);
        Guarded([&] { (void)ParseMergeList(reader); });
        break;
    }
    case 4: {
        platform::SequentialReader reader(bytes, name);
        Guarded([&] { (void)ParseFrameFolders(reader); });
        break;
    }
    case 5: {
        platform::SequentialReader reader(bytes, name);
        Guarded([&] { (void)ParseFrameAssignments(reader); });
        break;
    }
    }
    return 0;
}
