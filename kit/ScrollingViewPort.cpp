/*
 * Scrolls a child widget by moving it behind two bars. FormatControl does the whole layout: it
 * finds the child, decides which bars show, places them, sets their ranges and ends in
 * PositionPicture, which turns the bar values into the child's position. Mode changes, resizes,
 * showing and a paint that finds the child's size changed all lead to FormatControl, while a moved
 * bar calls PositionPicture alone. The two share the shown flags and the bars' positions, so a
 * layout has to come first.
 */
#include "kit/ScrollingViewPort.h"

#include "platform/Error.h"
#include "platform/SkinnedMessageBox.h"
#include "kit/DialogParts.h"
#include "kit/SkinPictures.h"

#include <QLabel>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace kit {
namespace {

constexpr int BarThickness = 17;
constexpr int MinimumSide = 20; // 300 twips

int Steps(double length, double share)
{
    // The added 1 keeps a step from being zero when there is no picture. A length of 400 gives a
    // page step of 301 and a single step of 21.
    return int(std::lround(length * share + 1));
}

// The 16-bit maximum of a bar; the editor supports pictures up to 2048 pixels.
int BarMaximum(int pictureLength, int visibleLength)
{
    // A picture that fits still leaves a range of 0..1. Otherwise the range ends one pixel past
    // the hidden length: 400 pixels seen through 283 give 118. Too large a result throws, and
    // FormatControl turns that into its message.
    if (pictureLength <= visibleLength)
        return 1;
    const int maximum = std::max(pictureLength - visibleLength + 1, 1);
    if (maximum > 32767)
        throw std::overflow_error("Overflow");
    return maximum;
}

} // namespace

ScrollingViewPort::ScrollingViewPort(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ScrollingViewPort"));
    PaintWindowWhite(this);
    HScroll = new QScrollBar(Qt::Horizontal, this);
    HScroll->setObjectName(QStringLiteral("HScroll"));
    HScroll->setFixedHeight(BarThickness);
    VScroll = new QScrollBar(Qt::Vertical, this);
    VScroll->setObjectName(QStringLiteral("VScroll"));
    VScroll->setFixedWidth(BarThickness);
    Corner = new QWidget(this);
    Corner->setObjectName(QStringLiteral("Corner"));
    Corner->setFocusPolicy(Qt::StrongFocus);
    Corner->resize(25, 25);
    PaintWindowWhite(Corner);
    auto* grip = new QLabel(Corner);
    grip->setPixmap(QPixmap::fromImage(Skin().imgResizable));
    grip->move(3, -3);
    // One handler serves both bars, since PositionPicture reads both values each time.
    for (QScrollBar* bar : {HScroll, VScroll}) {
        bar->setMinimum(0);
        connect(bar, &QScrollBar::valueChanged, this, [this] { PositionPicture(); });
    }
}

void ScrollingViewPort::setScrollBarHorizontal(int mode)
{
    horizontalMode_ = mode;
    FormatControl();
}

void ScrollingViewPort::setScrollBarVerticle(int mode)
{
    verticalMode_ = mode;
    FormatControl();
}

QWidget* ScrollingViewPort::FindPictureBox()
{
    if (picture_ && picture_->parentWidget() == this)
        return picture_;
    picture_ = nullptr;
    // Direct children only, so a widget inside the picture box, or the grip inside Corner, is not
    // taken for the box itself.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child != HScroll && child != VScroll && child != Corner) {
            picture_ = child;
            break;
        }
    return picture_;
}

