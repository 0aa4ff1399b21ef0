#pragma once
// The text dialog: "Add Text" (mode 0) or "Edit Text" (mode 1), a text field of several lines and
// OK / Cancel links. OK refuses an empty text and a text with a double quote and stays open.
#include "kit/ToolWindow.h"

class QLabel;
class QPlainTextEdit;

namespace frame_editor {

class frmText : public kit::ToolWindow {
    Q_OBJECT
public:
    frmText(int mode, const QString& text, QWidget* parent = nullptr);

    // Shows the dialog modally; the text entered, or "" when cancelled.
    static QString Ask(int mode, const QString& text);

    void ClickOK();
    void ClickCancel() override;
    // The dialog's answer (TextDialogText): the text on OK, "" otherwise.
    const QString& TextDialogText() const { return answer_; }

    QLabel* Label = nullptr;
    QPlainTextEdit* txtText = nullptr;
    QLabel* lblTips = nullptr;
    QLabel* linkOK = nullptr;
    QLabel* linkCancel = nullptr;

protected:
    // The whole dialog moves the window, not only its top strip.
    bool DragsFrom(QPoint) const override { return true; }
    void paintEvent(QPaintEvent* event) override;

private:
    QString answer_;
};

} // namespace frame_editor
