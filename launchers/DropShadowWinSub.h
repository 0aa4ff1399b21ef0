#pragma once
// Puts a receiver in front of one window's own event handling (an event filter): events of the
// before-list reach the receiver first, events of the after-list reach it once the window has
// handled them. Filters installed later run in front of this one, as later subclassers do.
#include "launchers/DropShadowIWinSub.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <memory>

namespace launchers {

class DropShadowWinSub : public QObject {
public:
    DropShadowWinSub() = default;
    // Releasing the object while subclassing unsubclasses first.
    ~DropShadowWinSub() override;

    // Adds each event type to the list; true when every one was new (a repeated type is left out).
    bool AddBeforeMsgs(const QList<QEvent::Type>& messages);
    bool AddAfterMsgs(const QList<QEvent::Type>& messages);

    // Starts reporting the window's events to the receiver; false when a window is already
    // subclassed. Unless weakReference is set the object keeps the receiver alive while it subclasses.
    bool Subclass(QObject* hWnd, const std::shared_ptr<DropShadowIWinSub>& receiver, bool weakReference);
    // Stops; false when nothing was subclassed.
    bool Unsubclass();

    bool isSubclassing() const { return !window_.isNull(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    static bool AddMessage(QList<QEvent::Type>& list, QEvent::Type message);

    QPointer<QObject> window_;
    std::weak_ptr<DropShadowIWinSub> receiver_;
    std::shared_ptr<DropShadowIWinSub> keptReceiver_;
    QList<QEvent::Type> before_;
    QList<QEvent::Type> after_;
};

} // namespace launchers
