/*
 * Turns conditions on an X display into test results. The polling waits hand a lambda to WaitFor,
 * which calls it until it holds or the deadline passes; those that need stillness keep the
 * previous sample in locals the lambda captures, so it survives from one poll to the next. The
 * watches for brief messages use Sample instead, which runs the action on a second thread while
 * the calling thread takes screenshots. A wait that fails ends in RanOut or Happened, which save
 * the screens through KeepScreens and put the folder into the message.
 */
#include "Waits.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <cstdlib>
#include <thread>

namespace run_e2e {
namespace {

// One decimal is kept: 1234 ms gives "1.2 s".
QString Seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 1) + QStringLiteral(" s");
}

// A file name's safe form of a text.
QString Slug(const QString& text)
{
    // The cut comes first and each run of other characters shrinks to one dash, so the result
    // never exceeds 60 characters. "a window titled ^Foo$" becomes "a-window-titled-Foo-". Slashes
    // go too, so a parametrised test's name makes no subfolders.
    QString slug = text.left(60);
    slug.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9_.-]+")), QStringLiteral("-"));
    return slug;
}

// An empty area stands for the whole screen. A null screen comes back null, which the callers rely
// on to tell a failed screenshot from a picture.
QImage Part(const QImage& screen, const QRect& area)
{
    return area.isEmpty() || screen.isNull() ? screen : screen.copy(area);
}

::testing::AssertionResult RanOut(const XSession& x, const QString& what, qint64 waitedMs)
{
    const QString folder = KeepScreens(x, QStringLiteral("waited-for-") + Slug(what));
    return ::testing::AssertionFailure() << "waited " << Seconds(waitedMs).toStdString() << " for "
                                         << what.toStdString() << ", in vain; screens kept in "
                                         << folder.toStdString();
}

} // namespace

QString TestScreensFolder()
{
    QString folder = QStringLiteral(VH_BINARY_DIR "/run_e2e_screens");
    // Outside a running test there is no test info, and the result is the parent folder that all
    // tests share.
    if (const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info())
        folder += u'/' + Slug(QString::fromStdString(std::string(test->test_suite_name()) + "." + test->name()));
    QDir().mkpath(folder);
    return folder;
}

void ClearTestScreens()
{
    // Without this check a call outside a test would remove the shared parent, and with it the
    // screens of every test.
    if (::testing::UnitTest::GetInstance()->current_test_info())
        QDir(TestScreensFolder()).removeRecursively();
}

QString KeepScreens(const XSession& x, const QString& name)
{
    const QString folder = TestScreensFolder();
    // Copied before the new screenshot below, because screenshot() adds to the same short history
    // and would push the oldest picture out.
    const auto recent = x.recentScreenshots();
    int n = 0;
    // The history runs from oldest to newest, so before-1 is the oldest. The time in the name
    // counts from when the session got its display.
    for (const auto& [at, screen] : recent)
        screen.save(QStringLiteral("%1/%2.before-%3-at-%4ms.png").arg(folder, name).arg(++n).arg(at));
    const QImage now = x.screenshot();
    if (!now.isNull())
        now.save(QStringLiteral("%1/%2.png").arg(folder, name));
    return folder;
}

