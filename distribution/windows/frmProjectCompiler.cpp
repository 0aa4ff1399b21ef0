#include "distribution/windows/frmProjectCompiler.h"

#include "storage/ShellOpen.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace distribution {

frmProjectCompiler::frmProjectCompiler(QWidget* parent)
    : JobDialog(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("frmProjectCompiler"));
    setWindowTitle(QStringLiteral("Project Compiler"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    auto* layout = new QVBoxLayout(this);
    lblInfo = new QLabel(QStringLiteral("Please wait while performing the following operations:"), this);
    lblInfo->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
    layout->addWidget(lblInfo);
    for (int row = 0; row < PackageBuildJob::RowCount; ++row) {
        QCheckBox* box = new QCheckBox(this);
        box->setObjectName(QStringLiteral("CheckBoxControl%1").arg(row));
        box->setEnabled(false); // display only
        box->setMinimumWidth(420);
        CheckBoxControl[static_cast<std::size_t>(row)] = box;
        layout->addWidget(box);
    }
    CheckBoxControl[0]->setText(QStringLiteral("Initializing..."));
    cmdAbort = MakeAbortButton();
    layout->addWidget(cmdAbort, 0, Qt::AlignRight);
    TimerCompile = MakeStartTimer(1500, [this] { outcome_ = job_->run(); });
}

frmProjectCompiler::~frmProjectCompiler() = default;

PackageBuildJob::Outcome frmProjectCompiler::ShowAndCompile(const PackageBuildInput& input)
{
    job_ = std::make_unique<PackageBuildJob>(input);
    job_->setRowListener([this](int row) { showRow(row); });
    job_->setOpenFolder([](const QString& folder) { storage::Shell().open(QUrl::fromLocalFile(folder)); });
    outcome_ = PackageBuildJob::Outcome::NotRun;
    TimerCompile->start();
    exec();
    return outcome_;
}

void frmProjectCompiler::showRow(int row)
{
    QCheckBox* box = CheckBoxControl[static_cast<std::size_t>(row)];
    box->setText(job_->rowCaption(row));
    box->setChecked(job_->rowChecked(row));
    emit rowUpdated(row);
}

void frmProjectCompiler::AbortJob()
{
    if (job_)
        job_->abort();
}

} // namespace distribution
