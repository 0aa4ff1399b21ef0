/*
 * Renders a percentage as a pie into an off-screen image, which each paint copies to the screen.
 * setValue drives it: DrawPie clamps the stored value, works out the percentage, redraws the image
 * and schedules a repaint. A resize drops the image, so plain BackColor shows until the next
 * setValue.
 */
#include "kit/ProgressCircle.h"

#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kit {

ProgressCircle::ProgressCircle(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ProgressCircle1"));
    BackColor = palette().color(QPalette::Button);
    ForeColor = palette().color(QPalette::HighlightedText);
    FillColor = palette().color(QPalette::Highlight);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

int ProgressCircle::PercentOf(qint32 value, qint32 minimum, qint32 maximum)
{
    // Widening to double keeps the subtractions from overflowing 32 bits. The limits must differ,
    // which DrawPie checks first. In the range 0..8, 1 is 12.5 percent and gives 12, while 3 is
    // 37.5 and gives 38.
    const double share = (double(value) - minimum) / (double(maximum) - minimum) * 100.0;
    return int(std::nearbyint(share)); // the default rounding mode sends halves to the even neighbour
}

void ProgressCircle::setValue(qint32 value)
{
    value_ = value;
    DrawPie();
}

void ProgressCircle::DrawPie()
{
    // With an empty or reversed range the value stays stored unclamped, and the last image,
    // percentage and text remain.
    if (Min >= Max)
        return;
    value_ = std::clamp(value_, Min, Max);
    percent_ = PercentOf(value_, Min, Max);
    if (surface_.size() != size().expandedTo(QSize(1, 1)))
        surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(BackColor);
    printed_.clear();
    // At 0 percent the image is bare background, without hole or caption, and printed_ stays
    // empty.
    if (percent_ != 0) {
        QPainter painter(&surface_);
        painter.setRenderHint(QPainter::Antialiasing);
        const int cx = int(std::lround(width() / 2.0));
        const int cy = int(std::lround(height() / 2.0));
        painter.setPen(FillColor);
        painter.setBrush(FillColor);
        const QRect box(0, 0, width() - 1, height() - 1);
        // Angles are sixteenths of a degree from three o'clock, so 90 * 16 is the top; 25 percent
        // spans 25 * 3.6 * 16 = 1440, a quarter turn.
        if (percent_ >= 100)
            painter.drawEllipse(box);
        else
            painter.drawPie(box, 90 * 16, int(std::lround(percent_ * 3.6 * 16)));
        const double radius = (cx + cy) / 6.0;
        const double aspect = double(height()) / std::max(width(), 1);
        painter.setPen(BackColor);
        painter.setBrush(BackColor);
        painter.drawEllipse(QPointF(cx, cy), radius, radius * aspect);
        if (Chunk) {
            painter.setRenderHint(QPainter::Antialiasing, false);
            for (int degrees = 0; degrees < 360; degrees += 36) {
                const float g = float(degrees * 3.14159265 / 180.0);
                painter.drawLine(cx, cy, int(std::lround(cx + (cx + 1) * std::sin(g))),
                                 int(std::lround(cy + (cy + 1) * std::cos(g))));
            }
        }
        if (!Caption.isEmpty()) {
            printed_ = Caption == QLatin1String("%")
                           ? (percent_ >= 0 ? QStringLiteral(" ") : QString()) + QString::number(percent_) + QLatin1Char('%')
                           : Caption;
            painter.setPen(ForeColor);
            painter.setFont(font());
            const QFontMetrics metrics(font());
            // Half a character counts as 2.8 pixels whatever the font, so " 50%" starts 11.2
            // pixels left of the centre. drawText takes the baseline, hence the added ascent.
            const QPointF at(cx - printed_.size() * 2.8, cy - 7);
            painter.drawText(at + QPointF(0, metrics.ascent()), printed_);
        }
    }
    update();
}

void ProgressCircle::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (surface_.isNull())
        painter.fillRect(rect(), BackColor);
    else
        painter.drawImage(event->rect(), surface_, event->rect());
    if (BorderStyle == 1) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void ProgressCircle::resizeEvent(QResizeEvent*)
{
    surface_ = QImage();
}

} // namespace kit
