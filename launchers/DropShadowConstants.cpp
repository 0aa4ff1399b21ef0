/*
 * Holds the plain arithmetic of the shadow's darkness and place.
 */
#include "launchers/DropShadowConstants.h"

namespace launchers {

double CapAt255(double value)
{
    return value > 255 ? 255 : value;
}

double ShadowCurve(double t)
{
    // A t of 100 gives 50; from 226 on the cap holds.
    return CapAt255(t * t / 200);
}

QRect ShadowRectFor(const QRect& owner)
{
    return QRect(owner.left() - ShadowLeadingMargin, owner.top() - ShadowLeadingMargin,
                 owner.width() + ShadowGrowth, owner.height() + ShadowGrowth);
}

} // namespace launchers
