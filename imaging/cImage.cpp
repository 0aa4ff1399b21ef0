/*
 * Holds one bitmap and derives new pictures from it. Pixels are reached in two ways: directly in
 * the bitmap, whose row 0 is the bottom one, or through the device context, which counts from the
 * top, hence the many height - 1 - y conversions. Derived pictures start from an empty copy of the
 * same depth and palette, so below 24 bits raw indices can be moved without matching colours
 * again. Failure usually shows as an empty image, so callers test IsEmpty().
 */
#include "imaging/cImage.h"

#include "imaging/AreaAverage.h"
#include "imaging/Rounding.h"

#include <unordered_map>

namespace imaging {

void cImage::ClearImage()
{
    dib_.Clear();
}

bool cImage::Create(int width, int height, int bitCount)
{
    // The old picture goes first, so a refused depth leaves the image empty while the size and
    // depth fields keep their former values.
    ClearImage();
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return false;
    // Stored before the bitmap is made, so a failed creation still reports the size that was asked
    // for.
    width_ = width;
    height_ = height;
    bitCount_ = bitCount;
    return dib_.Create(width, height, bitCount);
}

bool cImage::CopyStdPicture(const QImage& picture, int& bitCount)
{
    if (picture.isNull())
        return false;
    const int pictureBits = PictureBitsPerPixel(picture);
    const bool automatic = bitCount == 0;
    if (automatic)
        bitCount = pictureBits == 16 ? 24 : pictureBits;
    if (!Create(picture.width(), picture.height(), bitCount))
        return false;

    const std::vector<QRgb> table = DeviceContext(const_cast<QImage*>(&picture)).ColourTable();
    // Copying indices keeps duplicate palette entries and unused colours intact. A depth chosen by
    // the caller skips this, since the picture's indices might not fit it.
    if (automatic && bitCount < 24 && !table.empty()) {
        // The picture's own colours and indices, as they are.
        std::size_t entries = std::min(table.size(), dib_.ColourTable().size());
        // The alpha byte is forced to opaque in each entry.
        for (std::size_t i = 0; i < entries; ++i)
            dib_.ColourTable()[i] = table[i] | 0xFF000000u;
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                dib_.SetPixelValue(x, height_ - 1 - y, std::uint32_t(picture.pixelIndex(x, y)));
        return true;
    }
    // Without a colour table, the grey byte itself serves as the index into the grey ramp that
    // Create leaves.
    if (automatic && bitCount == 8 && picture.format() == QImage::Format_Grayscale8) {
        for (int y = 0; y < height_; ++y) {
            const uchar* line = picture.constScanLine(y);
            for (int x = 0; x < width_; ++x)
                dib_.SetPixelValue(x, height_ - 1 - y, line[x]);
        }
        return true;
    }
    // The cast is needed because the context takes a non-const image; here it is only read from.
    DeviceContext source(const_cast<QImage*>(&picture));
    BitBlt(context_, 0, 0, width_, height_, source, 0, 0, SourceCopy);
    return true;
}

bool cImage::CopyHDC(const DeviceContext* context, int width, int height, int bitCount, int left, int top)
{
    if (!context)
        return false;
    const bool automatic = bitCount == 0;
    std::vector<QRgb> table = context->ColourTable();
    if (table.size() > 256)
        table.resize(256);
    if (automatic) {
        std::size_t n = table.size();
        // 2 colours give 1 bit, 16 give 4 bits, 17 give 8 bits; the cut to 256 above keeps the
        // table within what 8 bits can index.
        bitCount = n == 0 ? 24 : (n <= 2 ? 1 : (n <= 16 ? 4 : 8));
    }
    if (!Create(width, height, bitCount))
        return false;
    // The palette goes in before the pixels, because replacing it afterwards would recolour
    // indices already written.
    if (automatic)
        for (std::size_t i = 0; i < table.size() && i < dib_.ColourTable().size(); ++i)
            dib_.ColourTable()[i] = table[i] | 0xFF000000u;
    BitBlt(context_, 0, 0, width, height, *context, left, top, SourceCopy);
    return true;
}

bool cImage::CopyPalletHDC(const DeviceContext* context)
{
    if (!context || dib_.IsNull() || bitCount_ >= 24)
        return false;
    std::vector<QRgb> table = context->ColourTable();
    if (table.empty())
        return false;
    // At 4 bits the limit is 1 << 4 = 16 entries. A shorter table overwrites only the first
    // entries, and the pixels keep their indices, so their colours may change.
    std::size_t limit = std::size_t(1) << bitCount_;
    if (table.size() > limit)
        table.resize(limit);
    for (std::size_t i = 0; i < table.size(); ++i)
        dib_.ColourTable()[i] = table[i] | 0xFF000000u;
    return true;
}

void cImage::PaintHDC(DeviceContext* context, int left, int top, std::uint32_t rasterOperation)
{
    if (!context || dib_.IsNull())
        return;
    BitBlt(*context, left, top, width_, height_, context_, 0, 0, rasterOperation);
}

std::unique_ptr<cImage> cImage::Derived(int width, int height)
{
    auto image = std::make_unique<cImage>();
    // The result is not checked here: an empty source has depth 0, which Create refuses, and the
    // caller sees an empty image.
    image->Create(width, height, bitCount_);
    if (bitCount_ < 24 && !image->IsEmpty())
        image->CopyPalletHDC(hDC());
    return image;
}

std::unique_ptr<cImage> cImage::Greyscale()
{
    auto image = std::make_unique<cImage>();
    image->Create(width_, height_, 8);
    if (image->IsEmpty() || dib_.IsNull())
        return image;
    // The nearest level of the grey ramp to a colour is the mean of its three channels.
    auto level = [](QRgb colour) { return std::uint32_t(RoundHalfEven((qRed(colour) + qGreen(colour) + qBlue(colour)) / 3.0)); };
    // The mean serves directly as palette index: (255, 255, 0) gives 510 / 3 = 170. Both bitmaps
    // count rows from the bottom, so no flip is needed.
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x)
            image->dib_.SetPixelValue(x, row, level(dib_.PixelColour(x, row)));
    return image;
}

