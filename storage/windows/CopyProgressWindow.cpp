/*
 * Shows the progress of a file copy and puts the copier's questions to the user. A run goes begin,
 * fileCopied after each file, then end; the dialog exists only between begin and end. Messages and
 * replace questions go through platform::Messages() and work without it.
 */
#include "storage/windows/CopyProgressWindow.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"

#include <QFileInfo>
#include <QProgressDialog>

namespace storage {

CopyProgressWindow::CopyProgressWindow(QWidget* owner)
    : owner_(owner)
{
}

CopyProgressWindow::~CopyProgressWindow() = default;

void CopyProgressWindow::begin(int fileCount)
{
    // The maximum is at least 1 because QProgressDialog shows a busy indicator when minimum and
    // maximum are both 0.
    dialog_ = std::make_unique<QProgressDialog>(QStringLiteral("Copying..."), QStringLiteral("Cancel"), 0,
                                                qMax(fileCount, 1), owner_);
    dialog_->setWindowTitle(QStringLiteral("Copying..."));
    dialog_->setWindowModality(Qt::WindowModal);
    dialog_->setMinimumDuration(500);
    // Without these two settings the dialog would reset and hide itself on reaching the maximum,
    // before end is called.
    dialog_->setAutoClose(false);
    dialog_->setAutoReset(false);
    dialog_->setValue(0);
}

bool CopyProgressWindow::fileCopied(int filesDone)
{
    // With no dialog there is nothing to cancel, so the copy goes on.
    if (!dialog_)
        return true;
    dialog_->setValue(qMin(filesDone, dialog_->maximum()));
    // Pending events must run before the test below, or a click on Cancel might not be noticed
    // yet.
    platform::LetEventsRun();
    return !dialog_->wasCanceled();
}

void CopyProgressWindow::tell(const platform::MessageRequest& box)
{
    platform::Messages().show(box);
}

ReplaceAnswer CopyProgressWindow::askReplace(const QString& targetFile)
{
    const platform::MessageAnswer answer = platform::Messages().show(
        {QStringLiteral("Confirm File Replace"),
         QStringLiteral("This folder already contains a file named '") + QFileInfo(targetFile).fileName()
             + QStringLiteral("'.\n\nWould you like to replace the existing file?"),
         platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel});
    switch (answer) {
    case platform::AnswerYes: return ReplaceAnswer::Replace;
    case platform::AnswerNo: return ReplaceAnswer::Skip;
    // Any answer but Yes or No stops the copy instead of replacing a file.
    default: return ReplaceAnswer::Cancel;
    }
}

void CopyProgressWindow::end()
{
    if (dialog_)
        dialog_->close();
    dialog_.reset();
}

} // namespace storage
