#pragma once
// The editor's one progress window (frmStatusDisplay), as the encoder and the resamplers report to
// it. The shell installs the real window; until it does, reports go nowhere.
#include <QList>
#include <QString>

namespace imaging {

class StatusDisplay {
public:
    virtual ~StatusDisplay() = default;
    // frmStatusDisplay.ShowWindow: the message, the caption, the bar's range and value.
    virtual void ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int value) = 0;
    // Sets the bar; a window that is not shown stays hidden.
    virtual void UpdateWindow(double value) = 0;
    virtual void HideWindow() = 0;
};

// The progress window in use (a silent one unless one was installed).
StatusDisplay& StatusWindow();
// Installs a progress window (the caller keeps ownership); nullptr goes back to the silent one.
void SetStatusDisplay(StatusDisplay* display);

// For tests: records what was shown.
class RecordingStatusDisplay : public StatusDisplay {
public:
    struct Event {
        enum Kind { Show, Update, Hide } kind;
        double value;
        QString message;
        QString title;
    };
    void ShowWindow(const QString& message, const QString& title, int minimum, int maximum, int value) override;
    void UpdateWindow(double value) override;
    void HideWindow() override;

    bool windowShown() const { return shown_; }
    QList<Event> events;

private:
    bool shown_ = false;
};

// Installs a recording progress window for the lifetime of the object.
class ScopedRecordingStatusDisplay : public RecordingStatusDisplay {
public:
    ScopedRecordingStatusDisplay() { SetStatusDisplay(this); }
    ~ScopedRecordingStatusDisplay() override { SetStatusDisplay(nullptr); }
};

} // namespace imaging
