/*
 * Checks the 24-bit picture section and its effects by reading single bytes of its memory. Bytes
 * and SetBytes reach a pixel by memory row, where row 0 is the bottom line, and handle its
 * channels as blue, green, red, while colour values are built red first; that is why the same
 * colour appears reversed in many expectations. The tests cover creation and clearing, copying to
 * and from device contexts, the HSL conversions, the effects and painting. Several also follow the
 * transparent colour, which a number of calls reset to the top-left pixel.
 */
#include "ImagingTestSupport.h"
#include "imaging/clsDIBSection.h"

using namespace imaging;
using namespace imaging_test;

namespace {

// The three bytes (blue, green, red) of a pixel; rows count from the bottom.
std::array<int, 3> Bytes(clsDIBSection& dib, int x, int memoryRow)
{
    // Valid only after a successful Create and for a row and column inside the picture. The stride
    // is used rather than 3 * width because rows are padded.
    const std::uint8_t* p = dib.DIBSectionBitsPtr() + memoryRow * dib.BytesPerScanLine() + 3 * x;
    return {p[0], p[1], p[2]};
}

void SetBytes(clsDIBSection& dib, int x, int memoryRow, int blue, int green, int red)
{
    std::uint8_t* p = dib.DIBSectionBitsPtr() + memoryRow * dib.BytesPerScanLine() + 3 * x;
    p[0] = std::uint8_t(blue);
    p[1] = std::uint8_t(green);
    p[2] = std::uint8_t(red);
}

} // namespace

