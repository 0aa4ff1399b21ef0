// Frame and title-screen pictures are read by the one reader their signature or name points to;
// whatever that reader cannot read goes to the search through every reader. The pictures read
// must be those that the search alone gives.
#include "storage/windows/FrameDrawing.h"
#include "TempFolder.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <gtest/gtest.h>

namespace {

QByteArray Encoded(const char* format)
{
    QImage picture(37, 23, QImage::Format_RGB32);
    picture.fill(QColor(10, 200, 30));
    QPainter(&picture).fillRect(5, 5, 10, 10, QColor(250, 20, 90));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

QImage SearchedByContent(const QString& path)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    return reader.read();
}

TEST(PictureReading, EveryKindReadsAsTheSearchThroughEveryReaderReadsIt)
{
    TempFolder folder;
    const QByteArray jpeg = Encoded("JPEG");
    const QByteArray bmp = Encoded("BMP");
    const QByteArray png = Encoded("PNG");
    // Qt writes no GIF: a white picture of one pixel.
    const QByteArray gif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00"
                         ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                         35);
    const struct {
        const char* name;
        QByteArray bytes;
        bool readable; // by content
    } cases[] = {
        {"hall.jpg", jpeg, true},
        {"hall.005", jpeg, true},          // a distributed game hides the kind in the name
        {"hall.bmp", jpeg, true},          // a name that says another kind
        {"door.bmp", bmp, true},
        {"door.png", png, true},
        {"door.gif", gif, true},
        {"door.ppm", Encoded("PPM"), true}, // no signature of the usual kinds: the search finds it
        {"cut.jpg", jpeg.left(jpeg.size() - 2), true}, // without its end marker
        {"cut.bmp", bmp.left(20), false},
        {"sign.jpg", QByteArray("\xFF\xD8\xFF") + QByteArray(40, 'x'), false}, // a signature, then garbage
        {"sign.png", QByteArray("\x89PNG\r\n\x1A\n") + QByteArray(40, 'x'), false},
        {"empty.jpg", QByteArray(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.write(c.name, c.bytes);
        const QImage searched = SearchedByContent(path);
        ASSERT_EQ(!searched.isNull(), c.readable);
        QString error;
        const QImage byContent = storage::LoadPictureByContent(path, error);
        EXPECT_EQ(byContent, searched);
        EXPECT_EQ(error.isEmpty(), c.readable) << qPrintable(error);
        if (!c.readable)
            EXPECT_TRUE(error.contains(path)) << qPrintable(error);
        EXPECT_EQ(storage::LoadPictureByName(path), QImageReader(path).read());
    }
}

} // namespace
