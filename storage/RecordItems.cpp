/*
 * Reads one record item by item, checking before each read that the record goes on, so that a read
 * can't run past a pack's separator into the next record. The position is held by the shared
 * reader, not here.
 */
#include "storage/RecordItems.h"

#include "platform/FileError.h"
#include "storage/FramePacks.h"

namespace storage {

bool RecordItems::goesOn() const
{
    return source_ == RecordSource::Pack ? !IsEndOfRecord(reader_) : !reader_.atEnd();
}

void RecordItems::fail(const QString& message) const
{
    // The failing item hasn't been read yet, so its number is one past those read: after 4 items
    // the error names item 5.
    throw platform::FileError(reader_.fileName(), QStringLiteral("Reading item %1").arg(reader_.itemsRead() + 1),
                              message);
}

void RecordItems::requireItem() const
{
    if (!goesOn())
        fail(reader_.atEnd() ? QStringLiteral("Input past end of file")
                             : QStringLiteral("The record ends before this item"));
}

QString RecordItems::text()
{
    requireItem();
    return reader_.readString();
}

qint16 RecordItems::integer()
{
    requireItem();
    return reader_.readInteger();
}

qint32 RecordItems::longInteger()
{
    requireItem();
    return reader_.readLong();
}

double RecordItems::number()
{
    requireItem();
    return reader_.readDouble();
}

bool RecordItems::boolean()
{
    requireItem();
    return reader_.readBoolean();
}

void RecordItems::skip(int count)
{
    // Checks before every item, so a skip can't cross the record's end either.
    for (int i = 0; i < count; ++i) {
        requireItem();
        reader_.readItem();
    }
}

QStringList RecordItems::list()
{
    const qint16 count = integer();
    QStringList names;
    for (int i = 0; i < count; ++i)
        names.append(text());
    return names;
}

} // namespace storage
