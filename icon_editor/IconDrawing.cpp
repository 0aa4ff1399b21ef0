#include "icon_editor/IconDrawing.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace icon_editor {
namespace {

void Plot(QImage& pixels, int x, int y, QRgb colour)
{
    if (pixels.valid(x, y))
        reinterpret_cast<QRgb*>(pixels.scanLine(y))[x] = colour;
}

// The rectangle whose opposite corners are the two pixels, both included.
QRect Spanning(QPoint corner, QPoint opposite)
{
    return QRect(QPoint(std::min(corner.x(), opposite.x()), std::min(corner.y(), opposite.y())),
                 QPoint(std::max(corner.x(), opposite.x()), std::max(corner.y(), opposite.y())));
}

void Span(QImage& pixels, int left, int right, int y, QRgb colour)
{
    for (int x = left; x <= right; ++x)
        Plot(pixels, x, y, colour);
}

} // namespace

void DrawLine(QImage& pixels, QPoint from, QPoint to, QRgb colour)
{
    // Bresenham's line: each step moves one pixel along the longer axis.
    int x = from.x();
    int y = from.y();
    const int dx = std::abs(to.x() - x);
    const int dy = -std::abs(to.y() - y);
    const int stepX = x < to.x() ? 1 : -1;
    const int stepY = y < to.y() ? 1 : -1;
    int error = dx + dy;
    for (;;) {
        Plot(pixels, x, y, colour);
        if (x == to.x() && y == to.y())
            break;
        const int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void DrawRectangle(QImage& pixels, QPoint corner, QPoint opposite, QRgb colour, bool filled)
{
    const QRect area = Spanning(corner, opposite);
    for (int y = area.top(); y <= area.bottom(); ++y) {
        if (filled || y == area.top() || y == area.bottom()) {
            Span(pixels, area.left(), area.right(), y, colour);
        } else {
            Plot(pixels, area.left(), y, colour);
            Plot(pixels, area.right(), y, colour);
        }
    }
}

void DrawEllipse(QImage& pixels, QPoint corner, QPoint opposite, QRgb colour, bool filled)
{
    const QRect area = Spanning(corner, opposite);
    // Centre and radii in half pixels, so an even width has its centre between two pixels.
    const double centreX = (area.left() + area.right()) / 2.0;
    const double centreY = (area.top() + area.bottom()) / 2.0;
    const double radiusX = area.width() / 2.0;
    const double radiusY = area.height() / 2.0;
    // Each row's span: the pixels whose centres lie inside the ellipse (at least the middle one).
    std::vector<int> left(area.height()), right(area.height());
    for (int row = 0; row < area.height(); ++row) {
        const double dy = (area.top() + row - centreY) / radiusY;
        const double half = radiusX * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        left[row] = std::max(area.left(), int(std::ceil(centreX - half - 0.5 + 1e-9)));
        right[row] = std::min(area.right(), int(std::floor(centreX + half + 0.5 - 1e-9)));
        if (left[row] > right[row])
            left[row] = right[row] = int(std::lround(centreX));
    }
    for (int row = 0; row < area.height(); ++row) {
        const int y = area.top() + row;
        if (filled || row == 0 || row == area.height() - 1) {
            Span(pixels, left[row], right[row], y, colour);
            continue;
        }
        // The outline: each end of the row, widened towards the centre up to where the narrower
        // row beside it begins, so the curve has no gaps where it runs flat.
        const int leftEnd = std::max(left[row], std::max(left[row - 1], left[row + 1]) - 1);
        const int rightStart = std::min(right[row], std::min(right[row - 1], right[row + 1]) + 1);
        Span(pixels, left[row], std::min(leftEnd, right[row]), y, colour);
        Span(pixels, std::max(rightStart, left[row]), right[row], y, colour);
    }
}

void FloodFill(QImage& pixels, QPoint start, QRgb colour)
{
    if (!pixels.valid(start))
        return;
    const QRgb target = pixels.pixel(start);
    if (target == colour)
        return;
    std::vector<QPoint> pending{start};
    while (!pending.empty()) {
        const QPoint at = pending.back();
        pending.pop_back();
        if (!pixels.valid(at) || pixels.pixel(at) != target)
            continue;
        Plot(pixels, at.x(), at.y(), colour);
        pending.push_back(at + QPoint(1, 0));
        pending.push_back(at + QPoint(-1, 0));
        pending.push_back(at + QPoint(0, 1));
        pending.push_back(at + QPoint(0, -1));
    }
}

} // namespace icon_editor
