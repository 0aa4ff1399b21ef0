#include "platform/SoundFileCheck.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

namespace platform {

namespace {

constexpr qint64 ChunkHeaderBytes = 8;
constexpr qint64 MidiHeaderBytes = 6; // format, track count, division

// The eight bytes of a chunk header at `at`: its four-letter kind and its length, read in the
// byte order given. False when fewer than eight bytes are there.
struct ChunkHeader {
    QByteArray kind;
    quint32 length = 0;
};

bool ReadChunkHeader(QIODevice& file, qint64 at, bool bigEndian, ChunkHeader& header)
{
    if (!file.seek(at))
        return false;
    const QByteArray bytes = file.read(ChunkHeaderBytes);
    if (bytes.size() != ChunkHeaderBytes)
        return false;
    header.kind = bytes.left(4);
    const auto* length = reinterpret_cast<const uchar*>(bytes.constData() + 4);
    header.length = bigEndian ? qFromBigEndian<quint32>(length) : qFromLittleEndian<quint32>(length);
    return true;
}

// The damage of a standard MIDI file that starts at `start` and ends at `end` (a whole file, or
// the data chunk of a RIFF file); empty when its structure is sound.
QString MidiDamage(QIODevice& file, qint64 start, qint64 end)
{
    ChunkHeader header;
    if (!ReadChunkHeader(file, start, true, header) || header.kind != "MThd")
        return QStringLiteral("The MIDI file has no header.");
    if (header.length < MidiHeaderBytes || start + ChunkHeaderBytes + header.length > end)
        return QStringLiteral("The MIDI file's header is damaged.");
    const QByteArray fields = file.read(MidiHeaderBytes);
    if (fields.size() != MidiHeaderBytes)
        return QStringLiteral("The MIDI file's header is damaged.");
    const auto* values = reinterpret_cast<const uchar*>(fields.constData());
    const quint16 tracks = qFromBigEndian<quint16>(values + 2);
    const quint16 division = qFromBigEndian<quint16>(values + 4);
    if (division == 0)
        return QStringLiteral("The MIDI file's header gives a division of 0.");

    qint64 at = start + ChunkHeaderBytes + header.length;
    int found = 0;
    while (found < tracks) {
        ChunkHeader chunk;
        if (end - at < ChunkHeaderBytes || !ReadChunkHeader(file, at, true, chunk))
            return QStringLiteral("The MIDI file's header claims %1 tracks, but the file holds %2.").arg(tracks).arg(found);
        if (chunk.length > quint64(end - at - ChunkHeaderBytes))
            return QStringLiteral("A chunk of the MIDI file runs past the end of the file.");
        if (chunk.kind == "MTrk")
            ++found;
        at += ChunkHeaderBytes + chunk.length;
    }
    return QString();
}

// The damage of a RIFF "RMID" file: its MIDI file is the "data" chunk, which must be there.
QString RiffMidiDamage(QIODevice& file, qint64 end)
{
    // "RIFF", the length, "RMID", then little-endian chunks padded to even lengths.
    qint64 at = 12;
    while (end - at >= ChunkHeaderBytes) {
        ChunkHeader chunk;
        if (!ReadChunkHeader(file, at, false, chunk))
            break;
        if (chunk.length > quint64(end - at - ChunkHeaderBytes))
            return QStringLiteral("A chunk of the MIDI file runs past the end of the file.");
        const qint64 body = at + ChunkHeaderBytes;
        if (chunk.kind == "data")
            return MidiDamage(file, body, body + chunk.length);
        at = body + chunk.length + (chunk.length & 1);
    }
    return QStringLiteral("The MIDI file has no header.");
}

} // namespace

QString SoundFileDamage(QIODevice& file)
{
    if (!file.seek(0))
        return QString();
    const QByteArray start = file.read(12);
    const qint64 end = file.size();
    if (start.startsWith("MThd"))
        return MidiDamage(file, 0, end);
    if (start.startsWith("RIFF") && start.mid(8, 4) == "RMID")
        return RiffMidiDamage(file, end);
    return QString();
}

QString SoundFileDamage(const QString& path)
{
    QFile file;
    if (!OpenRegularFileForReading(file, path))
        return QString();
    return SoundFileDamage(file);
}

} // namespace platform
