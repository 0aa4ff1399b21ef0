/*
 * Answers questions about the desktop size and display modes, and emulates mode changes without
 * touching the real screen. A change only stores a size, which desktopSize then reports in place
 * of the physical one. ScaledSceneRect works out where a picture of the emulated size goes on the
 * physical screen.
 */
#include "platform/Display.h"
#include "platform/InstalledService.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>

namespace platform {
namespace {

platform::InstalledService<Display, EmulatedDisplay> installedDisplay;

QScreen* PrimaryScreen()
{
    return QGuiApplication::instance() ? QGuiApplication::primaryScreen() : nullptr;
}

// The modes a game may ask for, offered at the screen's own depth and frequency.
const QSize StandardModes[] = {QSize(640, 480), QSize(800, 600), QSize(1024, 768)};

} // namespace

QSize EmulatedDisplay::desktopSize() const
{
    return emulated_ ? *emulated_ : physicalSize();
}

std::optional<DisplayMode> EmulatedDisplay::storedMode() const
{
    QScreen* screen = PrimaryScreen();
    if (!screen)
        return std::nullopt;
    // Adding 0.5 before the cut rounds to the nearest whole rate, so 59.94 becomes 60.
    return DisplayMode{screen->size().width(), screen->size().height(), screen->depth(),
                       int(screen->refreshRate() + 0.5)};
}

// Indexes 0 to 2 give the standard sizes, 3 the screen's own mode, and 4 onwards nothing, so a
// caller can count up until it gets no answer.
std::optional<DisplayMode> EmulatedDisplay::offeredMode(int index) const
{
    std::optional<DisplayMode> stored = storedMode();
    if (!stored || index < 0)
        return std::nullopt;
    constexpr int standardCount = int(std::size(StandardModes));
    if (index < standardCount)
        return DisplayMode{StandardModes[index].width(), StandardModes[index].height(), stored->bitsPerPixel,
                           stored->frequency};
    if (index == standardCount)
        return stored;
    return std::nullopt;
}

DisplayChange EmulatedDisplay::changeMode(const DisplayMode& mode, bool)
{
    if (mode.width <= 0 || mode.height <= 0)
        return DisplayChange::Failed;
    // Asking for the physical size ends the emulation instead of storing that size, so desktopSize
    // follows the screen again if it changes later.
    if (QSize(mode.width, mode.height) == physicalSize())
        emulated_.reset();
    else
        emulated_ = QSize(mode.width, mode.height);
    return DisplayChange::Successful;
}

QSize EmulatedDisplay::physicalSize() const
{
    QScreen* screen = PrimaryScreen();
    return screen ? screen->size() : QSize();
}

std::optional<DisplayMode> FakeDisplay::offeredMode(int index) const
{
    if (index < 0 || index >= offered.size())
        return std::nullopt;
    return offered[index];
}

DisplayChange FakeDisplay::changeMode(const DisplayMode& mode, bool withFrequency)
{
    // Every request is recorded, even one that is then answered with Failed; only the desktop size
    // depends on the answer.
    changes.append({mode, withFrequency});
    if (answer != DisplayChange::Failed)
        desktop = QSize(mode.width, mode.height);
    return answer;
}

Display& CurrentDisplay()
{
    return installedDisplay.get();
}

void SetDisplay(Display* display)
{
    installedDisplay.install(display);
}

// Fits the largest rectangle of the same shape and centres it: 800x600 on 1920x1080 scales to
// 1440x1080 and starts at x 240, y 0. If either size is empty there is no shape to keep, and the
// whole physical area is returned.
QRect ScaledSceneRect(const QSize& emulated, const QSize& physical)
{
    if (emulated.isEmpty() || physical.isEmpty())
        return QRect(QPoint(0, 0), physical);
    QSize scaled = emulated.scaled(physical, Qt::KeepAspectRatio);
    return QRect(QPoint((physical.width() - scaled.width()) / 2, (physical.height() - scaled.height()) / 2), scaled);
}

} // namespace platform