TEST(clsDIBSection, CreateMakesAWhitePictureWithPaddedRows)
{
    clsDIBSection dib;
    EXPECT_EQ(dib.hDC(), nullptr);
    dib.SetTransparentColor(0x123456);
    ASSERT_TRUE(dib.Create(1, 1));
    EXPECT_EQ(dib.BytesPerScanLine(), 4);
    EXPECT_EQ(Bytes(dib, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(dib.TransparentColor(), 0x123456u);
    EXPECT_EQ(dib.BackColor(), 0xFFFFFFu);
    // Three bytes a pixel are rounded up to a multiple of four: width 3 needs 9 bytes and gets 12,
    // width 4 fits 12 exactly.
    const int rowLengths[] = {4, 8, 12, 12, 16};
    for (int width = 1; width <= 5; ++width) {
        ASSERT_TRUE(dib.Create(width, 2));
        EXPECT_EQ(dib.BytesPerScanLine(), rowLengths[width - 1]);
    }
    // A refused size also drops the picture that was there, so the context is gone afterwards.
    EXPECT_FALSE(dib.Create(0, 10));
    EXPECT_EQ(dib.hDC(), nullptr);
    EXPECT_FALSE(dib.Create(100000000, 100000));   // no memory for it: refused, no crash
}

TEST(clsDIBSection, BackColorFillsOnlyWithAContext)
{
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    dib.SetBackColor(MakeColourRef(255, 0, 0));
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            EXPECT_EQ(Bytes(dib, x, row), (std::array<int, 3>{0, 0, 255}));
    // Clearing twice must do no harm, and the width stays readable after the context is gone.
    // Without a context the later SetBackColor is ignored and the old red remains.
    dib.ClearUp();
    dib.ClearUp();
    EXPECT_EQ(dib.hDC(), nullptr);
    EXPECT_EQ(dib.Width(), 3);
    dib.SetBackColor(MakeColourRef(0, 255, 0));
    EXPECT_EQ(dib.BackColor(), MakeColourRef(255, 0, 0));
}

TEST(clsDIBSection, CopiesBlocksInAndOutOfContexts)
{
    QImage source = PhotoLikePicture(20, 10);
    DeviceContext sourceContext(&source);
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(6, 4));
    // The two -1 sizes stand for the section's own 6 x 4, so the block runs from (3, 2) to (8, 5)
    // in the source.
    dib.DC2Object(&sourceContext, 3, 2, -1, -1);
    QRgb topLeft = source.pixel(3, 2);
    EXPECT_EQ(dib.TransparentColor(), MakeColourRef(qRed(topLeft), qGreen(topLeft), qBlue(topLeft)));
    // The top row of the picture is the last row in memory.
    EXPECT_EQ(Bytes(dib, 0, 3), (std::array<int, 3>{qBlue(topLeft), qGreen(topLeft), qRed(topLeft)}));
    QRgb bottomRight = source.pixel(8, 5);
    EXPECT_EQ(Bytes(dib, 5, 0), (std::array<int, 3>{qBlue(bottomRight), qGreen(bottomRight), qRed(bottomRight)}));

    QImage target(5, 5, QImage::Format_RGB32);
    target.fill(Qt::black);
    DeviceContext targetContext(&target);
    // Starting at column -1 cuts off the first column: target (0, 1) shows column 1 of the
    // section, which came from source column 4.
    dib.Object2DC(&targetContext, -1, 1, -1, -1, 0, 0);
    EXPECT_EQ(target.pixel(0, 1), source.pixel(4, 2));
    EXPECT_EQ(target.pixel(4, 4), source.pixel(8, 5));
    EXPECT_EQ(target.pixel(0, 0), qRgb(0, 0, 0));

    clsDIBSection fromPicture;
    fromPicture.CreateFromPicture(source);
    EXPECT_EQ(fromPicture.Width(), 20);
    EXPECT_EQ(fromPicture.TransparentColor(), MakeColourRef(qRed(source.pixel(0, 0)), qGreen(source.pixel(0, 0)), qBlue(source.pixel(0, 0))));
}

TEST(clsDIBSection, HslConversionsRoundTrip)
{
    float h, s, l;
    // Hue is counted in sixths of the circle, with red at 0 and blue at 4. Reds leaning to blue go
    // below zero: (255, 0, 128) gives -128/255, about -0.5, and HSLToRGB must accept that.
    clsDIBSection::RGBToHSL(255, 0, 0, h, s, l);
    EXPECT_FLOAT_EQ(h, 0);
    EXPECT_FLOAT_EQ(s, 1);
    EXPECT_FLOAT_EQ(l, 0.5f);
    clsDIBSection::RGBToHSL(0, 0, 255, h, s, l);
    EXPECT_FLOAT_EQ(h, 4);
    clsDIBSection::RGBToHSL(255, 0, 128, h, s, l);
    EXPECT_LT(h, 0);
    int r, g, b;
    clsDIBSection::HSLToRGB(h, s, l, r, g, b);
    EXPECT_EQ(std::tuple(r, g, b), std::tuple(255, 0, 128));
    for (float hue : {-1.0f, 0.0f, 2.5f, 4.9f}) {
        clsDIBSection::HSLToRGB(hue, 0, 0.5f, r, g, b);
        EXPECT_EQ(std::tuple(r, g, b), std::tuple(128, 128, 128));
    }
    // Every colour comes back within rounding.
    for (int red = 0; red < 256; red += 15)
        for (int green = 0; green < 256; green += 17)
            for (int blue = 0; blue < 256; blue += 51) {
                // The steps 15, 17 and 51 all divide 255, so both ends of each channel are
                // included. The limit of 1 is for the three channels together.
                clsDIBSection::RGBToHSL(red, green, blue, h, s, l);
                clsDIBSection::HSLToRGB(h, s, l, r, g, b);
                ASSERT_LE(std::abs(r - red) + std::abs(g - green) + std::abs(b - blue), 1) << red << " " << green << " " << blue;
            }
}

TEST(DibEffects, DropShadowIsATruncatedBoxMean)
{
    clsDIBSection picture, result;
    ASSERT_TRUE(picture.Create(5, 4));
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x)
            SetBytes(picture, x, row, x * 10 + row, 100 - x, 7 * row);
    // Depths 0 and 1 amount to a plain copy, borders included.
    for (int depth : {0, 1}) {
        ASSERT_TRUE(result.Create(5, 4));
        picture.FX_DropShadow(result, depth);
        for (int row = 0; row < 4; ++row)
            for (int x = 0; x < 5; ++x)
                EXPECT_EQ(Bytes(result, x, row), Bytes(picture, x, row));
    }
    ASSERT_TRUE(result.Create(5, 4));
    result.SetBackColor(MakeColourRef(1, 2, 3));
    picture.FX_DropShadow(result, 3);
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x) {
            // The window of depth 3 reaches one pixel to each side, so the outermost ring has no
            // full window and keeps what the result held before.
            bool ring = row == 0 || row == 3 || x == 0 || x == 4;
            std::array<int, 3> expected{3, 2, 1};
            if (!ring)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx)
                            sum += Bytes(picture, x + dx, row + dy)[std::size_t(c)];
                    expected[std::size_t(c)] = sum / 9;
                }
            EXPECT_EQ(Bytes(result, x, row), expected) << x << "," << row;
        }
    // Too small a picture, or a result smaller than the picture: only what fits is written.
    clsDIBSection narrow, small;
    ASSERT_TRUE(narrow.Create(2, 8));
    ASSERT_TRUE(small.Create(2, 2));
    small.SetBackColor(MakeColourRef(9, 9, 9));
    narrow.FX_DropShadow(small, 3);
    EXPECT_EQ(Bytes(small, 1, 1), (std::array<int, 3>{9, 9, 9}));
    // Here only (1, 1) is both inside the small result and off the picture's border.
    picture.FX_DropShadow(small, 3);
    EXPECT_EQ(Bytes(small, 1, 1)[0], [&] { int sum = 0; for (int dy = -1; dy <= 1; ++dy) for (int dx = -1; dx <= 1; ++dx) sum += Bytes(picture, 1 + dx, 1 + dy)[0]; return sum / 9; }());
}

