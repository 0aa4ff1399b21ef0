#include "authoring_tools/windows/ToolWindowFrame.h"

#include "shell/kit/ClickableLabel.h"
#include "shell/kit/SkinPictures.h"
#include "shell/kit/UIBackgroundModule.h"
#include "shell/kit/UIModule.h"
#include "shell/kit/cpvButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace authoring_tools {
namespace {

constexpr int TopStrip = 21;
constexpr int StatusBar = 28;

} // namespace

ToolWindowFrame::ToolWindowFrame(const QString& windowName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), windowName_(windowName)
{
    setObjectName(windowName);
    setModal(true);

    lblFormCaption = new QLabel(this);
    lblFormCaption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont captionFont(QStringLiteral("Verdana"));
    captionFont.setPointSizeF(9.6);
    captionFont.setBold(true);
    lblFormCaption->setFont(captionFont);
    lblFormCaption->move(6, 3);

    ButtonClose = new kit::ClickableLabel(this);
    ButtonClose->setObjectName(QStringLiteral("ButtonClose"));
    ButtonClose->setPixmap(QPixmap::fromImage(kit::Skin().ButtonClose));
    ButtonClose->setToolTip(QStringLiteral("Close"));
    ButtonClose->setCursor(kit::HandCursor());
    ButtonClose->adjustSize();
    connect(ButtonClose, &kit::ClickableLabel::clicked, this, [this] { ClickCancel(); });
}

kit::ClickableLabel* ToolWindowFrame::AddStatusBarLink(const QString& caption, const QString& tag)
{
    kit::ClickableLabel* link = kit::NewStatusBarLink(this, caption, tag, static_cast<int>(lblStatusBarLink.size()));
    connect(link, &kit::ClickableLabel::clicked, this, [this, link] {
        LinkClicked(link->property("Tag").toString().toLower());
    });
    lblStatusBarLink.append(link);
    return link;
}

QRect ToolWindowFrame::WorkingArea(int rightReserve) const
{
    const kit::SkinPictures& skin = kit::Skin();
    const int left = skin.imgWF_Left.width();
    const int top = TopStrip + skin.imgWF_Top.height();
    const int width = std::max(1, this->width() - rightReserve - left - skin.imgWF_Right.width() + 1);
    const int height = std::max(1, this->height() - 49 - skin.imgWF_Top.height() - skin.imgWF_Bottom.height() + 1);
    return {left, top, width, height};
}

void ToolWindowFrame::PlaceLinks()
{
    kit::PlaceStatusBarLinks(this, false);
}

void ToolWindowFrame::Unload(int result)
{
    Unloading();
    QDialog::done(result);
}

void ToolWindowFrame::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

void ToolWindowFrame::mousePressEvent(QMouseEvent* event)
{
    kit::BringFormToFront(this);
    if (event->button() == Qt::LeftButton
        && (event->position().y() < TopStrip || lblFormCaption->geometry().contains(event->position().toPoint())))
        kit::DragForm(this, event->globalPosition().toPoint());
    QDialog::mousePressEvent(event);
}

void ToolWindowFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 236, 236));
    kit::DrawToolbar(painter, windowName_, width());
    kit::DrawWhiteFrame(painter, QRect(0, TopStrip, width() - FrameRightReserve(), height() - TopStrip - StatusBar));
    kit::DrawStatusBar(painter, size());
}

void ToolWindowFrame::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    kit::PlaceCloseAndMinimizeButtons(this, true);
    ResizeAll();
    PlaceLinks();
    // Not while the window is being shown: redrawing the shadows runs pending events, and the
    // owner's activation among them would raise the backdrop over the window about to appear.
    if (isVisible())
        kit::RenderShadows();
    update();
}

void ToolWindowFrame::reject()
{
    // Closing by the window system (or QDialog's own Esc) is the same as Cancel.
    ClickCancel();
}

QLabel* PanelNote(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setWordWrap(true);
    return label;
}

kit::cpvButton* PanelButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new kit::cpvButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->setFontColour(32768);
    button->setFixedHeight(36);
    return button;
}

} // namespace authoring_tools
