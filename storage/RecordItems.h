#pragma once
// Reading the items of one frame record, from a working file or from a record of a frame data
// pack. Optional groups are read only while the record goes on; in a pack the record ends at the
// separator item, in a working file at the end of the file. An item that a record must hold but
// does not (the separator or the end comes first) is a FileError naming the file and the item.
#include "platform/SequentialFile.h"

#include <QStringList>

namespace storage {

enum class RecordSource { WorkingFile, Pack };

class RecordItems {
public:
    RecordItems(platform::SequentialReader& reader, RecordSource source) : reader_(reader), source_(source) {}

    // True while the record has another item.
    bool goesOn() const;

    QString text();
    qint16 integer();
    qint32 longInteger();
    double number();
    bool boolean();
    void skip(int count);
    // A count followed by that many texts; a count below 0 reads as an empty list.
    QStringList list();

    platform::SequentialReader& reader() { return reader_; }
    [[noreturn]] void fail(const QString& message) const;

private:
    void requireItem() const;

    platform::SequentialReader& reader_;
    RecordSource source_;
};

} // namespace storage
