/*
 * Builds PNG and icon bytes in memory whose pixel data unpacks to far more than it occupies. One
 * zlib stream deflates two pieces of zeros, the second is copied as often as needed, and the
 * stream's end is written by hand. The result is cut into checksummed PNG chunks, and the icon
 * puts its directory in front of that PNG.
 */
#include "InflatingIcon.h"

#include <QtEndian>

#include <zlib.h>

#include <vector>

namespace fixtures {
namespace {

void PutBigEndian(QByteArray& bytes, quint32 value)
{
    char data[4];
    qToBigEndian(value, data);
    bytes.append(data, 4);
}

void PutChunk(QByteArray& png, const char* type, const QByteArray& body)
{
    PutBigEndian(png, quint32(body.size()));
    // The checksum covers the type and the body, while the length written before them counts the
    // body alone.
    const QByteArray typed = QByteArray(type, 4) + body;
    png.append(typed);
    PutBigEndian(png, quint32(crc32(0, reinterpret_cast<const Bytef*>(typed.constData()), uInt(typed.size()))));
}

// One mebibyte of zeros deflated and fully flushed, so that the piece can follow itself any number
// of times; the first piece carries the stream's header.
QByteArray DeflatedZeros(z_stream& stream)
{
    static const std::vector<Bytef> zeros(1 << 20, 0);
    QByteArray piece;
    Bytef out[8192];
    stream.next_in = const_cast<Bytef*>(zeros.data());
    stream.avail_in = uInt(zeros.size());
    do {
        stream.next_out = out;
        stream.avail_out = sizeof out;
        // A full flush ends on a byte boundary and drops the history, so a copied piece refers to
        // nothing before it. A completely filled buffer means more output may be waiting.
        deflate(&stream, Z_FULL_FLUSH);
        piece.append(reinterpret_cast<const char*>(out), qsizetype(sizeof out - stream.avail_out));
    } while (stream.avail_out == 0);
    return piece;
}

} // namespace

QByteArray PngInflatingTo(int inflatedMebibytes)
{
    z_stream stream{};
    deflateInit(&stream, Z_BEST_COMPRESSION);
    QByteArray rows = DeflatedZeros(stream);
    const QByteArray next = DeflatedZeros(stream);
    deflateEnd(&stream);
    // One piece is already in rows, so 3 MiB takes two copies; the count must be at least 1.
    for (int n = 1; n < inflatedMebibytes; ++n)
        rows.append(next);
    // The last block, empty, and the check of the zeros (Adler-32: 1, and their count modulo 65521).
    rows.append(char(0x03)).append(char(0x00));
    // For 1 MiB, 1048576 modulo 65521 is 240, giving 0x00F00001. The 64-bit shift keeps 2048 MiB
    // and more from overflowing.
    PutBigEndian(rows, quint32(((qint64(inflatedMebibytes) << 20) % 65521) << 16 | 1));

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    PutBigEndian(header, 256);
    PutBigEndian(header, 256);
    header.append("\x08\x06\x00\x00\x00", 5); // 8 bits a channel, with alpha, not interlaced
    PutChunk(png, "IHDR", header);
    for (qsizetype at = 0; at < rows.size(); at += 65536)
        PutChunk(png, "IDAT", rows.mid(at, 65536));
    PutChunk(png, "IEND", QByteArray());
    return png;
}

QByteArray IconOfOnePngInflatingTo(int entries, int inflatedMebibytes)
{
    const QByteArray png = PngInflatingTo(inflatedMebibytes);
    // The zero fill also serves the width and height bytes, where 0 means 256.
    QByteArray bytes(6 + 16 * entries, '\0');
    qToLittleEndian<quint16>(1, bytes.data() + 2);
    qToLittleEndian<quint16>(quint16(entries), bytes.data() + 4);
    for (int n = 0; n < entries; ++n) {
        char* entry = bytes.data() + 6 + 16 * n;
        qToLittleEndian<quint16>(1, entry + 4);
        qToLittleEndian<quint16>(32, entry + 6);
        qToLittleEndian<quint32>(quint32(png.size()), entry + 8);
        // The image starts where the directory ends: with two entries, at byte 38 for both.
        qToLittleEndian<quint32>(quint32(bytes.size()), entry + 12);
    }
    return bytes + png;
}

} // namespace fixtures
