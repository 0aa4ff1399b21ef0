// Icon and cursor files: what the writer writes the reader reads back pixel for pixel in every
// depth, a cursor keeps its hot spot, and a damaged or hostile file is refused with words naming
// the file and what is wrong.
#include "storage/IconFile.h"

#include "platform/AtomicFile.h"
#include "platform/FileError.h"
#include "HangGuard.h"
#include "InflatingIcon.h"
#include "ResidentMemory.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

#include <functional>

namespace {

using storage::IconFileContents;
using storage::IconFileKind;
using storage::IconImage;

// A picture with every kind of pixel a depth can hold: colours of the palette (or any colour in
// true colour), transparent pixels and, in 32 bits, partly transparent ones.
IconImage Picture(int side, int bitsPerPixel)
{
    // Pixels whose x + y divides by 5 are transparent and have their colour set to 0 too, so whole
    // images can be compared without an exception for hidden colours. In 32 bits, pixels with x *
    // y % 7 == 1 get alpha 90. Pixel (1, 1) is one: its sum 2 does not divide by 5, and its
    // product is 1.
    IconImage image;
    image.bitsPerPixel = bitsPerPixel;
    if (bitsPerPixel <= 8)
        image.palette = storage::StandardIconPalette(bitsPerPixel);
    // A new QImage has undefined pixels; the loops below set each of them.
    image.pixels = QImage(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            QRgb colour = qRgb((x * 37) & 0xFF, (y * 59) & 0xFF, ((x + y) * 13) & 0xFF);
            // Taking the colours from the palette itself means the writer has nothing to round.
            // With 16 colours and side 16, pixel (4, 2) takes entry (4 + 32) % 16 = 4.
            if (bitsPerPixel <= 8)
                colour = image.palette[(x + y * side) % image.palette.size()];
            if ((x + y) % 5 == 0)
                colour = 0;
            else if (bitsPerPixel == 32 && (x * y) % 7 == 1)
                colour = qRgba(qRed(colour), qGreen(colour), qBlue(colour), 90);
            image.pixels.setPixel(x, y, colour);
        }
    return image;
}

// The hostile cases below edit this file by offset, so the order matters: the first image has a
// palette, 4 bits at 16x16, and the second is true colour at 32x32.
IconFileContents TwoImages()
{
    IconFileContents contents;
    contents.images = {Picture(16, 4), Picture(32, 32)};
    return contents;
}

QByteArray Bytes(const IconFileContents& contents)
{
    return storage::IconFileBytes(contents, "test.ico");
}

TEST(IconFile, EveryDepthReadsBackPixelForPixel)
{
    for (int bits : {1, 4, 8, 24, 32}) {
        // 256 is the edge case: a directory entry keeps a side in one byte, where 256 is stored as
        // 0.
        for (int side : {16, 32, 48, 256}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << side << " pixels");
            IconFileContents contents;
            contents.images = {Picture(side, bits)};
            const IconFileContents read = storage::ReadIconFileBytes(Bytes(contents), "test.ico");
            ASSERT_EQ(read.images.size(), 1u);
            EXPECT_EQ(read.kind, IconFileKind::Icon);
            // True colour is written with its alpha, which Qt's reader (the game's) needs.
            EXPECT_EQ(read.images[0].bitsPerPixel, bits == 24 ? 32 : bits);
            EXPECT_EQ(read.images[0].pixels, contents.images[0].pixels);
            if (bits <= 8) {
                EXPECT_EQ(read.images[0].palette, contents.images[0].palette);
            }
        }
    }
}

TEST(IconFile, SeveralSizesAndAPngImageKeepTheirOrderAndKind)
{
    IconFileContents contents = TwoImages();
    IconImage png = Picture(48, 32);
    // Only the last image is stored as a PNG, so the checks on the flag show that the storage form
    // belongs to the image and not to the file.
    png.png = true;
    contents.images.push_back(png);
    const IconFileContents read = storage::ReadIconFileBytes(Bytes(contents), "test.ico");
    ASSERT_EQ(read.images.size(), 3u);
    for (size_t n = 0; n < 3; ++n)
        EXPECT_EQ(read.images[n].pixels, contents.images[n].pixels) << n;
    EXPECT_FALSE(read.images[0].png);
    EXPECT_TRUE(read.images[2].png);
}

