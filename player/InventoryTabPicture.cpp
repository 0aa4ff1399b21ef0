#include "player/InventoryTabPicture.h"

#include <QPainter>
#include <QPolygon>

namespace player {

QImage BuiltInInventoryTabPicture()
{
    QImage picture(InventoryTabWidth, InventoryTabHeight, QImage::Format_RGB32);
    const QColor outline(0, 0, 0);
    const QColor rim(230, 230, 230);
    const QColor body(64, 64, 64);
    picture.fill(outline);
    QPainter painter(&picture);
    // Black outline, light rim, dark body.
    painter.fillRect(1, 1, InventoryTabWidth - 2, InventoryTabHeight - 2, rim);
    painter.fillRect(2, 2, InventoryTabWidth - 4, InventoryTabHeight - 4, body);
    // An arrow pointing down, to the bar that comes from above the scene.
    const int middle = InventoryTabWidth / 2;
    const QPolygon arrow({QPoint(middle - 6, 5), QPoint(middle + 5, 5), QPoint(middle, 10)});
    painter.setPen(Qt::NoPen);
    painter.setBrush(rim);
    painter.drawPolygon(arrow);
    return picture;
}

} // namespace player
