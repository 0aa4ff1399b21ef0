// The effects of clsDIBSection. They work on the pixel memory directly: memory row 0 is the bottom
// row of the picture, so row numbers here count upward from the bottom edge.
#include "imaging/clsDIBSection.h"

#include "imaging/Rounding.h"
#include "storage/StoredColour.h"

#include <algorithm>
#include <cmath>

namespace imaging {

// Type 1 mirrors left to right and type 0 top to bottom; another value moves no pixel, yet the
// transparent colour is still taken again.
void clsDIBSection::FX_Flip(int flipType)
{
    if (!dib_.IsNull()) {
        if (flipType == 1) {
            for (int row = 0; row < height_; ++row) {
                std::uint8_t* p = dib_.Row(row);
                // Stopping at half the width keeps pairs from being swapped back. With width 5,
                // columns 0 and 1 trade with 4 and 3, and column 2 stays.
                for (int x = 0; x < width_ / 2; ++x)
                    std::swap_ranges(p + 3 * x, p + 3 * x + 3, p + 3 * (width_ - 1 - x));
            }
        } else if (flipType == 0) {
            for (int row = 0; row < height_ / 2; ++row)
                std::swap_ranges(dib_.Row(row), dib_.Row(row) + 3 * std::size_t(width_), dib_.Row(height_ - 1 - row));
        }
    }
    TakeTransparentColourFromTopLeft();
}

// Bilinear scaling: each new pixel is mixed from the four old pixels around its position. An
// unchanged size returns before anything is touched, the transparent colour included.
void clsDIBSection::FX_Resample(int newWidth, int newHeight)
{
    if (newWidth == width_ && newHeight == height_)
        return;
    if (dib_.IsNull())
        return;
    // The result is built in a second picture because the old pixels are read until the last new
    // one is done. If it cannot be allocated, this picture stays as it was.
    clsDIBSection temporary;
    if (!temporary.Create(newWidth, newHeight))
        return;
    // Old pixels per new pixel. From width 2 to 4 the scale is 0.5, so new column 3 reads at 1.5:
    // x0 is 1, fx is 0.5, and the neighbour at column 2 falls back to column 1.
    const float xScale = float(double(width_) / double(newWidth));
    const float yScale = float(double(height_) / double(newHeight));
    // The right and upper neighbours of the last column and row lie outside the picture: the edge
    // pixel stands in for them.
    auto sample = [this](int x, int row, int channel) -> float {
        x = std::min(x, width_ - 1);
        row = std::min(row, height_ - 1);
        return float(dib_.Row(row)[3 * x + channel]);
    };
    for (int i = 0; i < newHeight; ++i) {
        const float sy = float(i) * yScale;
        const int y0 = int(sy);
        const float fy = sy - float(y0);
        std::uint8_t* out = temporary.dib_.Row(i);
        for (int j = 0; j < newWidth; ++j) {
            const float sx = float(j) * xScale;
            const int x0 = int(sx);
            const float fx = sx - float(x0);
            for (int c = 0; c < 3; ++c) {
                // The two rows are mixed first, for the left and the right column, and each mix is
                // rounded to a whole number before the columns are mixed. Merging the steps into
                // one formula can change results by a level.
                float a = float(RoundHalfEvenF((1 - fy) * sample(x0, y0, c) + fy * sample(x0, y0 + 1, c)));
                float b = float(RoundHalfEvenF((1 - fy) * sample(x0 + 1, y0, c) + fy * sample(x0 + 1, y0 + 1, c)));
                out[3 * j + c] = std::uint8_t(ClampByte(RoundHalfEvenF((1 - fx) * a + fx * b)));
            }
        }
    }
    // This frees the old pixels, so sample must not be called any more. It also resets the back
    // colour to white.
    Create(newWidth, newHeight);
    // The -1 values stand for this picture's own size, which is the new one by now.
    DC2Object(temporary.hDC(), 0, 0, -1, -1, SourceCopy);
    TakeTransparentColourFromTopLeft();
}

// Combines another picture with this one, its lower left corner at (destX, destY), where destY
// counts upward from the bottom edge. The parameter transparent picks the rule for each pixel;
// values without a case of their own copy it plainly. The source is only read.
void clsDIBSection::FX_AddImage(clsDIBSection& from, int destX, int destY, int transparent)
{
    if (!dib_.IsNull() && !from.dib_.IsNull()) {
        const QColor key = storage::StoredColour(from.transparentColour_);
        int kR = key.red();
        int kG = key.green();
        int kB = key.blue();
        long threshold = 0;
        if (transparent == 2) {
            // Mode 2 lowers the key by a tenth, so 200 becomes 180 in each channel.
            kR = int(RoundHalfEven(kR - kR * 0.1));
            kG = int(RoundHalfEven(kG - kG * 0.1));
            kB = int(RoundHalfEven(kB - kB * 0.1));
            // Blue has the greatest weight, so it decides first, and green and red matter only on
            // a tie. For a key of 200, 200, 200, a source pixel with blue 179 is blended and one
            // with blue 181 skipped, whatever its other channels.
            threshold = kR + 256L * kG + 65536L * kB;
        }
        // Only the part of the source that lies on this picture is combined.
        for (int x = 0; x < from.width_; ++x) {
            const int dx = destX + x;
            if (dx < 0 || dx >= width_)
                continue;
            for (int y = 0; y < from.height_; ++y) {
                const int dy = destY + y;
                if (dy < 0 || dy >= height_)
                    continue;
                const std::uint8_t* s = from.dib_.Row(y) + 3 * x;   // blue, green, red
                std::uint8_t* d = dib_.Row(dy) + 3 * dx;
                const int sB = s[0], sG = s[1], sR = s[2];
                switch (transparent) {
                case -1:
                    if (sR == kR && sG == kG && sB == kB)
                        break;
                    std::copy(s, s + 3, d);
                    break;
                case 1: {
                    // Brightness times 1000 on both sides, so no division is needed. The source
                    // pixel wins only when it is strictly darker; on a tie the destination stays.
                    long ys = 222L * sR + 707L * sG + 71L * sB;
                    long yd = 222L * d[2] + 707L * d[1] + 71L * d[0];
                    if (ys < yd)
                        std::copy(s, s + 3, d);
                    break;
                }
                case 2: {
                    long packed = sR + 256L * sG + 65536L * sB;
                    if (packed >= threshold)
                        break;
                    for (int c = 0; c < 3; ++c)
                        d[c] = std::uint8_t(RoundHalfEven((s[c] + d[c]) / 2.0));
                    break;
                }
                case 3:
                    // The source is halved before the sum is halved, so it counts for a quarter
                    // and the destination for a half: 200 over 200 gives 150.
                    for (int c = 0; c < 3; ++c)
                        d[c] = std::uint8_t((RoundHalfEven(s[c] / 2.0) + d[c]) / 2);
                    break;
                case 4:
                    if (sR == kR && sG == kG && sB == kB)
                        break;
                    // An even mix that drops the fraction, unlike mode 2, which rounds: 100 and 51
                    // give 75 here and 76 there.
                    for (int c = 0; c < 3; ++c)
                        d[c] = std::uint8_t((s[c] + d[c]) / 2);
                    break;
                default:
                    std::copy(s, s + 3, d);
                    break;
                }
            }
        }
    }
    TakeTransparentColourFromTopLeft();
}

void clsDIBSection::FX_GrayScale()
{
    // After ClearUp height_ may still be above 0, so a missing bitmap has to be turned into zero
    // rows here.
    for (int row = 0; row < (dib_.IsNull() ? 0 : height_); ++row) {
        std::uint8_t* p = dib_.Row(row);
        for (int x = 0; x < width_; ++x, p += 3) {
            // The weights add up to 1000, so white stays 255. Red 200, green 100, blue 50 give
            // 118.65, stored as 119.
            std::uint8_t grey = std::uint8_t(ClampByte(RoundHalfEven((707.0 * p[1] + 222.0 * p[2] + 71.0 * p[0]) / 1000.0)));
            p[0] = p[1] = p[2] = grey;
        }
    }
    TakeTransparentColourFromTopLeft();
}

// The amount is the share of brightness kept, out of 255: 255 changes nothing, 0 gives black, and
// 128 turns 200 into 100.
void clsDIBSection::FX_Darken(int amount)
{
    amount = std::clamp(amount, 0, 255);
    for (int row = 0; row < (dib_.IsNull() ? 0 : height_); ++row) {
        std::uint8_t* p = dib_.Row(row);
        for (int i = 0; i < 3 * width_; ++i)
            p[i] = std::uint8_t(p[i] * amount / 255);
    }
    TakeTransparentColourFromTopLeft();
}

// The amount is a percentage added to the HSL lightness: 50 multiplies it by 1.5, and -100 gives
// black. The lower bound keeps the factor from going negative. Black stays black at any amount, as
// its lightness is 0.
void clsDIBSection::FX_Lighten(int amount)
{
    amount = std::max(amount, -100);
    const float factor = float(amount) / 100.0f + 1.0f;
    for (int row = 0; row < (dib_.IsNull() ? 0 : height_); ++row) {
        std::uint8_t* p = dib_.Row(row);
        for (int x = 0; x < width_; ++x, p += 3) {
            float hue, saturation, lightness;
            RGBToHSL(p[2], p[1], p[0], hue, saturation, lightness);
            lightness *= factor;
            // At lightness 1 HSLToRGB yields white for any hue and saturation.
            if (lightness > 1)
                lightness = 1;
            int red, green, blue;
            HSLToRGB(hue, saturation, lightness, red, green, blue);
            p[0] = std::uint8_t(blue);
            p[1] = std::uint8_t(green);
            p[2] = std::uint8_t(red);
        }
    }
    TakeTransparentColourFromTopLeft();
}

// Writes a blurred copy of this picture into result, which must be a different object, since the
// averages need unaltered neighbours. Depth 4 gives r = 2, a 5 by 5 square of 25 pixels; depth 1
// or less gives r = 0, a plain copy.
void clsDIBSection::FX_DropShadow(clsDIBSection& result, int shadowDepth)
{
    if (!dib_.IsNull() && !result.dib_.IsNull()) {
        const int r = std::max(0, shadowDepth / 2);
        const int count = (2 * r + 1) * (2 * r + 1);
        // Only the pixels that the result holds are written.
        const int lastX = std::min(width_ - 1 - r, result.width_ - 1);
        const int lastY = std::min(height_ - 1 - r, result.height_ - 1);
        // Starting at r keeps the square inside the picture, so a border of r pixels in result
        // keeps its former content. A picture smaller than the square writes nothing.
        for (int x = r; x <= lastX; ++x) {
            for (int y = r; y <= lastY; ++y) {
                int sums[3] = {0, 0, 0};
                for (int yy = y - r; yy <= y + r; ++yy) {
                    const std::uint8_t* p = dib_.Row(yy) + 3 * (x - r);
                    for (int xx = 0; xx < 2 * r + 1; ++xx, p += 3) {
                        sums[0] += p[0];
                        sums[1] += p[1];
                        sums[2] += p[2];
                    }
                }
                std::uint8_t* out = result.dib_.Row(y) + 3 * x;
                for (int c = 0; c < 3; ++c)
                    out[c] = std::uint8_t(sums[c] / count);
            }
        }
    }
    TakeTransparentColourFromTopLeft();
}

} // namespace imaging
