#pragma once
// The image drawn large: each pixel a square of the grid, transparent pixels on a chequered
// ground, a cursor's hot spot marked. Presses, drags and releases come out as the pixels they fall on.
#include <QImage>
#include <QWidget>

#include <optional>

namespace icon_editor {

class PixelGrid : public QWidget {
    Q_OBJECT
public:
    explicit PixelGrid(QWidget* parent = nullptr);

    void setPicture(const QImage& pixels, std::optional<QPoint> hotSpot);
    // The side of one pixel's square, and the square of a pixel, in the widget.
    int cellSize() const;
    QRect cellRect(QPoint pixel) const;
    // The pixel under a point of the widget (outside the image when the point is).
    QPoint pixelAt(QPoint point) const;

    QSize sizeHint() const override { return {400, 400}; }
    QSize minimumSizeHint() const override { return {160, 160}; }

signals:
    void pressed(QPoint pixel, Qt::MouseButton button);
    void dragged(QPoint pixel);
    void released();
    void hovered(QPoint pixel);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPoint origin() const;

    QImage pixels_;
    std::optional<QPoint> hotSpot_;
    bool pressed_ = false;
};

// Paints the chequered ground that shows through transparent pixels.
void PaintTransparencyGround(class QPainter& painter, const QRect& area, int square);

} // namespace icon_editor
