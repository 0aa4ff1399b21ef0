/*
 * Shows the progress of a job that keeps the interface thread busy. StatusDisplayWindow receives
 * the job's calls and passes them to a frmStatusDisplay, which exists only between ShowWindow and
 * HideWindow. ShowWindow sets the bar's range, and later updates are clamped to it.
 */
#include "kit/frmStatusDisplay.h"

#include "platform/Clock.h"
#include "storage/windows/FormHelpers.h"
#include "vbscript/VbNumbers.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>
#include <cmath>

namespace kit {

int LeadingNumber(const QString& value)
{
    const double number = vb::Val(std::u16string_view(reinterpret_cast<const char16_t*>(value.utf16()),
                                                      std::size_t(value.size())));
    if (!std::isfinite(number))
        return 0;
    // Clamped before the cast, because converting a double outside int's range is undefined
    // behaviour.
    return int(std::clamp(number, -2147483648.0, 2147483647.0));
}

frmStatusDisplay::frmStatusDisplay(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmStatusDisplay"));
    setWindowTitle(QStringLiteral("TITLE"));
    lblMessage = new QLabel(QStringLiteral("MESSAGE"), this);
    lblMessage->setObjectName(QStringLiteral("lblMessage"));
    lblMessage->move(16, 8);
    lblMessage->adjustSize();
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setGeometry(16, 32, 313, 25);
    ProgressBar->setTextVisible(false);
    ProgressBar->setRange(0, 100);
    setFixedSize(345, 70);
}

void frmStatusDisplay::ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int initial)
{
    setWindowTitle(title);
    lblMessage->setText(message);
    lblMessage->adjustSize();
    // A message wider than the bar widens the window rather than being cut.
    setFixedSize(std::max(345, lblMessage->width() + 32), 70);
    // The clamp uses the range still in force, 0 to 100 on a new window, since the new one is set
    // below: an initial 150 becomes 100.
    ProgressBar->setValue(std::clamp(initial, ProgressBar->minimum(), ProgressBar->maximum()));
    ProgressBar->setMinimum(minimum);
    ProgressBar->setMaximum(std::max(minimum, maximum));
    storage::CenterFormOnScreen(this);
    show();
    // The job may not return to the event loop for a long time, so pending events, the first paint
    // among them, run now.
    platform::LetEventsRun();
    raise();
}

void frmStatusDisplay::UpdateWindow(const QString& value)
{
    UpdateWindow(double(LeadingNumber(value)));
}

void frmStatusDisplay::UpdateWindow(double value)
{
    const double clamped = std::clamp(std::isfinite(value) ? value : 0.0, double(ProgressBar->minimum()),
                                      double(ProgressBar->maximum()));
    // The cast drops the fraction: 42.9 shows as 42.
    ProgressBar->setValue(int(clamped));
}

StatusDisplayWindow::~StatusDisplayWindow() = default;

void StatusDisplayWindow::ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int value)
{
    // A new window replaces any earlier one, so no old range or value carries over.
    window_ = std::make_unique<frmStatusDisplay>();
    window_->ShowWindow(message, title, minimum, maximum, value);
}

void StatusDisplayWindow::UpdateWindow(double value)
{
    // Updates that come before ShowWindow or after HideWindow are ignored.
    if (window_)
        window_->UpdateWindow(value);
}

void StatusDisplayWindow::HideWindow()
{
    window_.reset();
}

void InstallStatusDisplay()
{
    static StatusDisplayWindow display;
    imaging::SetStatusDisplay(&display);
}

} // namespace kit
