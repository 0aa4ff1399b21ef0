#include "imaging/StatusDisplay.h"

namespace imaging {
namespace {

class SilentStatusDisplay : public StatusDisplay {
public:
    void ShowWindow(const QString&, const QString&, int, int, int) override {}
    void UpdateWindow(double) override {}
    void HideWindow() override {}
};

StatusDisplay* installedDisplay = nullptr;

} // namespace

StatusDisplay& StatusWindow()
{
    static SilentStatusDisplay silent;
    return installedDisplay ? *installedDisplay : silent;
}

void SetStatusDisplay(StatusDisplay* display)
{
    installedDisplay = display;
}

void RecordingStatusDisplay::ShowWindow(const QString& message, const QString& title, int, int, int value)
{
    shown_ = true;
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
