// The session bus connection made ahead of the first window: made on a display, where the
// accessibility bridge will ask for it, and not on the platforms without one.
#include "platform/SessionBusWarmUp.h"

#include "SessionBus.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <gtest/gtest.h>

namespace {

// The connections a bus has, seen from a connection of its own (which is one of them).
int ConnectedClients(const SessionBus& bus)
{
    QDBusConnection probe = QDBusConnection::connectToBus(bus.address(), QStringLiteral("probe"));
    int clients = -1;
    if (probe.isConnected()) {
        clients = 0;
        for (const QString& name : probe.interface()->registeredServiceNames().value())
            clients += name.startsWith(QLatin1Char(':')) ? 1 : 0;
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("probe"));
    return clients;
}

class PlatformName {
public:
    explicit PlatformName(const char* name) : previous_(qgetenv("QT_QPA_PLATFORM")) { qputenv("QT_QPA_PLATFORM", name); }
    ~PlatformName() { qputenv("QT_QPA_PLATFORM", previous_); }

private:
    QByteArray previous_;
};

} // namespace

// Each case runs in a program of its own, as the program's session bus connection is made once.
TEST(SessionBusWarmUp, OnADisplayTheConnectionIsMadeAheadForTheProgram)
{
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << qPrintable(bus.error());
    {
        const PlatformName display("xcb");
        platform::SessionBusWarmUp warmUp;
        EXPECT_TRUE(warmUp.started());
    }
    // Made and registered before anything else in the program asked for it; the probe is the other.
    EXPECT_EQ(ConnectedClients(bus), 2);
    EXPECT_TRUE(QDBusConnection::sessionBus().isConnected());
    EXPECT_EQ(ConnectedClients(bus), 2);
}

TEST(SessionBusWarmUp, WithoutADisplayNothingIsConnected)
{
    SessionBus bus;
    ASSERT_FALSE(bus.address().isEmpty()) << qPrintable(bus.error());
    for (const char* name : {"offscreen", "minimal"}) {
        const PlatformName noDisplay(name);
        platform::SessionBusWarmUp warmUp;
        EXPECT_FALSE(warmUp.started()) << name;
    }
    EXPECT_EQ(ConnectedClients(bus), 1);
}
