#pragma once
// A modal window that runs one long job: a one-shot timer starts the job once the window is
// shown, the window closes when the job has ended, and while it runs the Abort button, the
// window's close button and Escape ask the job to abort. The window has no system caption: the
// skinned frame of the interface kit draws its title, its close glyph and the "Abort" button.
// A job with a list of steps (platform::StepJob) shows its rows in the window's check boxes.
#include "platform/StepJob.h"

#include <QDialog>
#include <functional>
#include <span>

class QTimer;

namespace kit {

class CheckBoxControl2;
class VHSkinControl;

class JobDialog : public QDialog {
    Q_OBJECT
public:
    JobDialog(QWidget* parent, Qt::WindowFlags flags);

    // Shows the pointer a job asks for as the screen's pointer; the windows hand it to their job,
    // and the end of a played package to its clean-up.
    static void ShowJobPointer(platform::JobPointer pointer);

protected:
    // Sets the job's abort flag; called by the Abort button at any time and by the close button
    // and Escape while the job runs.
    virtual void AbortJob() = 0;

    // The skinned frame over the whole window: the title, one row button "Abort", no minimise
    // glyph. Its "abort" (or "cancel") button and its close glyph call AbortJob. The caller
    // puts its content into a child of the frame named "WhiteFrame".
    VHSkinControl* MakeSkin(const QString& title, bool resizable);
    // The one-shot start timer (not started): when it fires it runs the job, then closes the
    // window.
    QTimer* MakeStartTimer(int milliseconds, std::function<void()> job);
    // Mirrors the job's rows in the boxes (one box a row): on every change the row's box takes
    // the row's caption and tick, then shown is called with the row.
    static void ShowSteps(platform::StepJob& job, std::span<CheckBoxControl2* const> boxes,
                          std::function<void(int row)> shown = {});
    // The close button and Escape also ask for the abort from the window's showing until the job
    // has ended, not only while the job runs (off unless set).
    void setAbortBeforeStart(bool value) { abortBeforeStart_ = value; }
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool AbortsNow() const { return running_ || (abortBeforeStart_ && !ended_); }

    bool running_ = false;
    bool ended_ = false;
    bool abortBeforeStart_ = false;
};

} // namespace kit
