/*
 * Keeps the progress window that the save code reports to, with a silent one as the default.
 * Callers fetch it through StatusWindow() for each report, and the recording variant turns those
 * reports into a list of events.
 */
#include "imaging/StatusDisplay.h"
#include "platform/InstalledService.h"

namespace imaging {
namespace {

class SilentStatusDisplay : public StatusDisplay {
public:
    void ShowWindow(const QString&, const QString&, int, int, int) override {}
    void UpdateWindow(double) override {}
    void HideWindow() override {}
};

platform::InstalledService<StatusDisplay, SilentStatusDisplay> installedDisplay;

} // namespace

StatusDisplay& StatusWindow()
{
    return installedDisplay.get();
}

void SetStatusDisplay(StatusDisplay* display)
{
    installedDisplay.install(display);
}

void RecordingStatusDisplay::ShowWindow(const QString& message, const QString& title, int, int, int value)
{
    shown_ = true;
    // The range is dropped; the whole-number start value is widened to share its field with
    // fractional updates.
    events.append({Event::Show, double(value), message, title});
}

void RecordingStatusDisplay::UpdateWindow(double value)
{
    events.append({Event::Update, value, QString(), QString()});
}

void RecordingStatusDisplay::HideWindow()
{
    shown_ = false;
    events.append({Event::Hide, 0.0, QString(), QString()});
}

} // namespace imaging
