#pragma once
// The shadow's curve and its placement around the window it belongs to.
#include <QRect>

namespace launchers {

// The shadow window reaches this far beyond its owner on the left and at the top...
constexpr int ShadowLeadingMargin = 8;
// ...and is this much wider and taller than the owner (15 pixels beyond it on the right and below).
constexpr int ShadowGrowth = 23;
// The width of the gradient bands, in pixels.
constexpr int ShadowBandWidth = 15;
// The constant alpha the gradient is blended with.
constexpr int ShadowConstantAlpha = 128;

double CapAt255(double value);
// The alpha of a linear fade value t (0 to 255): t x t / 200, capped at 255.
double ShadowCurve(double t);

// The shadow window's rectangle for an owner rectangle, in the same coordinates.
QRect ShadowRectFor(const QRect& owner);

} // namespace launchers
