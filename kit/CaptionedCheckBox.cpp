/*
 * Draws a check box whose caption wraps, and measures it to match. boxRect and captionRect are the
 * single source for positions: size hints, hit testing and painting all use them, so a change
 * there keeps clicks and drawing together.
 */
#include "kit/CaptionedCheckBox.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace kit {

namespace {
// The words' widest line before they wrap, when the layout leaves the choice to the control.
constexpr int PreferredCaptionWidth = 360;
// Shared by measuring and drawing; different flags would break the lines differently and cut off
// words.
constexpr int WrapFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
} // namespace

CaptionedCheckBox::CaptionedCheckBox(const QString& caption, QWidget* parent) : QCheckBox(caption, parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth, so a narrower control gets more height.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRect CaptionedCheckBox::boxRect() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    const int width = style()->pixelMetric(QStyle::PM_IndicatorWidth, &option, this);
    const int height = style()->pixelMetric(QStyle::PM_IndicatorHeight, &option, this);
    // The box stands beside the first line of the words.
    const int top = std::max(0, (fontMetrics().height() - height) / 2);
    return QRect(0, top, width, height);
}

int CaptionedCheckBox::captionLeft() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    return boxRect().width() + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, &option, this);
}

QRect CaptionedCheckBox::captionRect(int width) const
{
    const int left = captionLeft();
    // At least one pixel remains, even when the control is narrower than the box.
    const int available = std::max(1, width - left);
    const QRect words = fontMetrics().boundingRect(QRect(0, 0, available, 100000), WrapFlags, text());
    return QRect(left, 0, available, words.height());
}

int CaptionedCheckBox::heightForWidth(int width) const
{
    // QRect's bottom is the last row inside, hence the added 1.
    return std::max(boxRect().bottom() + 1, captionRect(width).height());
}

QSize CaptionedCheckBox::sizeHint() const
{
    const int oneLine = fontMetrics().horizontalAdvance(text());
    // With the caption starting at 24, a 500 pixel line gives 24 + 360 + 2 = 386.
    const int width = captionLeft() + std::min(oneLine, PreferredCaptionWidth) + 2;
    return QSize(width, heightForWidth(width));
}

QSize CaptionedCheckBox::minimumSizeHint() const
{
    return QSize(captionLeft() + fontMetrics().horizontalAdvance(QLatin1Char('W')) * 4, boxRect().bottom() + 1);
}

bool CaptionedCheckBox::hitButton(const QPoint& position) const
{
    // The box and every line of the words.
    return boxRect().contains(position) || captionRect(width()).contains(position);
}

void CaptionedCheckBox::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = boxRect();
    painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
    // The same option now carries the caption's area, which the focus frame below also surrounds.
    option.rect = captionRect(width());
    painter.drawItemText(option.rect, WrapFlags, palette(), isEnabled(), text(), foregroundRole());
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = option.rect.adjusted(-1, 0, 1, 0);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
    }
}

} // namespace kit
