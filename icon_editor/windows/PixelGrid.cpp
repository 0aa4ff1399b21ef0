/*
 * Draws an image as large squares and turns mouse positions back into pixels. cellSize() and
 * origin() work out the layout anew from the widget and image sizes, and painting, cellRect() and
 * pixelAt() all rest on them, so the squares drawn and the pixels hit agree. A press inside the
 * image starts a drag that lasts until a release; moves go out as dragged during it and as hovered
 * otherwise.
 */
#include "icon_editor/windows/PixelGrid.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace icon_editor {

// The side must be at least 1, or the loops would not advance. Squares are counted from the area's
// corner, so the top left one is white, and the clip cuts off those that overhang the edges.
void PaintTransparencyGround(QPainter& painter, const QRect& area, int square)
{
    painter.save();
    painter.setClipRect(area);
    painter.fillRect(area, QColor(255, 255, 255));
    for (int y = area.top(); y <= area.bottom(); y += square)
        for (int x = area.left(); x <= area.right(); x += square)
            if (((x - area.left()) / square + (y - area.top()) / square) % 2 == 1)
                painter.fillRect(QRect(x, y, square, square), QColor(228, 228, 228));
    painter.restore();
}

PixelGrid::PixelGrid(QWidget* parent) : QWidget(parent)
{
    // Without tracking, Qt sends move events only while a button is held, and hovered would not be
    // emitted.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PixelGrid::setPicture(const QImage& pixels, std::optional<QPoint> hotSpot)
{
    pixels_ = pixels;
    hotSpot_ = hotSpot;
    update();
}

int PixelGrid::cellSize() const
{
    if (pixels_.isNull())
        return 1;
    // A widget 400 wide gives 32 pixels (400 - 2) / 32 = 12 each, if the height allows it. With
    // the minimum of 2 a large image can outgrow the widget; origin() then stays at 0.
    return std::max(2, std::min((width() - 2) / pixels_.width(), (height() - 2) / pixels_.height()));
}

QPoint PixelGrid::origin() const
{
    const int cell = cellSize();
    return QPoint(std::max(0, (width() - cell * pixels_.width()) / 2), std::max(0, (height() - cell * pixels_.height()) / 2));
}

QRect PixelGrid::cellRect(QPoint pixel) const
{
    const int cell = cellSize();
    return QRect(origin() + pixel * cell, QSize(cell, cell));
}

QPoint PixelGrid::pixelAt(QPoint point) const
{
    const int cell = cellSize();
    const QPoint offset = point - origin();
    // Rounds down, not towards zero: with squares of 12, a point 1 left of the image gives pixel
    // -1, where integer division would give the valid pixel 0.
    return QPoint(int(std::floor(double(offset.x()) / cell)), int(std::floor(double(offset.y()) / cell)));
}

void PixelGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (pixels_.isNull())
        return;
    const int cell = cellSize();
    const QRect area(origin(), QSize(cell * pixels_.width(), cell * pixels_.height()));
    PaintTransparencyGround(painter, area, cell); // one square a pixel
    painter.drawImage(area, pixels_);
    // The grid's lines where the squares are large enough to tell apart.
    if (cell >= 6) {
        painter.setPen(QColor(160, 160, 160));
        for (int x = 0; x <= pixels_.width(); ++x)
            painter.drawLine(area.left() + x * cell, area.top(), area.left() + x * cell, area.bottom());
        for (int y = 0; y <= pixels_.height(); ++y)
            painter.drawLine(area.left(), area.top() + y * cell, area.right(), area.top() + y * cell);
    }
    if (hotSpot_) {
        const QRect spot = cellRect(*hotSpot_).adjusted(1, 1, -1, -1);
        painter.setPen(QPen(QColor(255, 0, 255), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(spot);
        painter.drawLine(spot.center().x(), spot.top(), spot.center().x(), spot.bottom());
        painter.drawLine(spot.left(), spot.center().y(), spot.right(), spot.center().y());
    }
}

void PixelGrid::mousePressEvent(QMouseEvent* event)
{
    const QPoint pixel = pixelAt(event->position().toPoint());
    if (pixels_.isNull() || !pixels_.valid(pixel))
        return;
    pressed_ = true;
    emit pressed(pixel, event->button());
}

void PixelGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint pixel = pixelAt(event->position().toPoint());
    // A drag goes on outside the image, so receivers must expect pixels beyond its sides.
    if (pressed_)
        emit dragged(pixel);
    else if (pixels_.valid(pixel))
        emit hovered(pixel);
}

void PixelGrid::mouseReleaseEvent(QMouseEvent*)
{
    // Ignores the release of a press that began outside the image.
    if (!pressed_)
        return;
    pressed_ = false;
    emit released();
}

} // namespace icon_editor
