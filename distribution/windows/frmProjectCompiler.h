#pragma once
// The "Project Compiler" window: shows the eleven step rows of a package build, its Abort
// button and its messages. The build itself is PackageBuildJob; the window starts it with a
// one-shot timer once it is shown, mirrors the job's rows and closes when the job has ended.
#include "distribution/PackageBuildJob.h"
#include "distribution/windows/JobDialog.h"

#include <array>
#include <memory>

class QCheckBox;
class QLabel;
class QPushButton;
class QTimer;

namespace distribution {

class frmProjectCompiler : public JobDialog {
    Q_OBJECT
public:
    explicit frmProjectCompiler(QWidget* parent = nullptr);
    ~frmProjectCompiler() override;

    // Shows the window modally and builds the package; returns after the build has ended.
    PackageBuildJob::Outcome ShowAndCompile(const PackageBuildInput& input);

    QLabel* lblInfo = nullptr;
    std::array<QCheckBox*, PackageBuildJob::RowCount> CheckBoxControl{};
    QPushButton* cmdAbort = nullptr;
    QTimer* TimerCompile = nullptr;

signals:
    // A row's caption or tick was updated on screen.
    void rowUpdated(int row);

protected:
    void AbortJob() override;

private:
    void showRow(int row);

    std::unique_ptr<PackageBuildJob> job_;
    PackageBuildJob::Outcome outcome_ = PackageBuildJob::Outcome::NotRun;
};

} // namespace distribution
