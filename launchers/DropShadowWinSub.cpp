#include "launchers/DropShadowWinSub.h"

namespace launchers {

DropShadowWinSub::~DropShadowWinSub()
{
    Unsubclass();
}

bool DropShadowWinSub::AddMessage(QList<QEvent::Type>& list, QEvent::Type message)
{
    if (list.contains(message))
        return false;
    list.append(message);
    return true;
}

bool DropShadowWinSub::AddBeforeMsgs(const QList<QEvent::Type>& messages)
{
    bool allNew = true;
    for (QEvent::Type message : messages)
        allNew = AddMessage(before_, message) && allNew;
    return allNew;
}

bool DropShadowWinSub::AddAfterMsgs(const QList<QEvent::Type>& messages)
{
    bool allNew = true;
    for (QEvent::Type message : messages)
        allNew = AddMessage(after_, message) && allNew;
    return allNew;
}

bool DropShadowWinSub::Subclass(QObject* hWnd, const std::shared_ptr<DropShadowIWinSub>& receiver,
                                bool weakReference)
{
    if (!window_.isNull() || !hWnd)
        return false;
    window_ = hWnd;
    receiver_ = receiver;
    if (!weakReference)
        keptReceiver_ = receiver;
    hWnd->installEventFilter(this);
    return true;
}

bool DropShadowWinSub::Unsubclass()
{
    if (window_.isNull())
        return false;
    keptReceiver_.reset();
    receiver_.reset();
    window_->removeEventFilter(this);
    window_.clear();
    return true;
}

bool DropShadowWinSub::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    // Held for the call: the receiver may unsubclass while it handles the event.
    std::shared_ptr<DropShadowIWinSub> receiver = receiver_.lock();
    if (!receiver)
        return false;
    const QEvent::Type type = event->type();
    if (before_.contains(type)) {
        bool handled = false;
        bool result = false;
        receiver->Before(handled, result, watched, event);
        if (handled) {
            event->setAccepted(result);
            return true;
        }
    }
    if (after_.contains(type) && window_ == watched) {
        // The window handles the event now, so that the receiver sees it afterwards; the filter
        // then reports it as handled so that it is not delivered twice.
        bool result = watched->event(event);
        receiver->After(result, watched, event);
        event->setAccepted(result);
        return true;
    }
    return false;
}

} // namespace launchers
