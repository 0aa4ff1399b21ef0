#include "platform/SoundFileCheck.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QIODevice>
#include <QtEndian>

#include <algorithm>
#include <array>

namespace platform {

namespace {

constexpr qint64 ChunkHeaderBytes = 8;
constexpr qint64 MidiHeaderBytes = 6; // format, track count, division

// The bytes of a device read a block at a time: a walk over many small chunks reads each block
// once instead of seeking and reading for every chunk.
class BlockReader {
public:
    explicit BlockReader(QIODevice& device) : device_(device) {}

    // The count bytes at `at`, fewer where the device ends first; valid until the next call.
    QByteArrayView bytes(qint64 at, qint64 count)
    {
        if (at < start_ || at + count > start_ + block_.size()) {
            block_.clear();
            start_ = at;
            if (device_.seek(at))
                block_ = device_.read(std::max<qint64>(count, BlockBytes));
        }
        return QByteArrayView(block_).sliced(at - start_).first(std::min<qint64>(count, block_.size() - (at - start_)));
    }

private:
    static constexpr qint64 BlockBytes = 64 * 1024;
    QIODevice& device_;
    QByteArray block_;
    qint64 start_ = 0;
};

// A chunk header: its four-letter kind and its length.
struct ChunkHeader {
    std::array<char, 4> kind{};
    quint32 length = 0;

    bool is(const char (&tag)[5]) const { return std::equal(kind.begin(), kind.end(), tag); }
};

// The eight bytes of a chunk header at `at`, its length in the byte order given. False when fewer
// than eight bytes are there.
bool ReadChunkHeader(BlockReader& file, qint64 at, bool bigEndian, ChunkHeader& header)
{
    const QByteArrayView bytes = file.bytes(at, ChunkHeaderBytes);
    if (bytes.size() != ChunkHeaderBytes)
        return false;
    std::copy_n(bytes.data(), 4, header.kind.begin());
    const auto* length = reinterpret_cast<const uchar*>(bytes.constData() + 4);
    header.length = bigEndian ? qFromBigEndian<quint32>(length) : qFromLittleEndian<quint32>(length);
    return true;
}

// The damage of a standard MIDI file that starts at `start` and ends at `end` (a whole file, or
// the data chunk of a RIFF file); empty when its structure is sound.
QString MidiDamage(BlockReader& file, qint64 start, qint64 end)
{
    ChunkHeader header;
    if (!ReadChunkHeader(file, start, true, header) || !header.is("MThd"))
        return QStringLiteral("The MIDI file has no header.");
    if (header.length < MidiHeaderBytes || start + ChunkHeaderBytes + header.length > end)
        return QStringLiteral("The MIDI file's header is damaged.");
    const QByteArrayView fields = file.bytes(start + ChunkHeaderBytes, MidiHeaderBytes);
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
        if (chunk.is("MTrk"))
            ++found;
        at += ChunkHeaderBytes + chunk.length;
    }
    return QString();
}

// The damage of a RIFF "RMID" file: its MIDI file is the "data" chunk, which must be there.
QString RiffMidiDamage(BlockReader& file, qint64 end)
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
        if (chunk.is("data"))
            return MidiDamage(file, body, body + chunk.length);
        at = body + chunk.length + (chunk.length & 1);
    }
    return QStringLiteral("The MIDI file has no header.");
}

} // namespace

QString SoundFileDamage(QIODevice& file)
{
    BlockReader reader(file);
    const QByteArray start = reader.bytes(0, 12).toByteArray();
    const qint64 end = file.size();
    if (start.startsWith("MThd"))
        return MidiDamage(reader, 0, end);
    if (start.startsWith("RIFF") && start.mid(8, 4) == "RMID")
        return RiffMidiDamage(reader, end);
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
