#include "distribution/windows/JobDialog.h"

#include "shell/kit/VHSkinControl.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace distribution {

JobDialog::JobDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint)
{
    setModal(true);
}

kit::VHSkinControl* JobDialog::MakeSkin(const QString& title, bool resizable)
{
    auto* skin = new kit::VHSkinControl(this);
    skin->setTitle(title);
    skin->setButtons(QStringLiteral("Abort"));
    skin->setButtonMinimize(false);
    skin->setResizable(resizable);
    skin->move(0, 0);
    connect(skin, &kit::VHSkinControl::ClickRowButton, this, [this](const QString& caption) {
        const QString button = caption.trimmed();
        if (button == QLatin1String("abort") || button == QLatin1String("cancel"))
            AbortJob();
    });
    connect(skin, &kit::VHSkinControl::ClickClose, this, [this] { AbortJob(); });
    return skin;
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
