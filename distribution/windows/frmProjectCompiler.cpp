#include "distribution/windows/frmProjectCompiler.h"

#include "storage/ShellOpen.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace distribution {

frmProjectCompiler::frmProjectCompiler(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmProjectCompiler"));
    setWindowTitle(QStringLiteral("Project Compiler"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setModal(true);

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
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    cmdAbort->setObjectName(QStringLiteral("cmdAbort"));
    cmdAbort->setAutoDefault(false);
    layout->addWidget(cmdAbort, 0, Qt::AlignRight);
    connect(cmdAbort, &QPushButton::clicked, this, [this] {
        if (job_)
            job_->abort();
    });

    TimerCompile = new QTimer(this);
    TimerCompile->setSingleShot(true);
    TimerCompile->setInterval(1500);
    connect(TimerCompile, &QTimer::timeout, this, &frmProjectCompiler::TimerCompile_Timer);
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

void frmProjectCompiler::TimerCompile_Timer()
{
    TimerCompile->stop();
    running_ = true;
    outcome_ = job_->run();
    running_ = false;
    accept();
}

void frmProjectCompiler::closeEvent(QCloseEvent* event)
{
    // The close button aborts a running build; the window closes once the build has stopped.
    if (running_) {
        job_->abort();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmProjectCompiler::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (running_)
            job_->abort();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace distribution
