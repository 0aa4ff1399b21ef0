/*
 * Decodes an xwd dump in two stages: the header words are read and checked against the number of
 * bytes at hand, and only then are the pixel rows touched. Pixels are put together from their
 * bytes in the dump's own byte order and split into channels by the header's masks. A check that
 * fails leaves at once with a null image and a reason, so the pixel loops need no bounds checks.
 */
#include "XwdImage.h"

#include <array>
#include <bit>

namespace run_e2e {
namespace {

// The header is 25 big-endian 32-bit fields followed by the window name; then ncolors colour
// entries of 12 bytes; then the pixel rows.
enum HeaderField {
    // A name's value is its word's index, so its byte offset is four times that: PixmapWidth is 4
    // and sits at byte 16. The last name is 19, and the count is set by hand because words 20 to
    // 24 are not used here.
    HeaderSize, FileVersion, PixmapFormat, PixmapDepth, PixmapWidth, PixmapHeight, XOffset, ByteOrder,
    BitmapUnit, BitmapBitOrder, BitmapPad, BitsPerPixel, BytesPerLine, VisualClass, RedMask, GreenMask,
    BlueMask, BitsPerRgb, ColormapEntries, ColourCount, HeaderFieldCount = 25
};
constexpr quint32 ZPixmap = 2;
constexpr qsizetype ColourEntrySize = 12;

// The caller must make sure that four bytes exist at offset.
quint32 BigEndianAt(const QByteArray& bytes, qsizetype offset)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.constData() + offset);
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}

// The value of one channel scaled to 0..255 from its place under mask.
int Channel(quint32 pixel, quint32 mask)
{
    // Without this, an empty mask would give a shift of 32 and a division by zero.
    if (mask == 0)
        return 0;
    // With mask 0xF800 the shift is 11 and the maximum 31, so a field of 31 becomes 255 and one of
    // 16 becomes 131.
    const int shift = std::countr_zero(mask);
    const quint32 maximum = mask >> shift;
    return int(((pixel & mask) >> shift) * 255 / maximum);
}

QImage Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return {};
}

} // namespace

QImage ReadXwd(const QByteArray& bytes, QString* error)
{
    if (bytes.size() < HeaderFieldCount * 4)
        return Fail(error, QStringLiteral("The dump is shorter than its header."));
    std::array<quint32, HeaderFieldCount> h{};
    for (int i = 0; i < HeaderFieldCount; ++i)
        h[i] = BigEndianAt(bytes, i * 4);
    if (h[FileVersion] != 7 || h[PixmapFormat] != ZPixmap)
        return Fail(error, QStringLiteral("Not a version 7 ZPixmap dump."));
    if (h[BitsPerPixel] != 32 && h[BitsPerPixel] != 24)
        return Fail(error, QStringLiteral("Unsupported %1 bits per pixel.").arg(h[BitsPerPixel]));
    const quint32 width = h[PixmapWidth];
    const quint32 height = h[PixmapHeight];
    const quint32 bytesPerPixel = h[BitsPerPixel] / 8;
    // The limits come before the product, so width * bytesPerPixel stays at or below 65536.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || h[BytesPerLine] < width * bytesPerPixel)
        return Fail(error, QStringLiteral("Implausible picture size %1 x %2.").arg(width).arg(height));
    // Summed in 64 bits, so that large header values cannot wrap round and pass the size check
    // below.
    const qint64 pixelsAt = qint64(h[HeaderSize]) + qint64(h[ColourCount]) * ColourEntrySize;
    if (h[HeaderSize] < HeaderFieldCount * 4 || pixelsAt + qint64(h[BytesPerLine]) * height > bytes.size())
        return Fail(error, QStringLiteral("The dump is truncated."));

    const bool mostSignificantFirst = h[ByteOrder] != 0;
    QImage image(int(width), int(height), QImage::Format_RGB32);
    for (quint32 y = 0; y < height; ++y) {
        // Rows are stepped by BytesPerLine, which may exceed the pixels' bytes; the padding is
        // skipped.
        const auto* row = reinterpret_cast<const uchar*>(bytes.constData() + pixelsAt + qint64(y) * h[BytesPerLine]);
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(int(y)));
        for (quint32 x = 0; x < width; ++x) {
            const uchar* p = row + x * bytesPerPixel;
            quint32 pixel = 0;
            // Bytes 11 22 33 (hex) give 0x112233 with the most significant first, otherwise
            // 0x332211.
            for (quint32 b = 0; b < bytesPerPixel; ++b)
                pixel |= quint32(p[b]) << (mostSignificantFirst ? 8 * (bytesPerPixel - 1 - b) : 8 * b);
            out[x] = qRgb(Channel(pixel, h[RedMask]), Channel(pixel, h[GreenMask]), Channel(pixel, h[BlueMask]));
        }
    }
    return image;
}

} // namespace run_e2e
