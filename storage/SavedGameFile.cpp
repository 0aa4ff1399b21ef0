/*
 * Turns saved-game bytes into a SavedGame and back, with the blocks in one fixed order. Parsing
 * fills a local value and throws at the first bad item, so a caller gets a whole game or nothing.
 * The optional blocks form a chain: the parser stops where the file ends before one, and the
 * writer stops at the first absent one. A later block can therefore be stored only when those
 * before it are present.
 */
#include "storage/SavedGameFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "storage/SafeNames.h"
#include "storage/SavedVariantValue.h"

namespace storage {
namespace {

using platform::SequentialReader;
using platform::SequentialWriter;

// Called after the offending item was read, so the reader's count is already that item's number
// and needs no 1 added.
[[noreturn]] void Refuse(const SequentialReader& reader, const QString& message)
{
    throw platform::FileError(reader.fileName(), QStringLiteral("Reading item %1").arg(reader.itemsRead()), message);
}

// The width follows the block's place in the format: Long for variables, removed hotspots and
// variants, Integer for the others. A negative count is refused here, because the loops would
// otherwise take it as an empty block and read the following items out of step.
qint32 ReadCount(SequentialReader& reader, bool asLong, const QString& what)
{
    const qint32 count = asLong ? reader.readLong() : reader.readInteger();
    if (count < 0)
        Refuse(reader, QStringLiteral("the number of %1 is negative (%2)").arg(what).arg(count));
    return count;
}

// A frame or an item name becomes part of a path when the load opens the frame or loads the item.
QString ReadPlainName(SequentialReader& reader, const QString& what)
{
    // The message quotes at most 80 characters, so a garbled item can't flood the error box.
    const QString name = reader.readString();
    if (!IsPlainName(name))
        Refuse(reader, QStringLiteral("\"%1\" is not a valid %2 name").arg(name.left(80), what));
    return name;
}

} // namespace

SavedGame ParseSavedGame(const QByteArray& bytes, const QString& fileName)
{
    SequentialReader reader(bytes, fileName);
    SavedGame game;
    game.frame = ReadPlainName(reader, QStringLiteral("frame"));

    const qint32 variables = ReadCount(reader, true, QStringLiteral("variables"));
    // The list grows only as items are read. A count larger than the file holds ends in an error
    // at the end of the file, not in a large allocation up front.
    for (qint32 i = 0; i < variables; ++i) {
        SavedIntegerVariable variable;
        variable.name = reader.readString();
        variable.value = reader.readInteger();
        game.variables.append(variable);
    }

    const qint32 removed = ReadCount(reader, true, QStringLiteral("removed hotspots"));
    for (qint32 i = 0; i < removed; ++i) {
        SavedRemovedHotspot hotspot;
        hotspot.frame = reader.readString();
        hotspot.hotspot = reader.readInteger();
        game.removedHotspots.append(hotspot);
    }

    const qint32 items = ReadCount(reader, false, QStringLiteral("inventory items"));
    for (qint32 i = 0; i < items; ++i)
        game.inventory.append(ReadPlainName(reader, QStringLiteral("item")));

    // Ending here is valid. The optional block stays unset, which differs from a block that is
    // present with a count of 0, and writing the game back keeps that difference.
    if (reader.atEnd())
        return game;
    QStringList visited;
    const qint32 frames = ReadCount(reader, false, QStringLiteral("visited frames"));
    for (qint32 i = 0; i < frames; ++i)
        visited.append(ReadPlainName(reader, QStringLiteral("frame")));
    game.visitedFrames = visited;

    if (reader.atEnd())
        return game;
    SavedGameInformation information;
    // The list starts with three empty texts, so this loop reads exactly three items; its initial
    // size is part of the file format.
    for (QString& placeholder : information.placeholders)
        placeholder = reader.readString();
    information.projectName = reader.readString();
    information.softwareTitle = reader.readString();
    information.savedOn = reader.readString();
    information.version = reader.readString();
    game.information = information;

    if (reader.atEnd())
        return game;
    QList<SavedVariantVariable> variants;
    const qint32 variantCount = ReadCount(reader, true, QStringLiteral("variant variables"));
    for (qint32 i = 0; i < variantCount; ++i) {
        SavedVariantVariable variable;
        variable.name = reader.readString();
        // The item is kept in the file's notation. The conversion below is only a trial whose
        // result is dropped, so that an unreadable value is refused before the load changes
        // anything.
        variable.value = reader.readItem();
        try {
            VariantFromSavedItem(variable.value, fileName);
        } catch (const platform::FileError& error) {
            // Thrown again through the reader, so that the error carries the number of the item
            // within the file.
            Refuse(reader, error.message());
        }
        variants.append(variable);
    }
    game.variants = variants;
    return game;
}

SavedGame ReadSavedGame(const QString& path)
{
    return ParseSavedGame(platform::ReadWholeFileBytes(path), path);
}

QByteArray SavedGameBytes(const SavedGame& game)
{
    SequentialWriter writer;
    writer.writeString(game.frame);
    writer.writeInteger(game.variables.size());
    for (const SavedIntegerVariable& variable : game.variables)
        writer.writeString(variable.name).writeInteger(variable.value);
    writer.writeInteger(game.removedHotspots.size());
    for (const SavedRemovedHotspot& hotspot : game.removedHotspots)
        writer.writeString(hotspot.frame).writeInteger(hotspot.hotspot);
    writer.writeInteger(game.inventory.size());
    for (const QString& item : game.inventory)
        writer.writeString(item);
    // Returning here also leaves out the information and the variants, even when they are set:
    // without the visited frames before them, a reader would take their items for the wrong block.
    if (!game.visitedFrames)
        return writer.bytes();
    writer.writeInteger(game.visitedFrames->size());
    for (const QString& frame : *game.visitedFrames)
        writer.writeString(frame);
    if (!game.information)
        return writer.bytes();
    for (const QString& placeholder : game.information->placeholders)
        writer.writeString(placeholder);
    writer.writeString(game.information->projectName)
        .writeString(game.information->softwareTitle)
        .writeString(game.information->savedOn)
        .writeString(game.information->version);
    if (!game.variants)
        return writer.bytes();
    writer.writeInteger(game.variants->size());
    for (const SavedVariantVariable& variable : *game.variants)
        writer.writeString(variable.name).writeItem(variable.value);
    return writer.bytes();
}

void WriteSavedGame(const QString& path, const SavedGame& game)
{
    // The bytes are complete before the file is written.
    platform::WriteFileAtomically(path, SavedGameBytes(game));
}

} // namespace storage