void ScrollingViewPort::FormatControl()
{
    try {
        QWidget* picture = FindPictureBox();
        const QSize pictureSize = picture ? picture->size() : QSize(0, 0);
        // Recorded before anything can throw: paintEvent compares against it, and after a failed
        // layout a stale size would make each repaint lay out and report the error again.
        laidOutSize_ = pictureSize;
        const int sw = width();
        const int sh = height();

        // The present state survives only for a mode outside 0..4. isVisibleTo ignores whether the
        // viewport itself is shown yet.
        bool vertical = VScroll->isVisibleTo(this);
        switch (verticalMode_) {
        case 0: case 2: VScroll->move(0, VScroll->y()); break;
        case 1: case 3: VScroll->move(sw - BarThickness, VScroll->y()); break;
        default: break;
        }
        // With a height of 200, a picture of 201 still counts as fitting and one of 202 brings up
        // the bar.
        if (verticalMode_ == 0 || verticalMode_ == 1)
            vertical = true;
        else if (verticalMode_ == 2 || verticalMode_ == 3)
            vertical = pictureSize.height() > sh + 1;
        else if (verticalMode_ == 4)
            vertical = false;

        bool horizontal = HScroll->isVisibleTo(this);
        switch (horizontalMode_) {
        case 0: case 2: HScroll->move(HScroll->x(), 0); break;
        case 1: case 3: HScroll->move(HScroll->x(), sh - BarThickness); break;
        default: break;
        }
        if (horizontalMode_ == 0 || horizontalMode_ == 1)
            horizontal = true;
        else if (horizontalMode_ == 2 || horizontalMode_ == 3)
            horizontal = pictureSize.width() > sw + 1;
        else if (horizontalMode_ == 4)
            horizontal = false;
        // PositionPicture reads these flags, because isVisible on a bar would be false while the
        // viewport is hidden.
        verticalShown_ = vertical;
        horizontalShown_ = horizontal;
        VScroll->setVisible(vertical);
        HScroll->setVisible(horizontal);

        // Where both bars show, each gives up 17 pixels to the other. A position of 0 is read as
        // left or top; with sides of at least 20, a right or bottom bar sits at 3 or more and is
        // not mistaken for one.
        if (vertical)
            HScroll->setGeometry(VScroll->x() == 0 ? BarThickness : 0, HScroll->y(), std::max(sw - BarThickness, 1), BarThickness);
        else
            HScroll->setGeometry(0, HScroll->y(), std::max(sw, 1), BarThickness);
        if (horizontal)
            VScroll->setGeometry(VScroll->x(), HScroll->y() == 0 ? BarThickness : 0, BarThickness, std::max(sh - BarThickness, 1));
        else
            VScroll->setGeometry(VScroll->x(), 0, BarThickness, std::max(sh, 1));

        Corner->move(VScroll->x(), HScroll->y());
        Corner->setVisible(vertical && horizontal);
        // The corner box goes above the picture and the bars above the corner box, which is 25
        // pixels wide and would otherwise cover the first 8 pixels of a left or top bar's
        // neighbour.
        Corner->raise();
        HScroll->raise();
        VScroll->raise();

        const int vw = vertical ? BarThickness : 0;
        const int hh = horizontal ? BarThickness : 0;
        // Lowering a maximum may pull the bar's value down and so move the picture at once; the
        // call to PositionPicture below covers the case where no value changes.
        HScroll->setMaximum(BarMaximum(pictureSize.width(), sw - vw));
        VScroll->setMaximum(BarMaximum(pictureSize.height(), sh - hh));
        HScroll->setPageStep(Steps(pictureSize.width(), 0.75));
        HScroll->setSingleStep(Steps(pictureSize.width(), 0.05));
        VScroll->setPageStep(Steps(pictureSize.height(), 0.75));
        VScroll->setSingleStep(Steps(pictureSize.height(), 0.05));
        PositionPicture();
        Corner->setFocus();
    } catch (const std::exception& error) {
        platform::SkinnedMessageRequest request;
        request.title = QStringLiteral("Error: The image is too big");
        request.text = QStringLiteral("You cannot use images larger than 2048x2048.\\\\\\\\") + platform::ErrorText(error);
        request.buttons = {QStringLiteral("Close")};
        request.icon = platform::SkinnedIcon::Error;
        request.placement = platform::SkinnedPlacement::ScreenCentre;
        platform::ShowMessageBox(request);
    }
}

void ScrollingViewPort::ResetXY()
{
    HScroll->setValue(0);
    VScroll->setValue(0);
    // setValue signals only a change, so with both bars already at 0 this call is what puts the
    // box back.
    PositionPicture();
}

void ScrollingViewPort::PositionPicture()
{
    if (!picture_)
        return;
    // A bar on the top or left pushes the picture in by its thickness: with a left bar shown and
    // HScroll at 40, left is 17 - 40 = -23.
    const int top = (horizontalShown_ && HScroll->y() == 0 ? BarThickness : 0) - VScroll->value();
    const int left = (verticalShown_ && VScroll->x() == 0 ? BarThickness : 0) - HScroll->value();
    picture_->move(left, top);
}

void ScrollingViewPort::resizeEvent(QResizeEvent*)
{
    // Each correction triggers another resize event, and only a size that passes both checks is
    // laid out: 10 x 10 becomes 10 x 20, then 20 x 20.
    if (height() < MinimumSide)
        resize(width(), MinimumSide);
    else if (width() < MinimumSide)
        resize(MinimumSide, height());
    else
        FormatControl();
}

void ScrollingViewPort::showEvent(QShowEvent*)
{
    FormatControl();
}

void ScrollingViewPort::paintEvent(QPaintEvent* event)
{
    QWidget* picture = FindPictureBox();
    // Catches a box added, removed or resized without a call to FormatControl. The layout records
    // the new size, so the next paint does not repeat it.
    if ((picture ? picture->size() : QSize(0, 0)) != laidOutSize_)
        FormatControl();
    QWidget::paintEvent(event);
}

} // namespace kit