TEST(IconFile, ACursorKeepsEachImagesHotSpot)
{
    IconFileContents contents = TwoImages();
    contents.kind = IconFileKind::Cursor;
    // Unequal x and y would show swapped coordinates, and a different point per image would show
    // one hot spot used for both. 31 is the last column of a 32-pixel image.
    contents.images[0].hotSpot = QPoint(3, 12);
    contents.images[1].hotSpot = QPoint(31, 0);
    // Bytes passes a name ending in .ico, yet a cursor comes out: the kind is taken from the
    // contents, not from the name.
    const QByteArray bytes = Bytes(contents);
    const IconFileContents read = storage::ReadIconFileBytes(bytes, "test.cur");
    EXPECT_EQ(read.kind, IconFileKind::Cursor);
    EXPECT_EQ(read.images[0].hotSpot, QPoint(3, 12));
    EXPECT_EQ(read.images[1].hotSpot, QPoint(31, 0));
    // Asked for the hot spot of a whole file, the function answers with the first image's.
    EXPECT_EQ(storage::CursorFileHotSpot(bytes), QPoint(3, 12));
    // An icon has no hot spot.
    EXPECT_EQ(storage::CursorFileHotSpot(Bytes(TwoImages())), std::nullopt);
}

TEST(IconFile, ColoursOutsideThePaletteAreStoredAsTheNearest)
{
    IconFileContents contents;
    contents.images = {Picture(16, 4)};
    // This colour is off pure red by 5, 10 and 5, which makes red the nearest entry of the
    // palette.
    contents.images[0].pixels.setPixel(1, 0, qRgb(250, 10, 5));
    const IconFileContents read = storage::ReadIconFileBytes(Bytes(contents), "test.ico");
    EXPECT_EQ(read.images[0].pixels.pixel(1, 0), qRgb(255, 0, 0));
}

// A 32-bit image with no alpha at all takes its transparency from the mask, as older writers
// leave it.
TEST(IconFile, ThirtyTwoBitsWithoutAlphaTakeTheMask)
{
    IconFileContents contents;
    contents.images = {Picture(16, 32)};
    QByteArray bytes = Bytes(contents);
    // The file header, one directory entry and the bitmap header come to 62 bytes before the first
    // pixel. A pixel takes four bytes with its alpha last, hence the + 3 below.
    const int pixelsAt = 6 + 16 + 40;
    for (int i = 0; i < 16 * 16; ++i)
        bytes[pixelsAt + i * 4 + 3] = '\0';
    const QImage read = storage::ReadIconFileBytes(bytes, "test.ico").images[0].pixels;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            EXPECT_EQ(qAlpha(read.pixel(x, y)), qAlpha(contents.images[0].pixels.pixel(x, y)) < 128 ? 0 : 255);
}

TEST(IconFile, AFailedSaveKeepsTheOldFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Key.ico");
    storage::WriteIconFile(path, TwoImages());
    const QByteArray old = platform::ReadWholeFileBytes(path);
    IconFileContents other;
    other.images = {Picture(48, 8)};
    // The fault is set up after the first save, which has to succeed, and lasts as long as this
    // object lives. The text returned for the Write step makes that step fail as a full disk
    // would.
    platform::ScopedAtomicWriteFault full([](platform::AtomicWriteStep step, const QString&) {
        return step == platform::AtomicWriteStep::Write ? QStringLiteral("No space left on device") : QString();
    });
    EXPECT_THROW(storage::WriteIconFile(path, other), platform::FileError);
    // Comparing byte for byte lets neither a shortened file nor a mixture of both icons pass.
    EXPECT_EQ(platform::ReadWholeFileBytes(path), old);
}

TEST(IconFile, ContentsThatCannotBeWrittenAreRefused)
{
    // Three contents are refused: no image at all, a side of 300 where an icon ends at 256, and a
    // depth of 16, which the writer does not offer.
    IconFileContents none;
    EXPECT_THROW(Bytes(none), platform::FileError);
    IconFileContents huge;
    huge.images = {Picture(16, 32)};
    huge.images[0].pixels = QImage(300, 300, QImage::Format_ARGB32);
    EXPECT_THROW(Bytes(huge), platform::FileError);
    IconFileContents oddDepth;
    oddDepth.images = {Picture(16, 32)};
    oddDepth.images[0].bitsPerPixel = 16;
    EXPECT_THROW(Bytes(oddDepth), platform::FileError);
}

