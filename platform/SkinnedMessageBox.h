#pragma once
// The skinned message box seam: notices, tips and checks with captioned buttons, an optional
// "never display again" choice and an optional list of options. The editor installs the skinned
// box of its interface kit; without it a plain Qt box stands in. Tests install the recording
// implementation. ShowMessageBox keeps the never-again store around whichever box is installed,
// so a suppressed message is answered "cancel" without reaching the box.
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
    QString OptionsButton;   // the caption that confirms the option choice
};

// What the box reports: the clicked caption in lower case with its spaces kept ("cancel" when the
// box was closed or left with Esc), the option selected when it ended (from 0), and whether the
// never-again box was ticked.
struct SkinnedMessageAnswer {
    QString clickedButton = QStringLiteral("cancel");
    int selectedOption = 0;
    bool neverDisplayAgain = false;
};

class SkinnedMessageBoxService {
public:
    virtual ~SkinnedMessageBoxService() = default;
    virtual SkinnedMessageAnswer show(const SkinnedMessageRequest& request) = 0;
};

SkinnedMessageBoxService& SkinnedMessages();
void SetSkinnedMessageBoxService(SkinnedMessageBoxService* service);

// Turns the box's line-break markers into line breaks.
QString SkinnedLineBreaks(const QString& text);
// A text the box shows as it is, whatever backslashes it holds (a file name on Linux may hold
// any): an invisible word joiner follows each backslash, so none starts a line-break marker.
QString WithoutLineBreakMarkers(const QString& text);

// The 16-bit checksum of a text: the sum of its Windows-1252 codes, kept below 32000 after
// every character ("abc" gives 294).
qint16 GetMessageChecksum(const QString& text);

// The never-again store's key of a message: the checksum of title and text, a dash, and a
// SHA-256 digest of both, so messages whose codes add up alike keep apart.
QString NeverDisplayAgainKey(const QString& title, const QString& text);
// True when the user ticked "never display again" for this title and text.
bool IsMessageSuppressed(const QString& title, const QString& text);
void SuppressMessage(const QString& title, const QString& text);

// Shows the box and returns the answer: "cancel" at once for a suppressed message (when the
// request offers the never-again choice); otherwise the clicked caption without leading and
// trailing spaces, or, when the option list is shown and the clicked caption is OptionsButton,
// the selected option's caption in lower case. A ticked never-again box is stored whichever way
// the box ended.
QString ShowMessageBox(const SkinnedMessageRequest& request);

class PlainSkinnedMessageBox : public SkinnedMessageBoxService {
public:
    SkinnedMessageAnswer show(const SkinnedMessageRequest& request) override;
};

// Records every box; answers from a queue, else with the first button's caption.
class RecordingSkinnedMessageBox : public SkinnedMessageBoxService {
public:
    SkinnedMessageAnswer show(const SkinnedMessageRequest& request) override;
    void queueAnswer(const QString& clickedButton, int selectedOption = 0, bool neverDisplayAgain = false)
    {
        answers_.append({clickedButton, selectedOption, neverDisplayAgain});
    }
    const QList<SkinnedMessageRequest>& shown() const { return shown_; }
    void clear() { shown_.clear(); answers_.clear(); }

private:
    QList<SkinnedMessageRequest> shown_;
    QList<SkinnedMessageAnswer> answers_;
};

class ScopedRecordingSkinnedMessageBox : public RecordingSkinnedMessageBox {
public:
    ScopedRecordingSkinnedMessageBox() { SetSkinnedMessageBoxService(this); }
    ~ScopedRecordingSkinnedMessageBox() override { SetSkinnedMessageBoxService(nullptr); }
};

} // namespace platform
