#pragma once
// Darkens a picture with the shadow's alpha gradient: strong along the right and bottom bands,
// faint along the left and top ones.
#include <QImage>

namespace launchers {

class DropShadowGradient {
public:
    // Darkens the rectangle (left, top) to (right, bottom), right and bottom excluded, of a 32-bit
    // picture: each colour channel becomes channel x (1 - a x alpha / (255 x 255)), rounded, where a
    // is the gradient's alpha at that pixel.
    void DrawDropShadow(QImage& image, int left, int top, int right, int bottom, int bandWidth, int alpha) const;

    // The gradient of a width x height rectangle: black pixels whose alpha follows the shadow curve
    // across bands bandWidth pixels wide (premultiplied ARGB, so every pixel is 0 outside the bands).
    static QImage FillShadowAlpha(int bandWidth, int width, int height);
};

} // namespace launchers
