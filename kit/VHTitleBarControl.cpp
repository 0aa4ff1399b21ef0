/*
 * Paints a gradient title bar with shadowed text on a retained surface, copies it to the screen on
 * demand and turns mouse moves on the strip into a window drag. The base class owns the surface,
 * title and glyphs, but leaves sizing the surface to its subclasses, which must do so before
 * PaintTitleBar. The standalone bar makes a new surface on each Redraw.
 */
#include "kit/VHTitleBarControl.h"

#include "imaging/DeviceContext.h"
#include "imaging/DrawTextWithShadow.h"
#include "kit/ClickableLabel.h"
#include "kit/SkinPictures.h"
#include "kit/ToolWindow.h"
#include "kit/UIModule.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kit {
namespace {

constexpr int TitleBarHeight = ToolWindowTopStrip;

// The tool window's caption glyph under the skin control's name for it (ButtonClose1,
// ButtonMinimize1), 16 x 17.
ClickableLabel* MakeGlyph(QWidget* bar, CaptionButton kind)
{
    ClickableLabel* glyph = MakeCaptionButton(bar, kind);
    glyph->setObjectName(glyph->objectName() + QLatin1Char('1'));
    glyph->setFixedSize(16, 17);
    return glyph;
}

} // namespace

SkinTitleBar::SkinTitleBar(QWidget* host, const QString& name)
    : QWidget(host)
{
    setObjectName(name);
    // Qt then does not erase the background, so paintEvent has to cover every exposed pixel from
    // the surface.
    setAttribute(Qt::WA_OpaquePaintEvent);
    ButtonClose1 = MakeGlyph(this, CaptionButton::Close);
    connect(ButtonClose1, &ClickableLabel::clicked, this, &SkinTitleBar::ClickClose);
    ButtonMinimize1 = MakeGlyph(this, CaptionButton::Minimize);
    connect(ButtonMinimize1, &ClickableLabel::clicked, this, &SkinTitleBar::ClickMinimize);
}

void SkinTitleBar::PlaceTitleBarButtons()
{
    ButtonClose1->move(width() - 17, 3);
    ButtonMinimize1->move(width() - 34, 3);
}

bool SkinTitleBar::ButtonMinimize() const
{
    // isHidden reports the glyph's own setting; isVisible would also be false while the window is
    // not yet shown.
    return !ButtonMinimize1->isHidden();
}

void SkinTitleBar::setButtonMinimize(bool shown)
{
    ButtonMinimize1->setVisible(shown);
}

bool SkinTitleBar::ButtonClose() const
{
    return !ButtonClose1->isHidden();
}

void SkinTitleBar::setButtonClose(bool shown)
{
    ButtonClose1->setVisible(shown);
}

void SkinTitleBar::PaintTitleBar()
{
    {
        // The block ends this painter before DeviceContext takes the same image, as Qt allows one
        // active painter per image.
        QPainter painter(&surface_);
        const QImage& gradient = Skin().imgGradientTitleBar;
        painter.drawImage(QRect(0, 0, width(), gradient.height()), gradient);
    }
    if (title_.isEmpty())
        return;
    imaging::DeviceContext context(&surface_);
    imaging::DrawTextWithShadow(&context, title_, 10, 4, 0, 0, 3, QStringLiteral("Verdana"), 9, true);
}

void SkinTitleBar::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

void SkinTitleBar::mousePressEvent(QMouseEvent* event)
{
    // Stored for a press anywhere on the widget; the move handler decides whether it starts a
    // drag. Accepting the event keeps it from passing on to the parent.
    pressPoint_ = event->globalPosition().toPoint();
    event->accept();
}

void SkinTitleBar::mouseMoveEvent(QMouseEvent* event)
{
    // Left must be the only button down. The height test matters where the widget covers a whole
    // window: with a 21-pixel strip, y 20 drags and y 21 does not.
    if (event->buttons() == Qt::LeftButton && event->position().y() < TitleBarHeight)
    {
        // Starting from the press point keeps the distance moved before this first event. The
        // point is used once; a later move without a new press starts from its own position.
        DragForm(FormOf(this), pressPoint_.value_or(event->globalPosition().toPoint()));
        pressPoint_.reset();
    }
}

VHTitleBarControl::VHTitleBarControl(QWidget* host)
    : SkinTitleBar(host, QStringLiteral("VHTitleBarControl1"))
{
    resize(host ? host->width() : 400, Skin().imgGradientTitleBar.height());
    // The glyphs are not placed here, so ResizeRedraw has to run before they stand at the right
    // edge.
    Redraw();
}

void VHTitleBarControl::ResizeRedraw()
{
    // There is no resizeEvent handler in this class, so a plain resize would leave surface and
    // glyphs at the old width.
    resize(parentWidget() ? parentWidget()->width() : width(), Skin().imgGradientTitleBar.height());
    Redraw();
    PlaceTitleBarButtons();
}

void VHTitleBarControl::setTitle(const QString& title)
{
    title_ = title;
    Redraw();
}

void VHTitleBarControl::Redraw()
{
    surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::white);
    PaintTitleBar();
    update();
}

} // namespace kit
