#include "storage/ScreenUnits.h"

#include <cmath>

namespace storage {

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
