#pragma once
// One picture as a device-independent bitmap at 1, 4, 8 or 24 bits per pixel with a device context
// of its own: filled from a picture or from a region of a device context, painted onto a device
// context, and the source of derived pictures (grey copy, halftone resize, centred crop, mirror,
// quarter turns). Derived pictures are new objects that belong to the caller.
#include "imaging/DeviceContext.h"
#include "imaging/DibBitmap.h"

#include <QImage>
#include <memory>

namespace imaging {

class cImage {
public:
    cImage() = default;
    cImage(const cImage&) = delete;
    cImage& operator=(const cImage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    // The device context that holds the picture; nullptr while the image is empty.
    DeviceContext* hDC() { return dib_.IsNull() ? nullptr : &context_; }
    std::uint8_t* DIBitsPtr() { return dib_.IsNull() ? nullptr : dib_.Bits(); }
    int BytesPerScanLine() const { return DibBitmap::BytesPerScanLine(width_, bitCount_); }
    const DibBitmap& Bitmap() const { return dib_; }
    bool IsEmpty() const { return dib_.IsNull(); }

    // A new picture (black, with a grey ramp below 24 bits); False for a depth other than 1, 4, 8, 24.
    bool Create(int width, int height, int bitCount);
    // A copy of the picture; bitCount 0 takes the picture's own depth (16 becoming 24) and is
    // written back. A picture with an alpha channel (32 bits) is refused at that depth.
    bool CopyStdPicture(const QImage& picture, int& bitCount);
    // A copy of the region (left, top, width, height) of the context; bitCount 0 follows the size of
    // the context's colour table (none: 24 bits).
    bool CopyHDC(const DeviceContext* context, int width, int height, int bitCount, int left, int top);
    // Copies the context's colour table into this picture's.
    bool CopyPalletHDC(const DeviceContext* context);
    void PaintHDC(DeviceContext* context, int left, int top, std::uint32_t rasterOperation = SourceCopy);

    std::unique_ptr<cImage> Greyscale();
    std::unique_ptr<cImage> Resample(int width, int height);
    std::unique_ptr<cImage> Crop(int width, int height);
    std::unique_ptr<cImage> Mirror(bool vertical);
    // 90 a quarter turn counter-clockwise, 180, 270 clockwise (after reducing modulo 360); nullptr otherwise.
    std::unique_ptr<cImage> Rotate(int degrees);

    // The picture as a QImage (for showing and saving).
    QImage ToImage() const;

private:
    void ClearImage();
    // A new image of that size at this depth, with this image's colour table below 24 bits.
    std::unique_ptr<cImage> Derived(int width, int height);

    DibBitmap dib_;
    DeviceContext context_{&dib_};
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
};

} // namespace imaging
