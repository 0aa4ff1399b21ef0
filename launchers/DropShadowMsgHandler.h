#pragma once
// The shadow window of one owner window and the handling of both windows' events: the shadow
// follows the owner's moves and size changes, photographs the screen when the owner is
// activated, and paints the part of that photograph under it darkened by the gradient.
#include "launchers/DropShadowGradient.h"
#include "launchers/DropShadowIWinSub.h"
#include "launchers/DropShadowWinSub.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <memory>

namespace launchers {

class DropShadowMsgHandler : public DropShadowIWinSub, public std::enable_shared_from_this<DropShadowMsgHandler> {
public:
    DropShadowMsgHandler() = default;
    ~DropShadowMsgHandler() override;

    // The band width; a change re-places the shadow window of an attached owner.
    void setSize(int size);
    int size() const { return size_; }
    // Attaches to an owner window (detaching from any earlier one) and creates the shadow window.
    void setHWnd(QWidget* owner);
    QWidget* hWnd() const { return owner_; }
    void setNeverHideShadows(bool neverHide) { neverHideShadows_ = neverHide; }
    bool neverHideShadows() const { return neverHideShadows_; }

    // Removes the shadow window and stops watching the owner.
    void DetachShadow();

    // The shadow window (null when there is none) and the last photograph of the screen.
    QWidget* shadowWindow() const { return shadow_.get(); }
    const QImage& snapshot() const { return snapshot_; }

    void After(bool& lReturn, QObject* hWnd, QEvent* event) override;
    void Before(bool& bHandled, bool& lReturn, QObject* hWnd, QEvent* event) override;

private:
    void CreateShadowWindow(const QRect& ownerRect);
    void PlaceShadowWindow(QEvent::Type message);
    void CaptureScreen();
    void PaintShadowWindow(QWidget* window);
    // Puts the shadow window directly below the owner and shows it without activating it.
    void ShowBelowOwner();

    bool neverHideShadows_ = false;
    QPointer<QWidget> owner_;
    std::unique_ptr<QWidget> shadow_;
    std::unique_ptr<DropShadowWinSub> ownerSubclass_;
    std::unique_ptr<DropShadowWinSub> shadowSubclass_;
    int size_ = 0;
    QImage snapshot_;
    QImage canvas_;
    std::unique_ptr<DropShadowGradient> gradient_;
    bool capturing_ = false;
};

} // namespace launchers
