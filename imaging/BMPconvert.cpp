/*
 * Turns a picture into the bytes of a palettised BMP file and saves them. SavePictureAsBMP maps
 * the colour count to a depth, EncodePaletteBmp builds the file in memory, and the result goes to
 * the file writer. On the way the pixels pass through a DibBitmap whose colour table is first
 * replaced by the conversion palette, so its nearest-entry search and its row layout serve the
 * file directly. An empty byte array signals that no bitmap could be made.
 */
#include "imaging/BMPconvert.h"

#include "imaging/DibBitmap.h"
#include "imaging/Rounding.h"
#include "platform/AtomicFile.h"
#include "platform/FileError.h"

#include <unordered_map>

namespace imaging {
namespace {

void PutWord(QByteArray& out, std::uint32_t value)
{
    out.append(char(value & 0xFF));
    out.append(char((value >> 8) & 0xFF));
}

// Low word first, each word low byte first: 0x12345678 is stored as 78 56 34 12.
void PutLong(QByteArray& out, std::uint32_t value)
{
    PutWord(out, value & 0xFFFF);
    PutWord(out, value >> 16);
}

} // namespace

std::vector<std::uint32_t> BmpConversionPalette(int bitsPerPixel)
{
    if (bitsPerPixel == 4)
        return {qRgb(0, 0, 0), qRgb(128, 0, 0), qRgb(0, 128, 0), qRgb(128, 128, 0),
                qRgb(0, 0, 128), qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
                qRgb(128, 128, 128), qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(255, 255, 0),
                qRgb(0, 0, 255), qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    if (bitsPerPixel == 8) {
        std::vector<std::uint32_t> palette;
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b)
                    palette.push_back(qRgb(51 * r, 51 * g, 51 * b));
        // The cube gives 216 entries and these greys the other 40 of the 256. Dividing by 41
        // leaves out black and white, which the cube already has: the levels run from 6 to 249.
        for (int i = 1; i <= 40; ++i) {
            int level = int(RoundHalfEven(i * 255.0 / 41.0));
            palette.push_back(qRgb(level, level, level));
        }
        return palette;
    }
    return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
}

QByteArray EncodePaletteBmp(const QImage& picture, int bitsPerPixel)
{
    const int width = picture.width();
    const int height = picture.height();
    DibBitmap rows;
    if (!rows.Create(width, height, bitsPerPixel))
        return QByteArray();
    const std::vector<std::uint32_t> palette = BmpConversionPalette(bitsPerPixel);
    // Replaces the grey ramp made by Create; this must come before the first NearestIndex call,
    // which searches this table.
    rows.ColourTable().assign(palette.begin(), palette.end());
    const QImage colours = picture.convertToFormat(QImage::Format_RGB32);
    // Remembers the index found for a colour, so the table is searched once per distinct colour
    // and not once per pixel.
    std::unordered_map<QRgb, std::uint32_t> nearest;
    for (int y = 0; y < height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(colours.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            QRgb colour = line[x] | 0xFF000000u;
            auto found = nearest.find(colour);
            if (found == nearest.end())
                found = nearest.emplace(colour, rows.NearestIndex(colour)).first;
            rows.SetPixelValue(x, height - 1 - y, found->second);
        }
    }

    // Rows of the file are padded to whole 32-bit words, as the bitmap's are.
    const std::uint32_t rowBytes = std::uint32_t(((std::int64_t(bitsPerPixel) * width + 31) / 32) * 4);
    const std::uint32_t imageBytes = rowBytes * std::uint32_t(height);
    // Info header plus 4 bytes per palette entry. With the 14-byte file header the pixels start at
    // byte 62, 118 or 1078 for 1, 4 or 8 bits.
    const std::uint32_t headerBytes = 40 + 4 * (1u << bitsPerPixel);
    QByteArray out;
    out.reserve(int(14 + headerBytes + imageBytes));
    out.append("BM");
    PutLong(out, 14 + headerBytes + imageBytes);
    PutWord(out, 0);
    PutWord(out, 0);
    PutLong(out, 14 + headerBytes);
    PutLong(out, 40);
    PutLong(out, std::uint32_t(width));
    // A positive height tells readers that the bottom row comes first, which is the order in which
    // the rows are appended below.
    PutLong(out, std::uint32_t(height));
    PutWord(out, 1);
    PutWord(out, std::uint32_t(bitsPerPixel));
    PutLong(out, 0);
    PutLong(out, imageBytes);
    PutLong(out, 0);
    PutLong(out, 0);
    PutLong(out, 0);
    PutLong(out, 0);
    for (std::uint32_t colour : palette) {
        out.append(char(qBlue(colour)));
        out.append(char(qGreen(colour)));
        out.append(char(qRed(colour)));
        out.append(char(0));
    }
    for (int row = 0; row < height; ++row)
        out.append(reinterpret_cast<const char*>(rows.Row(row)), qsizetype(rowBytes));
    return out;
}

void SavePictureAsBMP(const QImage& picture, const QString& path, int colours)
{
    int count = colours == 1 ? 2 : (colours == 4 ? 16 : (colours == 8 ? 256 : colours));
    if (count != 2 && count != 16 && count != 256)
        count = 2;
    const int bitsPerPixel = count == 2 ? 1 : (count == 16 ? 4 : 8);
    QByteArray file = EncodePaletteBmp(picture, bitsPerPixel);
    // Create refuses a size below 1 or too large an image, and the exception then leaves before
    // anything is written.
    if (file.isEmpty())
        throw platform::FileError(path, QStringLiteral("Saving"),
                                  QStringLiteral("a picture of %1 x %2 pixels cannot be written as a bitmap").arg(picture.width()).arg(picture.height()));
    platform::WriteFileAtomically(path, file);
}

} // namespace imaging
