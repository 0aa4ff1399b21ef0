/*
 * Checks the picture resampler against a slow, direct evaluation of the same filter and against
 * small cases worked by hand. Reference builds the expected picture while Resampled runs the real
 * function and brings its result to RGB32, and the two are compared for exact equality, so even
 * the rounding of halves has to agree. Further cases cover sources and targets one pixel wide, a
 * radius of zero, an empty target size and the progress reports.
 */
#include "ImagingTestSupport.h"
#include "imaging/BilinearResample.h"
#include "imaging/StatusDisplay.h"

using namespace imaging;
using namespace imaging_test;

namespace {

// The filter written out directly: every source pixel weighted by the tent of its distance, the
// edge pixels standing in for everything beyond the picture. Rows count from the bottom.
QImage Reference(const QImage& source, int newWidth, int newHeight, int radius)
{
    const int width = source.width(), height = source.height();
    // End pixels map onto end pixels: 31 columns to 45 give a step of 30/44, so column 44 lands on
    // column 30. A target size of one would divide by zero, so its step is 0 and it samples the
    // first column or the bottom row.
    const double sx = newWidth > 1 ? double(width - 1) / (newWidth - 1) : 0;
    const double sy = newHeight > 1 ? double(height - 1) / (newHeight - 1) : 0;
    auto pixel = [&](int x, int row) {
        x = std::clamp(x, 0, width - 1);
        row = std::clamp(row, 0, height - 1);
        return source.pixel(x, height - 1 - row);
    };
    QImage result(newWidth, newHeight, QImage::Format_RGB32);
    for (int i = 0; i < newHeight; ++i)
        for (int j = 0; j < newWidth; ++j) {
            double y = sy * i, x = sx * j;
            int h = int(std::floor(y)), o = int(std::floor(x));
            double sums[3] = {0, 0, 0};
            // Each axis takes 2 * radius taps around the sample: radius 1 uses offsets 0 and 1,
            // radius 2 uses -1 to 2. Radius 0 gives an empty loop, so the sums stay 0 and the
            // pixel is black.
            for (int k = 1 - radius; k <= radius; ++k)
                for (int l = 1 - radius; l <= radius; ++l) {
                    double weight = TentWeight(k - (y - h), radius) * TentWeight((x - o) - l, radius);
                    QRgb p = pixel(o + l, h + k);
                    sums[0] += qRed(p) * weight;
                    sums[1] += qGreen(p) * weight;
                    sums[2] += qBlue(p) * weight;
                }
            // Rounding happens once, after both axes are summed; rounding between them could shift
            // a channel by one and break the exact comparison.
            result.setPixel(j, newHeight - 1 - i, qRgb(int(std::nearbyint(sums[0])), int(std::nearbyint(sums[1])), int(std::nearbyint(sums[2]))));
        }
    return result;
}

QImage Resampled(const QImage& source, int width, int height, int radius)
{
    QImage result;
    ResamplePictureBilinear(source, result, width, height, radius, true);
    // QImage equality also compares formats, so the result must share the format of the pictures
    // it is tested against.
    return result.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(ResamplePictureBilinear, SameSizeWithRadiusOneIsACopy)
{
    QImage source = PhotoLikePicture(23, 17);
    EXPECT_EQ(Resampled(source, 23, 17, 1), source);
}

TEST(ResamplePictureBilinear, TheMiddleColumnIsTheMeanWithHalvesToEven)
{
    QImage source(2, 2, QImage::Format_RGB32);
    source.setPixel(0, 0, qRgb(1, 2, 10));
    source.setPixel(1, 0, qRgb(2, 3, 11));
    source.setPixel(0, 1, qRgb(1, 2, 10));
    source.setPixel(1, 1, qRgb(2, 3, 11));
    // Two columns stretched to three give a step of 1/2, so the middle column sits at 0.5 and
    // weighs both neighbours equally.
    QImage result = Resampled(source, 3, 2, 1);
    EXPECT_EQ(result.pixel(1, 0), qRgb(2, 2, 10));   // 1.5 to 2, 2.5 to 2, 10.5 to 10
    EXPECT_EQ(result.pixel(0, 1), qRgb(1, 2, 10));
    EXPECT_EQ(result.pixel(2, 1), qRgb(2, 3, 11));
}

TEST(ResamplePictureBilinear, MatchesTheFilterForEveryRadius)
{
    QImage source = PhotoLikePicture(31, 19);
    struct Case { int width, height, radius; };
    for (const Case& c : {Case{45, 30, 1}, Case{12, 7, 1}, Case{12, 7, 2}, Case{8, 5, 3}, Case{50, 40, 2}}) {
        QImage ours = Resampled(source, c.width, c.height, c.radius);
        QImage reference = Reference(source, c.width, c.height, c.radius);
        int differences = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
                differences += ours.pixel(x, y) != reference.pixel(x, y);
        EXPECT_EQ(differences, 0) << c.width << "x" << c.height << " radius " << c.radius;
    }
}

TEST(ResamplePictureBilinear, NarrowSourcesSizesOfOneAndRadiusZero)
{
    QImage column = PhotoLikePicture(1, 9);
    // The second tap falls outside a source one column wide, so it has to be clamped to column 0.
    QImage wide = Resampled(column, 5, 9, 1);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 5; ++x)
            ASSERT_EQ(wide.pixel(x, y), column.pixel(0, y));

    QImage source = PhotoLikePicture(10, 6);
    QImage one = Resampled(source, 1, 6, 1);   // samples the first column
    ASSERT_EQ(one.size(), QSize(1, 6));
    for (int y = 0; y < 6; ++y)
        EXPECT_EQ(one.pixel(0, y), source.pixel(0, y));
    QImage single = Resampled(source, 1, 1, 1);
    EXPECT_EQ(single.pixel(0, 0), source.pixel(0, 5));   // the bottom-left corner

    QImage black = Resampled(source, 7, 4, 0);
    ASSERT_EQ(black.size(), QSize(7, 4));
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 7; ++x)
            EXPECT_EQ(black.pixel(x, y), qRgb(0, 0, 0));

    QImage none;
    ResamplePictureBilinear(source, none, 0, 4, 1, true);
    EXPECT_TRUE(none.isNull());
}

TEST(ResamplePictureBilinear, ShowsProgressUnlessTold)
{
    QImage source = PhotoLikePicture(10, 10);
    QImage result;
    {
        ScopedRecordingStatusDisplay progress;
        ResamplePictureBilinear(source, result, 5, 4, 1, false);
        // One event opens the display, four report progress from 25 to 100 for the four target
        // rows, and one hides it.
        ASSERT_EQ(progress.events.size(), 6);
        EXPECT_EQ(progress.events.first().message, "Please wait while resampling the picture.");
        EXPECT_EQ(progress.events.first().title, "Bilinear Resample");
        EXPECT_DOUBLE_EQ(progress.events[1].value, 25.0);
        EXPECT_DOUBLE_EQ(progress.events[4].value, 100.0);
        EXPECT_EQ(progress.events.last().kind, RecordingStatusDisplay::Event::Hide);
    }
    ScopedRecordingStatusDisplay progress;
    ResamplePictureBilinear(source, result, 5, 4, 1, true);
    EXPECT_TRUE(progress.events.isEmpty());
}
