/*
 * Reads and writes icon and cursor files, whose layout is a header, a directory of entries and
 * then the images, each a bitmap with a mask or a PNG. Reading goes from the directory to each
 * image's bytes, tells the two forms apart by the PNG signature and ends in ARGB32 pixels for
 * both. Sizes and offsets are checked before the bytes they describe are used, and a bad file is
 * refused with a FileError that names it. The limits on decoded pixels and inflated bytes are
 * shared by the images of one file. Writing encodes the images first, because the directory needs
 * their sizes.
 */
#include "storage/IconFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace storage {
namespace {

constexpr int HeaderSize = 6;
constexpr int EntrySize = 16;
constexpr int BitmapHeaderSize = 40;
// All the images of a file together may decode to at most this many pixels (a directory whose
// entries all point at one large image must not multiply it).
constexpr qint64 MaxDecodedPixels = qint64(16) * MaxIconSide * MaxIconSide;

[[noreturn]] void Refuse(const QString& fileName, const QString& what)
{
    throw platform::FileError(fileName, QStringLiteral("Reading"), what);
}

// The bytes are assembled in little-endian order whatever the machine's own order, and the address
// need not be aligned.
quint16 Word(const uchar* at)
{
    return qFromLittleEndian<quint16>(at);
}

quint32 DoubleWord(const uchar* at)
{
    return qFromLittleEndian<quint32>(at);
}

qint32 SignedDoubleWord(const uchar* at)
{
    return qFromLittleEndian<qint32>(at);
}

// Bytes of one stored row of `width` pixels at the depth, padded to 4 bytes.
qint64 RowBytes(qint64 width, int bitsPerPixel)
{
    // Rounds the row's bits up to whole groups of 32. Five pixels of 24 bits are 120 bits: (120 +
    // 31) / 32 = 4 groups, so 16 bytes, of which the last is padding.
    return ((width * bitsPerPixel + 31) / 32) * 4;
}

bool IsPaletted(int bitsPerPixel)
{
    return bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
}

bool IsStoredDepth(int bitsPerPixel)
{
    return IsPaletted(bitsPerPixel) || bitsPerPixel == 24 || bitsPerPixel == 32;
}

// The pixel's palette index in a row of 1, 4 or 8 bits per pixel.
int IndexAt(const uchar* row, int x, int bitsPerPixel)
{
    // The leftmost pixel lies in the highest bits of its byte. At 1 bit, pixel 10 is in row[1],
    // shifted right by 7 - 2 = 5; at 4 bits, pixel 5 is the low half of row[2].
    switch (bitsPerPixel) {
    case 1:
        return (row[x / 8] >> (7 - x % 8)) & 1;
    case 4:
        return (row[x / 2] >> (x % 2 == 0 ? 4 : 0)) & 0x0F;
    default:
        return row[x];
    }
}

const QString& ImageWords()
{
    // The two places take the entry's number, counted from 1, and the count of entries. The result
    // goes in front of each message about one image.
    static const QString words = QStringLiteral("image %1 of %2: ");
    return words;
}

// Counts what one zlib stream inflates to, fed piece by piece (a PNG's pixel rows come in as many
// chunks as it likes), keeping none of it and stopping a little past `most`.
class InflatedSize {
public:
    explicit InflatedSize(qint64 most)
        : most_(most)
    {
        // A stream that cannot be set up counts as ended, so feed does nothing and bytes() stays
        // 0. The zeroed stream_ is needed here: null allocator fields make zlib use its own.
        ended_ = inflateInit(&stream_) != Z_OK;
    }
    ~InflatedSize() { inflateEnd(&stream_); }
    // The destructor frees zlib's state, so a copy would free the same state a second time.
    InflatedSize(const InflatedSize&) = delete;
    InflatedSize& operator=(const InflatedSize&) = delete;

