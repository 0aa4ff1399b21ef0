/*
 * Tests cJpeg from its settings to the finished file. The first tests check quality scaling,
 * sampling layouts, comments, sampled coefficients and Huffman tables directly. Others take the
 * encoded file apart with ParseJpeg and compare its segments, or save it to disk. The JpegDecodes
 * tests hand files to djpeg and jpegtran as independent judges. The usual path is settings, then
 * SampleHDC, which fills the coefficients, then EncodeFile or SaveFile; encoding without a sampled
 * picture throws.
 */
#include "ImagingTestSupport.h"
#include "imaging/StatusDisplay.h"
#include "imaging/ImagingError.h"
#include "imaging/cJpeg.h"

#include <QFileInfo>

using namespace imaging;
using namespace imaging_test;

namespace {

// Copies the entries of table 0 into a value, so a test can compare them before and after a call.
std::array<int, 64> Luminance(const cJpeg& jpeg)
{
    std::array<int, 64> table{};
    for (int i = 0; i < 64; ++i)
        table[std::size_t(i)] = jpeg.QuantTables(0).Qk[std::size_t(i)];
    return table;
}

// Quality and sampling are set before SampleHDC because the coefficients it leaves are already
// divided by the quantisation table and laid out by component. The six sampling values are H and V
// for each of three components; zeros for the last two give greyscale.
QByteArray Encode(const QImage& picture, int quality, std::array<int, 6> sampling, const QString& comment = QString())
{
    cJpeg jpeg;
    jpeg.SetQuality(quality);
    jpeg.SetSamplingFrequencies(sampling[0], sampling[1], sampling[2], sampling[3], sampling[4], sampling[5]);
    jpeg.SetComment(comment);
    // The context takes a pointer to a picture it may change, so it gets a copy.
    QImage copy = picture;
    DeviceContext context(&copy);
    EXPECT_EQ(jpeg.SampleHDC(&context, picture.width(), picture.height(), 0, 0), 0);
    return jpeg.EncodeFile();
}

// Rebuilds the file from its segments and leaves out the COM ones (0xFE), to match what jpegtran
// writes with "-copy none". A file that ParseJpeg refuses comes out empty.
QByteArray WithoutComments(const QByteArray& file)
{
    QByteArray out;
    for (const Segment& segment : ParseJpeg(file)) {
        if (segment.marker == 0xFE)
            continue;
        out.append(char(0xFF)).append(char(segment.marker));
        if (segment.marker == 0xD8 || segment.marker == 0xD9)
            continue;
        // Adds back the two length bytes that Segment leaves out. The entropy bytes follow the SOS
        // header and are not counted in its length.
        int length = int(segment.data.size()) + 2;
        out.append(char(length >> 8)).append(char(length & 0xFF)).append(segment.data).append(segment.entropy);
    }
    return out;
}

} // namespace

// An entry is (base x scale + 50) / 100 with halves rounded to even. At quality 75 the scale is
// 50: base 16 gives 8.5 and becomes 8, base 14 gives 7.5 and also becomes 8. Ordinary integer
// division would give 7 for the second. The last two rows check the limits 1 and 255, since a
// quantiser may not be 0 and has to fit in one byte.
TEST(JpegQuality, ScalesTheBaseTablesWithHalvesToEven)
{
    struct Case { int quality; std::vector<int> firstLuminance; };
    const Case cases[] = {
        {75, {8, 6, 6, 8, 6, 6, 8, 8}},
        {50, {16, 12, 12, 14, 12, 10, 16, 14}},
        {16, {50}},   // scale 312 (312.5 to even); 313 would give 51
        {100, std::vector<int>(64, 1)},
        {1, std::vector<int>(64, 255)},
    };
    for (const Case& c : cases) {
        cJpeg jpeg;
        jpeg.SetQuality(c.quality);
        auto table = Luminance(jpeg);
        for (std::size_t i = 0; i < c.firstLuminance.size(); ++i)
            EXPECT_EQ(table[i], c.firstLuminance[i]) << "quality " << c.quality << " entry " << i;
        EXPECT_EQ(jpeg.Quality(), c.quality);
    }
    // No quality is set here, so these are the tables a new object starts with.
    cJpeg jpeg;
    EXPECT_EQ(jpeg.QuantTables(1).Qk[0], 9);     // chrominance (17 x 50 + 50) / 100
    // 0.35355... squared is 0.125; divided by the table entry 8 this gives 0.015625. The divisor
    // thus holds the quantiser as a factor to multiply by.
    EXPECT_FLOAT_EQ(jpeg.QuantTables(0).divisors[0], float(0.353553390593273 * 0.353553390593273 / 8));
}

