#include "platform/SessionBusWarmUp.h"

#include <QByteArray>
#include <QDBusConnection>
#include <QThread>
#include <QtGlobal>

namespace platform {
namespace {

bool PlatformHasAccessibilityBridge()
{
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    return !platform.startsWith("offscreen") && !platform.startsWith("minimal");
}

} // namespace

SessionBusWarmUp::SessionBusWarmUp()
{
    // The connection is shared by every later caller in the program; a failure is met again, and
    // handled, where the bridge asks for it.
    if (!PlatformHasAccessibilityBridge())
        return;
    // Qt takes the first thread that asks for its thread data as the program's main thread, where
    // the application object must then be made: ask on this thread before the other one does.
    QThread::currentThread();
    thread_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusWarmUp::~SessionBusWarmUp()
{
    if (thread_.joinable())
        thread_.join();
}

} // namespace platform