    void feed(const uchar* data, qint64 size)
    {
        // zlib's input pointer is not const in its usual declaration, but inflate does not write
        // through it.
        stream_.next_in = const_cast<Bytef*>(data);
        stream_.avail_in = uInt(size);
        // The limit is tested between rounds of at most 16384 bytes, so bytes_ ends at most 16384
        // above most_. The same buffer is overwritten in each round, and memory use does not grow
        // with the output.
        while (!ended_ && bytes_ <= most_ && stream_.avail_in > 0) {
            Bytef out[16384];
            stream_.next_out = out;
            stream_.avail_out = sizeof out;
            const int result = inflate(&stream_, Z_NO_FLUSH);
            bytes_ += qint64(sizeof out - stream_.avail_out);
            // The stream's end, or data that does not inflate: the decoder stops there too.
            if (result != Z_OK)
                ended_ = true;
        }
    }
    qint64 bytes() const { return bytes_; }

private:
    z_stream stream_{};
    qint64 most_;
    qint64 bytes_ = 0;
    bool ended_ = false;
};

// What the compressed parts of a PNG inflate to together, counted up to a little past `most`: the
// pixel rows (the IDAT chunks, one stream) and each compressed text or colour profile, which the
// decoder inflates as well. A chunk cut short ends the count, as it ends the decoder.
qint64 PngInflatedSize(const QByteArray& data, qint64 most)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    InflatedSize rows(most);
    qint64 others = 0;
    // The chunks begin after the 8 bytes of the signature. Each takes 12 bytes besides its body: 4
    // for the length, 4 for the type and 4 for the checksum.
    for (qint64 at = 8; at + 12 <= data.size() && rows.bytes() + others <= most;) {
        const qint64 length = qFromBigEndian<quint32>(bytes + at);
        // The length is held in 64 bits, so a huge value cannot turn negative or wrap. With 100
        // bytes of data and a chunk at 33, a body may take at most 100 - 33 - 12 = 55 bytes.
        if (length > data.size() - at - 12)
            break;
        const QByteArrayView type(data.constData() + at + 4, 4);
        const QByteArrayView body(data.constData() + at + 8, length);
        // Moves on before the type is looked at, since the branches below leave by continue.
        at += 12 + length;
        if (type == "IDAT") {
            // All IDAT bodies go to the one object because together they form a single stream; a
            // new object for each chunk would fail at the second.
            rows.feed(reinterpret_cast<const uchar*>(body.data()), body.size());
            continue;
        }
        if (type == "IEND")
            break;
        // zTXt and iCCP: a name, its 0 and the method, then the stream. iTXt: a name, its 0, a flag
        // (1: compressed) and the method, a language and a translated name each ended by 0, then
        // the text.
        qsizetype start = body.indexOf('\0');
        if (start < 0 || (type != "zTXt" && type != "iCCP" && type != "iTXt"))
            continue;
        // Steps over the 0 and the byte after it. For zTXt and iCCP that is the start of the
        // stream; for iTXt it is the method byte, with the flag just before it.
        start += 2;
        if (type == "iTXt") {
            if (start > body.size() || body[start - 1] != 1)
                continue;
            // Starts after the method byte and moves past the 0 that ends the language, then the 0
            // that ends the translated name. For the name a, flag, method, language en and
            // translated name x, start goes from 3 to 7 to 9. A missing 0 makes indexOf give -1
            // and start 0, which ends the loop and drops the chunk.
            for (int field = 0; field < 2 && start > 0; ++field)
                start = body.indexOf('\0', start + (field == 0 ? 1 : 0)) + 1;
            if (start <= 0)
                continue;
        }
        if (start >= body.size())
            continue;
        // Each text chunk is a stream of its own and gets what is left of the limit, which the
        // loop's condition keeps from being negative.
        InflatedSize text(most - rows.bytes() - others);
        text.feed(reinterpret_cast<const uchar*>(body.data()) + start, body.size() - start);
        others += text.bytes();
    }
    return rows.bytes() + others;
}

