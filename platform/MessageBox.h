#pragma once
// The one message-box layer: every box and question of the programs goes through it, so tests
// can script the answers and see what was shown. No window calls QMessageBox directly.
#include <QList>
#include <QString>
#include <exception>
#include <functional>
#include <memory>

class QMessageBox;

namespace platform {

enum class MessageIcon { None, Information, Warning, Critical, Question };
enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };

// The standard answer codes that callers compare with.
enum MessageAnswer { AnswerOk = 1, AnswerCancel = 2, AnswerAbort = 3, AnswerRetry = 4,
                     AnswerIgnore = 5, AnswerYes = 6, AnswerNo = 7 };

struct MessageRequest {
    QString title; // empty: the program's own title
    QString text;
    MessageIcon icon = MessageIcon::None;
    MessageButtons buttons = MessageButtons::Ok;
};

class MessageBoxService {
public:
    virtual ~MessageBoxService() = default;
    virtual MessageAnswer show(const MessageRequest& request) = 0;
};

// The service in use; the standard box unless a test or the editor installs another.
MessageBoxService& Messages();
// Installs a service (the caller keeps ownership); nullptr goes back to the standard box.
void SetMessageBoxService(MessageBoxService* service);

// Shorthand for the common case.
MessageAnswer ShowMessage(const QString& text, MessageIcon icon = MessageIcon::None,
                          const QString& title = QString(), MessageButtons buttons = MessageButtons::Ok);

// The box of a failure: the sentence, an empty line and the error's words (ErrorText), titled "Error".
MessageAnswer ShowErrorBox(const QString& sentence, const std::exception& error,
                           MessageIcon icon = MessageIcon::Critical);
// The request of that box, for a library that hands its problem to a window.
MessageRequest ErrorBox(const QString& sentence, const std::exception& error,
                        MessageIcon icon = MessageIcon::Critical);

// The boxes a widget-free library hands back for its window to show, in the order they were met.
using MessageRequests = QList<MessageRequest>;
// Shows each box in order; the answers are not needed.
void ShowMessages(const MessageRequests& boxes);
// A question a widget-free library asks in the middle of its work; the window answers it, with
// its box or otherwise.
using AskQuestion = std::function<MessageAnswer(const MessageRequest&)>;
// The question asked with the box of the service in use: what a window hands to its library.
AskQuestion AskWithBox();

// The first answer of a button set: what a box answers when it is closed without a choice.
MessageAnswer DefaultAnswer(MessageButtons buttons);

// The system's box for a request, not yet shown: what StandardMessageBox shows.
std::unique_ptr<QMessageBox> MakeStandardMessageBox(const MessageRequest& request);

// The box of the system, a modal QMessageBox.
class StandardMessageBox : public MessageBoxService {
public:
    MessageAnswer show(const MessageRequest& request) override;
};

// For tests: records every box and answers from a queue (the first button when it is empty).
class RecordingMessageBox : public MessageBoxService {
public:
    MessageAnswer show(const MessageRequest& request) override;
    void queueAnswer(MessageAnswer answer) { answers_.append(answer); }
    const QList<MessageRequest>& shown() const { return shown_; }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    QList<MessageRequest> shown_;
    QList<MessageAnswer> answers_;
};

// Installs a recording box for the lifetime of the object.
class ScopedRecordingMessageBox : public RecordingMessageBox {
public:
    ScopedRecordingMessageBox() { SetMessageBoxService(this); }
    ~ScopedRecordingMessageBox() override { SetMessageBoxService(nullptr); }
};

} // namespace platform
