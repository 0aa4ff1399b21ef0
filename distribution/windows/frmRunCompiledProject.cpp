#include "distribution/windows/frmRunCompiledProject.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace distribution {

frmRunCompiledProject::frmRunCompiledProject(QWidget* parent)
    : JobDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRunCompiledProject"));
    setWindowTitle(QStringLiteral("Varnholt"));
    auto* layout = new QVBoxLayout(this);
    ProgressCircle1 = new QProgressBar(this);
    ProgressCircle1->setRange(0, 100);
    ProgressCircle1->setValue(0);
    layout->addWidget(ProgressCircle1);
    lblUnpacking = new QLabel(QStringLiteral("Unpacking file..."), this);
    lblUnpacking->setAlignment(Qt::AlignCenter);
    lblUnpacking->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
    layout->addWidget(lblUnpacking);
    cmdAbort = MakeAbortButton();
    layout->addWidget(cmdAbort, 0, Qt::AlignRight);
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));
    Timer1 = MakeStartTimer(500, [this] { outcome_ = job_->run(); });
}

frmRunCompiledProject::~frmRunCompiledProject() = default;

PackagePlayJob::Outcome frmRunCompiledProject::ShowAndRun(const PackagePlayInput& input, TitleScreenStarter& titleScreen)
{
    job_ = std::make_unique<PackagePlayJob>(input, titleScreen);
    job_->setProgressListener([this](int value) { ProgressCircle1->setValue(value); });
    job_->setHideWindow([this] { hide(); });
    outcome_ = PackagePlayJob::Outcome::NotRun;
    Timer1->start();
    exec();
    return outcome_;
}

void frmRunCompiledProject::AbortJob()
{
    if (job_)
        job_->abort();
}

} // namespace distribution
