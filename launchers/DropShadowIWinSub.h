#pragma once
// The receiver of a window subclasser: told of chosen events before the window handles them
// (and may handle them itself) or after, with the window's result.
#include <QEvent>
#include <QObject>

namespace launchers {

class DropShadowIWinSub {
public:
    virtual ~DropShadowIWinSub() = default;
    // After the window's own handling; lReturn holds its result (whether it handled the event) and
    // may be changed.
    virtual void After(bool& lReturn, QObject* hWnd, QEvent* event) = 0;
    // Before the window's own handling; setting bHandled makes lReturn the result and keeps the
    // window from seeing the event.
    virtual void Before(bool& bHandled, bool& lReturn, QObject* hWnd, QEvent* event) = 0;
};

} // namespace launchers
