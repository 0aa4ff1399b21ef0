/*
 * Gives one top-down view of two kinds of surface, a QImage or a bottom-up DibBitmap, and copies
 * blocks and paints through it. Pixel and SetPixel turn the row number over for a DibBitmap, which
 * is the rule that the faster paths repeat for themselves. BitBlt clips first, then picks the
 * quickest way that fits the two surfaces and falls back to single pixels. ContextPainter paints
 * straight into the memory where QPainter can, and otherwise on a copy that its destructor writes
 * back. A context owns neither surface, so the surface must outlive it.
 */
#include "imaging/DeviceContext.h"

#include <algorithm>

namespace imaging {

int DeviceContext::Width() const
{
    return dib_ ? dib_->Width() : (image_ ? image_->width() : 0);
}

int DeviceContext::Height() const
{
    return dib_ ? dib_->Height() : (image_ ? image_->height() : 0);
}

// A context without a surface has size 0 x 0, so the bounds test also keeps the null pointers from
// being used. In a bitmap 10 rows high, y = 0 is memory row 9.
QRgb DeviceContext::Pixel(int x, int y) const
{
    if (!Contains(x, y))
        return qRgb(0, 0, 0);
    if (dib_)
        return dib_->PixelColour(x, dib_->Height() - 1 - y);
    return image_->pixel(x, y) | 0xFF000000u;
}

void DeviceContext::SetPixel(int x, int y, QRgb colour)
{
    if (!Contains(x, y))
        return;
    if (dib_) {
        dib_->SetPixelColour(x, dib_->Height() - 1 - y, colour);
        return;
    }
    // For these formats QImage::setPixel expects an index into the colour table, not a colour, so
    // the nearest entry is looked up first. Of equally near entries the first wins, as in
    // DibBitmap::NearestIndex.
    if (image_->format() == QImage::Format_Indexed8 || image_->format() == QImage::Format_Mono
        || image_->format() == QImage::Format_MonoLSB) {
        int best = 0;
        long bestDistance = -1;
        const QList<QRgb> table = image_->colorTable();
        for (int i = 0; i < table.size(); ++i) {
            long dr = qRed(colour) - qRed(table[i]), dg = qGreen(colour) - qGreen(table[i]), db = qBlue(colour) - qBlue(table[i]);
            long distance = dr * dr + dg * dg + db * db;
            if (bestDistance < 0 || distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        image_->setPixel(x, y, uint(best));
        return;
    }
    image_->setPixel(x, y, colour | 0xFF000000u);
}

// The caller provides 3 * count bytes. They are blackened first, so whatever lies outside the
// surface needs no further work. Reading 5 pixels from x = -2 copies columns 0 to 2 to byte 6
// onwards and leaves the first two pixels black.
void DeviceContext::ReadRowRgb(int y, int x, int count, std::uint8_t* rgb) const
{
    std::fill(rgb, rgb + 3 * std::size_t(count), std::uint8_t(0));
    if (y < 0 || y >= Height())
        return;
    int first = std::max(0, x);
    int last = std::min(Width(), x + count);
    if (first >= last)
        return;
    std::uint8_t* out = rgb + 3 * std::size_t(first - x);
    if (dib_ && dib_->BitCount() == 24) {
        const std::uint8_t* p = dib_->Row(dib_->Height() - 1 - y) + 3 * std::size_t(first);
        for (int i = first; i < last; ++i, p += 3, out += 3) {
            out[0] = p[2];
            out[1] = p[1];
            out[2] = p[0];
        }
        return;
    }
    if (image_ && (image_->format() == QImage::Format_RGB32 || image_->format() == QImage::Format_ARGB32)) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image_->constScanLine(y));
        for (int i = first; i < last; ++i, out += 3) {
            out[0] = std::uint8_t(qRed(line[i]));
            out[1] = std::uint8_t(qGreen(line[i]));
            out[2] = std::uint8_t(qBlue(line[i]));
        }
        return;
    }
    // Other depths and formats go through Pixel, which looks colours up in a table where there is
    // one.
    for (int i = first; i < last; ++i, out += 3) {
        QRgb colour = Pixel(i, y);
        out[0] = std::uint8_t(qRed(colour));
        out[1] = std::uint8_t(qGreen(colour));
        out[2] = std::uint8_t(qBlue(colour));
    }
}

std::vector<QRgb> DeviceContext::ColourTable() const
{
    if (dib_)
        return dib_->ColourTable();
    if (image_ && image_->colorCount() > 0) {
        const QList<QRgb> table = image_->colorTable();
        return std::vector<QRgb>(table.begin(), table.end());
    }
    return {};
}

namespace {

// Works on 24-bit colours as well as on palette indexes. Inverting the source also sets the bits
// above the value, so the result is cut to 24 bits here, and BitBlt cuts indexes further to the
// depth. At 4 bits, MergePaint of source 5 over destination 2 gives 10. An operation not listed
// acts as a plain copy.
std::uint32_t Combine(std::uint32_t source, std::uint32_t destination, std::uint32_t rasterOperation)
{
    switch (rasterOperation) {
    case SourceAnd: return source & destination;
    case MergePaint: return (~source | destination) & 0xFFFFFFu;
    default: return source;
    }
}

} // namespace

void BitBlt(DeviceContext& destination, int dx, int dy, int w, int h,
            const DeviceContext& source, int sx, int sy, std::uint32_t rasterOperation)
{
    // Clip the block to both surfaces.
    int left = std::max({0, -dx, -sx});
    // The bounds are offsets within the block and apply to both surfaces alike, so pixels keep
    // their partners. With w = 10, dx = -3, sx = 0, a source 8 wide and a destination 20 wide,
    // left is 3 and right is 8: five columns are copied.
    int top = std::max({0, -dy, -sy});
    int right = std::min({w, destination.Width() - dx, source.Width() - sx});
    int bottom = std::min({h, destination.Height() - dy, source.Height() - sy});
    if (left >= right || top >= bottom)
        return;

    DibBitmap* to = destination.Dib();
    const DibBitmap* from = source.Dib();
    // Equal depth and equal tables mean that stored values have the same meaning on both sides.
    // Below 24 bits a raster operation then combines the indexes, not the colours.
    if (to && from && to->BitCount() == from->BitCount()
        && (to->BitCount() == 24 || to->ColourTable() == from->ColourTable())) {
        // Within one bitmap the blocks may overlap; reading from a copy keeps pixels already
        // written from being read again as source.
        bool sameBitmap = to == from;
        DibBitmap copy;
        if (sameBitmap)
            copy = *from;
        const DibBitmap& input = sameBitmap ? copy : *from;
        for (int y = top; y < bottom; ++y) {
            int fromRow = input.Height() - 1 - (sy + y);
            int toRow = to->Height() - 1 - (dy + y);
            for (int x = left; x < right; ++x) {
                std::uint32_t value = input.PixelValue(sx + x, fromRow);
                if (rasterOperation != SourceCopy)
                    value = Combine(value, to->PixelValue(dx + x, toRow), rasterOperation)
                            & (to->BitCount() == 24 ? 0xFFFFFFu : ((1u << to->BitCount()) - 1));
                to->SetPixelValue(dx + x, toRow, value);
            }
        }
        return;
    }

    if (to && to->BitCount() == 24 && rasterOperation == SourceCopy && to != from) {
        // Copying into a colour bitmap: whole rows at a time.
        std::vector<std::uint8_t> rgb(3 * std::size_t(right - left));
        for (int y = top; y < bottom; ++y) {
            source.ReadRowRgb(sy + y, sx + left, right - left, rgb.data());
            std::uint8_t* out = to->Row(to->Height() - 1 - (dy + y)) + 3 * std::size_t(dx + left);
            for (std::size_t i = 0; i < rgb.size(); i += 3) {
                out[i] = rgb[i + 2];
                out[i + 1] = rgb[i + 1];
                out[i + 2] = rgb[i];
            }
        }
        return;
    }

    // The block is read completely before the first write, so overlapping blocks of one QImage
    // come out right too.
    std::vector<QRgb> block(std::size_t(right - left) * std::size_t(bottom - top));
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            block[std::size_t(y - top) * std::size_t(right - left) + std::size_t(x - left)] = source.Pixel(sx + x, sy + y);
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            QRgb colour = block[std::size_t(y - top) * std::size_t(right - left) + std::size_t(x - left)];
            // The operation acts on the colours without their alpha byte; SetPixel then finds the
            // nearest entry if the destination has a colour table.
            if (rasterOperation != SourceCopy)
                colour = 0xFF000000u | Combine(colour & 0xFFFFFFu, destination.Pixel(dx + x, dy + y) & 0xFFFFFFu, rasterOperation);
            destination.SetPixel(dx + x, dy + y, colour);
        }
    }
}

