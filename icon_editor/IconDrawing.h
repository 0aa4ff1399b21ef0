#pragma once
// The drawing tools' work on an image's pixels, pixel for pixel and without smoothing: every
// pixel a tool touches takes the colour as it is, a transparent colour included.
#include <QImage>
#include <QPoint>

namespace icon_editor {

// A line from one point to the other, both ends included.
void DrawLine(QImage& pixels, QPoint from, QPoint to, QRgb colour);
// The rectangle whose opposite corners are the two points, its outline or filled.
void DrawRectangle(QImage& pixels, QPoint corner, QPoint opposite, QRgb colour, bool filled);
// The ellipse inside that rectangle, its outline or filled.
void DrawEllipse(QImage& pixels, QPoint corner, QPoint opposite, QRgb colour, bool filled);
// The area of the point's colour that touches it side by side takes the colour.
void FloodFill(QImage& pixels, QPoint start, QRgb colour);

} // namespace icon_editor
