#pragma once
// The pixel memory of a device-independent bitmap as the platform lays it out: rows from the
// bottom of the picture up, each padded to a multiple of 4 bytes; 1, 4 and 8 bits per pixel index
// a colour table (the leftmost pixel in the highest bits), 24 bits hold blue, green, red.
#include <QRgb>
#include <cstdint>
#include <vector>

namespace imaging {

class DibBitmap {
public:
    // Row length in bytes of a picture of that width and depth.
    static int BytesPerScanLine(int width, int bitCount);

    // A new picture of that size: all bytes 0, and for 1, 4 and 8 bits a grey ramp of 2^bits
    // entries. False (and an empty bitmap) for a size below 1, a depth other than 1, 4, 8 or 24,
    // or when the memory cannot be had.
    bool Create(int width, int height, int bitCount);
    void Clear();

    bool IsNull() const { return bits_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitCount() const { return bitCount_; }
    int BytesPerScanLine() const { return stride_; }
    std::uint8_t* Bits() { return bits_.data(); }
    const std::uint8_t* Bits() const { return bits_.data(); }
    std::uint8_t* Row(int memoryRow) { return bits_.data() + std::size_t(memoryRow) * std::size_t(stride_); }
    const std::uint8_t* Row(int memoryRow) const { return bits_.data() + std::size_t(memoryRow) * std::size_t(stride_); }

    // The colour table (empty for 24 bits); entries as 0xAARRGGBB with alpha 255.
    std::vector<QRgb>& ColourTable() { return colourTable_; }
    const std::vector<QRgb>& ColourTable() const { return colourTable_; }

    // The stored value of a pixel: its index below 24 bits, else 0xRRGGBB. Rows count from the bottom.
    std::uint32_t PixelValue(int x, int memoryRow) const;
    void SetPixelValue(int x, int memoryRow, std::uint32_t value);
    // The colour of a pixel, through the colour table below 24 bits.
    QRgb PixelColour(int x, int memoryRow) const;
    // Sets a pixel to a colour: below 24 bits the nearest entry of the colour table (RGB distance).
    void SetPixelColour(int x, int memoryRow, QRgb colour);
    // The index of the table entry nearest to a colour (the first of equally near ones).
    std::uint32_t NearestIndex(QRgb colour) const;

private:
    int width_ = 0;
    int height_ = 0;
    int bitCount_ = 0;
    int stride_ = 0;
    std::vector<std::uint8_t> bits_;
    std::vector<QRgb> colourTable_;
};

} // namespace imaging
