#pragma once
// A private X server (Xvfb on a display it picks itself) and the X tools that drive it: windows
// found by name, pointer clicks and drags, key presses, and screenshots. Every wait is bounded.
#include <QElapsedTimer>
#include <QImage>
#include <QList>
#include <QPair>
#include <QPoint>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <deque>
#include <mutex>
#include <optional>

struct xcb_connection_t;

namespace run_e2e {

struct XWindow {
    QString id;
    QRect geometry; // on the screen, in pixels
};

class XSession {
public:
    static constexpr int ScreenWidth = 1024;
    static constexpr int ScreenHeight = 768;

    // The programs the session needs that are not installed (Xvfb, xdotool, xwd); empty when all are.
    static QStringList MissingTools();

    XSession() = default;
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // Starts the server; false and a reason in error when it does not come up in time.
    bool start(QString* error);
    // ":N", once started.
    const QString& display() const { return display_; }

    // The visible top-level windows whose title matches the regular expression (xdotool's
    // extended syntax), in stacking order.
    QList<XWindow> visibleWindows(const QString& titlePattern) const;
    // Polls every pollMs until a visible window matches; nothing when none shows within timeoutMs.
    std::optional<XWindow> waitForWindow(const QString& titlePattern, int timeoutMs, int pollMs = 100) const;
    // Polls until no visible window matches; false when one is still there after timeoutMs.
    bool waitForNoWindow(const QString& titlePattern, int timeoutMs) const;

    // Whether a window manager has announced itself on the root window.
    bool windowManagerRunning() const;

    // The whole screen, read straight from the server (fast enough to sample a short-lived
    // message); a null image when the capture failed. The last few are kept for a failure's report.
    QImage screenshot() const;
    // The screenshots taken last, oldest first, with the milliseconds since the session started.
    QList<QPair<qint64, QImage>> recentScreenshots() const;

    // A press within this time of the last one, near it, would be taken as a double click.
    static constexpr int DoubleClickIntervalMs = 400;
    // Clicks there; a click close to the last press waits until it cannot make a double click.
    void click(QPoint screen) const;
    // Press at from, move in small steps and release at to (an item dragged onto a hotspot).
    void drag(QPoint from, QPoint to) const;
    // Gives window the keyboard focus and presses keysym there ("Escape", "Return").
    void pressKey(const XWindow& window, const QString& keysym) const;
    // Presses keysym where the keyboard is now (an open pop-up menu holds it).
    void pressKey(const QString& keysym) const;

private:
    // Runs an X tool against this display; its standard output, or nothing when it failed or
    // did not end within timeoutMs.
    std::optional<QByteArray> runTool(const QString& program, const QStringList& arguments,
                                      int timeoutMs = 10000) const;

    QImage dumpWithXwd() const;
    // Waits until a press at this place cannot pair with the last one; notes this press.
    void beforePress(QPoint at) const;

    QProcess server_;
    QString display_;
    mutable xcb_connection_t* connection_ = nullptr;
    mutable std::mutex screens_;
    mutable std::deque<QPair<qint64, QImage>> recent_;
    QElapsedTimer started_;
    mutable QElapsedTimer lastPress_;
    mutable QPoint lastPressAt_;
};

} // namespace run_e2e