TEST(DibEffects, AddImageCombinesPixelsAsTheModeSays)
{
    struct Case { int mode; std::array<int, 3> source; std::array<int, 3> destination; std::array<int, 3> expected; };
    // Triples are in memory order: blue, green, red. Mode 2 averages with halves to even, 329 / 2
    // to 164, but leaves the destination where the source is nearly white; mode 4 cuts the
    // fraction off, 31 / 2 to 15, and skips the key colour. Mode 1 picks the same pixel whichever
    // picture holds it, so it goes by brightness, not by side.
    const Case cases[] = {
        {2, {230, 230, 230}, {100, 100, 100}, {100, 100, 100}},   // at the threshold of white less a tenth
        {2, {229, 229, 229}, {100, 100, 100}, {164, 164, 164}},   // 164.5 to even
        {-1, {255, 255, 255}, {7, 8, 9}, {7, 8, 9}},              // the key colour
        {-1, {254, 255, 255}, {7, 8, 9}, {254, 255, 255}},
        {4, {20, 20, 20}, {11, 11, 11}, {15, 15, 15}},
        {4, {255, 255, 255}, {11, 11, 11}, {11, 11, 11}},
        {3, {5, 5, 5}, {10, 10, 10}, {6, 6, 6}},
        {1, {0, 0, 200}, {0, 200, 0}, {0, 0, 200}},               // blue is darker than green
        {1, {0, 200, 0}, {0, 0, 200}, {0, 0, 200}},
        {0, {1, 2, 3}, {100, 100, 100}, {1, 2, 3}},
    };
    for (const Case& c : cases) {
        clsDIBSection from, to;
        ASSERT_TRUE(from.Create(1, 1));
        ASSERT_TRUE(to.Create(1, 1));
        from.SetTransparentColor(MakeColourRef(255, 255, 255));
        SetBytes(from, 0, 0, c.source[0], c.source[1], c.source[2]);
        SetBytes(to, 0, 0, c.destination[0], c.destination[1], c.destination[2]);
        to.FX_AddImage(from, 0, 0, c.mode);
        EXPECT_EQ(Bytes(to, 0, 0), c.expected) << "mode " << c.mode << " source " << c.source[0];
        EXPECT_EQ(to.TransparentColor(), MakeColourRef(c.expected[2], c.expected[1], c.expected[0]));
    }
}

