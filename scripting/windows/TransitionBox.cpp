/*
 * Shows a box painted in layers: background colour, Picture, an optional blend image at its own
 * opacity, then Drawing on top. paintEvent puts them on the widget and composed returns them as an
 * image, so a change to the layers or their order belongs in both. Changing a layer here does not
 * request a repaint.
 */
#include "scripting/windows/TransitionBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace scripting {

TransitionBox::TransitionBox(QWidget* parent, QColor background, const QString& name)
    : QWidget(parent), background_(background)
{
    setObjectName(name);
    // Qt no longer erases the box before painting, so paintEvent must cover every pixel itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    hide();
}

void TransitionBox::clearDrawing()
{
    // Sized to the box as it is now; a later resize does not change it.
    Drawing = QImage(size(), QImage::Format_ARGB32_Premultiplied);
    Drawing.fill(Qt::transparent);
}

void TransitionBox::setBlend(const QImage& over, int alpha)
{
    // An alpha of 0 or a null image leaves the blend out; 255 is opaque and 51 gives an opacity of
    // 0.2.
    blend_ = over;
    blendAlpha_ = alpha;
}

QImage TransitionBox::composed() const
{
    // A drawing that covers the box with no picture under it is what the box shows.
    if (Picture.isNull() && blend_.isNull() && Drawing.size() == size() && Drawing.format() == QImage::Format_RGB32)
        return Drawing;
    QImage image(size(), QImage::Format_RGB32);
    image.fill(background_);
    QPainter painter(&image);
    painter.drawImage(QPoint(0, 0), Picture);
    if (!blend_.isNull() && blendAlpha_ > 0) {
        painter.setOpacity(blendAlpha_ / 255.0);
        painter.drawImage(QPoint(0, 0), blend_);
        painter.setOpacity(1);
    }
    painter.drawImage(QPoint(0, 0), Drawing);
    return image;
}

void TransitionBox::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.setClipRegion(event->region());
    // An opaque picture that covers the box hides the background.
    if (Picture.hasAlphaChannel() || Picture.width() < width() || Picture.height() < height())
        painter.fillRect(rect(), background_);
    painter.drawImage(QPoint(0, 0), Picture);
    if (!blend_.isNull() && blendAlpha_ > 0) {
        painter.setOpacity(blendAlpha_ / 255.0);
        painter.drawImage(QPoint(0, 0), blend_);
        painter.setOpacity(1);
    }
    painter.drawImage(QPoint(0, 0), Drawing);
}

} // namespace scripting
