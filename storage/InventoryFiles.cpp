/*
 * Reads and writes two kinds of item files in the areas folder: an item's ".obj" file, whose first
 * item is its icon name, and the ".drg" file that holds the event for a pair of items. Names
 * become paths through PathOfPlainName, whose empty result is treated as a refused name. Readers
 * and writers must keep the same order of items, since the values are told apart by position.
 */
#include "storage/InventoryFiles.h"

#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "platform/TextCodec.h"
#include "storage/MediaNames.h"
#include "storage/SafeNames.h"

#include <QFileInfo>

namespace storage {

QString ReadItemIconName(const QString& areasPath, const QString& itemName)
{
    const QString fileName = itemName + ".obj";
    const QString path = PathOfPlainName(areasPath, fileName);
    if (path.isEmpty())
        throw platform::FileError(areasPath + fileName, "Reading", "the item name is not a plain file name");
    if (!QFileInfo(path).isFile())
        throw platform::FileError(path, "Reading", "the item file does not exist");
    auto reader = platform::SequentialReader::fromFile(path);
    const QString icon = reader.readString();
    if (!IsPlainName(icon))
        throw platform::FileError(path, "Reading", "the icon name is not a plain file name");
    return icon;
}

void SaveItemInformation(const QString& areasPath, const QString& itemName, const QString& iconName)
{
    const QString fileName = itemName + ".obj";
    // An empty item name would turn into ".obj", which is no longer empty, so it is refused before
    // the suffix can hide it.
    const QString path = itemName.isEmpty() ? QString() : PathOfPlainName(areasPath, fileName);
    if (path.isEmpty())
        throw platform::FileError(areasPath + fileName, "Writing", "the item name is not a plain file name");
    if (!IsPlainName(iconName) || iconName.contains(u'"') || !platform::IsWindows1252(iconName))
        throw platform::FileError(path, "Writing", "the icon name is not a plain file name");
    platform::SequentialWriter writer;
    writer.writeString(iconName);
    writer.save(path);
}

QString ItemOnItemPath(const QString& areasPath, const QString& first, const QString& second)
{
    if (!IsPlainName(first) || !IsPlainName(second))
        return {};
    // The order counts: key and door give key_on_door.drg, door and key give door_on_key.drg.
    return PathOfPlainName(areasPath, first + "_on_" + second + ".drg");
}

std::optional<ItemOnItem> ReadItemOnItem(const QString& areasPath, const QString& first, const QString& second)
{
    const QString path = ItemOnItemPath(areasPath, first, second);
    // A pair without a file is an ordinary answer and gives nothing; errors in reading an existing
    // file are not caught here.
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return std::nullopt;
    return ReadItemOnItemFile(path);
}

ItemOnItem ReadItemOnItemFile(const QString& path)
{
    auto reader = platform::SequentialReader::fromFile(path);
    ItemOnItem result;
    // Only 1 sets a flag; 2 or -1 reads as false.
    result.removeFirst = reader.readInteger() == 1;
    result.removeSecond = reader.readInteger() == 1;
    result.addItem = reader.readInteger() == 1;
    result.itemToAdd = reader.readString();
    // A file may end after these four items; runScript and script then keep their default values.
    if (!reader.atEnd()) {
        reader.skipItems(3);
        result.runScript = reader.readBoolean();
        result.script = BarsToQuotes(reader.readString());
    }
    return result;
}

// The fixed false, 0 and empty text are the three items the reader skips; they keep runScript at
// item 8 and the script at item 9.
void WriteItemOnItem(const QString& path, const ItemOnItem& event)
{
    platform::SequentialWriter writer;
    writer.writeInteger(event.removeFirst ? 1 : 0)
        .writeInteger(event.removeSecond ? 1 : 0)
        .writeInteger(event.addItem ? 1 : 0)
        .writeString(event.itemToAdd)
        .writeBoolean(false)
        .writeInteger(0)
        .writeString(QString())
        .writeBoolean(event.runScript)
        .writeString(QuotesToBars(event.script));
    writer.save(path);
}

} // namespace storage
