#include "launchers/DropShadow.h"

#include "launchers/DropShadowConstants.h"

namespace launchers {

DropShadow::~DropShadow()
{
    ReleaseShadowHandler();
}

void DropShadow::CreateShadow(QWidget* window, bool neverHide)
{
    if (!window || !window->isWindow())
        return;
    ReleaseShadowHandler();
    handler_ = std::make_shared<DropShadowMsgHandler>();
    handler_->setSize(ShadowBandWidth);
    handler_->setHWnd(window);
    handler_->setNeverHideShadows(neverHide);
    hWnd_ = window;
}

void DropShadow::ReleaseShadowHandler()
{
    if (!handler_)
        return;
    // The subclassers keep the handler alive while they watch; detaching first lets it go.
    handler_->DetachShadow();
    handler_.reset();
    hWnd_.clear();
}

} // namespace launchers
