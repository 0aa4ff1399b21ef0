#include "launchers/DropShadowMsgHandler.h"

#include "launchers/DropShadowConstants.h"
#include "platform/Clock.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace launchers {
namespace {

constexpr int RepaintWaitMilliseconds = 100;

} // namespace

DropShadowMsgHandler::~DropShadowMsgHandler()
{
    DetachShadow();
}

void DropShadowMsgHandler::setSize(int size)
{
    if (size == size_)
        return;
    size_ = size;
    if (owner_)
        PlaceShadowWindow(QEvent::Move);
}

void DropShadowMsgHandler::setHWnd(QWidget* owner)
{
    DetachShadow();
    owner_ = owner;
    if (!owner)
        return;
    ownerSubclass_ = std::make_unique<DropShadowWinSub>();
    ownerSubclass_->AddAfterMsgs({QEvent::Resize, QEvent::Move});
    ownerSubclass_->AddBeforeMsgs({QEvent::WindowActivate, QEvent::WindowDeactivate});
    ownerSubclass_->Subclass(owner, shared_from_this(), false);
    CreateShadowWindow(owner->frameGeometry());
}

void DropShadowMsgHandler::CreateShadowWindow(const QRect& ownerRect)
{
    // A borderless tool window without a taskbar entry that never takes the focus and never has its
    // background erased (the paint covers every pixel).
    shadow_ = std::make_unique<QWidget>(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus
                                                     | Qt::NoDropShadowWindowHint | Qt::X11BypassWindowManagerHint);
    shadow_->setAttribute(Qt::WA_ShowWithoutActivating);
    shadow_->setAttribute(Qt::WA_OpaquePaintEvent);
    shadow_->setAttribute(Qt::WA_NoSystemBackground);
    shadow_->setAttribute(Qt::WA_QuitOnClose, false);
    shadow_->setGeometry(ShadowRectFor(ownerRect));

    shadowSubclass_ = std::make_unique<DropShadowWinSub>();
    shadowSubclass_->AddBeforeMsgs({QEvent::Paint});
    shadowSubclass_->Subclass(shadow_.get(), shared_from_this(), false);

    canvas_ = QImage();
    gradient_ = std::make_unique<DropShadowGradient>();
    // The first photograph is taken before the shadow shows, so that it never paints without one.
    CaptureScreen();
    ShowBelowOwner();
}

void DropShadowMsgHandler::ShowBelowOwner()
{
    if (!shadow_)
        return;
    shadow_->show();
    shadow_->raise();
    if (owner_ && owner_->isVisible())
        owner_->raise();
}

void DropShadowMsgHandler::Before(bool& bHandled, bool& lReturn, QObject* hWnd, QEvent* event)
{
    Q_UNUSED(lReturn);
    if (hWnd == owner_ && event->type() == QEvent::WindowActivate) {
        if (capturing_)
            return;
        CaptureScreen();
        ShowBelowOwner();
    } else if (hWnd == owner_ && event->type() == QEvent::WindowDeactivate) {
        if (!neverHideShadows_ && shadow_ && !capturing_)
            shadow_->hide();
    } else if (shadow_ && hWnd == shadow_.get() && event->type() == QEvent::Paint) {
        PaintShadowWindow(shadow_.get());
        bHandled = false; // the window's own paint follows and finds nothing left to do
    }
}

void DropShadowMsgHandler::After(bool& lReturn, QObject* hWnd, QEvent* event)
{
    Q_UNUSED(lReturn);
    if (hWnd == owner_ && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
        PlaceShadowWindow(event->type());
}

void DropShadowMsgHandler::PlaceShadowWindow(QEvent::Type message)
{
    if (!owner_ || !shadow_)
        return;
    const QRect shadowRect = ShadowRectFor(owner_->frameGeometry());
    if (message == QEvent::Resize) {
        canvas_ = QImage(shadowRect.size(), QImage::Format_RGB32);
        canvas_.fill(Qt::black);
    }
    shadow_->setGeometry(shadowRect);
    if (shadow_->isVisible())
        shadow_->repaint();
}

void DropShadowMsgHandler::CaptureScreen()
{
    // The shadow window is left out of the photograph, so that a shadow is never drawn over an
    // earlier one. The owner stays shown: hiding it would deactivate and activate it again, and
    // the part of the photograph it covers lies under it.
    capturing_ = true;
    const bool shadowWasVisible = shadow_ && shadow_->isVisible();
    if (shadowWasVisible) {
        shadow_->hide();
        // Long enough for the windows behind it to be told and to repaint.
        platform::Wait(RepaintWaitMilliseconds);
    } else {
        platform::LetEventsRunExceptInput();
    }

    QScreen* screen = QGuiApplication::primaryScreen();
    if (screen) {
        const QRect area = screen->geometry();
        const QImage photograph = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
        if (!photograph.isNull())
            snapshot_ = photograph.convertToFormat(QImage::Format_RGB32);
    }

    if (shadowWasVisible)
        ShowBelowOwner();
    capturing_ = false;
}

void DropShadowMsgHandler::PaintShadowWindow(QWidget* window)
{
    const QRect onScreen = window->geometry();
    if (canvas_.size() != onScreen.size()) {
        canvas_ = QImage(onScreen.size(), QImage::Format_RGB32);
        canvas_.fill(Qt::black);
    }
    if (!snapshot_.isNull()) {
        const QPoint origin = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry().topLeft()
                                                               : QPoint();
        canvas_ = snapshot_.copy(onScreen.translated(-origin));
    }
    if (gradient_)
        gradient_->DrawDropShadow(canvas_, 0, 0, canvas_.width(), canvas_.height(), size_, ShadowConstantAlpha);
    QPainter painter(window);
    painter.drawImage(0, 0, canvas_);
}

void DropShadowMsgHandler::DetachShadow()
{
    if (shadow_) {
        shadowSubclass_.reset();
        shadow_->hide();
        canvas_ = QImage();
        gradient_.reset();
        shadow_->close();
        shadow_.reset();
    }
    ownerSubclass_.reset();
    owner_.clear();
    snapshot_ = QImage();
}

} // namespace launchers
