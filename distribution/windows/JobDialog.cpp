#include "distribution/windows/JobDialog.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QTimer>

namespace distribution {

JobDialog::JobDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags)
{
    setModal(true);
}

QPushButton* JobDialog::MakeAbortButton()
{
    auto* button = new QPushButton(QStringLiteral("Abort"), this);
    button->setObjectName(QStringLiteral("cmdAbort"));
    button->setAutoDefault(false);
    connect(button, &QPushButton::clicked, this, [this] { AbortJob(); });
    return button;
}

QTimer* JobDialog::MakeStartTimer(int milliseconds, std::function<void()> job)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(milliseconds);
    connect(timer, &QTimer::timeout, this, [this, timer, job = std::move(job)] {
        timer->stop();
        running_ = true;
        job();
        running_ = false;
        accept();
    });
    return timer;
}

void JobDialog::closeEvent(QCloseEvent* event)
{
    // The close button aborts a running job; the window closes once the job has stopped.
    if (running_) {
        AbortJob();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void JobDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (running_)
            AbortJob();
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace distribution
