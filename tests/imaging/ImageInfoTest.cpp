/*
 * Checks that cImageInfo::ReadImageInfo takes kind, width and height from a file's bytes, and how
 * it answers input that is cut, missing or garbled. Small helpers build bare headers byte by byte;
 * Probe writes such bytes to a temporary file, reads them back and returns the findings for
 * comparison with a table. The other tests call the reader directly because they also need the
 * path, the file size or a really saved picture. Kinds are plain numbers here: 1 GIF, 2 JPEG, 3
 * PNG, 4 BMP, 0 not recognised.
 */
#include "ImagingTestSupport.h"
#include "platform/SkinnedMessageBox.h"
#include "imaging/SaveJPG.h"
#include "imaging/cImageInfo.h"

#include <QBuffer>

using namespace imaging;
using namespace imaging_test;

namespace {

// Gives 33 bytes, with the width at offset 16 and the height at 20, highest byte first. The CRC
// stays zero, so this suits a header reader but not a full decoder.
QByteArray Png(std::uint32_t width, std::uint32_t height)
{
    // The length is passed because the literal holds zero bytes, at which QByteArray would
    // otherwise stop.
    QByteArray bytes("\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR", 16);
    for (std::uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.append(char((value >> shift) & 0xFF));
    bytes.append(QByteArray("\x08\x02\0\0\0\0\0\0\0", 9));
    return bytes;
}

// Gives 54 bytes, with the width at offset 18 and the height at 22, lowest byte first. A negative
// height, which marks rows stored top-down, goes through the unsigned cast: -100 becomes 9C FF FF
// FF.
QByteArray Bmp(std::int32_t width, std::int32_t height)
{
    QByteArray bytes("BM", 2);
    bytes.append(QByteArray(16, '\0'));
    for (std::int32_t value : {width, height})
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((std::uint32_t(value) >> shift) & 0xFF));
    bytes.append(QByteArray(28, '\0'));
    return bytes;
}

// An applicationLength of 0 leaves the APP1 segment out; otherwise it must be at least 2, since it
// counts its own two length bytes. 40000 is written as 9C 40 and followed by 39998 bytes of
// filler.
QByteArray Jpeg(int frameMarker, int width, int height, int applicationLength)
{
    QByteArray bytes("\xFF\xD8", 2);
    if (applicationLength > 0) {
        bytes.append(QByteArray("\xFF\xE1", 2)).append(char(applicationLength >> 8)).append(char(applicationLength & 0xFF));
        bytes.append(QByteArray(applicationLength - 2, '\xFF'));   // 0xFF bytes that look like markers
    }
    bytes.append(char(0xFF)).append(char(frameMarker)).append(QByteArray("\0\x11\x08", 3));
    // A JPEG frame header stores the height before the width.
    bytes.append(char(height >> 8)).append(char(height & 0xFF)).append(char(width >> 8)).append(char(width & 0xFF));
    bytes.append(QByteArray(20, '\0'));
    return bytes;
}

struct Probed {
    std::int64_t width, height;
    int type;
    int messages;
};

Probed Probe(const QByteArray& bytes)
{
    QTemporaryDir folder;
    // Without an extension, the name gives no hint of the kind.
    QString path = folder.filePath("picture");
    WriteFile(path, bytes);
    platform::ScopedRecordingSkinnedMessageBox boxes;
    cImageInfo info;
    const std::optional<platform::Error> problem = info.ReadImageInfo(path);
    EXPECT_TRUE(boxes.shown().isEmpty()); // the caller shows the problem
    return {info.ImageWidth(), info.ImageHeight(), info.ImageType(), problem ? 1 : 0};
}

QByteArray gifHeader()
{
    // Sizes are lowest byte first: 00 80 is 32768, which a signed 16-bit read would turn negative,
    // and 10 00 is 16.
    QByteArray gif("GIF89a\x00\x80\x10\x00", 10);
    gif.append(QByteArray(10, '\0'));
    return gif;
}

} // namespace

