#pragma once
// A wait that runs none of the calling thread's events: for what another thread or process makes
// happen, and for tests that keep the window thread from answering while they wait.
#include <QElapsedTimer>
#include <QThread>

#include <functional>

namespace fixtures {

// Polls done() every pollMs until it holds; false when it still does not after timeoutMs.
inline bool WaitUntil(const std::function<bool()>& done, int timeoutMs, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() >= timeoutMs)
            return false;
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    return true;
}

} // namespace fixtures
