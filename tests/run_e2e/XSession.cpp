/*
 * Runs a virtual X server as a child process and acts on it through command-line tools, each
 * started for one request with DISPLAY set to that server. start() has to succeed first, as it
 * finds the display number the rest depends on. Screenshots come over an xcb connection opened on
 * first need, with xwd as the fallback, and the latest ones are kept for failure reports. One
 * mutex guards both the connection and that history, since pictures may be taken on one thread
 * while another acts.
 */
#include "XSession.h"

#include "XwdImage.h"

#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <signal.h>
#include <sys/prctl.h>
#include <xcb/xcb.h>

#include <cstdlib>

namespace run_e2e {
namespace {

constexpr int ServerStartTimeoutMs = 60000; // a busy machine starts the server slowly
constexpr int PollIntervalMs = 50;
// Screenshots kept for the report of a failed test.
constexpr std::size_t KeptScreenshots = 4;

// Reads one value from lines such as "X=10" and "WIDTH=300". The '=' is part of the match, so a
// name does not match a longer one that starts alike. A missing or non-numeric value gives 0.
int FieldOf(const QByteArray& shellOutput, const QByteArray& name)
{
    for (const QByteArray& line : shellOutput.split('\n'))
        if (line.startsWith(name + '='))
            return line.mid(name.size() + 1).trimmed().toInt();
    return 0;
}

// The space matters: click and drag split the whole command at spaces to get the tool's arguments.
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
    // Closed while the server still runs, before it is told to stop.
    if (connection_)
        xcb_disconnect(connection_);
    if (server_.state() == QProcess::NotRunning)
        return;
    server_.terminate();
    // A server that ignores the polite request for five seconds is killed; the second wait lets it
    // end before its QProcess is destroyed.
    if (!server_.waitForFinished(5000)) {
        server_.kill();
        server_.waitForFinished(5000);
    }
}

bool XSession::start(QString* error)
{
    // The server writes the number of the display it found free to its standard output.
    server_.setProgram(QStringLiteral("Xvfb"));
    // The 1 after -displayfd is standard output. -noreset keeps the server from resetting whenever
    // its last client leaves, which the short-lived tools would otherwise cause again and again.
    server_.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                          QStringLiteral("0"), QStringLiteral("%1x%2x24").arg(ScreenWidth).arg(ScreenHeight),
                          QStringLiteral("-nolisten"), QStringLiteral("tcp"), QStringLiteral("-noreset")});
    // The server goes with the test program, also when that one crashes.
    server_.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    server_.start();
    if (!server_.waitForStarted(30000)) {
        *error = QStringLiteral("Xvfb did not start: ") + server_.errorString();
        return false;
    }
    QByteArray number;
    QElapsedTimer clock;
    clock.start();
    // The number may come in pieces, so it is complete only at the newline: "9" and then "9\n"
    // make display ":99". A server that exits ends the loop early.
    while (!number.contains('\n') && clock.elapsed() < ServerStartTimeoutMs && server_.state() == QProcess::Running) {
        server_.waitForReadyRead(PollIntervalMs);
        number += server_.readAllStandardOutput();
    }
    if (!number.contains('\n')) {
        *error = QStringLiteral("Xvfb gave no display number: ") + QString::fromLocal8Bit(server_.readAllStandardError());
        return false;
    }
    display_ = u':' + QString::fromLatin1(number.trimmed());
    // The zero point for the times stored with the screenshots.
    started_.start();
    // The display answers once a tool can connect to it.
    while (clock.elapsed() < ServerStartTimeoutMs) {
        // Both loops share one clock, so finding the number and getting an answer must fit in the
        // same 60 seconds. The answer looks like "x:640 y:480 ...".
        if (runTool(QStringLiteral("xdotool"), {QStringLiteral("getmouselocation")}, 5000).value_or("").contains("x:"))
            return true;
        QThread::msleep(PollIntervalMs);
    }
    *error = QStringLiteral("Display %1 does not answer.").arg(display_);
    return false;
}

