#pragma once
// On a desktop the first widget that a program makes starts Qt's accessibility bridge, which
// connects to the session bus and waits for the answer (where no session bus is named, the bus
// library first tries to start one). SessionBusWarmUp makes that connection on a thread of its
// own while the program connects to the display; the bridge then finds it made.
#include <thread>

namespace platform {

class SessionBusWarmUp {
public:
    SessionBusWarmUp();
    // Waits for the connection to be made or to fail.
    ~SessionBusWarmUp();
    SessionBusWarmUp(const SessionBusWarmUp&) = delete;
    SessionBusWarmUp& operator=(const SessionBusWarmUp&) = delete;

    // Whether the connection is being made ahead: not on the platforms without the accessibility
    // bridge (no display: offscreen, minimal), which never ask for it.
    bool started() const { return thread_.joinable(); }

private:
    std::thread thread_;
};

} // namespace platform