// A PNG image: its size from the header first, so a lying PNG cannot make us decode a huge picture,
// then what its compressed parts inflate to, which may not pass `inflatedLeft` (what is left of the
// file's allowance; lowered by what this image takes).
IconImage ReadPngImage(const QByteArray& data, const QString& fileName, const QString& which, qint64& inflatedLeft)
{
    // 24 bytes reach to the end of the height: the signature (8), the chunk's length (4), its type
    // at 12, the width at 16 and the height at 20.
    if (data.size() < 24 || data.mid(12, 4) != "IHDR")
        Refuse(fileName, which + QStringLiteral("the PNG image has no header"));
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint32 width = qFromBigEndian<quint32>(bytes + 16);
    const quint32 height = qFromBigEndian<quint32>(bytes + 20);
    if (width == 0 || height == 0 || width > MaxIconSide || height > MaxIconSide)
        Refuse(fileName, which + QStringLiteral("the PNG image is %1x%2 pixels; an icon's image is 1 to %3 pixels a side")
                                     .arg(width).arg(height).arg(MaxIconSide));
    // Must come before the decoder runs, as the refusal below is what keeps an image with too much
    // packed data from being inflated in full.
    const qint64 inflated = PngInflatedSize(data, inflatedLeft);
    if (inflated > inflatedLeft)
        Refuse(fileName, which + QStringLiteral("the PNG images inflate to more than the %1 bytes that an icon file's images may take together")
                                     .arg(MaxIconInflatedBytes));
    inflatedLeft -= inflated;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "png");
    QImage image = reader.read();
    // The decoded size must equal the one checked above, because the limits were applied to the
    // header's numbers.
    if (image.isNull() || image.width() != int(width) || image.height() != int(height))
        Refuse(fileName, which + QStringLiteral("the PNG image cannot be decoded (%1)").arg(reader.errorString()));
    IconImage result;
    result.pixels = image.convertToFormat(QImage::Format_ARGB32);
    // Holds for each PNG whatever its own colour type, since the pixels are now ARGB32. The png
    // mark makes IconFileBytes store the image as a PNG again.
    result.bitsPerPixel = 32;
    result.png = true;
    return result;
}

