/*
 * Checks the bitmap class cImage: how it is filled from a picture or a device context, and the
 * transforms that each return a new image and leave the source as it was. ImageOf makes the
 * source, ToImage brings results back to QImage, and SamePixels compares them by colour whatever
 * their depth. Expected values come either from small pictures whose results can be worked out by
 * hand or from ImageMagick through Magick; the tests that need the tool skip when it isn't
 * installed.
 */
#include "ImagingTestSupport.h"
#include "imaging/cImage.h"

using namespace imaging;
using namespace imaging_test;

namespace {

// A bitCount of 0 asks for the picture's own depth. CopyStdPicture writes the depth it used back
// into its argument, which here changes only the local copy.
std::unique_ptr<cImage> ImageOf(const QImage& picture, int bitCount = 0)
{
    auto image = std::make_unique<cImage>();
    EXPECT_TRUE(image->CopyStdPicture(picture, bitCount));
    return image;
}

// ImageMagick's result for the picture and the operation.
QImage Magick(const QImage& picture, const QStringList& operation)
{
    QTemporaryDir folder;
    QString in = folder.filePath("in.png");
    picture.save(in);
    // The picture goes in as PNG, which loses nothing, and comes back on standard output as PPM.
    // The +repage drops the canvas offset that a crop leaves behind, so only the cropped pixels
    // count.
    ToolResult result = RunTool(FindTool("convert"), QStringList{in} + operation + QStringList{"+repage", "-depth", "8", "ppm:-"});
    EXPECT_EQ(result.exitCode, 0) << result.errors.constData();
    return ReadNetpbm(result.output);
}

bool SamePixels(const QImage& a, const QImage& b)
{
    return a.size() == b.size() && a.convertToFormat(QImage::Format_RGB32) == b.convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(cImage, CreateAcceptsOnlyTheFourDepths)
{
    cImage image;
    for (int bits : {1, 4, 8, 24}) {
        EXPECT_TRUE(image.Create(1, 3, bits)) << bits;
        // Rows are padded to a multiple of 4 bytes. One pixel needs 1 bit, 4 bits, 1 byte or 3
        // bytes, and each of these rounds up to 4.
        EXPECT_EQ(image.BytesPerScanLine(), 4) << bits;
        EXPECT_NE(image.hDC(), nullptr);
    }
    for (int bits : {0, 16, 32}) {
        // The image still holds the 24-bit bitmap of the loop above, so this also shows that a
        // refused Create drops the earlier bitmap.
        EXPECT_FALSE(image.Create(4, 4, bits)) << bits;
        EXPECT_EQ(image.hDC(), nullptr);
        EXPECT_EQ(image.DIBitsPtr(), nullptr);
    }
    ASSERT_TRUE(image.Create(2, 2, 4));
    // A new 4-bit image starts with a grey ramp of 16 entries in steps of 255 / 15 = 17.
    EXPECT_EQ(image.Bitmap().ColourTable()[1], qRgb(17, 17, 17));
    EXPECT_EQ(image.Bitmap().ColourTable()[15], qRgb(255, 255, 255));
    EXPECT_FALSE(image.Create(0, 5, 24));
}

TEST(cImage, CopyStdPictureTakesThePicturesOwnDepth)
{
    QImage colour = PhotoLikePicture(10, 6);
    struct Case { QImage picture; int expectedBits; };
    const Case cases[] = {
        {colour.convertToFormat(QImage::Format_RGB16), 24}, {colour, 24},
        {colour.convertToFormat(QImage::Format_Indexed8), 8}, {colour.convertToFormat(QImage::Format_Mono), 1},
    };
    for (const Case& c : cases) {
        cImage image;
        int bits = 0;
        // A depth of 0 on entry means the picture's own, and the chosen depth comes back in the
        // same variable. 16-bit pictures go up to 24, as cImage has no 16-bit form.
        ASSERT_TRUE(image.CopyStdPicture(c.picture, bits));
        EXPECT_EQ(bits, c.expectedBits);
        EXPECT_EQ(image.BitCount(), c.expectedBits);
        EXPECT_TRUE(SamePixels(image.ToImage(), c.picture.convertToFormat(QImage::Format_RGB16 == c.picture.format()
                                                                               ? QImage::Format_RGB32 : c.picture.format())));
    }
    QImage alpha(4, 4, QImage::Format_ARGB32);
    alpha.fill(Qt::red);
    cImage image;
    int bits = 0;
    EXPECT_FALSE(image.CopyStdPicture(alpha, bits));
    // The refused depth is still reported, so a caller can tell why the copy failed.
    EXPECT_EQ(bits, 32);
    EXPECT_TRUE(image.IsEmpty());
    // An explicit lower depth maps the colours into the grey ramp.
    bits = 8;
    ASSERT_TRUE(image.CopyStdPicture(colour, bits));
    QRgb first = colour.pixel(0, 0);
    int grey = qRed(image.ToImage().pixel(0, 0));
    // The grey closest to a colour by squared distance is the mean of its channels: (10, 20, 31)
    // has the mean 20.33 and goes to 20.
    EXPECT_EQ(grey, int(std::lround((qRed(first) + qGreen(first) + qBlue(first)) / 3.0)));
}

TEST(cImage, CopyHDCFollowsTheColourTableOfTheSource)
{
    cImage source;
    ASSERT_TRUE(source.Create(16, 4, 1));
    // Bitmap() gives read-only access, so the cast is needed to set up the source. The reference
    // stays bound to the source's table and serves as the expected table further down.
    auto& table = const_cast<DibBitmap&>(source.Bitmap()).ColourTable();
    table[0] = qRgb(200, 0, 0);
    table[1] = qRgb(0, 0, 200);
    // Rows count from the bottom here, so row 3 of 4 is the top one.
    const_cast<DibBitmap&>(source.Bitmap()).SetPixelValue(3, 3, 1);   // top row, column 3
    cImage copy;
    // Takes 8x2 pixels at depth 0, the source's own, starting at column 2. The blue pixel of
    // column 3 thus lands in column 1.
    ASSERT_TRUE(copy.CopyHDC(source.hDC(), 8, 2, 0, 2, 0));
    EXPECT_EQ(copy.BitCount(), 1);
    EXPECT_EQ(copy.Bitmap().ColourTable(), table);
    EXPECT_EQ(copy.ToImage().pixel(1, 0), qRgb(0, 0, 200));
    EXPECT_EQ(copy.ToImage().pixel(0, 0), qRgb(200, 0, 0));

    cImage fromColour;
    QImage picture = PhotoLikePicture(5, 5);
    DeviceContext context(&picture);
    ASSERT_TRUE(fromColour.CopyHDC(&context, 5, 5, 0, 0, 0));
    // A context over a 32-bit QImage has no colour table to follow, so the copy is made in 24
    // bits.
    EXPECT_EQ(fromColour.BitCount(), 24);
    EXPECT_TRUE(SamePixels(fromColour.ToImage(), picture));
}

TEST(cImage, RotateReducesTheAngleAndTurnsAQuarterCounterClockwiseFor90)
{
    QImage picture = PhotoLikePicture(100, 60);
    auto image = ImageOf(picture);
    // The angle is first brought into one full turn. What remains as 0, or is no multiple of 90,
    // gives a null pointer instead of an image, so callers have to test the result.
    EXPECT_EQ(image->Rotate(0), nullptr);
    EXPECT_EQ(image->Rotate(360), nullptr);
    EXPECT_EQ(image->Rotate(45), nullptr);
    auto quarter = image->Rotate(90);
    ASSERT_NE(quarter, nullptr);
    EXPECT_EQ(quarter->Width(), 60);
    EXPECT_EQ(quarter->Height(), 100);
    QImage turned = quarter->ToImage();
    // Source pixel (0, 0) ends up at the bottom left, (0, 99), and (99, 0) at the top left.
    for (int x = 0; x < 100; ++x)
        ASSERT_EQ(turned.pixel(0, 99 - x), picture.pixel(x, 0));   // the top row, read bottom to top
    // 450 - 360 = 90, and -90 + 360 = 270.
    EXPECT_TRUE(SamePixels(image->Rotate(450)->ToImage(), turned));
    EXPECT_TRUE(SamePixels(image->Rotate(-90)->ToImage(), image->Rotate(270)->ToImage()));
}

TEST(cImage, CropStartsAtTheCentreRoundedToEven)
{
    // Every pixel's red channel holds its column.
    for (auto [width, cropWidth, left] : {std::tuple{101, 50, 26}, std::tuple{100, 51, 24}, std::tuple{10, 10, 0}}) {
        QImage picture(width, 3, QImage::Format_RGB32);
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 3; ++y)
                picture.setPixel(x, y, qRgb(x, y, 0));
        auto cropped = ImageOf(picture)->Crop(cropWidth, 3);
        EXPECT_EQ(qRed(cropped->ToImage().pixel(0, 0)), left) << width << " to " << cropWidth;
    }
}

TEST(cImage, TransformsEqualImageMagicksAtEveryDepth)
{
    if (FindTool("convert").isEmpty())
        GTEST_SKIP() << "ImageMagick is needed";
    // A width of 37 fills no whole number of bytes at 1 bit and needs row padding at 8 and 24
    // bits, so mistakes in either would show up here.
    QImage colour = PhotoLikePicture(37, 23);
    const QImage pictures[] = {colour, colour.convertToFormat(QImage::Format_Indexed8), colour.convertToFormat(QImage::Format_Mono)};
    for (const QImage& picture : pictures) {
        SCOPED_TRACE(testing::Message() << "format " << picture.format());
        auto image = ImageOf(picture);
        const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
        // ImageMagick turns clockwise for positive angles and cImage counter-clockwise, hence the
        // opposite sign.
        EXPECT_TRUE(SamePixels(image->Rotate(90)->ToImage(), Magick(rgb, {"-rotate", "-90"})));
        EXPECT_TRUE(SamePixels(image->Rotate(180)->ToImage(), Magick(rgb, {"-rotate", "180"})));
        EXPECT_TRUE(SamePixels(image->Rotate(270)->ToImage(), Magick(rgb, {"-rotate", "90"})));
        // True swaps top and bottom, false swaps left and right.
        EXPECT_TRUE(SamePixels(image->Mirror(true)->ToImage(), Magick(rgb, {"-flip"})));
        EXPECT_TRUE(SamePixels(image->Mirror(false)->ToImage(), Magick(rgb, {"-flop"})));
        // 37 / 2 - 20 / 2 = 8.5 goes to 8; 23 / 2 - 9 / 2 = 7.
        EXPECT_TRUE(SamePixels(image->Crop(20, 9)->ToImage(), Magick(rgb, {"-crop", "20x9+8+7"})));
    }
}

TEST(cImage, ResampleAveragesAreasLikeABoxFilter)
{
    QImage picture = PhotoLikePicture(120, 90);
    auto image = ImageOf(picture);
    EXPECT_TRUE(SamePixels(image->Resample(120, 90)->ToImage(), picture));
    if (FindTool("convert").isEmpty())
        GTEST_SKIP() << "ImageMagick is needed";
    // The sizes cover a shrink by exactly 3, a shrink by uneven factors and an enlargement. The !
    // in the size makes ImageMagick ignore the aspect ratio.
    for (QSize size : {QSize(40, 30), QSize(77, 51), QSize(200, 150)}) {
        QImage ours = image->Resample(size.width(), size.height())->ToImage();
        QImage theirs = Magick(picture, {"-filter", "box", "-resize", QString("%1x%2!").arg(size.width()).arg(size.height())});
        EXPECT_GE(Psnr(ours, theirs), 30) << size.width() << "x" << size.height();
    }
    // To a size of 1 the picture becomes its mean colour.
    QImage flat(4, 4, QImage::Format_RGB32);
    flat.fill(qRgb(10, 20, 30));
    flat.setPixel(0, 0, qRgb(26, 36, 46));
    // Fifteen pixels have red 10 and one has 26: (150 + 26) / 16 = 11. Green and blue work out to
    // 21 and 31 in the same way.
    EXPECT_EQ(ImageOf(flat)->Resample(1, 1)->ToImage().pixel(0, 0), qRgb(11, 21, 31));
}

TEST(cImage, GreyscaleIsTheMeanOfTheChannels)
{
    QImage picture(3, 1, QImage::Format_RGB32);
    picture.setPixel(0, 0, qRgb(255, 0, 0));
    picture.setPixel(1, 0, qRgb(10, 20, 31));
    picture.setPixel(2, 0, qRgb(255, 255, 254));
    auto grey = ImageOf(picture)->Greyscale();
    EXPECT_EQ(grey->BitCount(), 8);
    QImage result = grey->ToImage();
    // The mean is rounded, not cut off: 255 / 3 = 85, 61 / 3 = 20.33 gives 20, and 764 / 3 =
    // 254.67 gives 255.
    EXPECT_EQ(result.pixel(0, 0), qRgb(85, 85, 85));
    EXPECT_EQ(result.pixel(1, 0), qRgb(20, 20, 20));
    EXPECT_EQ(result.pixel(2, 0), qRgb(255, 255, 255));
}

TEST(cImage, PaintHDCCopiesOntoATargetClipped)
{
    QImage target(10, 10, QImage::Format_RGB32);
    target.fill(Qt::white);
    DeviceContext context(&target);
    QImage picture = PhotoLikePicture(6, 6);
    auto image = ImageOf(picture);
    // Target pixel (x, y) shows picture pixel (x - 7, y + 2). The top two rows and the right three
    // columns of the picture fall outside the target and are dropped.
    image->PaintHDC(&context, 7, -2);
    EXPECT_EQ(target.pixel(7, 0), picture.pixel(0, 2));
    EXPECT_EQ(target.pixel(9, 3), picture.pixel(2, 5));
    EXPECT_EQ(target.pixel(6, 0), qRgb(255, 255, 255));
}
