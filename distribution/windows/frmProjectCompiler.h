#pragma once
// The "Project Compiler" window: the skinned frame with its "Abort" button, the label "Please wait
// while performing the following operations:" on a grey band, and the eleven step rows of a
// package build as display-only check boxes. The build itself is PackageBuildJob; the window
// starts it with a one-shot timer once it is shown, mirrors the job's rows and closes when the
// job has ended.
#include "distribution/PackageBuildJob.h"
#include "kit/JobDialog.h"

#include <array>
#include <memory>

class QLabel;
class QTimer;

namespace kit {
class CheckBoxControl2;
class VHSkinControl;
}

namespace distribution {

class frmProjectCompiler : public kit::JobDialog {
    Q_OBJECT
public:
    explicit frmProjectCompiler(QWidget* parent = nullptr);
    ~frmProjectCompiler() override;

    // Shows the window modally and builds the package; returns after the build has ended, with
    // the default pointer.
    PackageBuildJob::Outcome ShowAndCompile(const PackageBuildInput& input);

    kit::VHSkinControl* VHSkinControl1 = nullptr;
    QWidget* WhiteFrame = nullptr;
    QLabel* lblInfo = nullptr;
    std::array<kit::CheckBoxControl2*, PackageBuildJob::RowCount> CheckBoxControl{};
    QTimer* TimerCompile = nullptr;

signals:
    // A row's caption or tick was updated on screen.
    void rowUpdated(int row);

protected:
    void AbortJob() override;

private:
    // Keeps the white frame wide enough for every row, and the band 5 pixels wider than it on
    // each side.
    void fitContent();

    std::unique_ptr<PackageBuildJob> job_;
    PackageBuildJob::Outcome outcome_ = PackageBuildJob::Outcome::NotRun;
};

} // namespace distribution