IconImage ReadBitmapImage(const QByteArray& data, const QString& fileName, const QString& which)
{
    if (data.size() < BitmapHeaderSize)
        Refuse(fileName, which + QStringLiteral("the image is too short to hold its header"));
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const quint32 headerSize = DoubleWord(bytes);
    const qint32 width = SignedDoubleWord(bytes + 4);
    // The height covers the colour rows and the mask rows, so an image 32 pixels high stores 64.
    // It is read as signed, and a negative value is refused below with the odd ones.
    const qint32 doubleHeight = SignedDoubleWord(bytes + 8);
    const int bitsPerPixel = Word(bytes + 14);
    const quint32 compression = DoubleWord(bytes + 16);
    const quint32 coloursUsed = DoubleWord(bytes + 32);
    // A header longer than 40 bytes is accepted; its extra fields are passed over, as the palette
    // is looked for at headerSize.
    if (headerSize < BitmapHeaderSize || headerSize > quint32(data.size()))
        Refuse(fileName, which + QStringLiteral("the image's header size (%1 bytes) is not a bitmap header's").arg(headerSize));
    if (width < 1 || width > MaxIconSide || doubleHeight < 2 || doubleHeight > 2 * MaxIconSide || doubleHeight % 2 != 0)
        Refuse(fileName, which + QStringLiteral("the image's size (%1x%2) is not an icon's; an icon's image is 1 to %3 pixels a side")
                                     .arg(width).arg(doubleHeight / 2).arg(MaxIconSide));
    if (!IsStoredDepth(bitsPerPixel))
        Refuse(fileName, which + QStringLiteral("%1 bits per pixel is not a depth of icons (1, 4, 8, 24 or 32)").arg(bitsPerPixel));
    if (compression != 0)
        Refuse(fileName, which + QStringLiteral("the image is compressed (method %1); icons store their pixels as they are").arg(compression));
    const int height = doubleHeight / 2;
    qint64 paletteSize = 0;
    if (IsPaletted(bitsPerPixel)) {
        const qint64 most = qint64(1) << bitsPerPixel;
        if (coloursUsed > most)
            Refuse(fileName, which + QStringLiteral("the image names %1 colours, more than %2 bits per pixel can hold")
                                         .arg(coloursUsed).arg(bitsPerPixel));
        // A count of 0 stands for the full palette: 16 colours at 4 bits. At 24 and 32 bits the
        // count is ignored and the palette size stays 0.
        paletteSize = coloursUsed == 0 ? most : coloursUsed;
    }
    // A 32x32 image at 4 bits with a 40-byte header: the palette takes 64 bytes, so the colours
    // start at 104; 32 rows of 16 bytes put the mask at 616, and 32 mask rows of 4 bytes end at
    // 744. The sums are in 64 bits so that they cannot overflow.
    const qint64 colourOffset = qint64(headerSize) + paletteSize * 4;
    const qint64 colourRowBytes = RowBytes(width, bitsPerPixel);
    const qint64 maskOffset = colourOffset + colourRowBytes * height;
    const qint64 maskRowBytes = RowBytes(width, 1);
    const qint64 end = maskOffset + maskRowBytes * height;
    // A 32-bit image carries its transparency in its alpha, and some leave the mask out.
    const bool hasMask = end <= data.size();
    // From here on the palette and the colour rows are known to lie within data, so the loops
    // below read without further checks. A 32-bit image whose mask is incomplete is treated as
    // having none.
    if (maskOffset > data.size() || (!hasMask && bitsPerPixel != 32))
        Refuse(fileName, which + QStringLiteral("the image is cut short: its %1x%2 pixels at %3 bits need %4 bytes, the file gives %5")
                                     .arg(width).arg(height).arg(bitsPerPixel).arg(end).arg(data.size()));

    IconImage result;
    result.bitsPerPixel = bitsPerPixel;
    for (qint64 i = 0; i < paletteSize; ++i) {
        const uchar* entry = bytes + headerSize + i * 4;
        // Stored entries run blue, green, red and an unused byte; qRgb makes the colour opaque.
        result.palette.append(qRgb(entry[2], entry[1], entry[0]));
    }
    QImage pixels(width, height, QImage::Format_ARGB32);
    bool anyAlpha = false;
    for (int y = 0; y < height; ++y) {
        // Rows are stored from the bottom up, so y = 0 takes the last stored row.
        const uchar* row = bytes + colourOffset + colourRowBytes * (height - 1 - y);
        auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        for (int x = 0; x < width; ++x) {
            if (IsPaletted(bitsPerPixel)) {
                const int index = IndexAt(row, x, bitsPerPixel);
                // A palette may have fewer colours than the depth allows: with 10 colours at 4
                // bits, index 12 has no entry and becomes black.
                out[x] = index < paletteSize ? result.palette[index] : qRgb(0, 0, 0);
            } else if (bitsPerPixel == 24) {
                const uchar* p = row + x * 3;
                out[x] = qRgb(p[2], p[1], p[0]);
            } else {
                const uchar* p = row + x * 4;
                out[x] = qRgba(p[2], p[1], p[0], p[3]);
                // Remembers whether the alpha bytes carry anything. If all of them are 0 they are
                // taken as unused, and transparency comes from the mask or, without one, the image
                // is opaque.
                anyAlpha = anyAlpha || p[3] != 0;
            }
        }
    }
    const bool useMask = hasMask && !(bitsPerPixel == 32 && anyAlpha);
    for (int y = 0; y < height; ++y) {
        auto* out = reinterpret_cast<QRgb*>(pixels.scanLine(y));
        const uchar* mask = bytes + maskOffset + maskRowBytes * (height - 1 - y);
        for (int x = 0; x < width; ++x) {
            // A set mask bit makes the pixel transparent and a clear one makes it opaque. The
            // second case is a 32-bit image with neither alpha nor mask, which would otherwise
            // vanish entirely.
            if (useMask)
                out[x] = IndexAt(mask, x, 1) ? qRgba(0, 0, 0, 0) : (out[x] | 0xFF000000u);
            else if (bitsPerPixel == 32 && !anyAlpha)
                out[x] |= 0xFF000000u;
            // Clears the colour left under full transparency, so that transparent pixels are equal
            // whatever the file stored there.
            if (qAlpha(out[x]) == 0)
                out[x] = 0;
        }
    }
    result.pixels = pixels;
    return result;
}

// The counterpart of Word: the low byte goes first on machines of either byte order.
void PutWord(QByteArray& bytes, quint16 value)
{
    char data[2];
    qToLittleEndian(value, data);
    bytes.append(data, 2);
}

void PutDoubleWord(QByteArray& bytes, quint32 value)
{
    char data[4];
    qToLittleEndian(value, data);
    bytes.append(data, 4);
}

[[noreturn]] void RefuseToWrite(const QString& fileName, const QString& what)
{
    throw platform::FileError(fileName, QStringLiteral("Saving"), what);
}