// The answer is about the kind of picture, not its storage: Format_RGB32 takes 32 bits a pixel but
// counts as 24, and a null picture gives 0. Format_Alpha8 is listed with the 8-bit formats because
// the default branch would report 32 for its alpha channel.
int PictureBitsPerPixel(const QImage& picture)
{
    switch (picture.format()) {
    case QImage::Format_Invalid: return 0;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB: return 1;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
    case QImage::Format_Alpha8: return 8;
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB444: return 16;
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888: return 24;
    default: return picture.hasAlphaChannel() ? 32 : picture.depth();
    }
}

// While this object lives, the surface must not be resized or freed, since the painter or view_
// may refer to its memory.
ContextPainter::ContextPainter(DeviceContext& context)
    : context_(context)
{
    if (QImage* image = context.Image()) {
        if (image->format() != QImage::Format_Indexed8 && image->format() != QImage::Format_Mono
            && image->format() != QImage::Format_MonoLSB) {
            painter_.begin(image);
            return;
        }
    }
    if (DibBitmap* dib = context.Dib(); dib && dib->BitCount() == 24) {
        // The rows lie bottom-up: seen top-down the memory is the picture upside down, so the
        // painter turns its y axis over.
        view_ = QImage(dib->Bits(), dib->Width(), dib->Height(), dib->BytesPerScanLine(), QImage::Format_BGR888);
        painter_.begin(&view_);
        // Together these map y to height - y, so the top pixel row lands in the last memory row.
        // Callers should add to this transform and not reset it, or their drawing turns upside
        // down.
        painter_.translate(0, dib->Height());
        painter_.scale(1, -1);
        return;
    }
    view_ = QImage(context.Width(), context.Height(), QImage::Format_RGB32);
    for (int y = 0; y < context.Height(); ++y)
        for (int x = 0; x < context.Width(); ++x)
            view_.setPixel(x, y, context.Pixel(x, y));
    // Drawing on the copy reaches the context when this object is destroyed; until then the
    // context shows the old pixels.
    copyBack_ = true;
    painter_.begin(&view_);
}

ContextPainter::~ContextPainter()
{
    // Painting must end before view_ is read back. The whole surface is then rewritten, including
    // pixels that were not drawn on, so changes made to the context in the meantime are lost.
    if (painter_.isActive())
        painter_.end();
    if (copyBack_) {
        for (int y = 0; y < view_.height(); ++y)
            for (int x = 0; x < view_.width(); ++x)
                context_.SetPixel(x, y, view_.pixel(x, y));
    }
}

} // namespace imaging
