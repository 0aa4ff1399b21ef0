// Icons and cursors that our writer writes load pixel for pixel through Qt's reader of icons and
// through the game's picture reader that loads an item's icon; a cursor's hot spot reaches the
// game's pointer.
#include "storage/IconFile.h"
#include "storage/windows/FrameDrawing.h"
#include "storage/windows/GameCursor.h"

#include "platform/AtomicFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

storage::IconImage Picture(int side, int bitsPerPixel)
{
    storage::IconImage image;
    image.bitsPerPixel = bitsPerPixel;
    if (bitsPerPixel <= 8)
        image.palette = storage::StandardIconPalette(bitsPerPixel);
    image.pixels = QImage(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            QRgb colour = bitsPerPixel <= 8 ? image.palette[(x * 3 + y * 7) % image.palette.size()]
                                            : qRgb((x * 37) & 0xFF, (y * 59) & 0xFF, ((x + y) * 13) & 0xFF);
            if ((x + 2 * y) % 6 == 0)
                colour = 0;
            image.pixels.setPixel(x, y, colour);
        }
    return image;
}

// Compares two pictures pixel for pixel; a transparent pixel's colour does not count.
testing::AssertionResult SamePixels(const QImage& expected, QImage actual)
{
    actual = actual.convertToFormat(QImage::Format_ARGB32);
    if (actual.size() != expected.size())
        return testing::AssertionFailure() << "size " << actual.width() << "x" << actual.height();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = actual.pixel(x, y);
            if (qAlpha(want) == 0 && qAlpha(got) == 0)
                continue;
            if (want != got)
                return testing::AssertionFailure() << "pixel " << x << "," << y << " is " << std::hex << got
                                                   << " not " << want;
        }
    return testing::AssertionSuccess();
}

TEST(IconFileLoaders, EveryDepthLoadsThroughQtsIconReaderAndTheGamesPictureReader)
{
    QTemporaryDir folder;
    for (int bits : {4, 8, 24, 32}) {
        for (int side : {16, 32, 48}) {
            SCOPED_TRACE(testing::Message() << bits << " bits, " << side << " pixels");
            storage::IconFileContents contents;
            contents.images = {Picture(side, bits)};
            // The item's icon keeps a name without its extension in a distributed game.
            const QString path = folder.filePath(QStringLiteral("Key%1_%2").arg(bits).arg(side));
            storage::WriteIconFile(path, contents);

            QBuffer buffer;
            buffer.setData(platform::ReadWholeFileBytes(path));
            buffer.open(QIODevice::ReadOnly);
            QImageReader reader(&buffer, "ico");
            EXPECT_TRUE(SamePixels(contents.images[0].pixels, reader.read())) << reader.errorString().toStdString();

            QString error;
            EXPECT_TRUE(SamePixels(contents.images[0].pixels, storage::LoadPictureByContent(path, error)))
                << error.toStdString();
        }
    }
}

// An icon made elsewhere, the sample game's item: our reader sees the pixels Qt's reader sees,
// and what it writes back is read by Qt as the same picture.
TEST(IconFileLoaders, TheSampleGamesIconReadsAsQtReadsItAndWritesBackTheSame)
{
    const QString path = QStringLiteral(VH_FIXTURES_DIR "/../../samples/VarnholtKey/Areas/Key.ico");
    const storage::IconFileContents contents = storage::ReadIconFile(path);
    ASSERT_EQ(contents.images.size(), 1u);
    QImageReader qt(path, "ico");
    const QImage byQt = qt.read();
    EXPECT_TRUE(SamePixels(contents.images[0].pixels, byQt));
    QBuffer buffer;
    buffer.setData(storage::IconFileBytes(contents, "Key.ico"));
    buffer.open(QIODevice::ReadOnly);
    QImageReader again(&buffer, "ico");
    EXPECT_TRUE(SamePixels(contents.images[0].pixels, again.read()));
}

TEST(IconFileLoaders, EachImageOfSeveralReadsInItsOrder)
{
    storage::IconFileContents contents;
    contents.images = {Picture(16, 32), Picture(32, 8), Picture(48, 32)};
    QBuffer buffer;
    buffer.setData(storage::IconFileBytes(contents, "three.ico"));
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    EXPECT_EQ(reader.imageCount(), 3);
    for (int n = 0; n < 3; ++n) {
        ASSERT_TRUE(reader.jumpToImage(n));
        EXPECT_TRUE(SamePixels(contents.images[size_t(n)].pixels, reader.read())) << n;
    }
}

TEST(IconFileLoaders, ACursorsHotSpotAndPicturesReachTheGamesPointer)
{
    storage::IconFileContents contents;
    contents.kind = storage::IconFileKind::Cursor;
    contents.images = {Picture(32, 32)};
    contents.images[0].hotSpot = QPoint(9, 21);
    const QByteArray bytes = storage::IconFileBytes(contents, "hand.cur");
    const std::optional<QCursor> pointer = storage::CursorFromBytes(bytes);
    ASSERT_TRUE(pointer.has_value());
    EXPECT_EQ(pointer->hotSpot(), QPoint(9, 21));
    EXPECT_TRUE(SamePixels(contents.images[0].pixels, pointer->pixmap().toImage()));
}

} // namespace
