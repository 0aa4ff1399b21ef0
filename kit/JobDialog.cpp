/*
 * Runs a job from a modal, frameless dialog. The timer from MakeStartTimer calls the job inside
 * its timeout handler and accepts the dialog when the job returns, while ShowSteps copies the
 * job's row changes into check boxes. The skin's buttons, the window's close request and Escape
 * all lead to AbortJob, which asks for the stop; the dialog itself closes later, through that
 * accept.
 */
#include "kit/JobDialog.h"

#include "kit/CheckBoxControl2.h"
#include "kit/VHSkinControl.h"
#include "storage/windows/ScreenPointer.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

namespace kit {

JobDialog::JobDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::FramelessWindowHint)
{
    setModal(true);
}

VHSkinControl* JobDialog::MakeSkin(const QString& title, bool resizable)
{
    auto* skin = new VHSkinControl(this);
    skin->setTitle(title);
    skin->setButtons(QStringLiteral("Abort"));
    skin->setButtonMinimize(false);
    skin->setResizable(resizable);
    skin->move(0, 0);
    connect(skin, &VHSkinControl::ClickRowButton, this, [this](const QString& caption) {
        const QString button = caption.trimmed();
        if (button == QLatin1String("abort") || button == QLatin1String("cancel"))
            AbortJob();
    });
    connect(skin, &VHSkinControl::ClickClose, this, [this] { AbortJob(); });
    return skin;
}

// Returns the timer unstarted; the caller starts it.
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
        // Set before accept(), so code reacting to the closing dialog already sees the job as
        // ended.
        ended_ = true;
        accept();
    });
    return timer;
}

void JobDialog::ShowSteps(platform::StepJob& job, std::span<CheckBoxControl2* const> boxes,
                          std::function<void(int row)> shown)
{
    // The span does not own its array, which must stay alive while the job can report rows. The
    // row is used as an index unchecked, so each reported row needs its box.
    job.setRowListener([&job, boxes, shown = std::move(shown)](int row) {
        CheckBoxControl2* box = boxes[static_cast<std::size_t>(row)];
        box->setCaption(job.rowCaption(row));
        box->setChecked(job.rowChecked(row));
        if (shown)
            shown(row);
    });
}

void JobDialog::closeEvent(QCloseEvent* event)
{
    // The close button aborts a running job; the window closes once the job has stopped.
    if (AbortsNow()) {
        AbortJob();
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void JobDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        if (AbortsNow())
            AbortJob();
        // Accepted even when nothing is aborted, because QDialog's own handling of Escape would
        // reject the dialog.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void JobDialog::ShowJobPointer(platform::JobPointer pointer)
{
    storage::SetScreenMousePointer(pointer == platform::JobPointer::Hourglass ? storage::ScreenPointer::Hourglass
                                                                              : storage::ScreenPointer::Default);
}

} // namespace kit