// Unlike a bad sampling value, a bad quality does not throw; both the number and the tables stay
// as they were.
TEST(JpegQuality, OutOfRangeValuesAreIgnored)
{
    cJpeg jpeg;
    jpeg.SetQuality(40);
    auto before = Luminance(jpeg);
    jpeg.SetQuality(0);
    jpeg.SetQuality(101);
    EXPECT_EQ(jpeg.Quality(), 40);
    EXPECT_EQ(Luminance(jpeg), before);
}

// Covers the default layout, greyscale and refused values. A single component always ends up as 1
// x 1, even when 2 x 2 was asked for, and HMax follows it.
TEST(JpegSampling, LayoutsAndInvalidValues)
{
    cJpeg jpeg;
    EXPECT_EQ(jpeg.Components().size(), 3u);
    EXPECT_EQ(jpeg.HMax(), 2);
    jpeg.SetSamplingFrequencies(2, 2, 0, 0, 0, 0);
    ASSERT_EQ(jpeg.Components().size(), 1u);
    EXPECT_EQ(jpeg.Components()[0].H, 1);
    EXPECT_EQ(jpeg.HMax(), 1);

    jpeg.SetSamplingFrequencies(4, 4, 1, 1, 1, 1);
    // The refused sets have a 0 beside a used factor, a 0 in the first component, or a factor
    // above 4, the last also in greyscale.
    for (auto bad : {std::array<int, 6>{1, 1, 0, 1, 1, 1}, {0, 1, 1, 1, 1, 1}, {5, 1, 0, 0, 0, 0}, {1, 1, 1, 1, 1, 5}}) {
        try {
            jpeg.SetSamplingFrequencies(bad[0], bad[1], bad[2], bad[3], bad[4], bad[5]);
            ADD_FAILURE() << "accepted " << bad[0] << bad[1] << bad[2] << bad[3] << bad[4] << bad[5];
        } catch (const ImagingError& error) {
            EXPECT_EQ(error.number(), 1);
            EXPECT_EQ(error.description(), "Invalid Sampling Value");
        }
    }
    // Still the 4 x 4 layout set before the loop: a refused call must not leave a half-changed
    // one.
    EXPECT_EQ(jpeg.Components().size(), 3u);
    EXPECT_EQ(jpeg.HMax(), 4);
}

// A segment length is 16 bits and counts its own two bytes, which leaves 65535 - 2 = 65533 for the
// text. The refused call keeps the earlier comment.
TEST(JpegComment, LongerThan65533CharactersIsRefused)
{
    cJpeg jpeg;
    jpeg.SetComment("kept");
    EXPECT_THROW(jpeg.SetComment(QString(65534, 'x')), ImagingError);
    EXPECT_EQ(jpeg.Comment(), "kept");
    jpeg.SetComment(QString(65533, 'x'));
    EXPECT_EQ(jpeg.Comment().size(), 65533);
}

