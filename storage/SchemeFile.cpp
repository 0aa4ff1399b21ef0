/*
 * Reads a title-screen scheme leniently and writes one in a fixed item order. ReadSchemeFile takes
 * the header and the pictures, then hands the same reader to ReadColoursAndTail, which goes on
 * where the pictures ended. While reading, a FileError becomes a flag, a default picture or an
 * unset field; while writing, it reaches the caller.
 */
#include "storage/SchemeFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/SequentialFile.h"
#include "platform/Version.h"

namespace storage {
namespace {

const QString DefaultPicture = QStringLiteral("[DEFAULT]");
constexpr int KnownColours = 4;

void ReadColoursAndTail(platform::SequentialReader& reader, SchemeFile& scheme)
{
    try {
        const int count = reader.readInteger();
        scheme.colourCount = count;
        if (count <= 0) {
            scheme.damaged = true;
            return;
        }
        // Collected apart and stored only once the whole colour block is passed, so a failure at
        // the third colour leaves scheme.colours empty, not half filled.
        QList<qint32> colours;
        for (int i = 0; i < std::min(count, KnownColours); ++i)
            colours.append(reader.readLong());
        // With a count of 6, four colours are kept and two skipped, which puts the reader at the
        // tail.
        for (int i = KnownColours; i < count; ++i)
            reader.skipItems(1);
        scheme.colours = colours;
        // A file may end here or after the hide-title item without counting as damaged; the fields
        // not reached stay unset.
        if (reader.atEnd())
            return;
        reader.skipItems(3);
        scheme.hideTitle = reader.readInteger();
        if (reader.atEnd())
            return;
        reader.skipItems(1);
        scheme.logoBackColour = reader.readInteger();
        scheme.logoFloat = reader.readBoolean();
    } catch (const platform::FileError&) {
        scheme.damaged = true;
    }
}

} // namespace

SchemeFile ReadSchemeFile(const QString& path)
{
    SchemeFile scheme;
    // Created inside the try but used after it. The picture count is read last there, so a count
    // above 0 proves that the reader exists.
    std::optional<platform::SequentialReader> reader;
    int pictures = 0;
    try {
        reader.emplace(platform::SequentialReader::fromFile(path));
        scheme.name = reader->readItem().toText();
        reader->skipItems(2);
        pictures = reader->readInteger();
    } catch (const platform::FileError&) {
        pictures = 0;
    }
    scheme.pictureCount = pictures;
    if (pictures <= 0)
        return scheme;
    for (int i = 0; i < pictures; ++i) {
        // The try is inside the loop so that a bad item costs only its own entry and the later
        // pictures keep their positions.
        try {
            scheme.pictures.append(reader->readString());
        } catch (const platform::FileError&) {
            scheme.pictures.append(DefaultPicture);
            scheme.pictureUnreadable = true;
        }
    }
    ReadColoursAndTail(*reader, scheme);
    return scheme;
}

QByteArray SchemeFileBytes(const SchemeFile& scheme, const QDate& savedOn)
{
    platform::SequentialWriter file;
    file.writeString(scheme.name).writeString(platform::VersionCaptionText())
        .writeString(savedOn.toString(QStringLiteral("MM/dd/yyyy")));
    // Both counts come from the lists, not from pictureCount and colourCount, so they match the
    // items that follow.
    file.writeInteger(scheme.pictures.size());
    for (const QString& picture : scheme.pictures)
        file.writeString(picture);
    file.writeInteger(scheme.colours.size());
    for (qint32 colour : scheme.colours)
        file.writeInteger(colour);
    file.writeString(QString()).writeString(QString()).writeString(QString())
        .writeInteger(scheme.hideTitle.value_or(0))
        .writeString(QString())
        .writeInteger(scheme.logoBackColour.value_or(0))
        .writeBoolean(scheme.logoFloat.value_or(false));
    return file.bytes();
}

void WriteSchemeFile(const QString& path, const SchemeFile& scheme, const QDate& savedOn)
{
    platform::WriteFileAtomically(path, SchemeFileBytes(scheme, savedOn));
}

} // namespace storage