TEST(DibEffects, AddImageClipsToThePicture)
{
    clsDIBSection from, to;
    ASSERT_TRUE(from.Create(4, 4));
    ASSERT_TRUE(to.Create(3, 3));
    from.SetBackColor(MakeColourRef(1, 2, 3));
    // The vertical offset counts memory rows: source rows 2 and 3 land on rows 0 and 1, counted
    // from the bottom, and source columns 0 and 1 on columns 1 and 2. Row 2 and column 0 stay
    // white.
    to.FX_AddImage(from, 1, -2, 0);
    EXPECT_EQ(Bytes(to, 1, 0), (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(Bytes(to, 2, 1), (std::array<int, 3>{3, 2, 1}));
    EXPECT_EQ(Bytes(to, 0, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Bytes(to, 1, 2), (std::array<int, 3>{255, 255, 255}));
    to.FX_AddImage(from, -10, 50, 0);   // wholly outside: nothing
}

TEST(DibEffects, GreyDarkenAndLighten)
{
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 1));
    SetBytes(dib, 0, 0, 0, 0, 255);
    SetBytes(dib, 1, 0, 0, 255, 0);
    SetBytes(dib, 2, 0, 255, 0, 0);
    dib.FX_GrayScale();
    EXPECT_EQ(Bytes(dib, 0, 0), (std::array<int, 3>{57, 57, 57}));
    EXPECT_EQ(Bytes(dib, 1, 0), (std::array<int, 3>{180, 180, 180}));
    EXPECT_EQ(Bytes(dib, 2, 0), (std::array<int, 3>{18, 18, 18}));

    SetBytes(dib, 0, 0, 255, 1, 128);
    dib.FX_Darken(255);
    EXPECT_EQ(Bytes(dib, 0, 0), (std::array<int, 3>{255, 1, 128}));
    dib.FX_Darken(128);
    EXPECT_EQ(Bytes(dib, 0, 0), (std::array<int, 3>{128, 0, 64}));

    struct Case { int amount; std::array<int, 3> rgb; std::array<int, 3> expected; };
    // The amount changes the lightness in percent, capped at white: (128, 0, 0) has lightness
    // 0.251, doubled to 0.502, which at full saturation gives (255, 1, 1).
    const Case cases[] = {
        {100, {100, 100, 100}, {200, 200, 200}}, {100, {255, 0, 0}, {255, 255, 255}}, {100, {128, 0, 0}, {255, 1, 1}},
        {100, {255, 255, 255}, {255, 255, 255}}, {-100, {90, 200, 30}, {0, 0, 0}}, {0, {90, 200, 30}, {90, 200, 30}},
    };
    for (const Case& c : cases) {
        // The pixel is set afresh for each case because the effect works in place. These triples
        // are red first, hence the swapped indices.
        SetBytes(dib, 0, 0, c.rgb[2], c.rgb[1], c.rgb[0]);
        dib.FX_Lighten(c.amount);
        EXPECT_EQ(Bytes(dib, 0, 0), (std::array<int, 3>{c.expected[2], c.expected[1], c.expected[0]})) << c.amount;
    }
}

TEST(DibEffects, FlipMirrorsAndSetsTheTransparentColour)
{
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(3, 2));
    for (int row = 0; row < 2; ++row)
        for (int x = 0; x < 3; ++x)
            SetBytes(dib, x, row, x, row, 9);
    dib.SetTransparentColor(0);
    // Mode 2 moves nothing but still takes the transparent colour from the top-left pixel, here in
    // memory row 1.
    dib.FX_Flip(2);
    EXPECT_EQ(Bytes(dib, 2, 1), (std::array<int, 3>{2, 1, 9}));
    EXPECT_EQ(dib.TransparentColor(), MakeColourRef(9, 1, 0));
    // Mode 1 mirrors left to right. Mode 0 then swaps the rows, and since the calls build on each
    // other, the top-left pixel ends up as the original column 2 of row 0.
    dib.FX_Flip(1);
    EXPECT_EQ(Bytes(dib, 0, 1), (std::array<int, 3>{2, 1, 9}));
    dib.FX_Flip(0);
    EXPECT_EQ(Bytes(dib, 0, 1), (std::array<int, 3>{2, 0, 9}));
    EXPECT_EQ(dib.TransparentColor(), MakeColourRef(9, 0, 2));
}

