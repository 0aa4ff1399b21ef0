#pragma once
// The display the game asks for modes of. Linux programs do not switch the screen's mode, so
// the emulated display remembers the mode a game asked for and reports it as the desktop's
// size; the game window then scales its scene to the real screen with the aspect ratio kept.
// Tests use FakeDisplay, which also records the changes asked of it.
#include <QList>
#include <QRect>
#include <QSize>
#include <optional>

namespace platform {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;
    int frequency = 0; // hertz; 0 or 1 when the system reports a default frequency
    bool operator==(const DisplayMode&) const = default;
};

enum class DisplayChange { Successful, RestartNeeded, Failed };

class Display {
public:
    virtual ~Display() = default;
    // The desktop's size in pixels; an empty size when it cannot be told.
    virtual QSize desktopSize() const = 0;
    // The mode the system keeps as its setting for the primary display.
    virtual std::optional<DisplayMode> storedMode() const = 0;
    // The index-th mode that the primary display offers; nothing past the last one.
    virtual std::optional<DisplayMode> offeredMode(int index) const = 0;
    // A temporary change; the frequency is applied only when withFrequency is true.
    virtual DisplayChange changeMode(const DisplayMode& mode, bool withFrequency) = 0;
    // The real screen's size, which the emulated mode is scaled to.
    virtual QSize physicalSize() const = 0;
};

// The emulating display over the primary screen.
class EmulatedDisplay : public Display {
public:
    QSize desktopSize() const override;
    std::optional<DisplayMode> storedMode() const override;
    std::optional<DisplayMode> offeredMode(int index) const override;
    DisplayChange changeMode(const DisplayMode& mode, bool withFrequency) override;
    QSize physicalSize() const override;

private:
    std::optional<QSize> emulated_;
};

class FakeDisplay : public Display {
public:
    struct Change { DisplayMode mode; bool withFrequency; };

    QSize desktop = QSize(1280, 1024);
    std::optional<DisplayMode> stored = DisplayMode{1280, 1024, 32, 60};
    QList<DisplayMode> offered;
    DisplayChange answer = DisplayChange::Successful;
    QList<Change> changes;

    QSize desktopSize() const override { return desktop; }
    std::optional<DisplayMode> storedMode() const override { return stored; }
    std::optional<DisplayMode> offeredMode(int index) const override;
    DisplayChange changeMode(const DisplayMode& mode, bool withFrequency) override;
    QSize physicalSize() const override { return QSize(1280, 1024); }
};

Display& CurrentDisplay();
// Installs a display (the caller keeps ownership); nullptr goes back to the emulated one.
void SetDisplay(Display* display);

// The rectangle in which a scene of the emulated desktop size is drawn on the real screen:
// scaled to fit with its aspect ratio kept, centred.
QRect ScaledSceneRect(const QSize& emulated, const QSize& physical);

} // namespace platform
