#include "platform/LargeImage.h"

#include <gtest/gtest.h>

// Whatever memory backs it, the picture must be laid out as QImage lays out its own, and be
// written in place and copied like any other.
TEST(LargeImage, IsLaidOutLikeAQImageOfTheSameSizeAndFormat)
{
    struct Case { QSize size; QImage::Format format; };
    const Case cases[] = {
        {QSize(1280, 1024), QImage::Format_RGB32},
        {QSize(1921, 1081), QImage::Format_ARGB32_Premultiplied},
        {QSize(2001, 1500), QImage::Format_Grayscale8}, // rows padded to whole words
        {QSize(3001, 900), QImage::Format_RGB888},
        {QSize(40, 40), QImage::Format_RGB32},          // small: a plain picture
    };
    for (const Case& c : cases) {
        QImage image = platform::MakeLargeImage(c.size, c.format);
        const QImage plain(c.size, c.format);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size(), c.size);
        EXPECT_EQ(image.format(), c.format);
        EXPECT_EQ(image.bytesPerLine(), plain.bytesPerLine()) << c.size.width();

        const uchar* before = image.constBits();
        image.fill(Qt::white);
        image.setPixelColor(c.size.width() - 1, c.size.height() - 1, Qt::black);
        EXPECT_EQ(image.constBits(), before) << "written in place";
        const QImage copy = image.copy();
        image.fill(Qt::black);
        EXPECT_EQ(copy.pixelColor(0, 0), QColor(Qt::white));
        EXPECT_EQ(copy.pixelColor(c.size.width() - 1, c.size.height() - 1), QColor(Qt::black));
    }
    EXPECT_TRUE(platform::MakeLargeImage(QSize(0, 10), QImage::Format_RGB32).isNull());
}