QByteArray PngBytes(const QImage& pixels)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    pixels.save(&buffer, "PNG");
    return bytes;
}

// The depth an image is written in: its own, but true colour always with its alpha, as Qt's reader
// of icons (the game's) takes a 24-bit image as opaque whatever its mask says.
int WrittenDepth(const IconImage& image)
{
    // BitmapBytes and the directory entry in IconFileBytes both take the depth from here, so the
    // two places in the file agree.
    return image.bitsPerPixel == 24 ? 32 : image.bitsPerPixel;
}

QByteArray BitmapBytes(const IconImage& image)
{
    const QImage pixels = image.pixels.convertToFormat(QImage::Format_ARGB32);
    const int width = pixels.width();
    const int height = pixels.height();
    const int bits = WrittenDepth(image);
    const bool paletted = IsPaletted(bits);
    // Cut to what the depth can index, 16 colours at 4 bits. The indices found in it therefore fit
    // their bits and cannot spill into a neighbouring pixel.
    const QVector<QRgb> palette = paletted ? image.palette.mid(0, 1 << bits) : QVector<QRgb>();
    const qint64 colourRowBytes = RowBytes(width, bits);
    const qint64 maskRowBytes = RowBytes(width, 1);
    // A transparent pixel's colour is black where the palette has it, so the screen shows through.
    const int clear = paletted ? NearestPaletteIndex(palette, qRgb(0, 0, 0)) : 0;

    QByteArray bytes;
    PutDoubleWord(bytes, BitmapHeaderSize);
    PutDoubleWord(bytes, quint32(width));
    // Doubled to count the mask rows as well, which ReadBitmapImage halves again.
    PutDoubleWord(bytes, quint32(height * 2));
    PutWord(bytes, 1);
    PutWord(bytes, quint16(bits));
    PutDoubleWord(bytes, 0);
    // Colour and mask rows together: a 32x32 image at 32 bits has rows of 128 and 4 bytes, so 132
    // * 32 = 4224.
    PutDoubleWord(bytes, quint32((colourRowBytes + maskRowBytes) * height));
    PutDoubleWord(bytes, 0);
    PutDoubleWord(bytes, 0);
    // The real size of the palette is stored, so the reader finds the pixels right behind a short
    // one. True colour gives 0.
    PutDoubleWord(bytes, quint32(palette.size()));
    PutDoubleWord(bytes, 0);
    for (QRgb colour : palette) {
        const char entry[4] = {char(qBlue(colour)), char(qGreen(colour)), char(qRed(colour)), 0};
        bytes.append(entry, 4);
    }
    for (int y = height - 1; y >= 0; --y) {
        // The row starts as zeros because the pixels of 1 and 4 bits are added with |=, and
        // because the padding at its end is not written otherwise.
        QByteArray row(colourRowBytes, '\0');
        auto* out = reinterpret_cast<uchar*>(row.data());
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            // A palette has no partial transparency, so alpha is split at 128: 127 becomes
            // transparent and 128 opaque. The mask below must use the same limit, or a pixel
            // painted in the clear colour could show as opaque.
            const bool transparent = qAlpha(in[x]) < 128;
            if (paletted) {
                const int index = transparent ? clear : NearestPaletteIndex(palette, in[x]);
                if (bits == 8)
                    out[x] = uchar(index);
                else if (bits == 4)
                    out[x / 2] |= uchar(index << (x % 2 == 0 ? 4 : 0));
                else
                    out[x / 8] |= uchar(index << (7 - x % 8));
            } else {
                // True colour is written in 32 bits (WrittenDepth): alpha as it is, on colours
                // that are not premultiplied.
                const QRgb colour = qAlpha(in[x]) == 0 ? 0 : in[x];
                out[x * 4] = uchar(qBlue(colour));
                out[x * 4 + 1] = uchar(qGreen(colour));
                out[x * 4 + 2] = uchar(qRed(colour));
                out[x * 4 + 3] = uchar(qAlpha(colour));
            }
        }
        bytes.append(row);
    }
    // The mask is needed at 32 bits too. An image that is transparent throughout has alpha 0
    // everywhere, which ReadBitmapImage takes as alpha not in use; the set mask bits then keep it
    // transparent instead of opaque. Pixel 10 sets 0x80 >> 2 = 0x20 in out[1].
    for (int y = height - 1; y >= 0; --y) {
        QByteArray row(maskRowBytes, '\0');
        auto* out = reinterpret_cast<uchar*>(row.data());
        const auto* in = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
        for (int x = 0; x < width; ++x)
            if (qAlpha(in[x]) < 128)
                out[x / 8] |= uchar(0x80 >> (x % 8));
        bytes.append(row);
    }
    return bytes;
}

} // namespace

