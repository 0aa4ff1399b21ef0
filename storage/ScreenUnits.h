#pragma once
// Twips and pixels. Windows are laid out in Qt's device-independent pixels of 1/96 inch (Qt
// applies the display's scale factor itself), so one pixel is always 15 twips here.
#include <QtGlobal>

namespace storage {

inline constexpr double TwipsPerPixel = 15.0;

// 0 for a negative value, else the value.
qint32 NotNegative(qint32 value);

// The size, raised to one pixel: 1 in pixel units, else TwipsPerPixel rounded.
qint32 AtLeastOnePixel(qint32 size, bool pixelUnits);

// The size, raised to 1 in pixel units (not 10), else to ten pixels in twips.
qint32 AtLeastTenPixels(qint32 size, bool pixelUnits);

} // namespace storage
