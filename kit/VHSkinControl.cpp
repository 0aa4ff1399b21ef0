/*
 * Keeps a dialog's frame picture on one retained surface and arranges child widgets over it. A
 * host resize reaches eventFilter, which resizes the skin; the skin's resizeEvent then runs
 * ResizeRedraw, which places the white frames, row buttons and glyphs and repaints title bar,
 * frame and status bar. setTitle and setResizable repaint just their own part of that surface,
 * after ensureSurface has matched it to the widget's size. Row buttons are pooled in rowButtons_,
 * and shownRowButtons_ tells how many of them belong to the current captions.
 */
#include "kit/VHSkinControl.h"

#include "kit/ClickableLabel.h"
#include "kit/SkinPictures.h"
#include "kit/ToolWindow.h"
#include "kit/UIModule.h"
#include "storage/ScreenUnits.h"
#include "storage/windows/LinkLabels.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace kit {
namespace {

constexpr int TitleBarHeight = ToolWindowTopStrip;
constexpr int StatusBarHeight = ToolWindowStatusBar;

QFont RowButtonFont()
{
    QFont font(QStringLiteral("Arial Black"));
    font.setPointSizeF(11.4);
    font.setBold(true);
    return font;
}

void StyleRowButton(QLabel* label)
{
    label->setFont(RowButtonFont());
    storage::ColourRowButton(label);
    label->setAttribute(Qt::WA_TranslucentBackground);
}

} // namespace

VHSkinControl::VHSkinControl(QWidget* host)
    : SkinTitleBar(host, QStringLiteral("VHSkinControl1"))
{

    // Must exist before LayoutButtonRow runs, which takes the row's vertical position from this
    // label's height. It is never shown itself.
    template_ = new ClickableLabel(this);
    template_->setObjectName(QStringLiteral("lblStatusBarLink"));
    template_->setText(QStringLiteral("Button"));
    template_->setProperty("Index", 0);
    template_->setProperty("Tag", QStringLiteral("ok"));
    StyleRowButton(template_);
    template_->adjustSize();
    template_->hide();

    if (host) {
        host->installEventFilter(this);
        move(0, 0);
        resize(host->size());
    }
    // Qt holds back resize events until a widget is shown, so the row is built here for RowButtons
    // and RowButton to work before that.
    LayoutButtonRow();
}

int VHSkinControl::GetVerticalUnusedSpace()
{
    return storage::PixelsToTwips(VerticalUnusedPixels());
}

int VHSkinControl::GetHorizontalUnusedSpace()
{
    return storage::PixelsToTwips(HorizontalUnusedPixels());
}

int VHSkinControl::VerticalUnusedPixels()
{
    // 21 + 28 + 16 - 1 = 64 pixels.
    return TitleBarHeight + StatusBarHeight + 16 - 1; // 240 twips less one pixel around the content
}

int VHSkinControl::HorizontalUnusedPixels()
{
    return 16 - 1;
}

void VHSkinControl::setTitle(const QString& title)
{
    title_ = title;
    ensureSurface();
    PaintTitleBar();
    update();
}

void VHSkinControl::setResizable(bool resizable)
{
    // The flag decides both the grip and the row's right edge, so both are redone: at width 500
    // the row ends at 475 with a grip and at 485 without.
    resizable_ = resizable;
    ensureSurface();
    PaintStatusBar();
    LayoutButtonRow();
    update();
}

void VHSkinControl::setButtons(const QString& buttons)
{
    buttons_ = buttons;
    LayoutButtonRow();
}

QList<ClickableLabel*> VHSkinControl::RowButtons() const
{
    // Pooled buttons past this count are hidden leftovers of a longer row and still carry old
    // captions.
    return rowButtons_.mid(0, shownRowButtons_);
}

ClickableLabel* VHSkinControl::RowButton(const QString& caption) const
{
    // Outer spaces and case are ignored, so "ok" finds " OK "; of equal captions the leftmost
    // wins.
    for (ClickableLabel* button : RowButtons())
        if (button->text().trimmed().compare(caption.trimmed(), Qt::CaseInsensitive) == 0)
            return button;
    return nullptr;
}

QList<QWidget*> VHSkinControl::WhiteFrames() const
{
    QList<QWidget*> frames;
    // Searched anew on each call, so a frame the host adds later is picked up by the next layout.
    // Frames nested deeper are not touched.
    for (QWidget* child : findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().toLower() == QLatin1String("whiteframe"))
            frames.append(child);
    return frames;
}

void VHSkinControl::ResizeRedraw(bool keepSize)
{
    if (!keepSize && parentWidget() && size() != parentWidget()->size()) {
        resize(parentWidget()->size()); // its resize event lays out and redraws
        return;
    }
    // Setting a frame's geometry can send it a resize event, and a handler of that may call back
    // into this method; the flag ends such a nested call.
    if (laying_)
        return;
    laying_ = true;
    // A 400-pixel-high skin gives a frame 336 high from 29 to 365, leaving 8 pixels above it and 7
    // below it, before the status bar at 372.
    for (QWidget* frame : WhiteFrames())
        frame->setGeometry(8, TitleBarHeight + 8, std::max(width() - HorizontalUnusedPixels(), 1),
                           std::max(height() - VerticalUnusedPixels(), 1));
    LayoutButtonRow();
    PlaceFrameButtons();
    ensureSurface();
    PaintTitleBar();
    PaintWhiteFrame();
    PaintStatusBar();
    update();
    laying_ = false;
}

