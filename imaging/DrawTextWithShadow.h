#pragma once
// One line of text with a soft shadow: the shadow at (x, y), the text one pixel left of and above
// it. Only the box of the text's size plus 5 pixels on every side, at (x - 5, y - 5), changes.
#include "imaging/DeviceContext.h"
#include "imaging/clsDIBSection.h"

#include <QFont>
#include <QString>

namespace imaging {

// The screen's twips per pixel in the vertical direction (1440 / its logical dots per inch).
double ScreenTwipsPerPixelY();

// The font that the text is drawn in: a character height of font size x 20 / twips per pixel
// (rounded, halves to even), bold or normal weight, the face name cut to 31 characters.
QFont ShadowTextFont(const QString& fontName, int fontSize, bool bold, double twipsPerPixelY);

void DrawTextWithShadow(DeviceContext* target, const QString& text, int x, int y, ColourRef textColour,
                        ColourRef shadowColour, int shadowDepth, const QString& fontName, int fontSize, bool bold);
// The same at a given number of twips per pixel.
void DrawTextWithShadow(DeviceContext* target, const QString& text, int x, int y, ColourRef textColour,
                        ColourRef shadowColour, int shadowDepth, const QString& fontName, int fontSize, bool bold,
                        double twipsPerPixelY);

} // namespace imaging
