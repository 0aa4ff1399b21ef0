#pragma once
// A drawing surface in top-down pixel coordinates, standing in for the platform's device
// context: either a picture held by a QImage (a window's or a control's backing picture), or the
// bottom-up pixel memory of a device-independent bitmap that a picture class owns.
#include "imaging/DibBitmap.h"

#include <QImage>
#include <QPainter>
#include <cstdint>
#include <memory>
#include <vector>

namespace imaging {

// The raster operations of a block transfer.
enum RasterOperation : std::uint32_t {
    SourceCopy = 0x00CC0020,  // dest = source
    SourceAnd = 0x008800C6,   // dest = source AND dest
    MergePaint = 0x00BB0226,  // dest = (NOT source) OR dest
};

class DeviceContext;

// A QPainter on a device context, in its top-down coordinates. Pictures that QPainter cannot
// draw on directly are drawn on a copy, which goes back into the picture when this object ends.
class ContextPainter {
public:
    explicit ContextPainter(DeviceContext& context);
    ~ContextPainter();
    ContextPainter(const ContextPainter&) = delete;
    ContextPainter& operator=(const ContextPainter&) = delete;
    QPainter& painter() { return painter_; }

private:
    DeviceContext& context_;
    QImage view_;
    bool copyBack_ = false;
    QPainter painter_;
};

class DeviceContext {
public:
    explicit DeviceContext(QImage* image) : image_(image) {}
    explicit DeviceContext(DibBitmap* dib) : dib_(dib) {}

    int Width() const;
    int Height() const;
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < Width() && y < Height(); }

    // Colour of a pixel (black outside the surface); writing outside the surface does nothing.
    QRgb Pixel(int x, int y) const;
    void SetPixel(int x, int y, QRgb colour);
    // count pixels of row y from column x as red, green, blue bytes (black outside the surface).
    void ReadRowRgb(int y, int x, int count, std::uint8_t* rgb) const;

    // The colour table of the picture selected in the context; empty when it has none.
    std::vector<QRgb> ColourTable() const;

    DibBitmap* Dib() const { return dib_; }
    QImage* Image() const { return image_; }

private:
    QImage* image_ = nullptr;
    DibBitmap* dib_ = nullptr;
};

// Transfers the block of w x h pixels at (sx, sy) of the source to (dx, dy) of the destination.
// Pixels outside either surface are left out. Between two palettised bitmaps with the same colour
// table the pixel values are copied as they are; otherwise colours go to the nearest entry.
void BitBlt(DeviceContext& destination, int dx, int dy, int w, int h,
            const DeviceContext& source, int sx, int sy, std::uint32_t rasterOperation = SourceCopy);

// The depth of a picture as the platform describes its bitmap: 1 for two-level pictures, 8 for
// pictures with a colour table or grey levels, 16 for 16-bit pictures, 24 for opaque colour pictures
// (32-bit storage without alpha included), 32 for pictures with an alpha channel.
int PictureBitsPerPixel(const QImage& picture);

} // namespace imaging
