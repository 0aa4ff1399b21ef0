/*
 * Builds borderless tool windows from free functions, which make the caption, glyphs and links and
 * draw the body, and a dialog class that combines them. A resize places the close image, then the
 * derived window's controls, then the links, and ends with a repaint. The close image, Esc and a
 * close request all lead to ClickCancel, which the derived window supplies, while a link click
 * reaches LinkClicked. Unload runs the Unloading hook before it ends the dialog.
 */
#include "kit/ToolWindow.h"

#include "kit/ClickableLabel.h"
#include "kit/SkinPictures.h"
#include "kit/UIBackgroundModule.h"
#include "kit/UIModule.h"
#include "kit/cpvButton.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>

namespace kit {

ClickableLabel* MakeCaptionButton(QWidget* window, CaptionButton kind)
{
    const bool close = kind == CaptionButton::Close;
    auto* button = new ClickableLabel(window);
    button->setObjectName(close ? QStringLiteral("ButtonClose") : QStringLiteral("ButtonMinimize"));
    button->setPixmap(QPixmap::fromImage(close ? Skin().ButtonClose : Skin().ButtonMinimize));
    button->setToolTip(close ? QStringLiteral("Close") : QStringLiteral("Minimize Varnholt"));
    button->adjustSize();
    return button;
}

QLabel* MakeCaptionLabel(QWidget* window, const QString& text, QPoint at)
{
    auto* caption = new QLabel(text, window);
    caption->setObjectName(QStringLiteral("lblFormCaption"));
    QFont font(QStringLiteral("Verdana"));
    font.setPointSizeF(9.6);
    font.setBold(true);
    caption->setFont(font);
    caption->move(at);
    if (!text.isEmpty())
        caption->adjustSize();
    return caption;
}

ClickableLabel* AddStatusBarLink(QWidget* window, QList<ClickableLabel*>& links, const QString& caption,
                                 const QString& tag, std::function<void(const QString&)> clicked)
{
    // The list size before the append is the new link's index, so the append has to follow: with
    // two links present the third gets index 2.
    ClickableLabel* link = NewStatusBarLink(window, caption, tag, static_cast<int>(links.size()));
    // The Tag is read at the click, so a Tag changed later takes effect. With the window as
    // context the connection ends when the window is destroyed.
    QObject::connect(link, &ClickableLabel::clicked, window, [link, clicked = std::move(clicked)] {
        clicked(link->property("Tag").toString().toLower());
    });
    links.append(link);
    return link;
}

void DrawToolWindowBody(QPainter& painter, const QString& windowName, QSize size, int frameTop, int frameWidth)
{
    DrawToolbar(painter, windowName, size.width());
    // In a window 400 pixels high with frameTop 21, the frame is 400 - 21 - 28 = 351 high and ends
    // where the status bar begins.
    DrawWhiteFrame(painter, QRect(0, frameTop, frameWidth, size.height() - frameTop - ToolWindowStatusBar));
    DrawStatusBar(painter, size);
}

ToolWindow::ToolWindow(const QString& windowName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint), windowName_(windowName)
{
    // ShowForm registers the window under this name, and the backdrop looks windows up by it to
    // draw their shadows.
    setObjectName(windowName);
    setModal(true);

    // Its text comes later: until then the label keeps its first size.
    lblFormCaption = MakeCaptionLabel(this, QString(), QPoint(6, 3));
    ButtonClose = MakeCaptionButton(this, CaptionButton::Close);
    connect(ButtonClose, &ClickableLabel::clicked, this, [this] { ClickCancel(); });
}

ClickableLabel* ToolWindow::AddStatusBarLink(const QString& caption, const QString& tag)
{
    return kit::AddStatusBarLink(this, lblStatusBarLink, caption, tag, [this](const QString& lowTag) { LinkClicked(lowTag); });
}

// The 49 equals the top strip's 21 plus the status bar's 28. With 8-pixel edges and no reserve, a
// 600 x 400 window gives left 8, top 29, width 585 and height 336; a window too small still gets 1
// x 1.
QRect ToolWindow::WorkingArea(int rightReserve) const
{
    const SkinPictures& skin = Skin();
    const int left = skin.imgWF_Left.width();
    const int top = ToolWindowTopStrip + skin.imgWF_Top.height();
    const int width = std::max(1, this->width() - rightReserve - left - skin.imgWF_Right.width() + 1);
    const int height = std::max(1, this->height() - 49 - skin.imgWF_Top.height() - skin.imgWF_Bottom.height() + 1);
    return {left, top, width, height};
}

void ToolWindow::PlaceLinks()
{
    PlaceStatusBarLinks(this, false);
}

void ToolWindow::Unload(int result)
{
    Unloading();
    QDialog::done(result);
}

void ToolWindow::keyPressEvent(QKeyEvent* event)
{
    // Esc is not passed on, because QDialog answers it with reject(), which would run ClickCancel
    // a second time.
    if (event->key() == Qt::Key_Escape) {
        ClickCancel();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool ToolWindow::DragsFrom(QPoint at) const
{
    return at.y() < ToolWindowTopStrip || lblFormCaption->geometry().contains(at);
}

void ToolWindow::mousePressEvent(QMouseEvent* event)
{
    BringFormToFront(this);
    if (event->button() == Qt::LeftButton && DragsFrom(event->position().toPoint()))
        DragForm(this, event->globalPosition().toPoint());
    QDialog::mousePressEvent(event);
}

void ToolWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(236, 236, 236));
    DrawToolWindowBody(painter, windowName_, size(), ToolWindowTopStrip, width() - FrameRightReserve());
}

void ToolWindow::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    PlaceCloseAndMinimizeButtons(this, true);
    ResizeAll();
    PlaceLinks();
    // Not while the window is being shown: redrawing the shadows runs pending events, and the
    // owner's activation among them would raise the backdrop over the window about to appear.
    if (isVisible())
        RenderShadows();
    update();
}

// An override of ClickCancel must not call reject(), which would lead straight back to it; Unload
// ends the dialog without that loop.
void ToolWindow::reject()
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

cpvButton* PanelButton(const QString& name, const QString& caption, QWidget* parent)
{
    auto* button = new cpvButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    // 32768 is 0x008000: only the middle byte is set, at 128, which gives the green.
    button->setFontColour(32768);
    button->setFixedHeight(36);
    return button;
}

} // namespace kit
