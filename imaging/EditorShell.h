#pragma once
// What imaging needs of the editor shell: its progress window (frmStatusDisplay) and its skinned
// message box (ShowMessageBox). The shell installs its own implementation; until it does, progress
// goes nowhere and the skinned box falls back to the platform's message box.
#include <QList>
#include <QString>

namespace imaging {

// The arguments of the shell's skinned ShowMessageBox, in its order.
struct SkinnedMessage {
    QString title;
    QString text;              // a pair of backslashes stands for a line break
    QString buttons;           // comma-separated captions
    int iconKind = 0;          // 6 is the error kind
    bool neverShowAgain = false;
    int placement = 0;         // 1 centres the box on the screen
    int optionsFlag = 0;       // 0: no option list
    QString optionList;
    QString optionButton;
};

class EditorShell {
public:
    virtual ~EditorShell() = default;
    // frmStatusDisplay.ShowWindow / UpdateWindow / HideWindow.
    virtual void ShowStatusWindow(const QString& message, const QString& title, int minimum, int maximum, int value) = 0;
    virtual void UpdateStatusWindow(double value) = 0;
    virtual void HideStatusWindow() = 0;
    // The skinned message box; returns the clicked button's caption in lower case.
    virtual QString ShowMessageBox(const SkinnedMessage& message) = 0;
};

// The shell in use (a quiet fallback unless one was installed).
EditorShell& Shell();
// Installs a shell (the caller keeps ownership); nullptr goes back to the fallback.
void SetEditorShell(EditorShell* shell);

// For tests: records what was shown and answers the first button of every box.
class RecordingEditorShell : public EditorShell {
public:
    struct StatusEvent {
        enum Kind { Show, Update, Hide } kind;
        double value;
        QString message;
        QString title;
    };
    void ShowStatusWindow(const QString& message, const QString& title, int minimum, int maximum, int value) override;
    void UpdateStatusWindow(double value) override;
    void HideStatusWindow() override;
    QString ShowMessageBox(const SkinnedMessage& message) override;

    bool statusWindowShown() const { return shown_; }
    QList<StatusEvent> statusEvents;
    QList<SkinnedMessage> messages;

private:
    bool shown_ = false;
};

// Installs a recording shell for the lifetime of the object.
class ScopedRecordingEditorShell : public RecordingEditorShell {
public:
    ScopedRecordingEditorShell() { SetEditorShell(this); }
    ~ScopedRecordingEditorShell() override { SetEditorShell(nullptr); }
};

} // namespace imaging
