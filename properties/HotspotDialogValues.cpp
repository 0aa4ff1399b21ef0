/*
 * Supplies the dialog's starting values, with the video sized to the project, and the rounding of
 * typed numbers to 32 bits.
 */
#include "properties/HotspotDialogValues.h"

#include <cmath>
#include <limits>

namespace properties {

HotspotDialogValues HotspotDialogValues::Initial(int projectWidth, int projectHeight)
{
    HotspotDialogValues values;
    values.videoRectangle[2] = QString::number(projectWidth);
    values.videoRectangle[3] = QString::number(projectHeight);
    return values;
}

qint32 WholeValue(double value)
{
    const double rounded = std::nearbyint(value);
    // The negated test also catches NaN, which would pass a plain less-than comparison and make
    // the cast undefined.
    if (!(rounded >= std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    if (rounded > std::numeric_limits<qint32>::max())
        return std::numeric_limits<qint32>::max();
    return static_cast<qint32>(rounded);
}

} // namespace properties