// The bytes of a 256x256 true-colour image, for a directory that points at it many times.
QByteArray LargeImageSharedBy(int entries)
{
    IconFileContents contents;
    contents.images = {Picture(256, 32)};
    const QByteArray one = Bytes(contents);
    // Drops the file header and the single directory entry, which leaves the image's own bytes.
    const QByteArray image = one.mid(6 + 16);
    // The directory starts as zeros, so the side bytes of each entry read as 256, which fits the
    // image. The type 1, an icon, and the count are filled in next.
    QByteArray bytes(6 + 16 * entries, '\0');
    qToLittleEndian<quint16>(1, bytes.data() + 2);
    qToLittleEndian<quint16>(quint16(entries), bytes.data() + 4);
    for (int n = 0; n < entries; ++n) {
        qToLittleEndian<quint32>(quint32(image.size()), bytes.data() + 6 + n * 16 + 8);
        // bytes holds just the header and the directory here, so its size is the place where the
        // image will start. With 40 entries that is 6 + 640 = 646 in each of them; appending the
        // image before this loop would spoil the offsets.
        qToLittleEndian<quint32>(quint32(bytes.size()), bytes.data() + 6 + n * 16 + 12);
    }
    return bytes + image;
}

// bytes is a function so that a file is built when its test runs, not while the table is set up at
// program start. name becomes part of the test's name, so it must be unique and made of letters
// and digits. words is a piece of the expected message, not the whole of it.
struct HostileCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* words;
};

// Each call writes the two images anew, so a change in one case cannot reach another.
QByteArray Changed(std::function<void(QByteArray&)> change)
{
    QByteArray bytes = Bytes(TwoImages());
    change(bytes);
    return bytes;
}

// Offsets in the file of TwoImages(): the first entry, the first image's bitmap header.
constexpr int FirstEntry = 6;
// Follows the offset stored in the first entry, so a case has to call it before changing that
// field.
int FirstHeader(const QByteArray& bytes)
{
    return qFromLittleEndian<quint32>(bytes.constData() + FirstEntry + 12);
}

// Like PutDoubleWord, this checks no range: the bytes written must already exist. data() first
// gives the array its own copy if it shares its content, so other arrays keep theirs.
void PutWord(QByteArray& bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void PutDoubleWord(QByteArray& bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// A PNG states its width and height big-endian at bytes 16 and 20, after the signature and the
// length and type of its first chunk. That chunk's checksum is not renewed, so the case with side
// 100000 expects words about the size and not about decoding.
QByteArray PngWithSize(quint32 width, quint32 height, bool garbled)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_ARGB32).save(&buffer, "PNG");
    qToBigEndian(width, png.data() + 16);
    qToBigEndian(height, png.data() + 20);
    // The first 40 bytes keep the signature and the complete header chunk, 33 bytes together. The
    // size still reads as 8x8, and the failure comes from the data behind it.
    if (garbled)
        png = png.left(40) + QByteArray(20, 'x');
    QByteArray bytes(6 + 16, '\0');
    PutWord(bytes, 2, 1);
    PutWord(bytes, 4, 1);
    PutDoubleWord(bytes, 6 + 8, quint32(png.size()));
    // 22 is the 6-byte header and the one 16-byte entry, so the PNG starts right behind them.
    PutDoubleWord(bytes, 6 + 12, 22);
    return bytes + png;
}

