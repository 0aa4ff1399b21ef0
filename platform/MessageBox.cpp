/*
 * Turns toolkit-neutral message requests into answers by way of one replaceable service. The free
 * functions that show or ask fetch the service through Messages() at the moment of each call, so
 * installing another one redirects later boxes without changing callers. The standard service
 * builds a QMessageBox, runs it modally and maps the pressed button back to a MessageAnswer. The
 * recording service opens no window: it stores the request and answers from its queue or from
 * DefaultAnswer.
 */
#include "platform/MessageBox.h"
#include "platform/Error.h"
#include "platform/InstalledService.h"

#include <QApplication>
#include <QMessageBox>

namespace platform {
namespace {

platform::InstalledService<MessageBoxService, StandardMessageBox> installedService;

QMessageBox::StandardButtons ButtonsOf(MessageButtons buttons)
{
    // There is no default label; a value outside the enumerators falls through to the return below
    // and still gets an Ok button.
    switch (buttons) {
    case MessageButtons::Ok: return QMessageBox::Ok;
    case MessageButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageButtons::AbortRetryIgnore: return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case MessageButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
    case MessageButtons::RetryCancel: return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

MessageAnswer AnswerOf(int button, MessageButtons buttons)
{
    switch (button) {
    case QMessageBox::Ok: return AnswerOk;
    case QMessageBox::Cancel: return AnswerCancel;
    case QMessageBox::Abort: return AnswerAbort;
    case QMessageBox::Retry: return AnswerRetry;
    case QMessageBox::Ignore: return AnswerIgnore;
    case QMessageBox::Yes: return AnswerYes;
    case QMessageBox::No: return AnswerNo;
    // A result that is none of the seven buttons needs the button set to be read. YesNo then
    // counts as No, although DefaultAnswer(YesNo) is AnswerYes; RetryCancel, for one, gives
    // AnswerRetry.
    default: return buttons == MessageButtons::YesNo ? AnswerNo : DefaultAnswer(buttons);
    }
}

QMessageBox::Icon IconOf(MessageIcon icon)
{
    switch (icon) {
    case MessageIcon::None: return QMessageBox::NoIcon;
    case MessageIcon::Information: return QMessageBox::Information;
    case MessageIcon::Warning: return QMessageBox::Warning;
    case MessageIcon::Critical: return QMessageBox::Critical;
    case MessageIcon::Question: return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MessageBoxService& Messages()
{
    return installedService.get();
}

void SetMessageBoxService(MessageBoxService* service)
{
    installedService.install(service);
}

MessageAnswer ShowMessage(const QString& text, MessageIcon icon, const QString& title, MessageButtons buttons)
{
    return Messages().show(MessageRequest{title, text, icon, buttons});
}

MessageAnswer ShowErrorBox(const QString& sentence, const std::exception& error, MessageIcon icon)
{
    return Messages().show(ErrorBox(sentence, error, icon));
}

MessageRequest ErrorBox(const QString& sentence, const std::exception& error, MessageIcon icon)
{
    return {QStringLiteral("Error"), sentence + QStringLiteral("\n\n") + ErrorText(error), icon, MessageButtons::Ok};
}

AskQuestion AskWithBox()
{
    // Captures nothing: the service is looked up when the question is asked, so a function made
    // before SetMessageBoxService asks the service installed since.
    return [](const MessageRequest& request) { return Messages().show(request); };
}

void ShowMessages(const MessageRequests& boxes)
{
    for (const MessageRequest& box : boxes)
        Messages().show(box);
}

MessageAnswer DefaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return AnswerOk;
    case MessageButtons::AbortRetryIgnore: return AnswerAbort;
    case MessageButtons::YesNoCancel:
    case MessageButtons::YesNo: return AnswerYes;
    case MessageButtons::RetryCancel: return AnswerRetry;
    }
    return AnswerOk;
}

std::unique_ptr<QMessageBox> MakeStandardMessageBox(const MessageRequest& request)
{
    QString title = request.title.isEmpty() ? QApplication::applicationName() : request.title;
    // Over the dialog that asks, also where no window manager makes it the active window.
    QWidget* owner = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    // With neither a modal nor an active window the owner is null, and the box has no parent.
    auto box = std::make_unique<QMessageBox>(IconOf(request.icon), title, request.text, ButtonsOf(request.buttons), owner);
    box->setObjectName(QStringLiteral("StandardMessageBox"));
    return box;
}

MessageAnswer StandardMessageBox::show(const MessageRequest& request)
{
    const std::unique_ptr<QMessageBox> box = MakeStandardMessageBox(request);
    // exec() blocks in its own event loop until the box is dismissed, so the request must stay
    // alive that long.
    return AnswerOf(box->exec(), request.buttons);
}

MessageAnswer RecordingMessageBox::show(const MessageRequest& request)
{
    shown_.append(request);
    // takeFirst() needs a non-empty list, hence the check. With only AnswerNo queued, two YesNo
    // requests get AnswerNo, then AnswerYes.
    if (answers_.isEmpty())
        return DefaultAnswer(request.buttons);
    return answers_.takeFirst();
}

} // namespace platform