// The single pixel has to be repeated over the whole 8 x 8 block. If the padding were another
// colour, some AC coefficients would not be 0.
TEST(JpegSampleHDC, OnePixelGivesOneFlatBlockPerComponent)
{
    QImage picture(1, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(200, 100, 50));
    DeviceContext context(&picture);
    cJpeg jpeg;
    jpeg.SetSamplingFrequencies(1, 1, 1, 1, 1, 1);
    ASSERT_EQ(jpeg.SampleHDC(&context, 1, 1, 0, 0), 0);
    // Y, Cb and Cr of the pixel, with Y shifted down by 128 and the chroma values already centred
    // on 0. Y is 124.2 - 128 = -3.8, for instance.
    const float samples[3] = {0.299f * 200 + 0.587f * 100 + 0.114f * 50 - 128,
                              -0.16874f * 200 - 0.33126f * 100 + 0.5f * 50,
                              0.5f * 200 - 0.41869f * 100 - 0.08131f * 50};
    for (int c = 0; c < 3; ++c) {
        const auto& component = jpeg.Components()[std::size_t(c)];
        ASSERT_EQ(component.coefficients.size(), 64u);
        EXPECT_EQ(component.Ci, c + 1);
        // A flat block: DC = 8 x sample / Q, every AC coefficient 0.
        int q = jpeg.QuantTables(c == 0 ? 0 : 1).Qk[0];
        // The stored coefficient is a whole number, so it may differ from the exact value by one
        // half; the extra 0.0001 absorbs float error. Y gives 8 x -3.8 / 8 = -3.8.
        EXPECT_NEAR(component.coefficients[0], 8 * samples[c] / q, 0.5001);
        for (int k = 1; k < 64; ++k)
            EXPECT_EQ(component.coefficients[std::size_t(k)], 0) << "component " << c << " coefficient " << k;
    }
}

// Component sizes round up: at 2 x 2 sampling, 7 luminance columns need 4 chrominance columns.
// Stored widths are then padded to whole blocks, 7 to 8.
TEST(JpegSampleHDC, ComponentSizesFollowTheSampling)
{
    QImage picture = PhotoLikePicture(17, 7);
    DeviceContext context(&picture);
    cJpeg jpeg;   // 2x2, 1x1, 1x1
    ASSERT_EQ(jpeg.SampleHDC(&context, 7, 7, 0, 0), 0);
    EXPECT_EQ(jpeg.Components()[0].width, 7);
    EXPECT_EQ(jpeg.Components()[0].paddedWidth, 8);
    EXPECT_EQ(jpeg.Components()[1].width, 4);
    EXPECT_EQ(jpeg.Components()[2].height, 4);
    EXPECT_EQ(jpeg.Components()[2].coefficients.size(), 64u);

    jpeg.SetSamplingFrequencies(1, 1, 0, 0, 0, 0);
    ASSERT_EQ(jpeg.SampleHDC(&context, 17, 7, 0, 0), 0);
    EXPECT_EQ(jpeg.Components()[0].coefficients.size(), 3u * 64u);   // column 16 and seven copies of it
}

// A result of 1 means that sampling failed. The width read afterwards equals that of the last
// refused call, but the coefficients stay empty, which is why EncodeFile throws.
TEST(JpegSampleHDC, FailsWithoutAContextAndKeepsTheStores)
{
    cJpeg jpeg;
    QImage picture = PhotoLikePicture(4, 4);
    DeviceContext context(&picture);
    EXPECT_EQ(jpeg.SampleHDC(&context, 65535, 65535, 0, 0), 1);   // a working bitmap beyond 2 GB
    EXPECT_EQ(jpeg.SampleHDC(&context, 0, 8, 0, 0), 1);
    EXPECT_EQ(jpeg.SampleHDC(nullptr, 8, 8, 0, 0), 1);
    EXPECT_EQ(jpeg.SampledWidth(), 8);
    EXPECT_TRUE(jpeg.Components()[0].coefficients.empty());
    try {
        jpeg.EncodeFile();
        ADD_FAILURE() << "encoded without a picture";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.number(), ErrorSubscriptOutOfRange);
    }
}

// Progress must not go backwards. Sampling reports up to 80, and the writer carries on to 100.
TEST(JpegSampleHDC, ReportsProgressBelow80ThenTheWriterTo100)
{
    ScopedRecordingStatusDisplay progress;
    QImage picture = PhotoLikePicture(40, 40);
    Encode(picture, 75, {1, 1, 1, 1, 1, 1});
    ASSERT_FALSE(progress.events.isEmpty());
    double previous = 0;
    bool saw80 = false;
    for (const auto& event : progress.events) {
        ASSERT_EQ(event.kind, RecordingStatusDisplay::Event::Update);
        EXPECT_GE(event.value, previous);
        // The flag is set after this check, so the first event at 80 is still held to the limit
        // and later ones are free to exceed it.
        if (!saw80) {
            EXPECT_LE(event.value, 80);
        }
        saw80 = saw80 || event.value == 80;
        previous = event.value;
    }
    EXPECT_TRUE(saw80);
    EXPECT_EQ(progress.events.last().value, 100);
    EXPECT_FALSE(progress.windowShown());
}

