#include "XSession.h"

#include "XwdImage.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <signal.h>
#include <sys/prctl.h>

namespace run_e2e {
namespace {

constexpr int ServerStartTimeoutMs = 15000;
constexpr int PollIntervalMs = 100;

int FieldOf(const QByteArray& shellOutput, const QByteArray& name)
{
    for (const QByteArray& line : shellOutput.split('\n'))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1).trimmed().toInt();
    return 0;
}

QString PointArguments(QPoint p)
{
    return QString::number(p.x()) + u' ' + QString::number(p.y());
}

} // namespace

QStringList XSession::MissingTools()
{
    QStringList missing;
    for (const char* tool : {"Xvfb", "xdotool", "xwd"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            missing.append(QString::fromLatin1(tool));
    return missing;
}

XSession::~XSession()
{
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

bool XSession::start(QString* error)
{
    // The server writes the number of the display it found free to its standard output.
    server_.setProgram(QStringLiteral("Xvfb"));
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // The server goes with the test program, also when that one crashes.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start();
    if (!server_.waitForStarted(5000)) {
        *error = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    while (!number.contains('\n') && clock.elapsed() < ServerStartTimeoutMs && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(PollIntervalMs);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *error = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return false;
    }
    display_ = u':' + QString::fromLatin1(number.trimmed());
    // The display answers once a tool can connect to it.
    while (clock.elapsed() < ServerStartTimeoutMs) {
        if (runTool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}, 5000).value_or("").contains("x:"))
            return true;
        QThread::msleep(PollIntervalMs);
    }
    *error = QStringLiteral("Display %1 does not answer.").arg(display_);
    return false;
}

std::optional<QByteArray> XSession::runTool(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(5000))
        return std::nullopt;
    if (!tool.waitForFinished(timeoutMs)) {
        tool.kill();
        tool.waitForFinished(2000);
        return std::nullopt;
    }
    if (tool.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return tool.readAllStandardOutput();
}

QList<XWindow> XSession::visibleWindows(const QString& titlePattern) const
{
    QList<XWindow> windows;
    const QByteArray ids = runTool(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                               QStringLiteral("--name"), titlePattern})
                               .value_or(QByteArray());
    for (const QByteArray& line : ids.split('\n')) {
        const QString id = QString::fromLatin1(line.trimmed());
        if (id.isEmpty())
            continue;
        const auto shell = runTool(QStringLiteral("xdotool"),
                                   {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), id});
        if (!shell || !shell->contains("WIDTH="))
            continue; // the window went between the two calls
        windows.append({id, QRect(FieldOf(*shell, "X"), FieldOf(*shell, "Y"), FieldOf(*shell, "WIDTH"),
                                  FieldOf(*shell, "HEIGHT"))});
    }
    return windows;
}

std::optional<XWindow> XSession::waitForWindow(const QString& titlePattern, int timeoutMs, int pollMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        const QList<XWindow> windows = visibleWindows(titlePattern);
        if (!windows.isEmpty())
            return windows.last();
        QThread::msleep(pollMs);
    } while (clock.elapsed() < timeoutMs);
    return std::nullopt;
}

bool XSession::waitForNoWindow(const QString& titlePattern, int timeoutMs) const
{
    QElapsedTimer clock;
    clock.start();
    do {
        if (visibleWindows(titlePattern).isEmpty())
            return true;
        QThread::msleep(PollIntervalMs);
    } while (clock.elapsed() < timeoutMs);
    return false;
}

QImage XSession::screenshot() const
{
    const auto dump = runTool(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    return dump ? ReadXwd(*dump) : QImage();
}

void XSession::click(QPoint screen) const
{
    // The short pause lets the program see the pointer arrive before the press.
    runTool(QStringLiteral("xdotool"), (QStringLiteral("mousemove ") + PointArguments(screen)
                                        + QStringLiteral(" sleep 0.1 click 1")).split(u' '));
}

void XSession::drag(QPoint from, QPoint to) const
{
    QString commands = QStringLiteral("mousemove ") + PointArguments(from) + QStringLiteral(" sleep 0.1 mousedown 1");
    constexpr int Steps = 8;
    for (int i = 1; i <= Steps; ++i)
        commands += QStringLiteral(" sleep 0.03 mousemove ") + PointArguments(from + (to - from) * i / Steps);
    commands += QStringLiteral(" sleep 0.1 mouseup 1");
    runTool(QStringLiteral("xdotool"), commands.split(u' '));
}

void XSession::pressKey(const XWindow& window, const QString& keysym) const
{
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), window.id, QStringLiteral("sleep"), QStringLiteral("0.1"),
             QStringLiteral("key"), keysym});
}

void XSession::pressKey(const QString& keysym) const
{
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keysym});
}

} // namespace run_e2e
