#pragma once
// A private session bus (dbus-daemon), named in this program's environment while it lives, so
// that the programs started meanwhile, and this one, connect to it.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

class SessionBus {
public:
    SessionBus() : previousAddress_(qgetenv("DBUS_SESSION_BUS_ADDRESS"))
    {
        daemon_.start(QStringLiteral("dbus-daemon"),
                      {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--print-address=1")});
        if (daemon_.waitForStarted(5000) && daemon_.waitForReadyRead(5000))
            address_ = QString::fromUtf8(daemon_.readLine()).trimmed();
        if (!address_.isEmpty())
            qputenv("DBUS_SESSION_BUS_ADDRESS", address_.toUtf8());
    }
    ~SessionBus()
    {
        if (previousAddress_.isNull())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", previousAddress_);
        daemon_.kill();
        daemon_.waitForFinished(5000);
    }
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Empty when the bus did not start (dbus-daemon missing or failing).
    const QString& address() const { return address_; }
    // Why it did not start.
    QString error() const { return address_.isEmpty() ? QStringLiteral("dbus-daemon (bash scripts/install-deps.sh): ") + daemon_.errorString() : QString(); }

private:
    QProcess daemon_;
    QString address_;
    QByteArray previousAddress_;
};
