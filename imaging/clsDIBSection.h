#pragma once
// One 24-bit device-independent bitmap with a drawing context of its own, so the same picture can
// be drawn on (text, fills, block copies) and changed byte by byte by its effects. Rows lie bottom
// up, pixels as blue, green, red, rows padded to 4 bytes.
#include "imaging/DeviceContext.h"
#include "imaging/DibBitmap.h"

#include <QImage>
#include <cstdint>

namespace imaging {

// A colour passed to and from the picture classes: red in the lowest byte, then green, then blue.
using ColourRef = std::uint32_t;
constexpr ColourRef MakeColourRef(int red, int green, int blue)
{
    return ColourRef(red & 0xFF) | (ColourRef(green & 0xFF) << 8) | (ColourRef(blue & 0xFF) << 16);
}

class clsDIBSection {
public:
    clsDIBSection() = default;
    clsDIBSection(const clsDIBSection&) = delete;
    clsDIBSection& operator=(const clsDIBSection&) = delete;
    ~clsDIBSection() { ClearUp(); }

    // Frees the bitmap and the context; the size and both colours keep their values.
    void ClearUp();
    // A copy of the picture (hDC is nullptr afterwards when it cannot be made).
    void CreateFromPicture(const QImage& picture);
    // A new white picture; False (and no context) for a size below 1 or when memory is lacking.
    bool Create(int width, int height);
    static void GetPictureWH(const QImage& picture, int& width, int& height);

    ColourRef TransparentColor() const { return transparentColour_; }
    void SetTransparentColor(ColourRef colour) { transparentColour_ = colour; }
    int BytesPerScanLine() const { return (3 * width_ + 3) & ~3; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    // Copies the block at (left, top) of the source to (0, 0); a negative width or height stands
    // for this picture's own. The transparent colour becomes the new top-left pixel's.
    void DC2Object(const DeviceContext* source, int left, int top, int width, int height,
                   std::uint32_t rasterOperation = SourceCopy);
    // Copies the block at (sourceLeft, sourceTop) of this picture to (left, top) of the destination.
    void Object2DC(DeviceContext* destination, int left, int top, int width, int height,
                   int sourceLeft, int sourceTop, std::uint32_t rasterOperation = SourceCopy);

    DeviceContext* hDC() { return dib_.IsNull() ? nullptr : &context_; }
    const DibBitmap* hDIb() const { return dib_.IsNull() ? nullptr : &dib_; }
    std::uint8_t* DIBSectionBitsPtr() { return dib_.IsNull() ? nullptr : dib_.Bits(); }

    ColourRef BackColor() const { return backColour_; }
    // Fills the whole picture with the colour; without a context it does nothing.
    void SetBackColor(ColourRef colour);

    // The effects (clsDIBSectionEffects.cpp). Each one sets the transparent colour from the top-left
    // pixel afterwards (but an FX_Resample that does nothing).
    void FX_Flip(int flipType);
    void FX_Resample(int newWidth, int newHeight);
    void FX_AddImage(clsDIBSection& from, int destX, int destY, int transparent);
    void FX_GrayScale();
    void FX_Darken(int amount);
    void FX_Lighten(int amount);
    void FX_DropShadow(clsDIBSection& result, int shadowDepth);

    static void RGBToHSL(int red, int green, int blue, float& hue, float& saturation, float& lightness);
    static void HSLToRGB(float hue, float saturation, float lightness, int& red, int& green, int& blue);

private:
    static float HighestOfThree(float a, float b, float c);
    static float LowestOfThree(float a, float b, float c);
    void TakeTransparentColourFromTopLeft();

    DibBitmap dib_;
    DeviceContext context_{&dib_};
    int width_ = 0;
    int height_ = 0;
    ColourRef backColour_ = 0;
    ColourRef transparentColour_ = 0;
};

} // namespace imaging
