/*
 * Checks the palette BMP writer from the bytes up: header fields and file sizes, then pictures
 * read back by Qt and, where its tools are found, by ImageMagick. Long and Word pick little-endian
 * fields out of the raw file, and PaletteDrawing supplies pictures whose colours all exist in the
 * palette, so a round trip has to be exact. The last test feeds colours outside the palette and
 * checks which entry they land on.
 */
#include "ImagingTestSupport.h"
#include "imaging/BMPconvert.h"

using namespace imaging;
using namespace imaging_test;

namespace {

std::uint32_t Long(const QByteArray& bytes, int offset)
{
    // Each byte is widened before its shift, because shifting a high byte by 24 as an int would
    // reach the sign bit. The caller must make sure that four bytes exist from the offset on.
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return std::uint32_t(p[0]) | (std::uint32_t(p[1]) << 8) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[3]) << 24);
}

int Word(const QByteArray& bytes, int offset)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData()) + offset;
    return p[0] | (p[1] << 8);
}

// A picture drawn only in colours of the conversion palette, so that every pixel survives.
QImage PaletteDrawing(int width, int height, int bits)
{
    const std::vector<std::uint32_t> palette = BmpConversionPalette(bits);
    QImage picture(width, height, QImage::Format_RGB32);
    // The index mixes both coordinates and their product: x 1, y 1 gives 7 + 3 + 1 = 11, which is
    // entry 11 of sixteen or entry 1 of two.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, palette[std::size_t((x * 7 + y * 3 + (x * y) % 5) % int(palette.size()))]);
    return picture;
}

} // namespace

TEST(SavePictureAsBMP, WritesTheHeadersForEachDepth)
{
    QTemporaryDir folder;
    struct Case { int colours, width, height, bits, rowBytes, offset; };
    // The colour argument is taken either as a count or as a depth: 16 and 4 both give 4 bits, and
    // values that fit neither, such as 3 and 24, give 1 bit. Rows are padded to four bytes, so 9
    // pixels at 4 bits need 5 bytes and take 8. Pixels start after 54 header bytes and four bytes
    // per palette entry: 54 + 16 * 4 = 118.
    const Case cases[] = {{2, 100, 50, 1, 16, 62}, {1, 100, 50, 1, 16, 62}, {256, 36, 3, 8, 36, 1078}, {8, 36, 3, 8, 36, 1078},
                          {16, 8, 2, 4, 4, 118}, {4, 9, 2, 4, 8, 118}, {3, 5, 5, 1, 4, 62}, {24, 5, 5, 1, 4, 62}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "colours " << c.colours << " width " << c.width);
        QString path = folder.filePath("mask.bmp");
        SavePictureAsBMP(PhotoLikePicture(c.width, c.height), path, c.colours);
        QByteArray file = ReadFile(path);
        const std::uint32_t image = std::uint32_t(c.rowBytes * c.height);
        // Stops here on a wrong size, since the reads below index straight into the array.
        ASSERT_EQ(file.size(), qsizetype(c.offset + image));
        EXPECT_EQ(file.left(2), "BM");
        EXPECT_EQ(Long(file, 2), std::uint32_t(file.size()));
        EXPECT_EQ(Long(file, 6), 0u);
        EXPECT_EQ(Long(file, 10), std::uint32_t(c.offset));
        EXPECT_EQ(Long(file, 14), 40u);
        EXPECT_EQ(Long(file, 18), std::uint32_t(c.width));
        EXPECT_EQ(Long(file, 22), std::uint32_t(c.height));
        EXPECT_EQ(Word(file, 26), 1);
        EXPECT_EQ(Word(file, 28), c.bits);
        EXPECT_EQ(Long(file, 30), 0u);
        EXPECT_EQ(Long(file, 34), image);
        for (int offset = 38; offset < 54; offset += 4)
            EXPECT_EQ(Long(file, offset), 0u);
    }
    // 100 x 50 at 1 bit: 862 bytes in all.
    SavePictureAsBMP(PhotoLikePicture(100, 50), folder.filePath("a.bmp"), 2);
    EXPECT_EQ(ReadFile(folder.filePath("a.bmp")).size(), 862);
}

TEST(SavePictureAsBMP, AnExistingFileIsReplaced)
{
    QTemporaryDir folder;
    QString path = folder.filePath("mask.bmp");
    // The old file is longer than the 94 bytes written, so a tail left behind would show in the
    // size.
    WriteFile(path, QByteArray(5000, 'x'));
    SavePictureAsBMP(PhotoLikePicture(8, 8), path, 2);
    EXPECT_EQ(ReadFile(path).size(), 62 + 32);
}

TEST(SavePictureAsBMP, BlackAndWhiteStayAsTheyAre)
{
    QImage mask(21, 13, QImage::Format_RGB32);
    mask.fill(Qt::white);
    for (int y = 2; y < 9; ++y)
        for (int x = 3 + y; x < 17; ++x)
            mask.setPixel(x, y, qRgb(0, 0, 0));
    QTemporaryDir folder;
    QString path = folder.filePath("mask.rwm");
    SavePictureAsBMP(mask, path, 1);
    QImage read(path, "BMP");
    EXPECT_EQ(read.convertToFormat(QImage::Format_RGB32), mask);
}

TEST(SavePictureAsBMP, QtAndImageMagickReadEveryDepthBackIdentically)
{
    QTemporaryDir folder;
    const QString convert = FindTool("convert"), identify = FindTool("identify");
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(testing::Message() << bits << " bits");
        // A width of 37 leaves the last byte of a row partly filled at 1 and 4 bits, which tests
        // the packing at the row end.
        QImage picture = PaletteDrawing(37, 19, bits);
        QString path = folder.filePath(QString("p%1.bmp").arg(bits));
        SavePictureAsBMP(picture, path, 1 << bits);
        QImage byQt(path, "BMP");
        EXPECT_EQ(byQt.convertToFormat(QImage::Format_RGB32), picture);
        if (convert.isEmpty() || identify.isEmpty())
            continue;
        ToolResult described = RunTool(identify, {"-format", "%m %w %h %z %[type] %r", path});
        ASSERT_EQ(described.exitCode, 0) << described.errors.constData();
        EXPECT_TRUE(described.output.startsWith("BMP3 37 19 ")) << described.output.constData();   // Windows BMP version 3
        EXPECT_TRUE(described.output.contains("PseudoClass") || described.output.contains("Bilevel") || described.output.contains("Palette"))
            << described.output.constData();
        ToolResult converted = RunTool(convert, {path, "-depth", "8", "ppm:-"});
        ASSERT_EQ(converted.exitCode, 0) << converted.errors.constData();
        EXPECT_EQ(ReadNetpbm(converted.output), picture);
    }
}

TEST(SavePictureAsBMP, ColoursGoToTheirNearestPaletteEntry)
{
    QImage picture(2, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(100, 100, 100));
    picture.setPixel(1, 0, qRgb(200, 190, 210));
    QByteArray file = EncodePaletteBmp(picture, 1);
    // Black, then white; row 0 is 0b01xxxxxx.
    EXPECT_EQ(static_cast<unsigned char>(file[62]) >> 6, 1);
    QByteArray sixteen = EncodePaletteBmp(picture, 4);
    EXPECT_EQ(static_cast<unsigned char>(sixteen[118]) >> 4, 8);   // grey 128
    EXPECT_EQ(static_cast<unsigned char>(sixteen[118]) & 0x0F, 7); // silver
}
