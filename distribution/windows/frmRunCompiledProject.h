#pragma once
// The window of a package that the editor plays: the skinned frame "Varnholt" with its "Abort"
// button, the pie progress indicator and the label "Unpacking file..." on a grey band. The play
// itself is PackagePlayJob; the window starts it with a one-shot timer once it is shown and
// closes when the job has ended.
#include "distribution/PackagePlayJob.h"
#include "kit/JobDialog.h"

#include <memory>

class QLabel;
class QTimer;

namespace kit {
class ProgressCircle;
class VHSkinControl;
}

namespace distribution {

class frmRunCompiledProject : public kit::JobDialog {
    Q_OBJECT
public:
    explicit frmRunCompiledProject(QWidget* parent = nullptr);
    ~frmRunCompiledProject() override;

    // Shows the window modally and plays the package; returns once the title screen has started
    // (Playing) or the play has ended without it. The pointer is the default one afterwards.
    PackagePlayJob::Outcome ShowAndRun(const PackagePlayInput& input, TitleScreenStarter& titleScreen);

    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    kit::ProgressCircle* ProgressCircle1 = nullptr;
    QLabel* lblUnpacking = nullptr;
    QTimer* TimerRun = nullptr;

protected:
    void AbortJob() override;

private:
    std::unique_ptr<PackagePlayJob> job_;
    PackagePlayJob::Outcome outcome_ = PackagePlayJob::Outcome::NotRun;
};

} // namespace distribution
