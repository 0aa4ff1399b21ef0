#pragma once
// The skinned message box seam: notices, tips and checks with captioned buttons, an optional
// "never display again" choice and an optional list of options. The editor's shell draws the
// real one; until then a plain Qt box stands in. Tests install the recording implementation.
#include <QString>
#include <QStringList>

class QWidget;

namespace platform {

enum class SkinnedIcon { Information = 1, Tips = 2, Warning = 3, Question = 4, Stop = 5, Error = 6, Success = 7 };
enum class SkinnedPlacement { ScreenCentre = 1, OwnerCentre = 2, BelowMainTitle = 10 };

struct SkinnedMessageRequest {
    QString title;           // "\\\\" (two backslashes) breaks the line, in title and text
    QString text;
    QStringList buttons;     // captions
    SkinnedIcon icon = SkinnedIcon::Information;
    bool neverDisplayAgainOption = false;
    SkinnedPlacement placement = SkinnedPlacement::ScreenCentre;
    QWidget* owner = nullptr;
    bool showOptionList = false;
    QStringList options;
    QString initialOption;
};

class SkinnedMessageBoxService {
public:
    virtual ~SkinnedMessageBoxService() = default;
    // The clicked caption in lower case, or the chosen option; "cancel" when closed.
    virtual QString show(const SkinnedMessageRequest& request) = 0;
};

SkinnedMessageBoxService& SkinnedMessages();
void SetSkinnedMessageBoxService(SkinnedMessageBoxService* service);

// Turns the box's line-break markers into line breaks.
QString SkinnedLineBreaks(const QString& text);

QString ShowMessageBox(const SkinnedMessageRequest& request);

class PlainSkinnedMessageBox : public SkinnedMessageBoxService {
public:
    QString show(const SkinnedMessageRequest& request) override;
};

class RecordingSkinnedMessageBox : public SkinnedMessageBoxService {
public:
    QString show(const SkinnedMessageRequest& request) override;
    void queueAnswer(const QString& answer) { answers_.append(answer); }
    const QList<SkinnedMessageRequest>& shown() const { return shown_; }

private:
    QList<SkinnedMessageRequest> shown_;
    QStringList answers_;
};

class ScopedRecordingSkinnedMessageBox : public RecordingSkinnedMessageBox {
public:
    ScopedRecordingSkinnedMessageBox() { SetSkinnedMessageBoxService(this); }
    ~ScopedRecordingSkinnedMessageBox() override { SetSkinnedMessageBoxService(nullptr); }
};

} // namespace platform
