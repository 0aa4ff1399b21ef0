#pragma once
// Icon (".ico") and cursor (".cur") files: the reader and the writer side by side.
//
// Layout (little-endian): a 6-byte header (reserved 0, type 1 for an icon or 2 for a cursor, the
// number of images), then one 16-byte directory entry per image (width and height, 0 meaning
// 256; the colour count; a reserved byte; for an icon the planes and bits per pixel, for a cursor
// the hot spot's x and y; the image's size in bytes and its offset from the start of the file).
// Each image is either a PNG stream or a device-independent bitmap without its file header: a
// BITMAPINFOHEADER whose height counts the colour rows and the mask rows together, the palette
// (blue, green, red, 0) for 1, 4 and 8 bits per pixel, the colour rows and then the 1-bit mask
// rows (a set bit is transparent), every row padded to 4 bytes and stored bottom-up.
#include <QByteArray>
#include <QImage>
#include <QPoint>
#include <QString>
#include <QVector>

#include <optional>
#include <vector>

namespace storage {

enum class IconFileKind { Icon = 1, Cursor = 2 };

// One image of an icon or cursor file.
struct IconImage {
    // The pixels, ARGB32; a transparent pixel has alpha 0.
    QImage pixels;
    // The depth it is stored in: 1, 4 or 8 (with the palette below), 24 or 32 bits per pixel.
    int bitsPerPixel = 32;
    // The colours of a 1-, 4- or 8-bit image (at most 2, 16 or 256); opaque pixels are stored as
    // the nearest of them.
    QVector<QRgb> palette;
    // Stored as a PNG stream rather than a bitmap.
    bool png = false;
    // A cursor's hot spot, inside the image.
    QPoint hotSpot;
};

struct IconFileContents {
    IconFileKind kind = IconFileKind::Icon;
    std::vector<IconImage> images;
};

// The most images a file may hold, the largest side of an image, and the most bytes one stored
// image may take (a 256x256 bitmap of 32 bits with its mask takes 270,376; a PNG is smaller).
inline constexpr int MaxIconImages = 256;
inline constexpr int MaxIconSide = 256;
inline constexpr qint64 MaxIconImageBytes = qint64(4) * 1024 * 1024;
// The most that the compressed data of a file's PNG images may inflate to, all together: the pixel
// rows of 16 of the largest images at 16 bits a channel with alpha (8,392,704 bytes).
inline constexpr qint64 MaxIconInflatedBytes = qint64(16) * MaxIconSide * (1 + MaxIconSide * 8);

// Reads the bytes of an icon or cursor file. Throws platform::FileError (step "Reading", naming
// the file) with what is wrong when the bytes are not a well-formed file: too short, not an icon
// or cursor, no images or too many, a directory or an image that runs past the end of the file,
// an image larger than MaxIconImageBytes, an image whose header, depth, size or palette cannot
// be, a PNG that does not decode, or PNG images whose data inflates past MaxIconInflatedBytes.
// Entries that point at one image share it: it is read and decoded once.
IconFileContents ReadIconFileBytes(const QByteArray& bytes, const QString& fileName);
// Reads the file by its directory: the header and the entries, then each image from its own
// offset, so that bytes no entry points at are never read and a file of any size costs no more
// memory than its images. Refuses what is not a regular file (a pipe, a device) without opening
// it for good; otherwise throws FileError as above, or when the file cannot be read.
IconFileContents ReadIconFile(const QString& path);

// The bytes of the file; images of 1, 4 or 8 bits get their palette's nearest colours, 24-bit
// images are written in 32 bits (with their transparency as alpha), and every pixel of alpha under
// 128 is transparent in the mask. Throws platform::FileError (step "Saving")
// for contents that cannot be written (no image, or one of the wrong size or depth).
QByteArray IconFileBytes(const IconFileContents& contents, const QString& fileName);
// Writes the file whole (platform/AtomicFile.h): a failed save leaves the old file as it was.
void WriteIconFile(const QString& path, const IconFileContents& contents);

// The hot spot of the first image of a cursor file's bytes; nothing when they are not a cursor
// file's (the header alone is read).
std::optional<QPoint> CursorFileHotSpot(const QByteArray& bytes);

// The index of the palette's colour nearest to the colour (by the sum of the squared differences
// of red, green and blue).
int NearestPaletteIndex(const QVector<QRgb>& palette, QRgb colour);

// The standard palette of a 1-, 4- or 8-bit image: black and white; the 16 standard colours; the
// 16 standard colours followed by a 6x6x6 colour cube and greys.
QVector<QRgb> StandardIconPalette(int bitsPerPixel);

} // namespace storage