// Gives no value when the tool did not start, ran too long or crashed. A nonzero exit code is not
// a failure here: the output is returned and the callers judge it by its text.
std::optional<QByteArray> XSession::runTool(const QString& program, const QStringList& arguments, int timeoutMs) const
{
    QProcess tool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Set for the child only; the test program's own DISPLAY stays as it is.
    environment.insert(QStringLiteral("DISPLAY"), display_);
    tool.setProcessEnvironment(environment);
    tool.start(program, arguments);
    if (!tool.waitForStarted(30000))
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
        // The output ends in a newline, so the split leaves an empty last piece.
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
    // Looks before it checks the time, so even a timeout of 0 gets one look.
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

bool XSession::windowManagerRunning() const
{
    // xprop prints "window id" only if the property is set on the root window. A failed run gives
    // empty text and so counts as no window manager.
    return runTool(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")})
        .value_or(QByteArray())
        .contains("window id");
}

QImage XSession::dumpWithXwd() const
{
    const auto dump = runTool(QStringLiteral("xwd"), {QStringLiteral("-root"), QStringLiteral("-silent")});
    return dump ? ReadXwd(*dump) : QImage();
}

QImage XSession::screenshot() const
{
    QImage screen;
    {
        // This block ends before the history is locked further down: the mutex is not recursive,
        // and locking it twice on one thread would hang.
        const std::lock_guard<std::mutex> lock(screens_);
        if (!connection_ && !display_.isEmpty()) {
            auto* connection = xcb_connect(display_.toLatin1().constData(), nullptr);
            // xcb_connect returns an object even when it fails, and that too must be released.
            // connection_ then stays null and the next screenshot tries again.
            if (xcb_connection_has_error(connection))
                xcb_disconnect(connection);
            else
                connection_ = connection;
        }
        if (connection_) {
            const xcb_setup_t* setup = xcb_get_setup(connection_);
            const xcb_screen_t* root = xcb_setup_roots_iterator(setup).data;
            // The server's 24-bit depth is stored in 32 bits a pixel, blue first: Qt's RGB32.
            bool rgb32 = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST && root->root_depth == 24;
            bool formatKnown = false;
            // Depth 24 does not settle how pixels are stored; the server's format list says
            // whether they take 32 bits.
            for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f))
                if (f.data->depth == 24)
                    formatKnown = f.data->bits_per_pixel == 32;
            rgb32 = rgb32 && formatKnown;
            xcb_get_image_reply_t* reply = rgb32 ? xcb_get_image_reply(
                                                       connection_,
                                                       xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root->root, 0,
                                                                     0, root->width_in_pixels, root->height_in_pixels,
                                                                     ~0u),
                                                       nullptr)
                                                 : nullptr;
            if (reply) {
                const int width = root->width_in_pixels;
                const int height = root->height_in_pixels;
                // Checks that the reply holds all the pixels before they are read: 100 by 50 needs
                // 20000 bytes. The QImage only wraps the reply's memory, so copy() must come
                // before the free below.
                if (xcb_get_image_data_length(reply) >= width * height * 4)
                    screen = QImage(xcb_get_image_data(reply), width, height, width * 4, QImage::Format_RGB32).copy();
                std::free(reply);
            }
        }
    }
    // Reached when there is no connection, the pixel format is another one or the request failed.
    if (screen.isNull())
        screen = dumpWithXwd();
    if (!screen.isNull()) {
        const std::lock_guard<std::mutex> lock(screens_);
        // Failed screenshots are not recorded. With four kept, the fifth pushes out the first.
        recent_.emplace_back(started_.isValid() ? started_.elapsed() : 0, screen);
        while (recent_.size() > KeptScreenshots)
            recent_.pop_front();
    }
    return screen;
}

QList<QPair<qint64, QImage>> XSession::recentScreenshots() const
{
    // Hands out a copy made under the lock, oldest first, so the caller can go through it while
    // new screenshots arrive.
    const std::lock_guard<std::mutex> lock(screens_);
    return QList<QPair<qint64, QImage>>(recent_.begin(), recent_.end());
}

void XSession::beforePress(QPoint at) const
{
    // The toolkit's double-click distance is a few pixels; twice as much is safe.
    constexpr int NearPixels = 10;
    constexpr int Margin = 150;
    // Two presses close in place and time would reach the program as a double click. From (100,
    // 100) to (104, 103) the distance is 4 + 3 = 7, near enough to wait.
    if (lastPress_.isValid() && (at - lastPressAt_).manhattanLength() <= NearPixels) {
        // If the interval were 400 ms and 100 ms had passed, 400 + 150 - 100 = 450 ms would
        // remain. Zero or less means enough time has gone by.
        const qint64 left = DoubleClickIntervalMs + Margin - lastPress_.elapsed();
        if (left > 0)
            QThread::msleep(left);
    }
    // Restarted after the pause, so the next press is measured from this one.
    lastPress_.start();
    lastPressAt_ = at;
}

void XSession::click(QPoint screen) const
{
    beforePress(screen);
    // The short pause lets the program see the pointer arrive before the press.
    runTool(QStringLiteral("xdotool"), (QStringLiteral("mousemove ") + PointArguments(screen)
                                        + QStringLiteral(" sleep 0.1 click 1")).split(u' '));
}

void XSession::drag(QPoint from, QPoint to) const
{
    // A drag begins with a press, so it too must keep its distance from the click before it.
    beforePress(from);
    QString commands = QStringLiteral("mousemove ") + PointArguments(from) + QStringLiteral(" sleep 0.1 mousedown 1");
    constexpr int Steps = 8;
    // Moves in eight steps, so the program sees motion and not one jump. Each point is computed
    // from the start, so rounding does not add up: from (0, 0) to (80, 40) the first is (10, 5)
    // and the eighth exactly the target.
    for (int i = 1; i <= Steps; ++i)
        commands += QStringLiteral(" sleep 0.03 mousemove ") + PointArguments(from + (to - from) * i / Steps);
    commands += QStringLiteral(" sleep 0.1 mouseup 1");
    // One xdotool run carries the whole drag, so the pauses in it set the pace, not the start of
    // new processes.
    runTool(QStringLiteral("xdotool"), commands.split(u' '));
}

void XSession::pressKey(const XWindow& window, const QString& keysym) const
{
    // The focus comes first because the key is sent to whatever window holds it; the pause gives
    // the change time to take effect.
    runTool(QStringLiteral("xdotool"),
            {QStringLiteral("windowfocus"), window.id, QStringLiteral("sleep"), QStringLiteral("0.1"),
             QStringLiteral("key"), keysym});
}

void XSession::pressKey(const QString& keysym) const
{
    // Sets no focus, so the key goes to the window that has it at that moment.
    runTool(QStringLiteral("xdotool"), {QStringLiteral("key"), keysym});
}

} // namespace run_e2e
