/*
 * Packs and unpacks colours with red in the lowest byte, the reverse of Qt's own QRgb order, so
 * QColor::rgb() can't stand in for these functions.
 */
#include "storage/StoredColour.h"

namespace storage {

QColor StoredColour(qint64 number)
{
    // Masking each byte keeps the parts within 0 to 255 even for a negative number: -1 gives
    // white.
    return QColor(int(number & 0xFF), int((number >> 8) & 0xFF), int((number >> 16) & 0xFF));
}

qint32 StoredColourNumber(const QColor& colour)
{
    return colour.red() | (colour.green() << 8) | (colour.blue() << 16);
}

qint32 BasicColourNumber(int number)
{
    static constexpr qint32 Colours[16][3] = {{0, 0, 0},       {0, 0, 128},   {0, 128, 0},   {0, 128, 128},
                                              {128, 0, 0},     {128, 0, 128}, {128, 128, 0}, {192, 192, 192},
                                              {128, 128, 128}, {0, 0, 255},   {0, 255, 0},   {0, 255, 255},
                                              {255, 0, 0},     {255, 0, 255}, {255, 255, 0}, {255, 255, 255}};
    if (number < 0 || number > 15)
        return 0;
    const qint32* rgb = Colours[number];
    // Entry 3, {0, 128, 128}, gives 256 x 128 + 65536 x 128 = 8421376.
    return rgb[0] + 256 * rgb[1] + 65536 * rgb[2];
}

} // namespace storage