void VHSkinControl::ChangeSizeAccordingToWhiteFrame()
{
    const QList<QWidget*> frames = WhiteFrames();
    if (frames.isEmpty())
        return;
    // Copied before anything is resized, because resizing the host lays the frame out again. A 300
    // x 200 frame asks for a 315 x 264 host, from which ResizeRedraw derives 300 x 200 again.
    const QSize content = frames.first()->size();
    const QSize wanted(content.width() + HorizontalUnusedPixels(), content.height() + VerticalUnusedPixels());
    if (QWidget* host = parentWidget()) {
        // Equal limits mean a fixed-size host, which resize alone could not change.
        if (host->minimumSize() == host->maximumSize())
            host->setFixedSize(wanted);
        else
            host->resize(wanted);
    }
    // A hidden host gets its resize event only when shown, so the skin takes the size directly and
    // redraws at once.
    resize(wanted);
    ResizeRedraw(true);
}

void VHSkinControl::LayoutButtonRow()
{
    // Splitting an empty string would yield one empty caption and so a blank button. Empty parts
    // between commas do make blank buttons.
    const QStringList captions = buttons_.isEmpty() ? QStringList() : buttons_.split(QLatin1Char(','));
    while (rowButtons_.size() < captions.size()) {
        auto* button = new ClickableLabel(this);
        button->setObjectName(QStringLiteral("lblStatusBarLink"));
        button->setProperty("Index", int(rowButtons_.size()) + 1);
        button->setProperty("Tag", QStringLiteral("ok"));
        StyleRowButton(button);
        // The caption is read at the click, so a reused button reports its present text.
        connect(button, &ClickableLabel::clicked, this, [this, button] { emit ClickRowButton(button->text().toLower()); });
        rowButtons_.append(button);
    }
    shownRowButtons_ = int(captions.size());
    QList<int> widths;
    for (int i = 0; i < rowButtons_.size(); ++i) {
        if (i < captions.size()) {
            rowButtons_[i]->setText(captions[i]);
            rowButtons_[i]->adjustSize();
            widths.append(rowButtons_[i]->width());
        } else {
            rowButtons_[i]->hide();
        }
    }
    template_->hide();
    const int top = height() - 16 - int(std::lround(template_->height() / 2.0));
    const int rightEdge = width() - (resizable_ ? 25 : 15);
    // Widths 30 and 60 with the right edge at 475 give lefts 375 and 415.
    const QList<int> lefts = RightAlignedLefts(rightEdge, widths, {}, 10);
    for (int i = 0; i < captions.size(); ++i) {
        rowButtons_[i]->move(lefts[i], top);
        rowButtons_[i]->show();
        // Children added later, such as the host's WhiteFrame, stack above earlier ones and could
        // cover the row.
        rowButtons_[i]->raise();
    }
}

void VHSkinControl::PlaceFrameButtons()
{
    PlaceTitleBarButtons();
    ButtonClose1->raise();
    ButtonMinimize1->raise();
}

void VHSkinControl::ensureSurface()
{
    // At least 1 x 1, since a painter cannot work on a null image. A new size starts as a blank
    // white surface, so everything must then be painted again.
    const QSize wanted = size().expandedTo(QSize(1, 1));
    if (surface_.size() != wanted) {
        surface_ = QImage(wanted, QImage::Format_ARGB32_Premultiplied);
        surface_.fill(Qt::white);
    }
}

void VHSkinControl::PaintStatusBar()
{
    QPainter painter(&surface_);
    const QImage& strip = Skin().imgEmptyStatusBar;
    const int top = height() - StatusBarHeight;
    // The last strip may run past the right edge, where the painter clips it.
    for (int x = 0; x < width(); x += strip.width())
        painter.drawImage(x, top, strip);
    if (resizable_)
        painter.drawImage(width() - Skin().imgResizable.width(), height() - Skin().imgResizable.height(),
                          Skin().imgResizable);
}

void VHSkinControl::PaintWhiteFrame()
{
    QPainter painter(&surface_);
    // Fills exactly the band between the bars: at height 400 it starts at 21 and is 351 high,
    // ending at 372.
    DrawWhiteFrame(painter, QRect(0, TitleBarHeight, width(), std::max(height() - StatusBarHeight - TitleBarHeight, 1)));
}

bool VHSkinControl::eventFilter(QObject* watched, QEvent* event)
{
    // The host's size is already the new one when this event arrives. The event is not consumed,
    // so the host still handles it.
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        ResizeRedraw();
    return QWidget::eventFilter(watched, event);
}

void VHSkinControl::resizeEvent(QResizeEvent*)
{
    ResizeRedraw(true);
}

} // namespace kit
