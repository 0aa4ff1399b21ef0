#pragma once
// The block of sound-channel records that frame settings files and hotspot action records share:
// the number of sound actions the writer knows, the fields per record, the record count, then the
// records (sound action, fade, loop, volume, file), one per sound channel 1 to 7.
#include "platform/SequentialFile.h"

#include <QList>
#include <QString>

namespace storage {

class RecordItems;

struct SoundChannelRecord {
    qint16 action = 1;      // 0 play the file, 1 no action, 2 play sound (prompt), 3 stop, 4 change volume
    bool fade = false;
    bool loop = false;
    qint32 volume = 10;     // 0 to 10
    QString file;           // relative to the Areas folder; written only for action 0

    bool operator==(const SoundChannelRecord&) const = default;
};

struct SoundChannelBlock {
    static constexpr int ChannelCount = 7;
    static constexpr int FieldCount = 5;

    bool present = false;               // the block was read (or is to be written)
    qint16 soundActionCount = 4;        // read and ignored
    qint16 fieldCount = FieldCount;     // as read; above 5 nothing of the block or after it is read
    qint16 recordCount = ChannelCount;  // as read
    QList<SoundChannelRecord> records;  // the first seven records as read

    // False when the field count is above 5: the reader stopped after the three counts.
    bool recordsRead() const { return present && fieldCount <= FieldCount; }
};

struct SoundChannelRules {
    // The property dialogs refuse a sound action outside 0 to 4.
    bool checkActions = false;
};

// Reads the three counts and, when the field count is 5 or less, the records. Records of fewer
// than five fields leave their other fields at the previous record's values (defaults for the
// first); records after the seventh are read and dropped.
void ReadSoundChannelBlock(RecordItems& items, SoundChannelBlock& block, const SoundChannelRules& rules = {});

// Writes 4, 5, 7 and seven records (channels the block lacks as "no action").
void WriteSoundChannelBlock(platform::SequentialWriter& writer, const SoundChannelBlock& block);

} // namespace storage
