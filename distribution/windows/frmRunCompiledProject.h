#pragma once
// The window of a package that the editor plays: a progress indicator, the label "Unpacking
// file..." and an Abort button. The play itself is PackagePlayJob; the window starts it with a
// one-shot timer once it is shown and closes when the job has ended.
#include "distribution/PackagePlayJob.h"
#include "distribution/windows/JobDialog.h"

#include <memory>

class QLabel;
class QProgressBar;
class QPushButton;
class QTimer;

namespace distribution {

class frmRunCompiledProject : public JobDialog {
    Q_OBJECT
public:
    explicit frmRunCompiledProject(QWidget* parent = nullptr);
    ~frmRunCompiledProject() override;

    // Shows the window modally and plays the package; returns once the title screen has started
    // (Playing) or the play has ended without it.
    PackagePlayJob::Outcome ShowAndRun(const PackagePlayInput& input, TitleScreenStarter& titleScreen);

    QProgressBar* ProgressCircle1 = nullptr; // stands in for the pie indicator of the interface kit
    QLabel* lblUnpacking = nullptr;
    QPushButton* cmdAbort = nullptr;
    QTimer* Timer1 = nullptr;

protected:
    void AbortJob() override;

private:
    std::unique_ptr<PackagePlayJob> job_;
    PackagePlayJob::Outcome outcome_ = PackagePlayJob::Outcome::NotRun;
};

} // namespace distribution
