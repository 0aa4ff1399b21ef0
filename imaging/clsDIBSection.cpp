/*
 * Allocates a 24-bit picture, fills it, copies blocks between it and drawing contexts, and
 * converts single colours between RGB and HSL. CreateFromPicture runs the usual path: Create
 * allocates and paints white, then DC2Object copies the source in and takes the transparent colour
 * from the result. Whether a picture exists is decided by dib_.IsNull(), not by the size, because
 * width_ and height_ outlive the pixels.
 */
#include "imaging/clsDIBSection.h"

#include "imaging/Rounding.h"

namespace imaging {

void clsDIBSection::ClearUp()
{
    dib_.Clear();
}

// The size is stored before the allocation, so after a failure Width() and Height() still report
// the requested values.
bool clsDIBSection::Create(int width, int height)
{
    ClearUp();
    width_ = width;
    height_ = height;
    if (!dib_.Create(width, height, 24))
        return false;
    SetBackColor(MakeColourRef(255, 255, 255));
    return true;
}

// A null picture yields 0 by 0, a size that Create refuses.
void clsDIBSection::GetPictureWH(const QImage& picture, int& width, int& height)
{
    width = picture.isNull() ? 0 : picture.width();
    height = picture.isNull() ? 0 : picture.height();
}

void clsDIBSection::CreateFromPicture(const QImage& picture)
{
    int width = 0, height = 0;
    GetPictureWH(picture, width, height);
    if (!Create(width, height))
        return;
    DeviceContext source(const_cast<QImage*>(&picture));
    DC2Object(&source, 0, 0, width_, height_, SourceCopy);
    TakeTransparentColourFromTopLeft();
}

void clsDIBSection::TakeTransparentColourFromTopLeft()
{
    if (dib_.IsNull())
        return;
    // Rows lie bottom up, so the top row is the last one in memory. Bytes 10, 20, 30 are blue,
    // green, red and give 0x0A141E.
    const std::uint8_t* p = dib_.Row(height_ - 1);
    transparentColour_ = MakeColourRef(p[2], p[1], p[0]);
}

void clsDIBSection::DC2Object(const DeviceContext* source, int left, int top, int width, int height,
                              std::uint32_t rasterOperation)
{
    if (dib_.IsNull() || !source)
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    BitBlt(context_, 0, 0, width, height, *source, left, top, rasterOperation);
    TakeTransparentColourFromTopLeft();
}

void clsDIBSection::Object2DC(DeviceContext* destination, int left, int top, int width, int height,
                              int sourceLeft, int sourceTop, std::uint32_t rasterOperation)
{
    if (dib_.IsNull() || !destination)
        return;
    if (width < 0)
        width = width_;
    if (height < 0)
        height = height_;
    BitBlt(*destination, left, top, width, height, context_, sourceLeft, sourceTop, rasterOperation);
}

void clsDIBSection::SetBackColor(ColourRef colour)
{
    if (dib_.IsNull())
        return;
    const std::uint8_t blue = std::uint8_t(colour >> 16), green = std::uint8_t(colour >> 8), red = std::uint8_t(colour);
    for (int row = 0; row < height_; ++row) {
        // The pointer is fetched anew for each row because padding may follow the last pixel.
        std::uint8_t* p = dib_.Row(row);
        for (int x = 0; x < width_; ++x, p += 3) {
            p[0] = blue;
            p[1] = green;
            p[2] = red;
        }
    }
    backColour_ = colour & 0xFFFFFFu;
}

float clsDIBSection::HighestOfThree(float a, float b, float c)
{
    if (a > b)
        return a > c ? a : c;
    return c > b ? c : b;
}

float clsDIBSection::LowestOfThree(float a, float b, float c)
{
    if (a < b)
        return a < c ? a : c;
    return c < b ? c : b;
}

// Hue is counted in sixths of the colour circle, from -1 to 5, not in degrees: around 0 is red, 2
// green, 4 blue. For 200, 100, 50 the results are roughly hue 0.33, saturation 0.6, lightness
// 0.49.
void clsDIBSection::RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& lightness)
{
    float r = float(red) / 255.0f, g = float(green) / 255.0f, b = float(blue) / 255.0f;
    float max = HighestOfThree(r, g, b);
    float min = LowestOfThree(r, g, b);
    lightness = (max + min) / 2.0f;
    // Greys leave here, as d would be 0 below; black and white would also make a saturation
    // divisor 0.
    if (max == min) {
        saturation = 0;
        hue = 0;
        return;
    }
    saturation = lightness <= 0.5f ? (max - min) / (max + min) : (max - min) / (2.0f - max - min);
    float d = max - min;
    if (r == max)
        hue = (g - b) / d;
    else if (g == max)
        hue = 2.0f + (b - r) / d;
    else
        hue = 4.0f + (r - g) / d;
}

void clsDIBSection::HSLToRGB(float hue, float saturation, float lightness, int& red, int& green, int& blue)
{
    float r, g, b;
    if (saturation == 0) {
        r = g = b = lightness;
    } else {
        // m1 is the lowest channel and m2 the highest, with lightness midway between them. Hue
        // 0.33, saturation 0.6, lightness 0.49 give about 0.196 and 0.784, hence 200, 100, 50
        // again.
        float m1 = lightness <= 0.5f ? lightness * (1.0f - saturation) : lightness - saturation * (1.0f - lightness);
        float m2 = 2.0f * lightness - m1;
        float d = m2 - m1;
        if (hue < 0) { r = m2; g = m1; b = m1 - hue * d; }
        else if (hue < 1) { r = m2; g = m1 + hue * d; b = m1; }
        else if (hue < 2) { r = m1 + (2.0f - hue) * d; g = m2; b = m1; }
        else if (hue < 3) { r = m1; g = m2; b = m1 + (hue - 2.0f) * d; }
        else if (hue < 4) { r = m1; g = m1 + (4.0f - hue) * d; b = m2; }
        else { r = m1 + (hue - 4.0f) * d; g = m1; b = m2; }
    }
    red = ClampByte(RoundHalfEvenF(r * 255.0f));
    green = ClampByte(RoundHalfEvenF(g * 255.0f));
    blue = ClampByte(RoundHalfEvenF(b * 255.0f));
}

} // namespace imaging