::testing::AssertionResult WaitFor(const XSession& x, const QString& what, const std::function<bool()>& done,
                                   int timeoutMs, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    // The condition is tested before the clock, so it is tried at least once even with a timeout
    // of 0, and once more after the last pause.
    while (!done()) {
        // The measured time is reported, not timeoutMs: done() may run slow tools, so the wait can
        // last longer than asked.
        if (clock.elapsed() >= timeoutMs)
            return RanOut(x, what, clock.elapsed());
        QThread::msleep(pollMs);
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult WaitForSteadyWindow(const XSession& x, const QString& titlePattern, XWindow* window,
                                               int timeoutMs)
{
    QImage previous;
    XWindow found;
    return WaitFor(
        x, QStringLiteral("a window titled %1 that stopped changing").arg(titlePattern),
        [&] {
            const QList<XWindow> windows = x.visibleWindows(titlePattern);
            if (windows.isEmpty()) {
                // A window that went away starts over: when it returns, it needs two new equal
                // pictures.
                previous = QImage();
                return false;
            }
            const XWindow now = windows.last();
            const QImage pixels = Part(x.screenshot(), now.geometry);
            // The first sight of a window never counts, as previous is still null. Geometry is
            // compared too, since a window can move and keep the same pixels.
            const bool steady = !previous.isNull() && now.geometry == found.geometry && pixels == previous;
            previous = pixels;
            found = now;
            // Written on success only; after a timeout the caller's window is unchanged.
            if (steady && window)
                *window = found;
            return steady;
        },
        timeoutMs);
}

::testing::AssertionResult WaitForNoWindow(const XSession& x, const QString& titlePattern, int timeoutMs)
{
    return WaitFor(
        x, QStringLiteral("no window titled %1").arg(titlePattern),
        [&] { return x.visibleWindows(titlePattern).isEmpty(); }, timeoutMs);
}

::testing::AssertionResult WaitForWindowManager(const XSession& x, int timeoutMs)
{
    return WaitFor(x, QStringLiteral("a window manager"), [&] { return x.windowManagerRunning(); }, timeoutMs);
}

::testing::AssertionResult WaitForSteadyScreen(const XSession& x, const QString& what, const QRect& area,
                                               QImage* screen, int timeoutMs)
{
    QImage previous;
    return WaitFor(
        x, what + QStringLiteral(" (a still screen)"),
        [&] {
            const QImage shot = x.screenshot();
            const QImage now = Part(shot, area);
            // A failed screenshot is null and becomes previous, so the poll after it cannot count
            // as steady either.
            const bool steady = !previous.isNull() && now == previous;
            previous = now;
            // The caller gets the whole screen, though only the area is compared.
            if (screen)
                *screen = shot;
            return steady;
        },
        timeoutMs);
}

::testing::AssertionResult WaitForChangedScreen(const XSession& x, const QString& what, const QImage& before,
                                                const QRect& area, QImage* screen, int timeoutMs)
{
    const QImage was = Part(before, area);
    QImage previous;
    return WaitFor(
        x, what + QStringLiteral(" (a change on the screen that then stays still)"),
        [&] {
            const QImage shot = x.screenshot();
            const QImage now = Part(shot, area);
            if (screen)
                *screen = shot;
            // Back at the old picture, the stillness count starts over. With A as the old picture,
            // the samples A, B, A, C, C succeed at the second C; the brief B does not count.
            if (now == was) {
                previous = QImage();
                return false;
            }
            const bool steady = !previous.isNull() && now == previous;
            previous = now;
            return steady;
        },
        timeoutMs);
}

::testing::AssertionResult ActAndWaitForChange(const XSession& x, const QString& what,
                                               const std::function<void()>& action, const QRect& area,
                                               QImage* screen, int timeoutMs)
{
    // Must come before the action, or a quick effect would already be in the picture it is
    // compared with. The timeout starts only once action has returned.
    const QImage before = x.screenshot();
    action();
    return WaitForChangedScreen(x, what, before, area, screen, timeoutMs);
}

::testing::AssertionResult WaitForFile(const XSession& x, const QString& path,
                                       const std::function<bool(const QByteArray&)>& ready, int timeoutMs)
{
    // No file has size -1, so the first successful read never passes and at least two are needed.
    qint64 lastSize = -1;
    return WaitFor(
        x, QStringLiteral("the file %1 written").arg(path),
        [&] {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                // A file that vanishes, for instance while it is being replaced, must show a
                // stable size anew.
                lastSize = -1;
                return false;
            }
            const QByteArray bytes = file.readAll();
            const bool sameSize = bytes.size() == lastSize;
            lastSize = bytes.size();
            // The content is judged only once the size held. Sizes 0, 4096, 9000, 9000 reach ready
            // at the fourth poll; without ready, an empty file keeps the wait going.
            return sameSize && (ready ? ready(bytes) : !bytes.isEmpty());
        },
        timeoutMs);
}

::testing::AssertionResult WaitForNoFile(const XSession& x, const QString& path, int timeoutMs)
{
    return WaitFor(
        x, QStringLiteral("the file %1 gone").arg(path), [&] { return !QFileInfo::exists(path); }, timeoutMs);
}

::testing::AssertionResult WaitForPixel(const XSession& x, QPoint at, const QColor& colour, int tolerance,
                                        QImage* screen, int timeoutMs)
{
    return WaitFor(
        x, QStringLiteral("the pixel at (%1, %2) to take the colour %3").arg(at.x()).arg(at.y()).arg(colour.name()),
        [&] {
            const QImage shot = x.screenshot();
            if (screen)
                *screen = shot;
            // Covers a failed screenshot as well as a point off the screen; both count as not yet.
            if (!shot.valid(at))
                return false;
            const QRgb pixel = shot.pixel(at);
            // The tolerance is inclusive: with 5, a red of 250 matches 255 and 249 does not. Alpha
            // is not compared.
            return std::abs(qRed(pixel) - colour.red()) <= tolerance
                && std::abs(qGreen(pixel) - colour.green()) <= tolerance
                && std::abs(qBlue(pixel) - colour.blue()) <= tolerance;
        },
        timeoutMs);
}

::testing::AssertionResult WaitForProcessEnd(const XSession& x, QProcess& process, const QString& what,
                                             int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    // The state is asked first because waitForFinished() returns false for a process that has
    // already ended. On a timeout the process is left running for the caller.
    if (process.state() == QProcess::NotRunning || process.waitForFinished(timeoutMs))
        return ::testing::AssertionSuccess();
    return RanOut(x, what + QStringLiteral(" to end"), clock.elapsed());
}

std::pair<QImage, QImage> ScreenshotsApart(const XSession& x, int gapMs)
{
    QImage first = x.screenshot();
    // The real gap is a little longer than gapMs, by the time the second screenshot takes.
    QThread::msleep(gapMs);
    return {first, x.screenshot()};
}

namespace {

// Samples the screen from before the action starts (whatever shows from then on is seen) until
// shown(screenshot) holds or timeoutMs passed; whether it showed, and after how long.
std::pair<bool, qint64> Sample(const XSession& x, const std::function<void()>& action,
                               const std::function<bool(const QImage&)>& shown, QImage* last, int timeoutMs)
{
    // This first picture is judged as well, so something already on the screen counts as shown
    // even before the action has any effect.
    QImage screen = x.screenshot();
    // The action runs beside the screenshots, so it must be fit to run on another thread.
    std::thread acting(action);
    QElapsedTimer clock;
    clock.start();
    bool seen = false;
    // Each picture is judged before the clock is read, so the last one taken is never dropped
    // unseen.
    while (!(seen = shown(screen)) && clock.elapsed() < timeoutMs)
        screen = x.screenshot();
    // Read before the join, so that a long action does not add to the reported time.
    const qint64 after = clock.elapsed();
    // Waits for the action to end even if the picture was caught early: destroying a thread that
    // was not joined ends the program.
    acting.join();
    if (last)
        *last = screen;
    return {seen, after};
}

::testing::AssertionResult Happened(const XSession& x, const QString& what, qint64 afterMs)
{
    const QString folder = KeepScreens(x, QStringLiteral("happened-") + Slug(what));
    return ::testing::AssertionFailure() << what.toStdString() << " happened after " << Seconds(afterMs).toStdString()
                                         << "; screens kept in " << folder.toStdString();
}

} // namespace

::testing::AssertionResult SampleUntilShown(const XSession& x, const QString& what,
                                            const std::function<void()>& action,
                                            const std::function<bool(const QImage&)>& shown, QImage* caught,
                                            int timeoutMs)
{
    // On success caught holds the picture that shown accepted, on a timeout the last one it
    // refused.
    const auto [seen, after] = Sample(x, action, shown, caught, timeoutMs);
    if (seen)
        return ::testing::AssertionSuccess();
    return RanOut(x, what, after);
}

::testing::AssertionResult ExpectNothingFor(const XSession& x, const QString& what, int durationMs,
                                            const std::function<bool()>& happened, int pollMs)
{
    QElapsedTimer clock;
    clock.start();
    // Polled once more at the end, so that the whole span is watched.
    for (bool last = false; !last;) {
        // Decided before happened() runs, so the final poll starts after the full duration. With
        // 120 ms, polls of 50 ms and instant checks, it polls at 0, 50, 100 and 120 ms; a duration
        // of 0 gives one poll.
        last = clock.elapsed() >= durationMs;
        if (happened())
            return Happened(x, what, clock.elapsed());
        // The last pause is cut to the time left. The lower bound of 0 matters when happened()
        // itself ran past the end, as a negative pause would turn into a huge unsigned one.
        if (!last)
            QThread::msleep(std::min<qint64>(pollMs, std::max<qint64>(0, durationMs - clock.elapsed())));
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult ExpectNothingShownFor(const XSession& x, const QString& what,
                                                 const std::function<void()>& action,
                                                 const std::function<bool(const QImage&)>& shown, int durationMs,
                                                 QImage* last)
{
    // The same sampling as in SampleUntilShown with the verdict reversed: being seen is the
    // failure, and last then holds the proof.
    const auto [seen, after] = Sample(x, action, shown, last, durationMs);
    if (!seen)
        return ::testing::AssertionSuccess();
    return Happened(x, what, after);
}

} // namespace run_e2e
