#pragma once
// A modal window that runs one long job: a one-shot timer starts the job once the window is
// shown, the window closes when the job has ended, and while it runs the Abort button, the
// window's close button and Escape ask the job to abort.
#include <QDialog>
#include <functional>

class QPushButton;
class QTimer;

namespace distribution {

class JobDialog : public QDialog {
    Q_OBJECT
public:
    JobDialog(QWidget* parent, Qt::WindowFlags flags);

protected:
    // Sets the job's abort flag; called by the Abort button at any time and by the close button
    // and Escape while the job runs.
    virtual void AbortJob() = 0;

    // The "Abort" button, connected to AbortJob.
    QPushButton* MakeAbortButton();
    // The one-shot start timer (not started): when it fires it runs the job, then closes the
    // window.
    QTimer* MakeStartTimer(int milliseconds, std::function<void()> job);

    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool running_ = false;
};

} // namespace distribution
