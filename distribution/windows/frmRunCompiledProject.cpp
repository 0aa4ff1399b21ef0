#include "distribution/windows/frmRunCompiledProject.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace distribution {

frmRunCompiledProject::frmRunCompiledProject(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("frmRunCompiledProject"));
    setWindowTitle(QStringLiteral("Varnholt"));
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    ProgressCircle1 = new QProgressBar(this);
    ProgressCircle1->setRange(0, 100);
    ProgressCircle1->setValue(0);
    layout->addWidget(ProgressCircle1);
    lblUnpacking = new QLabel(QStringLiteral("Unpacking file..."), this);
    lblUnpacking->setAlignment(Qt::AlignCenter);
    lblUnpacking->setStyleSheet(QStringLiteral("color: grey; font-weight: bold;"));
    layout->addWidget(lblUnpacking);
    cmdAbort = new QPushButton(QStringLiteral("Abort"), this);
    cmdAbort->setAutoDefault(false);
    layout->addWidget(cmdAbort, 0, Qt::AlignRight);
    connect(cmdAbort, &QPushButton::clicked, this, [this] {
        if (job_)
            job_->abort();
    });
    setFixedSize(sizeHint().expandedTo(QSize(320, 0)));

    Timer1 = new QTimer(this);
    Timer1->setSingleShot(true);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmRunCompiledProject::Timer1_Timer);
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

void frmRunCompiledProject::Timer1_Timer()
{
    Timer1->stop();
    running_ = true;
    outcome_ = job_->run();
    running_ = false;
    accept();
}

void frmRunCompiledProject::closeEvent(QCloseEvent* event)
{
    if (running_) {
        job_->abort();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void frmRunCompiledProject::keyPressEvent(QKeyEvent* event)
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