// In an entry, the size stands at 8 and the offset at 12. In a bitmap header, width is at 4,
// height at 8, depth at 14, compression at 16 and the colour count at 32. The height counts colour
// and mask rows together, so 512 means 256 rows: an allowed side, but more data than there is.
// TruncatedPixels leaves 20 bytes after the header and 16 palette entries, where 16 rows of 8
// bytes are needed. Literals with zero bytes need their length given.
const HostileCase HostileCases[] = {
    {"EmptyFile", [] { return QByteArray(); }, "the file is empty"},
    {"ShorterThanTheHeader", [] { return QByteArray("\0\0\1", 3); }, "too short (3 bytes)"},
    {"NotAnIcon", [] { return QByteArray("BM\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 22); }, "not an icon or a cursor"},
    {"UnknownType", [] { return Changed([](QByteArray& b) { PutWord(b, 2, 3); }); }, "not an icon or a cursor"},
    {"NoImage", [] { return Changed([](QByteArray& b) { PutWord(b, 4, 0); }); }, "holds no image"},
    {"CountBeyondAnyIcon", [] { return Changed([](QByteArray& b) { PutWord(b, 4, 65535); }); }, "lists 65535 images"},
    {"CountBeyondTheFile",
     [] {
         // 200 entries need 6 + 3200 bytes. A single 1-bit image makes a file far shorter than
         // that, whereas the one of TwoImages() is long enough to hold such a directory and would
         // not reach this refusal.
         IconFileContents small;
         small.images = {Picture(16, 1)};
         QByteArray bytes = Bytes(small);
         PutWord(bytes, 4, 200);
         return bytes;
     },
     "too short to hold their directory"},
    {"OffsetPastTheEnd", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 12, 0x7FFFFFF0); }); }, "do not lie within"},
    {"OffsetIntoTheDirectory", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 12, 2); }); }, "do not lie within"},
    {"SizePastTheEnd", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 8, 0xFFFFFFFF); }); }, "do not lie within"},
    {"ZeroSize", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 8, 0); }); }, "do not lie within"},
    {"SizeTooSmallForAHeader", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 8, 12); }); }, "too short to hold its header"},
    {"HeaderSizeThatLies", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b), 0x10000000); }); }, "header size"},
    {"WidthZero", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 4, 0); }); }, "is not an icon's"},
    {"WidthHuge", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 4, 100000); }); }, "is not an icon's"},
    {"HeightNegative", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 8, quint32(-32)); }); }, "is not an icon's"},
    {"HeightThatLiesOutOfTheFile", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 8, 512); }); }, "cut short"},
    {"OddDepth", [] { return Changed([](QByteArray& b) { PutWord(b, FirstHeader(b) + 14, 7); }); }, "7 bits per pixel"},
    {"Compressed", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 16, 1); }); }, "compressed"},
    {"MoreColoursThanTheDepth", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstHeader(b) + 32, 300); }); }, "names 300 colours"},
    {"Truncated", [] { return Bytes(TwoImages()).left(200); }, "do not lie within"},
    {"TruncatedPixels", [] { return Changed([](QByteArray& b) { PutDoubleWord(b, FirstEntry + 8, 40 + 64 + 20); }); }, "cut short"},
    {"PngSizeThatLies", [] { return PngWithSize(100000, 100000, false); }, "PNG image is 100000x100000"},
    {"PngGarbled", [] { return PngWithSize(8, 8, true); }, "cannot be decoded"},
    {"OneLargeImageListedManyTimes", [] { return LargeImageSharedBy(40); }, "larger than an icon file can hold"},
};

class HostileIconFile : public testing::TestWithParam<HostileCase> {};

