#pragma once
// Resampling of a 24-bit picture under a separable tent filter whose radius (in source pixels) the
// caller chooses: radius 1 is plain bilinear interpolation, a larger one averages a wider
// neighbourhood, as strong reductions need.
#include <QImage>
#include <cstdint>
#include <vector>

namespace imaging {

// The source rows with margins that repeat the edge pixels, so the filter never tests a border:
// x bytes from 3 - 3R to 3W + 3R - 1, rows from 1 - R to H + R - 1 (bottom row first).
class PaddedRows {
public:
    PaddedRows(int width, int height, int radius);
    std::uint8_t& At(int xByte, int row)
    {
        return bytes_[std::size_t(row - firstRow_) * stride_ + std::size_t(xByte - firstByte_)];
    }
    std::uint8_t At(int xByte, int row) const
    {
        return bytes_[std::size_t(row - firstRow_) * stride_ + std::size_t(xByte - firstByte_)];
    }
    int FirstByte() const { return firstByte_; }
    int LastByte() const { return firstByte_ + int(stride_) - 1; }
    int FirstRow() const { return firstRow_; }
    int LastRow() const { return firstRow_ + rows_ - 1; }

private:
    int firstByte_;
    int firstRow_;
    int rows_;
    std::size_t stride_;
    std::vector<std::uint8_t> bytes_;
};

// Rows of 3-byte pixels (blue, green, red), bottom row first.
struct PixelRows {
    int width = 0;
    int height = 0;
    std::size_t bytesPerRow = 0;
    std::uint8_t* bits = nullptr;
    std::uint8_t* Row(int row) const { return bits + std::size_t(row) * bytesPerRow; }
};

// The filter weight: 0 when |d| >= radius, else (1 - |d| / radius) / radius.
double TentWeight(double distance, int radius);

// A new black 24-bit picture of that size; a null picture when it cannot be made.
QImage CreateEmptyPicture(int width, int height, int bitCount);

// Copies the rows into the buffer and, unless told not to, fills its margins.
void CopyRowsWithEdgePadding(const PixelRows& source, PaddedRows& padded, int lastByte, bool noPadding);

// The filter pass; reports to the progress window unless noProgress is set.
void ResampleBitsBilinear(const PixelRows& destination, const PaddedRows& padded, int sourceWidth, int sourceHeight,
                          int radius, bool noProgress);

// The destination becomes a new 24-bit picture of the new size made from the source. A size of 1
// samples the first row or column; a radius below 1 gives a black picture; a size below 1 gives a
// null picture.
void ResamplePictureBilinear(const QImage& source, QImage& destination, int newWidth, int newHeight, int radius,
                             bool noProgress);

} // namespace imaging