namespace {

// `length` bytes of the device from `offset`, which the caller has bounded by the device's size;
// refused, naming what they were to be, when the device gives fewer (a read error, a file cut
// short meanwhile).
QByteArray ReadAt(QIODevice& device, qint64 offset, qint64 length, const QString& fileName, const QString& what)
{
    QByteArray bytes;
    // A failed seek leaves bytes empty, so the length test below refuses it together with a short
    // read.
    if (device.seek(offset))
        bytes = device.read(length);
    if (bytes.size() != length)
        Refuse(fileName, QStringLiteral("%1 cannot be read at offset %2 (%3)").arg(what).arg(offset).arg(device.errorString()));
    return bytes;
}

// Reads by the directory: the header, the entries, then each image from its own offset, every
// read bounded by the device's size and by what an image can take, so a file's size costs no
// memory.
IconFileContents ReadIconFileFrom(QIODevice& device, const QString& fileName)
{
    const qint64 fileSize = device.size();
    if (fileSize == 0)
        Refuse(fileName, QStringLiteral("the file is empty"));
    if (fileSize < HeaderSize)
        Refuse(fileName, QStringLiteral("the file is too short (%1 bytes) to be an icon or a cursor").arg(fileSize));
    const QByteArray header = ReadAt(device, 0, HeaderSize, fileName, QStringLiteral("the header"));
    const auto* head = reinterpret_cast<const uchar*>(header.constData());
    const quint16 type = Word(head + 2);
    // The first word must be 0; the second is 1 for an icon and 2 for a cursor.
    if (Word(head) != 0 || (type != 1 && type != 2))
        Refuse(fileName, QStringLiteral("the file is not an icon or a cursor"));
    const int count = Word(head + 4);
    if (count == 0)
        Refuse(fileName, QStringLiteral("the file holds no image"));
    if (count > MaxIconImages)
        Refuse(fileName, QStringLiteral("the file lists %1 images; an icon holds at most %2").arg(count).arg(MaxIconImages));
    // The image data may begin here at the earliest: three entries give 6 + 3 * 16 = 54.
    const qint64 directoryEnd = HeaderSize + qint64(EntrySize) * count;
    if (directoryEnd > fileSize)
        Refuse(fileName, QStringLiteral("the file lists %1 images but is too short to hold their directory").arg(count));
    const QByteArray directory = ReadAt(device, HeaderSize, directoryEnd - HeaderSize, fileName, QStringLiteral("the directory"));

    IconFileContents contents;
    contents.kind = type == 2 ? IconFileKind::Cursor : IconFileKind::Icon;
    qint64 decodedPixels = 0;
    // Passed by reference to ReadPngImage, so the PNG images of the file draw on one allowance in
    // turn.
    qint64 inflatedLeft = MaxIconInflatedBytes;
    // Entries that point at the same bytes share the image read for the first of them.
    std::map<std::pair<quint32, quint32>, IconImage> read;
    // The width, height and colour count of an entry are not looked at; the image's own header
    // decides them.
    for (int n = 0; n < count; ++n) {
        const auto* entry = reinterpret_cast<const uchar*>(directory.constData()) + n * EntrySize;
        const QString which = ImageWords().arg(n + 1).arg(count);
        const quint32 size = DoubleWord(entry + 8);
        const quint32 offset = DoubleWord(entry + 12);
        // The offset is widened to 64 bits before the size is added, as the sum of two 32-bit
        // values could wrap round to a small number and pass.
        if (offset < directoryEnd || qint64(offset) + size > fileSize || size == 0)
            Refuse(fileName, which + QStringLiteral("its %1 bytes at offset %2 do not lie within the file's %3 bytes after the directory")
                                         .arg(size).arg(offset).arg(fileSize));
        if (size > MaxIconImageBytes)
            Refuse(fileName, which + QStringLiteral("it claims %1 bytes; an icon's image takes at most %2").arg(size).arg(MaxIconImageBytes));
        auto known = read.find({offset, size});
        if (known == read.end()) {
            const QByteArray stored = ReadAt(device, offset, size, fileName, which + QStringLiteral("the image"));
            known = read.emplace(std::pair(offset, size), stored.startsWith("\x89PNG\r\n\x1a\n")
                                                              ? ReadPngImage(stored, fileName, which, inflatedLeft)
                                                              : ReadBitmapImage(stored, fileName, which))
                        .first;
        }
        // A copy, because the hot spot set below belongs to this entry, while the image in the map
        // may serve others with different hot spots.
        IconImage image = known->second;
        // Shared images count again for each entry, since each result holds its own picture.
        // Sixteen images of MaxIconSide squared just fit, and one more pixel is refused.
        decodedPixels += qint64(image.pixels.width()) * image.pixels.height();
        if (decodedPixels > MaxDecodedPixels)
            Refuse(fileName, which + QStringLiteral("the images together are larger than an icon file can hold"));
        // A hot spot outside the image is moved to its edge: 40 in an image 32 pixels wide becomes
        // 31. In an icon these two words have another meaning and are left alone.
        if (contents.kind == IconFileKind::Cursor)
            image.hotSpot = QPoint(std::min<int>(Word(entry + 4), image.pixels.width() - 1),
                                   std::min<int>(Word(entry + 6), image.pixels.height() - 1));
        contents.images.push_back(std::move(image));
    }
    return contents;
}

} // namespace

