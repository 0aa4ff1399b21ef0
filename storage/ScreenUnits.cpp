/*
 * Converts lengths between twips and pixels and raises sizes to a minimum, without shared state.
 */
#include "storage/ScreenUnits.h"

#include <algorithm>
#include <cmath>

namespace storage {
namespace {

constexpr double MaxPixels = 1 << 20;

} // namespace

int TwipsToPixels(double twips)
{
    const double pixels = std::round(twips / TwipsPerPixel);
    // The negated test also catches NaN, for which each comparison is false.
    if (!(pixels > -MaxPixels))
        return std::isnan(pixels) ? 0 : int(-MaxPixels);
    return int(std::min(pixels, MaxPixels));
}

qint32 PixelsToTwips(int pixels)
{
    // The product is a double and is clamped before the cast: 200000000 pixels would be 3000000000
    // twips and give 2147483647.
    const double twips = std::nearbyint(pixels * TwipsPerPixel);
    return static_cast<qint32>(std::clamp(twips, -2147483648.0, 2147483647.0));
}

QRect TwipsRect(int left, int top, int width, int height)
{
    // Division drops the remainder, so 29 twips are 1 pixel here but 2 in TwipsToPixels.
    return QRect(TwipsToWholePixels(left), TwipsToWholePixels(top), TwipsToWholePixels(width),
                 TwipsToWholePixels(height));
}

qint32 NotNegative(qint32 value)
{
    return value < 0 ? 0 : value;
}

qint32 AtLeastOnePixel(qint32 size, bool pixelUnits)
{
    const qint32 minimum = pixelUnits ? 1 : static_cast<qint32>(std::nearbyint(TwipsPerPixel));
    return qMax(size, minimum);
}

qint32 AtLeastTenPixels(qint32 size, bool pixelUnits)
{
    const qint32 minimum = pixelUnits ? 1 : static_cast<qint32>(std::nearbyint(10 * TwipsPerPixel));
    return qMax(size, minimum);
}

} // namespace storage
