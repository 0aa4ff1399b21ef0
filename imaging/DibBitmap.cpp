/*
 * Stores the pixels of a bitmap in packed, padded rows and converts between stored values and
 * colours. Create sets the size, depth and memory on which the other methods rely, and for
 * palettised depths a first colour table that callers may replace. Colours are read by way of
 * PixelValue and the table, and written by way of NearestIndex and SetPixelValue. The pixel
 * methods do not check coordinates, so callers must stay within the size.
 */
#include "imaging/DibBitmap.h"

#include "imaging/Rounding.h"

#include <limits>
#include <new>

namespace imaging {

// At 1 and 4 bits the index of the last byte used, plus 4, is rounded down to a multiple of 4: 33
// pixels at 1 bit give 4 + 4 = 8 bytes. Any depth other than 1, 4 or 8 is counted as 24 bits.
int DibBitmap::BytesPerScanLine(int width, int bitCount)
{
    switch (bitCount) {
    case 1: return ((width - 1) / 8 + 4) & ~3;
    case 4: return ((width - 1) / 2 + 4) & ~3;
    case 8: return (width + 3) & ~3;
    default: return (3 * width + 3) & ~3;
    }
}

bool DibBitmap::Create(int width, int height, int bitCount)
{
    Clear();
    if (width < 1 || height < 1)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24)
        return false;
    // The whole image must fit the 32-bit image size of the bitmap header.
    if (std::int64_t(width) * 3 + 3 > std::numeric_limits<int>::max())
        return false;
    // The test above uses the widest depth, so the int arithmetic of the row length cannot
    // overflow at any depth.
    int stride = BytesPerScanLine(width, bitCount);
    if (std::int64_t(stride) * height > std::numeric_limits<int>::max())
        return false;
    try {
        bits_.assign(std::size_t(stride) * std::size_t(height), 0);
    } catch (const std::bad_alloc&) {
        Clear();
        return false;
    } catch (const std::length_error&) {
        Clear();
        return false;
    }
    // The size is set once the memory is there, so a failed Create leaves a bitmap of size 0.
    width_ = width;
    height_ = height;
    bitCount_ = bitCount;
    stride_ = stride;
    if (bitCount < 24) {
        int entries = 1 << bitCount;
        colourTable_.resize(std::size_t(entries));
        for (int i = 0; i < entries; ++i) {
            // Spreads the entries evenly from black to white: steps of 255, 17 and 1 for 1, 4 and
            // 8 bits.
            int level = int(RoundHalfEven(double(i) * 255.0 / double(entries - 1)));
            colourTable_[std::size_t(i)] = qRgb(level, level, level);
        }
    }
    return true;
}

void DibBitmap::Clear()
{
    bits_.clear();
    bits_.shrink_to_fit();
    colourTable_.clear();
    width_ = height_ = bitCount_ = stride_ = 0;
}

// At 1 bit, x = 10 is in byte 1, shifted right by 5; at 4 bits an even x is in the high half of
// its byte.
std::uint32_t DibBitmap::PixelValue(int x, int memoryRow) const
{
    const std::uint8_t* row = Row(memoryRow);
    switch (bitCount_) {
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1u;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0Fu) : (row[x >> 1] >> 4);
    case 8: return row[x];
    default: {
        const std::uint8_t* p = row + 3 * std::size_t(x);
        return (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
    }
    }
}

// Bits of the value beyond the depth are dropped, and the neighbours sharing the byte keep theirs.
void DibBitmap::SetPixelValue(int x, int memoryRow, std::uint32_t value)
{
    std::uint8_t* row = Row(memoryRow);
    switch (bitCount_) {
    case 1: {
        std::uint8_t mask = std::uint8_t(0x80u >> (x & 7));
        row[x >> 3] = (value & 1u) ? (row[x >> 3] | mask) : (row[x >> 3] & std::uint8_t(~mask));
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = std::uint8_t((row[x >> 1] & 0xF0u) | (value & 0x0Fu));
        else
            row[x >> 1] = std::uint8_t((row[x >> 1] & 0x0Fu) | ((value & 0x0Fu) << 4));
        break;
    case 8: row[x] = std::uint8_t(value); break;
    default: {
        std::uint8_t* p = row + 3 * std::size_t(x);
        p[0] = std::uint8_t(value);
        p[1] = std::uint8_t(value >> 8);
        p[2] = std::uint8_t(value >> 16);
        break;
    }
    }
}

QRgb DibBitmap::PixelColour(int x, int memoryRow) const
{
    std::uint32_t value = PixelValue(x, memoryRow);
    if (bitCount_ == 24)
        return 0xFF000000u | value;
    // Callers can change the table, so it may be shorter than the depth allows; an index past its
    // end reads as black.
    return value < colourTable_.size() ? colourTable_[value] : qRgb(0, 0, 0);
}

void DibBitmap::SetPixelColour(int x, int memoryRow, QRgb colour)
{
    SetPixelValue(x, memoryRow, bitCount_ == 24 ? (colour & 0xFFFFFFu) : NearestIndex(colour));
}

// With a black and white table, grey 127 goes to black (48387 against 49152) and grey 128 to
// white. Alpha plays no part, and an empty table gives 0.
std::uint32_t DibBitmap::NearestIndex(QRgb colour) const
{
    std::uint32_t best = 0;
    long bestDistance = std::numeric_limits<long>::max();
    for (std::size_t i = 0; i < colourTable_.size(); ++i) {
        long dr = qRed(colour) - qRed(colourTable_[i]);
        long dg = qGreen(colour) - qGreen(colourTable_[i]);
        long db = qBlue(colour) - qBlue(colourTable_[i]);
        long distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) {
            bestDistance = distance;
            best = std::uint32_t(i);
            if (distance == 0)
                break;
        }
    }
    return best;
}

} // namespace imaging
