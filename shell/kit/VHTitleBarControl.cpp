#include "shell/kit/VHTitleBarControl.h"

#include "shell/kit/ClickableLabel.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/VHSkinControl.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

namespace kit {

VHTitleBarControl::VHTitleBarControl(QWidget* host)
    : QWidget(host)
{
    setObjectName(QStringLiteral("VHTitleBarControl1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    ButtonClose1 = new ClickableLabel(this);
    ButtonClose1->setObjectName(QStringLiteral("ButtonClose1"));
    ButtonClose1->setPixmap(QPixmap::fromImage(Skin().ButtonClose));
    ButtonClose1->setFixedSize(16, 17);
    ButtonClose1->setToolTip(QStringLiteral("Close"));
    connect(ButtonClose1, &ClickableLabel::clicked, this, &VHTitleBarControl::ClickClose);
    ButtonMinimize1 = new ClickableLabel(this);
    ButtonMinimize1->setObjectName(QStringLiteral("ButtonMinimize1"));
    ButtonMinimize1->setPixmap(QPixmap::fromImage(Skin().ButtonMinimize));
    ButtonMinimize1->setFixedSize(16, 17);
    ButtonMinimize1->setToolTip(QStringLiteral("Minimize Varnholt"));
    connect(ButtonMinimize1, &ClickableLabel::clicked, this, &VHTitleBarControl::ClickMinimize);
    resize(host ? host->width() : 400, Skin().imgGradientTitleBar.height());
    PaintTitleBar();
}

void VHTitleBarControl::ResizeRedraw()
{
    resize(parentWidget() ? parentWidget()->width() : width(), Skin().imgGradientTitleBar.height());
    PaintTitleBar();
    PlaceTitleBarButtons();
}

void VHTitleBarControl::PlaceTitleBarButtons()
{
    ButtonClose1->move(width() - 17, 3);
    ButtonMinimize1->move(width() - 34, 3);
}

void VHTitleBarControl::setTitle(const QString& title)
{
    title_ = title;
    PaintTitleBar();
}

bool VHTitleBarControl::ButtonMinimize() const
{
    return !ButtonMinimize1->isHidden();
}

void VHTitleBarControl::setButtonMinimize(bool shown)
{
    ButtonMinimize1->setVisible(shown);
}

bool VHTitleBarControl::ButtonClose() const
{
    return !ButtonClose1->isHidden();
}

void VHTitleBarControl::setButtonClose(bool shown)
{
    ButtonClose1->setVisible(shown);
}

void VHTitleBarControl::PaintTitleBar()
{
    surface_ = QImage(size().expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    surface_.fill(Qt::white);
    PaintSkinTitleBar(surface_, width(), title_);
    update();
}

void VHTitleBarControl::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.drawImage(event->rect(), surface_, event->rect());
}

void VHTitleBarControl::mousePressEvent(QMouseEvent* event)
{
    pressPoint_ = event->globalPosition().toPoint();
    event->accept();
}

void VHTitleBarControl::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() == Qt::LeftButton && event->position().y() < 21)
    {
        DragForm(FormOf(this), pressPoint_.value_or(event->globalPosition().toPoint()));
        pressPoint_.reset();
    }
}

} // namespace kit