// The sizes are picked to expose narrow reads: 65636 cut to 16 bits would come out as 100. Unknown
// content is not an error, so those rows expect type 0 and also no problem.
TEST(cImageInfo, FindsKindsAndFullSizes)
{
    struct Case { const char* name; QByteArray bytes; Probed expected; };
    QByteArray gif = gifHeader();
    // The size ends at the eleventh byte (height 00 20, width 00 40), yet the same data cut to
    // twelve bytes must give type 0 and no problem.
    QByteArray thirteen("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x20\x00\x40\x03\x01", 13);
    const Case cases[] = {
        {"PNG", Png(200, 100), {200, 100, 3, 0}},
        {"PNG wider than 16 bits", Png(65536 + 100, 3), {65636, 3, 3, 0}},
        {"GIF with the top bit set", gif, {32768, 16, 1, 0}},
        {"bottom-up BMP", Bmp(640, 480), {640, 480, 4, 0}},
        {"top-down BMP", Bmp(64, -100), {64, 100, 4, 0}},
        {"baseline JPEG", Jpeg(0xC0, 320, 200, 0), {320, 200, 2, 0}},
        {"progressive JPEG after a long segment", Jpeg(0xC2, 3000, 2500, 40000), {3000, 2500, 2, 0}},
        {"thirteen bytes", thirteen, {64, 32, 2, 0}},
        {"twelve bytes", thirteen.left(12), {0, 0, 0, 0}},
        {"text", QByteArray("just some text, no picture at all\r\n"), {0, 0, 0, 0}},
        {"unrecognised frame header", Jpeg(0xC5, 10, 10, 0), {0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        Probed probed = Probe(c.bytes);
        EXPECT_EQ(probed.type, c.expected.type) << c.name;
        EXPECT_EQ(probed.width, c.expected.width) << c.name;
        EXPECT_EQ(probed.height, c.expected.height) << c.name;
        EXPECT_EQ(probed.messages, 0) << c.name;
    }
}

TEST(cImageInfo, ATruncatedHeaderAnswersTheProblemAndKeepsWhatWasFound)
{
    QTemporaryDir folder;
    struct Case { QByteArray bytes; int type; };
    // The kind is kept once its signature has been read: "BM" alone still gives 4, and the PNG cut
    // at 18 bytes, in the middle of its width, still gives 3.
    const Case cases[] = {{QByteArray("BM"), 4}, {QByteArray(), 0}, {Png(200, 100).left(18), 3}, {QByteArray("G"), 0}};
    for (const Case& c : cases) {
        QString path = folder.filePath("cut.bmp");
        WriteFile(path, c.bytes);
        platform::ScopedRecordingSkinnedMessageBox boxes;
        cImageInfo info;
        const std::optional<platform::Error> problem = info.ReadImageInfo(path);
        EXPECT_EQ(info.ImageType(), c.type);
        EXPECT_EQ(info.FileSize(), c.bytes.size());
        EXPECT_TRUE(boxes.shown().isEmpty());
        // Must be fatal, as the next lines dereference the optional.
        ASSERT_TRUE(problem.has_value());
        EXPECT_EQ(problem->file(), path);
        // The window's box (imaging/windows/ProbeFailureBox.h) shows these words after its own.
        EXPECT_TRUE(problem->words().contains(path));
    }
    platform::ScopedRecordingSkinnedMessageBox boxes;
    cImageInfo info;
    const std::optional<platform::Error> missing = info.ReadImageInfo(folder.filePath("missing.png"));
    ASSERT_TRUE(missing.has_value());
    EXPECT_TRUE(missing->words().contains(folder.filePath("missing.png")));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(info.ImageType(), 0);
}

TEST(cImageInfo, RealFilesAreRecognised)
{
    QTemporaryDir folder;
    QImage picture = PhotoLikePicture(123, 45);
    for (const char* format : {"PNG", "BMP"}) {
        QString path = folder.filePath(QString("p.") + format);
        ASSERT_TRUE(picture.save(path, format));
        cImageInfo info;
        info.ReadImageInfo(path);
        EXPECT_EQ(info.ImageWidth(), 123) << format;
        EXPECT_EQ(info.ImageHeight(), 45) << format;
    }
    QString path = folder.filePath("p.jpg");
    SavePictureAsJPEG(picture, path, 10, 0, 0, 0, 0, true);
    cImageInfo info;
    info.ReadImageInfo(path);
    EXPECT_EQ(info.ImageType(), 2);
    EXPECT_EQ(info.ImageWidth(), 123);
}

// Mostly asserts by finishing: a crash or an endless loop is the failure looked for. Short
// prefixes try each cut up to 80 bytes, then random damage reaches places further in.
TEST(cImageInfo, CutAndGarbledFilesNeverCrashOrHang)
{
    QImage picture = PhotoLikePicture(40, 30);
    std::vector<QByteArray> files = {Png(200, 100), Bmp(20, 20), Jpeg(0xC0, 300, 200, 100), gifHeader()};
    for (const char* format : {"PNG", "BMP", "JPG"}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, format);
        files.push_back(bytes);
    }
    QTemporaryDir folder;
    QString path = folder.filePath("fuzz");
    // A fixed seed gives the same damage on each run, so a failure can be repeated.
    std::uint32_t state = 99;
    platform::ScopedRecordingSkinnedMessageBox boxes;
    for (const QByteArray& file : files) {
        for (qsizetype length = 0; length <= std::min<qsizetype>(file.size(), 80); ++length) {
            WriteFile(path, file.left(length));
            cImageInfo info;
            info.ReadImageInfo(path);
            EXPECT_GE(info.ImageWidth(), 0);
        }
        for (int round = 0; round < 200; ++round) {
            QByteArray garbled = file;
            for (int n = 0; n < 4; ++n) {
                state = state * 1664525u + 1013904223u;
                // The position comes from the bits above the lowest eight, which repeat quickly in
                // this kind of generator. The modulo needs a file that is not empty.
                garbled[qsizetype((state >> 8) % std::uint32_t(garbled.size()))] = char(state >> 24);
            }
            WriteFile(path, garbled);
            cImageInfo info;
            info.ReadImageInfo(path);
        }
    }
}