TEST_P(HostileIconFile, IsRefusedWithWordsNamingTheFile)
{
    // A read that returns fails the test at once. An exception of another type is not caught here
    // and fails it as well.
    try {
        storage::ReadIconFileBytes(GetParam().bytes(), "Areas/Key.ico");
        FAIL() << "read";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(error.file(), "Areas/Key.ico");
        EXPECT_TRUE(error.message().contains(GetParam().words)) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileIconFile, testing::ValuesIn(HostileCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A thousand damaged copies on every test run (tools/fuzz/icon_file_fuzzer searches further):
// each is read or refused, and what is read writes a file that reads again to the same images.
TEST(IconFile, DamagedCopiesAreReadOrRefusedAndWhatIsReadWritesAgain)
{
    // This seed has a palette image, a true-colour one and a PNG, so damage also reaches hot spots
    // and PNG decoding.
    IconFileContents cursor = TwoImages();
    cursor.kind = IconFileKind::Cursor;
    IconImage png = Picture(16, 32);
    png.png = true;
    cursor.images.push_back(png);
    const QByteArray seeds[] = {Bytes(TwoImages()), Bytes(cursor)};
    // With a fixed seed each run makes the same damage, so the round number printed by a failure
    // leads back to the same bytes.
    QRandomGenerator random(7);
    for (int round = 0; round < 1000; ++round) {
        QByteArray bytes = seeds[round % 2];
        // The limit is drawn again before each pass, from 1 to 4, so a round makes at least one
        // edit and at most four.
        for (int edit = 0; edit < 1 + int(random.bounded(4)); ++edit) {
            // An earlier edit may have cut the copy down to nothing, so both the position and the
            // write below allow for empty bytes.
            const qsizetype at = bytes.isEmpty() ? 0 : qsizetype(random.bounded(quint32(bytes.size())));
            switch (random.bounded(3)) {
            case 0:
                if (!bytes.isEmpty())
                    bytes[at] = char(random.bounded(256));
                break;
            case 1:
                bytes.truncate(at);
                break;
            // The first 40 bytes cover the header and the two entries of the icon seed, 6 + 32 =
            // 38. A copy cut to 40 bytes or fewer is left as it is.
            default:
                // Most edits land in the header and the directory, where the counts and offsets are.
                if (bytes.size() > 40)
                    bytes[random.bounded(40)] = char(random.bounded(256));
            }
        }
        IconFileContents read;
        try {
            read = storage::ReadIconFileBytes(bytes, "damaged.ico");
        } catch (const platform::FileError&) {
            // A refusal is a good end for a round; any other exception leaves the test and fails
            // it.
            continue;
        }
        // This stands outside the try on purpose: contents the reader has accepted must be
        // writable and readable again, so a refusal here is a failure.
        const IconFileContents again = storage::ReadIconFileBytes(Bytes(read), "damaged.ico");
        ASSERT_EQ(again.images.size(), read.images.size()) << round;
        for (size_t n = 0; n < read.images.size(); ++n) {
            // Sizes and hot spots are compared, together with the number of images above; the
            // pixel values are not.
            EXPECT_EQ(again.images[n].pixels.size(), read.images[n].pixels.size()) << round;
            EXPECT_EQ(again.images[n].hotSpot, read.images[n].hotSpot) << round;
        }
    }
}

// PNG images whose rows inflate far past what their pixels need: what a file's images inflate to
// is bounded in all, an image that several entries point at is inflated once, and a file of 3.6 MB
// whose sixteen entries point at one image of 3.5 GB is refused after a few megabytes of it, where
// the decoder would have spent minutes.
struct InflatingCase {
    const char* name;
    std::function<QByteArray()> bytes;
    const char* words; // of the refusal; null: the file reads
};

// The limit counts the file's images together. Sixteen entries of 6 MiB would come to 96 MiB, so
// the first case reads only because the shared image counts once. Two separate images of 5 MiB
// each fit alone but make 10485760 bytes together, so the refusal names image 2. The last one
// passes the limit within image 1.
const InflatingCase InflatingCases[] = {
    {"SixteenEntriesShareOneImageOfSixMebibytes", [] { return fixtures::IconOfOnePngInflatingTo(16, 6); }, nullptr},
    {"TwoImagesOfFiveMebibytes",
     [] {
         // Both entries point at one PNG at first. A copy of it is appended and the second entry's
         // offset, at 6 + 16 + 12, is turned to the copy, so the images are equal but no longer
         // shared.
         QByteArray bytes = fixtures::IconOfOnePngInflatingTo(2, 5);
         const QByteArray png = bytes.mid(6 + 2 * 16);
         PutDoubleWord(bytes, 6 + 16 + 12, quint32(bytes.size()));
         return bytes + png;
     },
     "image 2 of 2: the PNG images inflate to more than the 8392704 bytes"},
    {"SixteenEntriesShareOneImageOfGigabytes", [] { return fixtures::IconOfOnePngInflatingTo(16, 3500); },
     "image 1 of 16: the PNG images inflate to more than the 8392704 bytes"},
};

class InflatingIconFile : public testing::TestWithParam<InflatingCase> {};

TEST_P(InflatingIconFile, IsBoundedInAllAndInflatesASharedImageOnce)
{
    // The bytes are built before the guard starts, so its 60 seconds cover the reading and not the
    // making of the file.
    const QByteArray bytes = GetParam().bytes();
    const fixtures::HangGuard guard("reading an icon whose PNG images inflate far", std::chrono::seconds(60));
    try {
        const IconFileContents read = storage::ReadIconFileBytes(bytes, "Areas/Key.ico");
        // Reaching this line means the file was read, which is right only for the case without
        // words.
        ASSERT_EQ(GetParam().words, nullptr) << "read";
        ASSERT_EQ(read.images.size(), 16u);
        for (const IconImage& image : read.images)
            EXPECT_EQ(image.pixels, read.images[0].pixels);
        EXPECT_EQ(read.images[0].pixels.size(), QSize(256, 256));
    } catch (const platform::FileError& error) {
        // Stops here if the readable case was refused, before its null words would be used below.
        ASSERT_NE(GetParam().words, nullptr) << error.message().toStdString();
        EXPECT_EQ(error.file(), "Areas/Key.ico");
        EXPECT_TRUE(error.message().contains(GetParam().words)) << error.message().toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, InflatingIconFile, testing::ValuesIn(InflatingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(IconFile, AMissingFileIsRefusedNamingIt)
{
    QTemporaryDir folder;
    EXPECT_THROW(storage::ReadIconFile(folder.filePath("none.ico")), platform::FileError);
}

// Files of gigabytes, sparse so they cost no disk: the reader takes the header, the directory and
// each image at its offset, so what lies behind the images, or an image that claims gigabytes,
// costs no memory.
struct SparseCase {
    const char* name;
    qint64 size;
    std::function<void(QByteArray&)> change; // on the bytes of TwoImages(); null: a file of zeros
    const char* words;                       // of the refusal; null: the file reads
};

// The cast comes before the shift so that the products below are 64-bit: 20 of these are
// 21474836480 bytes, beyond what 32 bits hold.
constexpr qint64 Gigabyte = qint64(1) << 30;

// The claimed 0xF0000000 bytes, 4026531840, do lie within a file of 20 GiB, so the check against
// the file's end lets them through and the limit for one image, 4 MiB, has to refuse them.
const SparseCase SparseCases[] = {
    {"TwentyGigabytesBehindTheImages", 20 * Gigabyte, [](QByteArray&) {}, nullptr},
    {"AnImageClaimingGigabytes", 20 * Gigabyte, [](QByteArray& b) { PutDoubleWord(b, FirstEntry + 8, 0xF0000000); },
     "it claims 4026531840 bytes; an icon's image takes at most 4194304"},
    {"TwentyGigabytesOfZeros", 20 * Gigabyte, nullptr, "not an icon or a cursor"},
};

class SparseIconFile : public testing::TestWithParam<SparseCase> {};

TEST_P(SparseIconFile, IsReadOrRefusedByItsDirectoryWithoutTakingItsSizeInMemory)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Key.ico");
    {
        // The inner block closes the file before the reader opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // Without a change nothing is written and resize makes the whole file zeros, so the type
        // field in the header is 0, neither icon nor cursor.
        if (GetParam().change) {
            QByteArray bytes = Bytes(TwoImages());
            GetParam().change(bytes);
            file.write(bytes);
        }
        ASSERT_TRUE(file.resize(GetParam().size)) << file.errorString().toStdString();
    }
    // Has to run before growth is created, or what the decoders take on first use would be counted
    // against the reader.
    storage::ReadIconFileBytes(Bytes(TwoImages()), "warm-up.ico"); // the decoders' own first costs

    const fixtures::PeakResidentGrowth growth;
    try {
        const IconFileContents read = storage::ReadIconFile(path);
        EXPECT_EQ(GetParam().words, nullptr) << "read";
        ASSERT_EQ(read.images.size(), 2u);
        // The images must be the same as from a file without the 20 GiB behind them.
        EXPECT_EQ(read.images[1].pixels, storage::ReadIconFileBytes(Bytes(TwoImages()), "test.ico").images[1].pixels);
    } catch (const platform::FileError& error) {
        ASSERT_NE(GetParam().words, nullptr) << error.message().toStdString();
        EXPECT_EQ(error.file(), path);
        EXPECT_TRUE(error.message().contains(GetParam().words)) << error.message().toStdString();
    }
    // Standing after the try, this holds for files that are read and for those refused: 8 MiB of
    // growth is the limit for a file of 20 GiB.
    EXPECT_LT(growth.kibibytes(), 8 * 1024) << "resident memory grew by " << growth.kibibytes() << " KiB";
}

INSTANTIATE_TEST_SUITE_P(Cases, SparseIconFile, testing::ValuesIn(SparseCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
