#pragma once
// The small progress window of long jobs that run in one piece on the interface thread (the
// first-use copying, the JPEG compression): a caption, a message and a bar, above all other
// windows. InstallStatusDisplay puts it behind imaging::StatusWindow(), so the encoder and the
// first-use preparation report to it.
#include "imaging/StatusDisplay.h"

#include <QDialog>
#include <memory>

class QLabel;
class QProgressBar;

namespace kit {

class frmStatusDisplay : public QDialog {
    Q_OBJECT
public:
    explicit frmStatusDisplay(QWidget* parent = nullptr);

    // The caption, the message, then the bar's value, minimum and maximum in that order; centred
    // on the screen, shown and painted once, kept above other windows.
    void ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int initial);
    // The bar takes the number at the start of the text ("7 apples" gives 7; no number gives 0),
    // kept inside the bar's range.
    void UpdateWindow(const QString& value);
    void UpdateWindow(double value);

    QLabel* lblMessage = nullptr;
    QProgressBar* ProgressBar = nullptr;
};

// The value UpdateWindow takes from a text.
int LeadingNumber(const QString& value);

// imaging::StatusDisplay over frmStatusDisplay: ShowWindow builds the window afresh, HideWindow
// unloads it.
class StatusDisplayWindow : public imaging::StatusDisplay {
public:
    ~StatusDisplayWindow() override;
    void ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int value) override;
    void UpdateWindow(double value) override;
    void HideWindow() override;
    frmStatusDisplay* window() const { return window_.get(); }

private:
    std::unique_ptr<frmStatusDisplay> window_;
};

// Installs the real progress window for the program's whole run.
void InstallStatusDisplay();

} // namespace kit