// The table is built in two steps: BuildOptimalHuffmanTable fills BITS and HUFFVAL, then
// ExpandHuffmanTable derives code and length per symbol. The lone symbol gets code 0 and leaves
// code 1 unused, because JPEG does not allow a code made up of ones.
TEST(JpegHuffman, OneSymbolGetsTheOneBitCodeZero)
{
    std::array<long, 257> counts{};
    counts[5] = 40;
    cJpeg::HuffmanTable table;
    cJpeg::BuildOptimalHuffmanTable(counts, table);
    cJpeg::ExpandHuffmanTable(table);
    EXPECT_EQ(table.BITS[0], 1);
    EXPECT_EQ(table.HUFFVAL, std::vector<std::uint8_t>{5});
    EXPECT_EQ(table.codeLength[5], 1);
    EXPECT_EQ(table.code[5], 0);
    // Building uses up the counts and leaves them at zero, so a caller that needs them later must
    // keep a copy.
    EXPECT_EQ(counts, (std::array<long, 257>{}));
}

TEST(JpegHuffman, LongCodesAreLimitedTo16BitsAndNoCodeIsAllOnes)
{
    // Fibonacci counts make a maximally skewed tree, far deeper than 16 levels.
    std::array<long, 257> counts{};
    long a = 1, b = 1;
    for (int symbol = 0; symbol < 30; ++symbol) {
        counts[std::size_t(symbol)] = a;
        long next = a + b;
        a = b;
        b = next;
    }
    cJpeg::HuffmanTable table;
    cJpeg::BuildOptimalHuffmanTable(counts, table);
    cJpeg::ExpandHuffmanTable(table);
    double kraft = 0;
    int total = 0;
    for (int length = 1; length <= 16; ++length) {
        total += table.BITS[std::size_t(length - 1)];
        // Sums the share of the code space in use. A full tree would reach exactly 1; staying
        // below it leaves room for the forbidden all-ones code. Powers of two add up exactly in a
        // double.
        kraft += table.BITS[std::size_t(length - 1)] / std::pow(2.0, length);
    }
    EXPECT_EQ(total, 30);
    EXPECT_LT(kraft, 1.0);
    for (int symbol = 0; symbol < 30; ++symbol) {
        ASSERT_GE(table.codeLength[std::size_t(symbol)], 1);
        ASSERT_LE(table.codeLength[std::size_t(symbol)], 16);
        // For a length of 3 the forbidden code is (1 << 3) - 1 = 7, binary 111.
        EXPECT_NE(table.code[std::size_t(symbol)], (1u << table.codeLength[std::size_t(symbol)]) - 1);
    }
    // The most frequent symbol has the shortest code.
    EXPECT_LE(table.codeLength[29], table.codeLength[0]);
}

