#include "authoring_tools/windows/ResourcePanes.h"

#include "authoring_tools/MediaPreviewRules.h"
#include "kit/DialogParts.h"
#include "storage/ScreenUnits.h"

#include <QMouseEvent>
#include <QPainter>
#include <QRubberBand>

namespace authoring {

PreviewPane::PreviewPane(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("FramePreview"));
    kit::PaintWindowWhite(this);
}

void PreviewPane::setPicture(const QImage& picture)
{
    picture_ = picture;
    update();
}

void PreviewPane::clearPicture()
{
    picture_ = QImage();
    update();
}

QRect PreviewPane::paintedRect() const
{
    if (picture_.isNull())
        return QRect();
    const double perPixel = storage::TwipsPerPixel;
    const QRect twips = PicturePreviewRect(QSize(static_cast<int>(width() * perPixel), static_cast<int>(height() * perPixel)),
                                           QSizeF(picture_.size()));
    if (twips.isEmpty())
        return QRect();
    return QRect(storage::TwipsToWholePixels(twips.left()), storage::TwipsToWholePixels(twips.top()),
                 storage::TwipsToWholePixels(twips.width()), storage::TwipsToWholePixels(twips.height()));
}

void PreviewPane::paintEvent(QPaintEvent*)
{
    const QRect target = paintedRect();
    if (target.isEmpty())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, picture_);
}

SplitterBar::SplitterBar(const QString& name, Qt::Orientation orientation, QWidget* parent)
    : QWidget(parent), orientation_(orientation)
{
    setObjectName(name);
    setCursor(orientation == Qt::Vertical ? Qt::SizeHorCursor : Qt::SizeVerCursor);
}

void SplitterBar::paintEvent(QPaintEvent*)
{
    QPainter(this).fillRect(rect(), QColor(224, 224, 224));
}

void SplitterBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    dragging_ = true;
    if (!outline_)
        outline_ = new QRubberBand(QRubberBand::Line, window());
    outline_->setGeometry(QRect(mapTo(window(), QPoint(0, 0)), size()));
    outline_->show();
}

void SplitterBar::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_ || !outline_)
        return;
    const QPoint corner = mapTo(window(), QPoint(0, 0));
    const QPoint at = window()->mapFromGlobal(event->globalPosition().toPoint());
    outline_->move(orientation_ == Qt::Vertical ? QPoint(at.x(), corner.y()) : QPoint(corner.x(), at.y()));
}

void SplitterBar::mouseReleaseEvent(QMouseEvent* event)
{
    if (!dragging_ || event->button() != Qt::LeftButton)
        return;
    dragging_ = false;
    if (outline_)
        outline_->hide();
    emit dropped(this, event->globalPosition().toPoint());
}

} // namespace authoring