IconFileContents ReadIconFileBytes(const QByteArray& bytes, const QString& fileName)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return ReadIconFileFrom(buffer, fileName);
}

IconFileContents ReadIconFile(const QString& path)
{
    QFile file;
    QString reason;
    if (!platform::OpenRegularFileForReading(file, path, &reason))
        Refuse(path, reason);
    return ReadIconFileFrom(file, path);
}

QByteArray IconFileBytes(const IconFileContents& contents, const QString& fileName)
{
    if (contents.images.empty())
        RefuseToWrite(fileName, QStringLiteral("an icon needs at least one image"));
    if (contents.images.size() > size_t(MaxIconImages))
        RefuseToWrite(fileName, QStringLiteral("an icon holds at most %1 images").arg(MaxIconImages));
    // First pass: check and encode the images in their order. The second pass writes the directory
    // from the sizes found here, and stored[n] must stay the data of images[n].
    std::vector<QByteArray> stored;
    for (const IconImage& image : contents.images) {
        const QSize size = image.pixels.size();
        if (size.width() < 1 || size.height() < 1 || size.width() > MaxIconSide || size.height() > MaxIconSide)
            RefuseToWrite(fileName, QStringLiteral("an image of %1x%2 pixels; an icon's image is 1 to %3 pixels a side")
                                        .arg(size.width()).arg(size.height()).arg(MaxIconSide));
        if (!IsStoredDepth(image.bitsPerPixel))
            RefuseToWrite(fileName, QStringLiteral("%1 bits per pixel is not a depth of icons").arg(image.bitsPerPixel));
        // Without colours there is nothing to match the pixels to; NearestPaletteIndex would
        // answer 0, an index with no entry.
        if (IsPaletted(image.bitsPerPixel) && image.palette.isEmpty())
            RefuseToWrite(fileName, QStringLiteral("an image of %1 bits per pixel has no palette").arg(image.bitsPerPixel));
        stored.push_back(image.png ? PngBytes(image.pixels.convertToFormat(QImage::Format_ARGB32)) : BitmapBytes(image));
    }
    QByteArray bytes;
    PutWord(bytes, 0);
    PutWord(bytes, quint16(contents.kind));
    PutWord(bytes, quint16(contents.images.size()));
    // The first image lies right behind the directory: with two images at 6 + 32 = 38.
    quint32 offset = quint32(HeaderSize + EntrySize * contents.images.size());
    for (size_t n = 0; n < contents.images.size(); ++n) {
        const IconImage& image = contents.images[n];
        const int width = image.pixels.width();
        const int height = image.pixels.height();
        // A side has one byte here, and 0 stands for 256 or more; the true size is in the image's
        // own header.
        bytes.append(char(width >= 256 ? 0 : width));
        bytes.append(char(height >= 256 ? 0 : height));
        // The colour count is 2 at 1 bit and 16 at 4 bits. At 8 bits the 256 would not fit in a
        // byte, so it is 0, as for true colour.
        bytes.append(char(IsPaletted(image.bitsPerPixel) && image.bitsPerPixel < 8 ? 1 << image.bitsPerPixel : 0));
        bytes.append('\0');
        if (contents.kind == IconFileKind::Cursor) {
            // Kept within the image, as the reader does, which also stops a negative position from
            // turning into a large unsigned one.
            PutWord(bytes, quint16(std::clamp(image.hotSpot.x(), 0, width - 1)));
            PutWord(bytes, quint16(std::clamp(image.hotSpot.y(), 0, height - 1)));
        } else {
            PutWord(bytes, 1);
            PutWord(bytes, quint16(image.png ? 32 : WrittenDepth(image)));
        }
        PutDoubleWord(bytes, quint32(stored[n].size()));
        PutDoubleWord(bytes, offset);
        // Follows the order in which the loop below appends the images; a change to one order
        // needs the other changed too.
        offset += quint32(stored[n].size());
    }
    for (const QByteArray& image : stored)
        bytes.append(image);
    return bytes;
}