std::unique_ptr<cImage> cImage::Resample(int width, int height)
{
    auto image = Derived(width, height);
    if (image->IsEmpty() || dib_.IsNull())
        return image;
    // An unchanged size is copied as it is, without averaging or a palette search.
    if (width == width_ && height == height_) {
        BitBlt(image->context_, 0, 0, width, height, context_, 0, 0, SourceCopy);
        return image;
    }
    // Tightly packed rows of three bytes per pixel, top row first. The sizes are widened before
    // multiplying so that large pictures do not overflow int.
    std::vector<std::uint8_t> source(std::size_t(width_) * 3 * std::size_t(height_));
    for (int y = 0; y < height_; ++y)
        context_.ReadRowRgb(y, 0, width_, source.data() + std::size_t(y) * std::size_t(width_) * 3);
    std::vector<std::uint8_t> resized(std::size_t(width) * 3 * std::size_t(height));
    AreaAverageResize(source.data(), width_, height_, std::size_t(width_) * 3, resized.data(), width, height, std::size_t(width) * 3);
    // Remembers the palette index found for each colour, so a colour that recurs is searched for
    // only once.
    std::unordered_map<QRgb, std::uint32_t> nearest;
    DibBitmap& to = image->dib_;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* p = resized.data() + std::size_t(y) * std::size_t(width) * 3;
        for (int x = 0; x < width; ++x, p += 3) {
            QRgb colour = qRgb(p[0], p[1], p[2]);
            if (bitCount_ == 24) {
                to.SetPixelValue(x, height - 1 - y, colour & 0xFFFFFFu);
                continue;
            }
            auto found = nearest.find(colour);
            if (found == nearest.end())
                found = nearest.emplace(colour, to.NearestIndex(colour)).first;
            to.SetPixelValue(x, height - 1 - y, found->second);
        }
    }
    return image;
}

std::unique_ptr<cImage> cImage::Crop(int width, int height)
{
    auto image = Derived(width, height);
    if (image->IsEmpty() || dib_.IsNull())
        return image;
    // Centres the crop, halves going to the even neighbour: 100 wide cut to 51 gives 50 - 25.5 =
    // 24.5, so 24. A crop wider than the picture gives a negative offset.
    int left = int(RoundHalfEven(width_ / 2.0 - width / 2.0));
    int top = int(RoundHalfEven(height_ / 2.0 - height / 2.0));
    BitBlt(image->context_, 0, 0, width, height, context_, left, top, SourceCopy);
    return image;
}

std::unique_ptr<cImage> cImage::Mirror(bool vertical)
{
    auto image = Derived(width_, height_);
    if (image->IsEmpty() || dib_.IsNull())
        return image;
    for (int row = 0; row < height_; ++row)
        for (int x = 0; x < width_; ++x) {
            // Vertical swaps top and bottom, otherwise left and right: at width 4, column 0 goes
            // to column 3. Values are moved raw, which relies on the palette copied by Derived.
            if (vertical)
                image->dib_.SetPixelValue(x, height_ - 1 - row, dib_.PixelValue(x, row));
            else
                image->dib_.SetPixelValue(width_ - 1 - x, row, dib_.PixelValue(x, row));
        }
    return image;
}

std::unique_ptr<cImage> cImage::Rotate(int degrees)
{
    // The remainder keeps the sign in C++, so -90 stays -90 and becomes 270 below. Multiples of
    // 360 reduce to 0 and give nullptr, not a copy.
    int turn = degrees % 360;
    if (turn < 0)
        turn += 360;
    if (turn != 90 && turn != 180 && turn != 270)
        return nullptr;
    const int newWidth = turn == 180 ? width_ : height_;
    const int newHeight = turn == 180 ? height_ : width_;
    auto image = Derived(newWidth, newHeight);
    if (image->IsEmpty() || dib_.IsNull())
        return image;
    // Top-down coordinates: (x, y) of the new picture shows (sx, sy) of this one.
    for (int y = 0; y < newHeight; ++y)
        for (int x = 0; x < newWidth; ++x) {
            int sx, sy;
            // For a 3 x 2 picture turned by 90, the new (0, 0) shows (2, 0), the old top right
            // corner; turned by 270 it shows (0, 1), the old bottom left.
            if (turn == 90) { sx = width_ - 1 - y; sy = x; }
            else if (turn == 180) { sx = width_ - 1 - x; sy = height_ - 1 - y; }
            else { sx = y; sy = height_ - 1 - x; }
            // Both rows are flipped here, since the coordinates above count from the top and the
            // bitmap from the bottom.
            image->dib_.SetPixelValue(x, newHeight - 1 - y, dib_.PixelValue(sx, height_ - 1 - sy));
        }
    return image;
}

QImage cImage::ToImage() const
{
    if (dib_.IsNull())
        return QImage();
    // Each pixel of this format is one 32-bit QRgb, which the cast of the scan line below relies
    // on. Palette indices are resolved to colours, so the result has no palette at any depth.
    QImage image(width_, height_, QImage::Format_RGB32);
    for (int y = 0; y < height_; ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width_; ++x)
            line[x] = dib_.PixelColour(x, height_ - 1 - y);
    }
    return image;
}

} // namespace imaging
