#pragma once
// Gives a top-level window a soft drop shadow on the desktop: a second, borderless window just
// beneath it, 8 pixels beyond it on the left and at the top and 15 pixels beyond it on the right
// and at the bottom, painted from a photograph of the screen darkened by a gradient.
#include "launchers/DropShadowMsgHandler.h"

#include <QPointer>
#include <QWidget>
#include <memory>

namespace launchers {

class DropShadow {
public:
    DropShadow() = default;
    ~DropShadow();
    DropShadow(const DropShadow&) = delete;
    DropShadow& operator=(const DropShadow&) = delete;

    // Attaches a shadow to a top-level window, removing any earlier shadow of this object. A null
    // window or a child window is left alone. With neverHide the shadow stays when the window is
    // deactivated or hidden.
    void CreateShadow(QWidget* window, bool neverHide);

    // The handler of the attached window; null when there is none.
    DropShadowMsgHandler* handler() const { return handler_.get(); }

private:
    void ReleaseShadowHandler();

    QPointer<QWidget> hWnd_;
    std::shared_ptr<DropShadowMsgHandler> handler_;
};

} // namespace launchers