// Fixes the order and content of the segments for a colour file: SOI, APP0, comment, two DQT,
// SOF0, four DHT, SOS, EOI. A change in the order of writing shows up here first.
TEST(JpegFile, ColourFileHoldsExactlyTheSegmentsOfTheSaver)
{
    QByteArray file = Encode(PhotoLikePicture(24, 16), 75, {1, 1, 1, 1, 1, 1});
    auto segments = ParseJpeg(file);
    std::vector<int> markers;
    for (const Segment& segment : segments)
        markers.push_back(segment.marker);
    EXPECT_EQ(markers, (std::vector<int>{0xD8, 0xE0, 0xFE, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));
    // Fatal, since the checks below index the segments directly.
    ASSERT_EQ(segments.size(), 12u);
    EXPECT_EQ(segments[1].data, QByteArray("JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 14));
    EXPECT_EQ(segments[2].data, QByteArray(18, ' ') + "\r\n" + QByteArray(42, ' ') + "\r\n" + QByteArray(57, ' '));
    // One byte for precision and table number, then 64 entries of one byte.
    EXPECT_EQ(segments[3].data.size(), 65);
    EXPECT_EQ(segments[3].data[0], 0);
    EXPECT_EQ(segments[3].data[1], 8);
    EXPECT_EQ(segments[4].data[0], 1);
    // Precision 8, height 00 10 = 16, width 00 18 = 24, then three components of number, sampling
    // and quantisation table. The byte 11 means H = 1 and V = 1.
    EXPECT_EQ(segments[5].data, QByteArray("\x08\x00\x10\x00\x18\x03\x01\x11\x00\x02\x11\x01\x03\x11\x01", 15));
    // The high half of this byte is the class, 0 for DC and 1 for AC; the low half is the table
    // number, 0 for luminance and 1 for chrominance.
    EXPECT_EQ(segments[6].data[0], 0x00);
    EXPECT_EQ(segments[7].data[0], 0x10);
    EXPECT_EQ(segments[8].data[0], 0x01);
    EXPECT_EQ(segments[9].data[0], 0x11);
    EXPECT_EQ(segments[10].data, QByteArray("\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00", 10));
    // No restart markers anywhere in the coded data.
    for (qsizetype i = 0; i + 1 < segments[10].entropy.size(); ++i)
        if (static_cast<unsigned char>(segments[10].entropy[i]) == 0xFF) {
            EXPECT_EQ(segments[10].entropy[i + 1], 0) << "at " << i;
        }
}

TEST(JpegFile, UserCommentComesBeforeTheFixedOneAndGreyscaleHasOneTableEach)
{
    QByteArray file = Encode(PhotoLikePicture(9, 9), 50, {1, 1, 0, 0, 0, 0}, QString::fromUtf8("caf\xC3\xA9"));
    auto segments = ParseJpeg(file);
    std::vector<int> markers;
    for (const Segment& segment : segments)
        markers.push_back(segment.marker);
    EXPECT_EQ(markers, (std::vector<int>{0xD8, 0xE0, 0xFE, 0xFE, 0xDB, 0xC0, 0xC4, 0xC4, 0xDA, 0xD9}));
    // The accented letter takes two bytes in UTF-8 but is written as the single byte E9.
    EXPECT_EQ(segments[2].data, QByteArray("caf\xE9"));
    // The frame header length is 8 + 3 per component and the scan header length 6 + 2 per
    // component, so one component gives 11 and 8.
    EXPECT_EQ(segments[5].data.size() + 2, 11);
    EXPECT_EQ(segments[8].data.size() + 2, 8);
    EXPECT_EQ(segments[6].data[0], 0x00);
    EXPECT_EQ(segments[7].data[0], 0x10);
}

// Both problems surface when the file is made, not earlier: SetComment takes the snowman and
// SampleHDC accepts 65536 columns. The frame header has 16 bits for the width, so 65535 is the
// largest it can hold.
TEST(JpegFile, CommentWithoutAnAnsiCodeAndOversizedPicturesAreOverflows)
{
    cJpeg jpeg;
    jpeg.SetComment(QString::fromUtf8("\xE2\x98\x83"));
    QImage small = PhotoLikePicture(8, 8);
    DeviceContext context(&small);
    ASSERT_EQ(jpeg.SampleHDC(&context, 8, 8, 0, 0), 0);
    EXPECT_THROW(jpeg.EncodeFile(), ImagingError);

    QImage wide(65536, 1, QImage::Format_RGB32);
    wide.fill(Qt::gray);
    DeviceContext wideContext(&wide);
    cJpeg tooWide;
    ASSERT_EQ(tooWide.SampleHDC(&wideContext, 65536, 1, 0, 0), 0);
    QTemporaryDir folder;
    try {
        tooWide.SaveFile(folder.filePath("wide.jpg"));
        ADD_FAILURE() << "wrote a picture wider than 65535 pixels";
    } catch (const ImagingError& error) {
        EXPECT_EQ(error.number(), ErrorOverflow);
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("wide.jpg")));
    // Hidden files are listed too, so that a temporary file left behind by the failed save is
    // noticed.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// SaveFile answers 1 for an empty name and 2 for the existing target, whose content must survive.
// Two saves from one sampling give equal bytes, so saving must not use up the coefficients.
TEST(JpegFile, SaveFileNeverReplacesAFile)
{
    QTemporaryDir folder;
    QImage picture = PhotoLikePicture(16, 16);
    DeviceContext context(&picture);
    cJpeg jpeg;
    ASSERT_EQ(jpeg.SampleHDC(&context, 16, 16, 0, 0), 0);
    EXPECT_EQ(jpeg.SaveFile(QString()), 1);
    const QString target = folder.filePath("picture.jpg");
    WriteFile(target, "old");
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    EXPECT_EQ(jpeg.SaveFile(target), 2);
    EXPECT_EQ(ReadFile(target), "old");
    EXPECT_EQ(jpeg.SaveFile(folder.filePath("a.jpg")), 0);
    EXPECT_EQ(jpeg.SaveFile(folder.filePath("b.jpg")), 0);
    EXPECT_EQ(ReadFile(folder.filePath("a.jpg")), ReadFile(folder.filePath("b.jpg")));
    EXPECT_EQ(ReadFile(folder.filePath("a.jpg")), jpeg.EncodeFile());
}

// Outside readers: libjpeg-turbo's djpeg in strict mode (any warning fails) and jpegtran's
// rebuilt optimal tables.
class JpegDecodes : public ::testing::Test {
protected:
    // Skipping in SetUp also skips the test body, so machines without the tools report a skip
    // rather than a failure.
    void SetUp() override
    {
        djpeg = FindTool("djpeg");
        jpegtran = FindTool("jpegtran");
        if (djpeg.isEmpty() || jpegtran.isEmpty())
            GTEST_SKIP() << "djpeg and jpegtran (libjpeg-turbo-progs) are needed";
    }
    // Greyscale output arrives as PGM and colour as PPM, and ReadNetpbm takes both. If the tool
    // fails the picture is null, which callers notice by its size or by a Psnr of -1.
    QImage Decode(const QByteArray& file, bool grey)
    {
        ToolResult result = RunTool(djpeg, {"-strict", grey ? "-grayscale" : "-rgb", "-pnm"}, file);
        EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
        EXPECT_TRUE(result.errors.isEmpty()) << result.errors.constData();
        return ReadNetpbm(result.output);
    }
    QString djpeg, jpegtran;
};

// Sizes that are not multiples of the block or MCU test the padding at the right and lower edges.
// The required PSNR falls with the quality, from 45 dB at 100 to 12 dB at 1, and is lower for
// several layouts with reduced chrominance.
TEST_F(JpegDecodes, EveryLayoutAndSizeIsReadStrictlyWithinTheExpectedError)
{
    struct Case { int width, height; std::array<int, 6> sampling; int quality; double minimumPsnr; };
    const std::array<int, 6> s444{1, 1, 1, 1, 1, 1}, s420{2, 2, 1, 1, 1, 1}, grey{1, 1, 0, 0, 0, 0};
    const Case cases[] = {
        {1, 1, s444, 75, 30}, {1, 1, s420, 75, 30}, {7, 7, s420, 75, 24}, {17, 9, s444, 90, 34},
        {33, 31, s420, 75, 26}, {100, 75, s444, 95, 38}, {100, 75, s444, 75, 31}, {100, 75, s444, 30, 27},
        {100, 75, s444, 5, 20}, {64, 64, grey, 75, 31}, {65, 47, {2, 1, 1, 1, 1, 1}, 80, 28},
        {31, 33, {1, 2, 1, 1, 1, 1}, 80, 28}, {40, 40, {4, 4, 1, 1, 1, 1}, 85, 24}, {40, 24, {2, 2, 1, 2, 2, 1}, 85, 28},
        {50, 30, s444, 100, 45}, {50, 30, s444, 1, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " sampling " << c.sampling[0] << c.sampling[1]
                                        << c.sampling[2] << c.sampling[3] << " quality " << c.quality);
        QImage picture = PhotoLikePicture(c.width, c.height, std::uint32_t(c.quality));
        const bool isGrey = c.sampling[2] == 0;
        QByteArray file = Encode(picture, c.quality, c.sampling);
        QImage decoded = Decode(file, isGrey);
        ASSERT_EQ(decoded.size(), picture.size());
        // A greyscale file holds no colour, so it is compared with the grey version of the source;
        // against the colour picture the lost chrominance would count as error.
        double psnr = Psnr(decoded, isGrey ? imaging_test::Luminance(picture) : picture);
        EXPECT_GE(psnr, c.minimumPsnr);
    }
}

// Starting from 0 also catches a failed decode, as its -1 is not greater.
TEST_F(JpegDecodes, HigherQualityGivesLowerError)
{
    QImage picture = PhotoLikePicture(96, 64);
    double previous = 0;
    for (int quality : {10, 40, 75, 90, 100}) {
        double psnr = Psnr(Decode(Encode(picture, quality, {1, 1, 1, 1, 1, 1}), false), picture);
        EXPECT_GT(psnr, previous) << "quality " << quality;
        previous = psnr;
    }
}

// jpegtran keeps the coefficients but builds its own optimal Huffman tables, so equal bytes mean
// that tables and coding agree with libjpeg's. With 2 x 2 sampling, 37 x 29 does not fill its last
// MCUs, so the blocks that complete them must agree as well.
TEST_F(JpegDecodes, JpegtranRebuildsTheSameFileMinusTheComments)
{
    struct Case { int width, height; std::array<int, 6> sampling; int quality; };
    const Case cases[] = {
        {120, 80, {1, 1, 1, 1, 1, 1}, 75}, {57, 33, {1, 1, 1, 1, 1, 1}, 90}, {8, 8, {1, 1, 1, 1, 1, 1}, 100},
        {45, 45, {1, 1, 1, 1, 1, 1}, 1}, {64, 40, {1, 1, 0, 0, 0, 0}, 60}, {37, 29, {2, 2, 1, 1, 1, 1}, 75},
        {1, 1, {2, 2, 1, 1, 1, 1}, 75}, {24, 24, {2, 2, 1, 1, 1, 1}, 75}, {40, 17, {2, 1, 1, 1, 1, 1}, 85},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " quality " << c.quality << " H1 " << c.sampling[0]);
        QByteArray file = Encode(PhotoLikePicture(c.width, c.height, 7), c.quality, c.sampling, "comment");
        ToolResult result = RunTool(jpegtran, {"-copy", "none", "-optimize"}, file);
        ASSERT_EQ(result.exitCode, 0) << result.errors.constData();
        // Comparing inside EXPECT_TRUE keeps the binary contents of both files out of the failure
        // message.
        EXPECT_TRUE(result.output == WithoutComments(file)) << "jpegtran built other tables or coded otherwise";
    }
}

TEST_F(JpegDecodes, TheLargestSizesEncode)
{
    // libjpeg reads up to 65500 pixels a side; the file format holds 65535.
    for (QSize size : {QSize(65500, 2), QSize(3, 65500)}) {
        QImage picture = PhotoLikePicture(size.width(), size.height());
        QImage decoded = Decode(Encode(picture, 90, {1, 1, 1, 1, 1, 1}), false);
        ASSERT_EQ(decoded.size(), size);
        EXPECT_GE(Psnr(decoded, picture), 30);
    }
    // These sizes are beyond what libjpeg reads, so the file is checked through its own header
    // instead of being decoded.
    for (QSize size : {QSize(65535, 1), QSize(1, 65535)}) {
        auto segments = ParseJpeg(Encode(PhotoLikePicture(size.width(), size.height()), 75, {2, 2, 1, 1, 1, 1}));
        ASSERT_EQ(segments.size(), 12u);
        ASSERT_EQ(segments[5].marker, 0xC0);
        // Byte 0 is the precision, bytes 1 and 2 the height, 3 and 4 the width. Unsigned access
        // matters because 65535 is FF FF: 255 x 256 + 255.
        const auto* frame = reinterpret_cast<const unsigned char*>(segments[5].data.constData());
        EXPECT_EQ(frame[1] * 256 + frame[2], size.height());
        EXPECT_EQ(frame[3] * 256 + frame[4], size.width());
        EXPECT_EQ(segments.back().marker, 0xD9);
    }
}