TEST(DibEffects, ResampleFollowsTheBilinearFormula)
{
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(5, 4));
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x)
            SetBytes(dib, x, row, (x * 53 + row * 31) % 256, (x * x * 20 + row) % 256, 255 - x * 40);
    dib.SetTransparentColor(42);
    dib.FX_Resample(5, 4);
    EXPECT_EQ(dib.TransparentColor(), 42u);

    // The same formula, written out: anchored at the bottom-left, the edge pixel past the last one.
    std::vector<std::array<int, 3>> old;
    for (int row = 0; row < 4; ++row)
        for (int x = 0; x < 5; ++x)
            old.push_back(Bytes(dib, x, row));
    auto p = [&](int x, int y, int c) { return float(old[std::size_t(std::min(y, 3) * 5 + std::min(x, 4))][std::size_t(c)]); };
    dib.FX_Resample(9, 7);
    ASSERT_EQ(dib.Width(), 9);
    // The step is old size over new size, so samples can fall past the last pixel: column 8 of 9
    // lies at 8 * 5 / 9 = 4.44, and its right neighbour, column 5, is clamped to 4.
    const float xScale = 5.0f / 9.0f, yScale = 4.0f / 7.0f;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 9; ++j) {
            float sy = float(i) * yScale, sx = float(j) * xScale;
            int y0 = int(sy), x0 = int(sx);
            float fy = sy - float(y0), fx = sx - float(x0);
            for (int c = 0; c < 3; ++c) {
                // The vertical blend is rounded first and the horizontal blend then works on whole
                // numbers. Rounding just once could give a result that differs by one.
                float a = std::nearbyint((1 - fy) * p(x0, y0, c) + fy * p(x0, y0 + 1, c));
                float b = std::nearbyint((1 - fy) * p(x0 + 1, y0, c) + fy * p(x0 + 1, y0 + 1, c));
                EXPECT_EQ(Bytes(dib, j, i)[std::size_t(c)], int(std::nearbyint((1 - fx) * a + fx * b))) << j << "," << i;
            }
        }
    // Halving keeps the pixels of even column and row.
    clsDIBSection even;
    ASSERT_TRUE(even.Create(8, 6));
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 8; ++x)
            SetBytes(even, x, row, x * 30, row * 40, x + row);
    even.FX_Resample(4, 3);
    for (int row = 0; row < 3; ++row)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(Bytes(even, x, row), (std::array<int, 3>{2 * x * 30, 2 * row * 40, 2 * x + 2 * row}));
    even.FX_Resample(1, 1);
    EXPECT_EQ(even.Width(), 1);
    even.FX_Resample(0, 5);   // cannot be made: nothing happens
    EXPECT_EQ(even.Width(), 1);
}

TEST(clsDIBSection, DrawingLandsUprightInTheBottomUpRows)
{
    clsDIBSection dib;
    ASSERT_TRUE(dib.Create(6, 5));
    {
        // The painter's scope ends before the bytes are read, so that the drawing is finished by
        // then.
        ContextPainter painting(*dib.hDC());
        painting.painter().fillRect(QRect(1, 0, 2, 1), QColor(10, 20, 30));   // the top row, columns 1 and 2
    }
    EXPECT_EQ(Bytes(dib, 1, 4), (std::array<int, 3>{30, 20, 10}));
    EXPECT_EQ(Bytes(dib, 2, 4), (std::array<int, 3>{30, 20, 10}));
    EXPECT_EQ(Bytes(dib, 1, 0), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(Bytes(dib, 3, 4), (std::array<int, 3>{255, 255, 255}));
    EXPECT_EQ(dib.hDC()->Pixel(2, 0), qRgb(10, 20, 30));
}
