/*
 * Reads and writes the block of sound-channel records. Reading follows the counts found in the
 * file, while writing uses the fixed layout and ignores the counts and the present flag held in
 * the block, so the caller decides whether a block is written.
 */
#include "storage/SoundChannelBlock.h"

#include "storage/RecordItems.h"

namespace storage {

void ReadSoundChannelBlock(RecordItems& items, SoundChannelBlock& block, const SoundChannelRules& rules)
{
    block.present = true;
    block.records.clear();
    block.soundActionCount = items.integer();
    block.fieldCount = items.integer();
    block.recordCount = items.integer();
    // The list was cleared above, so it stays empty here and the items of the records are left
    // unread.
    if (block.fieldCount > SoundChannelBlock::FieldCount)
        return;
    // Declared outside the loop so that fields a short record lacks carry over. With two fields
    // per record, each volume stays at the default 10.
    SoundChannelRecord record;
    for (int r = 0; r < block.recordCount; ++r) {
        for (int field = 1; field <= block.fieldCount; ++field) {
            switch (field) {
            case 1:
                record.action = items.integer();
                if (rules.checkActions && (record.action < 0 || record.action > 4))
                    items.fail(QStringLiteral("Invalid sound action %1").arg(record.action));
                break;
            case 2: record.fade = items.boolean(); break;
            case 3: record.loop = items.boolean(); break;
            case 4: record.volume = items.longInteger(); break;
            case 5: record.file = items.text(); break;
            }
        }
        // Of nine records the last two are still read, which moves the reader past the block.
        if (r < SoundChannelBlock::ChannelCount)
            block.records.append(record);
    }
}

void WriteSoundChannelBlock(platform::SequentialWriter& writer, const SoundChannelBlock& block)
{
    writer.writeInteger(4).writeInteger(SoundChannelBlock::FieldCount).writeInteger(SoundChannelBlock::ChannelCount);
    for (int c = 0; c < SoundChannelBlock::ChannelCount; ++c) {
        SoundChannelRecord record = c < block.records.size() ? block.records[c] : SoundChannelRecord();
        // Other actions get an empty file name, not a missing one, so each record keeps its five
        // items.
        writer.writeInteger(record.action).writeBoolean(record.fade).writeBoolean(record.loop)
            .writeInteger(record.volume).writeString(record.action == 0 ? record.file : QString());
    }
}

} // namespace storage
