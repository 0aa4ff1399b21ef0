/*
 * Resamples a picture in three steps: the source is copied to bottom-up 24-bit rows, those rows
 * are placed in a buffer with repeated edges, and each new pixel is summed from a square of 2R by
 * 2R source pixels around its position. ResamplePictureBilinear runs the steps in that order and
 * turns the result top-down again. The margins of PaddedRows are sized for the reach of the
 * filter, so the inner loops need no border tests. Padding therefore has to be done before the
 * filter pass, and with the same radius.
 */
#include "imaging/BilinearResample.h"

#include "imaging/StatusDisplay.h"
#include "imaging/Rounding.h"

#include <cmath>

namespace imaging {
namespace {

// The picture rows as the filter reads them: a 24-bit picture stored bottom row first.
struct BottomUpCopy {
    std::vector<std::uint8_t> bytes;
    // The bits pointer refers to the buffer of bytes. Moving the struct keeps it valid, but a copy
    // would still point into the original's buffer.
    PixelRows rows;
};

BottomUpCopy ToBottomUpRows(const QImage& picture)
{
    BottomUpCopy copy;
    const QImage converted = picture.convertToFormat(QImage::Format_BGR888);
    copy.rows.width = converted.width();
    copy.rows.height = converted.height();
    // Rounds the row up to a multiple of 4 bytes: 5 pixels take 15 bytes and get 16.
    copy.rows.bytesPerRow = (std::size_t(converted.width()) * 3 + 3) & ~std::size_t(3);
    copy.bytes.resize(copy.rows.bytesPerRow * std::size_t(converted.height()));
    copy.rows.bits = copy.bytes.data();
    for (int y = 0; y < converted.height(); ++y)
        std::copy(converted.constScanLine(y), converted.constScanLine(y) + 3 * std::size_t(converted.width()),
                  copy.rows.Row(converted.height() - 1 - y));
    return copy;
}

} // namespace

// For width 4, height 3 and radius 2 the bytes run from -3 to 17 (pixels -1 to 5) and the rows
// from -1 to 4. Radius 1 needs no margin on the low side and one pixel on the high side. The
// buffer size is computed from stride_ and rows_, so those members must stay declared before
// bytes_.
PaddedRows::PaddedRows(int width, int height, int radius)
    : firstByte_(3 - 3 * radius)
    , firstRow_(1 - radius)
    , rows_(height + 2 * radius - 1)
    , stride_(std::size_t(3 * width + 6 * radius - 3))
    , bytes_(stride_ * std::size_t(rows_), 0)
{
}

// Over the 2R whole-pixel steps around a position the weights add up to 1, so brightness is kept:
// halfway between two pixels with radius 2 they are 0.125, 0.375, 0.375 and 0.125. A radius of 0
// returns at the test, before the division.
double TentWeight(double distance, int radius)
{
    double magnitude = std::fabs(distance);
    if (magnitude >= radius)
        return 0;
    return (1 - magnitude / radius) / radius;
}

QImage CreateEmptyPicture(int width, int height, int bitCount)
{
    if (width < 1 || height < 1 || bitCount != 24)
        return QImage();
    QImage picture(width, height, QImage::Format_BGR888);
    if (!picture.isNull())
        picture.fill(Qt::black);
    return picture;
}

// lastByte is the last byte of a source row, 3 * width - 1. Without padding the margins keep what
// they held, which is 0 in a new buffer.
void CopyRowsWithEdgePadding(const PixelRows& source, PaddedRows& padded, int lastByte, bool noPadding)
{
    for (int r = 0; r < source.height; ++r)
        std::copy(source.Row(r), source.Row(r) + lastByte + 1, &padded.At(0, r));
    if (noPadding)
        return;
    for (int r = 0; r < source.height; ++r) {
        for (int x = padded.FirstByte(); x <= -3; x += 3)
            for (int c = 0; c < 3; ++c)
                padded.At(x + c, r) = padded.At(c, r);
        for (int x = lastByte + 1; x <= padded.LastByte() - 2; x += 3)
            for (int c = 0; c < 3; ++c)
                padded.At(x + c, r) = padded.At(lastByte - 2 + c, r);
    }
    // Whole rows are copied, side margins included, which also fills the corners. The sides must
    // therefore be filled first.
    for (int r = padded.FirstRow(); r < 0; ++r)
        for (int x = padded.FirstByte(); x <= padded.LastByte(); ++x)
            padded.At(x, r) = padded.At(x, 0);
    for (int r = source.height; r <= padded.LastRow(); ++r)
        for (int x = padded.FirstByte(); x <= padded.LastByte(); ++x)
            padded.At(x, r) = padded.At(x, source.height - 1);
}

// Maps the first and last source pixel onto the first and last new one: from 5 pixels to 3 the
// step is 2 and positions 0, 2 and 4 are read. The base pixel is at most the last source pixel, so
// the filter reaches at most R pixels beyond it, where the padding ends. Rows are numbered from
// the bottom of the picture, so a new height of 1 reads the bottom one.
void ResampleBitsBilinear(const PixelRows& destination, const PaddedRows& padded, int sourceWidth, int sourceHeight,
                          int radius, bool noProgress)
{
    if (!noProgress)
        StatusWindow().ShowWindow(QStringLiteral("Please wait while resampling the picture."), QStringLiteral("Bilinear Resample"), 0, 100, 0);
    const int newWidth = destination.width;
    const int newHeight = destination.height;
    // A new size of 1 samples the first source column or row (the scale would divide by zero).
    const double sx = newWidth > 1 ? double(sourceWidth - 1) / double(newWidth - 1) : 0.0;
    const double sy = newHeight > 1 ? double(sourceHeight - 1) / double(newHeight - 1) : 0.0;
    std::vector<double> wx(std::size_t(2 * radius));
    for (int i = newHeight - 1; i >= 0; --i) {
        const double y = sy * i;
        const int h = int(std::floor(y));
        const double fy = y - h;
        std::uint8_t* out = destination.Row(i);
        for (int j = 0; j < newWidth; ++j) {
            const double x = sx * j;
            const int o = int(std::floor(x));
            const double fx = x - o;
            // The column weights depend on j alone and are worked out once for the 2R rows that
            // use them; the index shifts l from 1 - R..R to 0..2R - 1.
            for (int l = 1 - radius; l <= radius; ++l)
                wx[std::size_t(l - 1 + radius)] = TentWeight(fx - l, radius);
            double sums[3] = {0, 0, 0};
            for (int k = 1 - radius; k <= radius; ++k) {
                const double wy = TentWeight(k - fy, radius);
                for (int l = 1 - radius; l <= radius; ++l) {
                    const double weight = wy * wx[std::size_t(l - 1 + radius)];
                    const int xByte = 3 * (o + l);
                    for (int c = 0; c < 3; ++c)
                        sums[c] += padded.At(xByte + c, h + k) * weight;
                }
            }
            for (int c = 0; c < 3; ++c)
                out[3 * j + c] = std::uint8_t(ClampByte(RoundHalfEven(sums[c])));
        }
        if (!noProgress)
            StatusWindow().UpdateWindow(double(newHeight - i) * 100.0 / newHeight);
    }
    if (!noProgress)
        StatusWindow().HideWindow();
}

// The destination is replaced before the source is read, so the two must be different objects. A
// null source leaves the destination black at the new size.
void ResamplePictureBilinear(const QImage& source, QImage& destination, int newWidth, int newHeight, int radius,
                             bool noProgress)
{
    destination = CreateEmptyPicture(newWidth, newHeight, 24);
    if (destination.isNull() || source.isNull())
        return;
    if (radius < 1)
        return;   // every weight is 0: the picture stays black
    BottomUpCopy from = ToBottomUpRows(source);
    PaddedRows padded(from.rows.width, from.rows.height, radius);
    CopyRowsWithEdgePadding(from.rows, padded, 3 * from.rows.width - 1, false);

    std::vector<std::uint8_t> bytes(((std::size_t(newWidth) * 3 + 3) & ~std::size_t(3)) * std::size_t(newHeight));
    PixelRows to{newWidth, newHeight, (std::size_t(newWidth) * 3 + 3) & ~std::size_t(3), bytes.data()};
    ResampleBitsBilinear(to, padded, from.rows.width, from.rows.height, radius, noProgress);
    for (int y = 0; y < newHeight; ++y)
        std::copy(to.Row(newHeight - 1 - y), to.Row(newHeight - 1 - y) + 3 * std::size_t(newWidth), destination.scanLine(y));
}

} // namespace imaging