void WriteIconFile(const QString& path, const IconFileContents& contents)
{
    // The bytes are complete before the write begins, so contents that are refused leave an
    // existing file as it was.
    platform::WriteFileAtomically(path, IconFileBytes(contents, path));
}

// Looks at the first entry alone and decodes no image. The position is given as stored, without
// the limit to the image's size that ReadIconFileFrom applies. Bytes too short for one entry (22),
// an icon or an empty directory give nullopt.
std::optional<QPoint> CursorFileHotSpot(const QByteArray& bytes)
{
    if (bytes.size() < HeaderSize + EntrySize)
        return std::nullopt;
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (Word(data) != 0 || Word(data + 2) != 2 || Word(data + 4) == 0)
        return std::nullopt;
    return QPoint(Word(data + HeaderSize + 4), Word(data + HeaderSize + 6));
}

// Compares by squared distance in red, green and blue; alpha plays no part. For (100, 0, 0), black
// is 10000 away and (128, 0, 0) is 784, so the latter wins. On a tie the lower index stays, and an
// empty palette gives 0, which the caller must not use as an index.
int NearestPaletteIndex(const QVector<QRgb>& palette, QRgb colour)
{
    int best = 0;
    qint64 bestDistance = std::numeric_limits<qint64>::max();
    for (int i = 0; i < palette.size(); ++i) {
        const qint64 red = qRed(palette[i]) - qRed(colour);
        const qint64 green = qGreen(palette[i]) - qGreen(colour);
        const qint64 blue = qBlue(palette[i]) - qBlue(colour);
        const qint64 distance = red * red + green * green + blue * blue;
        if (distance < bestDistance) {
            best = i;
            bestDistance = distance;
            if (distance == 0)
                break;
        }
    }
    return best;
}

QVector<QRgb> StandardIconPalette(int bitsPerPixel)
{
    if (bitsPerPixel == 1)
        return {qRgb(0, 0, 0), qRgb(255, 255, 255)};
    QVector<QRgb> palette = {
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    if (bitsPerPixel == 4)
        return palette;
    // Depths other than 1 and 4 get 256 colours: the 16 above, then a cube of 6 steps per channel,
    // 51 apart from 0 to 255. A cube colour has index 16 + 36 * red + 6 * green + blue, so pure
    // red (5, 0, 0) is at 196.
    for (int red = 0; red < 6; ++red)
        for (int green = 0; green < 6; ++green)
            for (int blue = 0; blue < 6; ++blue)
                palette.append(qRgb(red * 51, green * 51, blue * 51));
    // The 16 and the 216 of the cube make 232, which leaves 24 greys: index 232 gives 8 and index
    // 255 gives 23 * 10 + 8 = 238.
    while (palette.size() < 256) {
        const int grey = (palette.size() - 232) * 10 + 8;
        palette.append(qRgb(grey, grey, grey));
    }
    return palette;
}

} // namespace storage
