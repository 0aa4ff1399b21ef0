#include "scripting/windows/TransitionBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace scripting {

TransitionBox::TransitionBox(QWidget* parent, QColor background, const QString& name)
    : QWidget(parent), background_(background)
{
    setObjectName(name);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void TransitionBox::clearDrawing()
{
    Drawing = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    Drawing.fill(Qt::transparent);
}

QImage TransitionBox::composed() const
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(background_);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), Picture);
    painter.drawImage(QPoint(0, 0), Drawing);
    return image;
}

void TransitionBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    painter.fillRect(rect(), background_);
    painter.drawImage(QPoint(0, 0), Picture);
    painter.drawImage(QPoint(0, 0), Drawing);
}

} // namespace scripting
