/*
 * Records the desktop's size and refresh rate, switches the display to a game size and tells
 * whether the recorded size already fits the project. SaveCurrentDisplayMode has to run first:
 * SetDisplayMode compares with the saved size and can ask for the saved rate, and
 * IsScreenAtProjectResolution looks only at the saved size. ApplyProjectResolution instead
 * compares with the desktop as it is now, then switches, waits and has the game window lay itself
 * out.
 */
#include "storage/DisplayModes.h"

#include "platform/Clock.h"
#include "platform/Display.h"
#include "platform/Pointer.h"
#include "storage/EngineSeams.h"
#include "storage/EngineStatus.h"
#include "storage/GameErrorBox.h"
#include "storage/ProjectSettings.h"

#include <QCursor>
#include <QGuiApplication>

namespace storage {
namespace {

struct ModeSize {
    long width;
    long height;
};

// The three game modes, by the resolution option's coding 1 to 3.
std::optional<ModeSize> ModeOfOption(int option)
{
    switch (option) {
    case 1: return ModeSize{640, 480};
    case 2: return ModeSize{800, 600};
    case 3: return ModeSize{1024, 768};
    // No mode makes ApplyProjectResolution do nothing and IsScreenAtProjectResolution answer
    // false.
    default: return std::nullopt;
    }
}

} // namespace

DisplayModeState& DisplayModes()
{
    static DisplayModeState state;
    return state;
}

void ResetDisplayModes()
{
    DisplayModes() = DisplayModeState();
}

long GetDesktopWidth()
{
    const QSize size = platform::CurrentDisplay().desktopSize();
    return size.isValid() ? size.width() : 0;
}

long GetDesktopHeight()
{
    const QSize size = platform::CurrentDisplay().desktopSize();
    return size.isValid() ? size.height() : 0;
}

void SaveCurrentDisplayMode(platform::MessageRequests& problems)
{
    DisplayModeState& state = DisplayModes();
    // The size is saved even if the stored mode cannot be read; only the refresh rate then keeps
    // its earlier value.
    state.SavedScreenWidth = GetDesktopWidth();
    state.SavedScreenHeight = GetDesktopHeight();
    const std::optional<platform::DisplayMode> stored = platform::CurrentDisplay().storedMode();
    if (stored) {
        state.SavedRefreshRate = stored->frequency;
        return;
    }
    if (IsRunningFromEditor())
        problems.append({QStringLiteral("Error"),
                         QStringLiteral("Error saving current display resolution and refresh rate. This message "
                                        "will not appear in the compiled version of the project.\n\n"
                                        "The display's stored mode could not be read."),
                         platform::MessageIcon::Critical, platform::MessageButtons::Ok});
}

void SetDisplayMode(long width, long height, bool restoreRefreshRate)
{
    DisplayModeState& state = DisplayModes();
    // Asking for the saved size is the way back and is not recorded. With 1920x1080 saved, a
    // change to 800x600 is remembered, and the later return to 1920x1080 leaves 800x600 in place.
    if (width != state.SavedScreenWidth || height != state.SavedScreenHeight) {
        state.LastModeWidth = width;
        state.LastModeHeight = height;
    }

    platform::Display& display = platform::CurrentDisplay();
    // The stored mode is the base of the change, so the colour depth and the other settings stay.
    platform::DisplayMode mode = display.storedMode().value_or(platform::DisplayMode{});
    mode.width = int(width);
    mode.height = int(height);
    bool withFrequency = false;
    // The saved rate is asked for without a look at the offered modes, as it was read together
    // with the start-up mode.
    if (restoreRefreshRate) {
        mode.frequency = int(state.SavedRefreshRate);
        withFrequency = true;
    } else if (mode.frequency != 0) {
        // The stored frequency is kept only when the display offers this exact mode with it.
        for (int index = 0;; ++index) {
            // The display's modes are counted from 0 and the first empty answer ends the list. If
            // the stored rate is 75 and 800x600 is offered only with 60, nothing matches and the
            // change is asked for without a frequency.
            const std::optional<platform::DisplayMode> offered = display.offeredMode(index);
            if (!offered)
                break;
            if (offered->width == mode.width && offered->height == mode.height
                && offered->bitsPerPixel == mode.bitsPerPixel && offered->frequency == mode.frequency) {
                withFrequency = true;
                break;
            }
        }
    }

    // Events already waiting are handled before the change, and those that follow from it before a
    // failure is reported.
    platform::LetEventsRun();
    const platform::DisplayChange answer = display.changeMode(mode, withFrequency);
    platform::LetEventsRun();
    // Only Failed brings up the box; any other answer passes silently, and the caller learns of
    // neither, since nothing is returned.
    if (answer == platform::DisplayChange::Failed)
        ReportGameErrorBox(QStringLiteral(" Unable to change display resolution. Mode not supported."));
}

void ApplyProjectResolution(int option)
{
    const std::optional<ModeSize> mode = ModeOfOption(option);
    if (!mode)
        return;
    // Only the width is compared: a desktop of that width is taken as already in the mode.
    if (GetDesktopWidth() == mode->width)
        return;
    SetDisplayMode(mode->width, mode->height, false);

    platform::LetEventsRun();
    {
        // The block limits the busy pointer to the wait: it ends before the window is laid out.
        platform::PointerOverride busy;
        // The wait after a mode change is not cut short by the stopping flag.
        platform::Wait(1000);
    }

    // Reached after a refused change as well, so the layout has to go by the screen as it really
    // is. No window may be loaded yet, hence the test.
    if (GameWindowLink* window = LoadedGameWindow())
        window->CenterWindowAndPictureBox();
}

bool IsScreenAtProjectResolution(int displayResolution)
{
    const DisplayModeState& state = DisplayModes();
    // The project setting counts from 0 and the options from 1: a setting of 2 becomes option 3,
    // 1024x768. Here both width and height must match.
    const std::optional<ModeSize> mode = ModeOfOption(displayResolution + 1);
    return mode && state.SavedScreenWidth == mode->width && state.SavedScreenHeight == mode->height;
}

bool IsScreenAtProjectResolution()
{
    return IsScreenAtProjectResolution(ProjectSettings().DisplayResolution);
}

} // namespace storage
