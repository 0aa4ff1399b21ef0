#pragma once
// Twips and pixels. Windows are laid out in Qt's device-independent pixels of 1/96 inch (Qt
// applies the display's scale factor itself), so one pixel is always 15 twips here.
#include <QRect>
#include <QtGlobal>

namespace storage {

inline constexpr double TwipsPerPixel = 15.0;

// Whole pixels for a position or size in twips, rounded to the nearest pixel (halves away from
// zero); NaN gives 0 and values beyond a million pixels are held there, so a damaged record
// cannot overflow the arithmetic done on the result.
int TwipsToPixels(double twips);

// Twips for whole pixels.
qint32 PixelsToTwips(int pixels);

// A window's layout as its designer wrote it, in twips, with each part cut down to whole pixels.
QRect TwipsRect(int left, int top, int width, int height);
inline QPoint TwipsPoint(int left, int top) { return TwipsRect(left, top, 0, 0).topLeft(); }
inline QSize TwipsSize(int width, int height) { return TwipsRect(0, 0, width, height).size(); }
inline int TwipsToWholePixels(int twips) { return twips / static_cast<int>(TwipsPerPixel); }

// 0 for a negative value, else the value.
qint32 NotNegative(qint32 value);

// The size, raised to one pixel: 1 in pixel units, else TwipsPerPixel rounded.
qint32 AtLeastOnePixel(qint32 size, bool pixelUnits);

// The size, raised to 1 in pixel units (not 10), else to ten pixels in twips.
qint32 AtLeastTenPixels(qint32 size, bool pixelUnits);

} // namespace storage
