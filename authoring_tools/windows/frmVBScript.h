#pragma once
// The script editor window: project procedures (mode 0, Config/Procedures), a caller's VBScript
// code (mode 1) or plain text (mode 2) in one rich text box `RTF1`. Procedures and code are
// coloured (KeywordColouring) at three moments only: when the window opens, over a pasted range,
// and over the line the caret leaves after an edit; their syntax is checked before they are
// stored. A caller prepares the window with SetType and shows it modally (exec); the window is
// made afresh for every use.
#include "authoring_tools/KeywordColouring.h"
#include "kit/ToolWindow.h"
#include "authoring_tools/windows/cTextBoxEdit.h"

#include <QTextEdit>
#include <memory>
#include <optional>

namespace platform {
class ScriptControl;
}

namespace authoring_tools {

class ScriptTextHolder;
class frmVBScript;

// RTF1: hands its keys and mouse presses to the window first, and takes pastes and drops as
// plain text.
class ScriptTextEdit : public QTextEdit {
    Q_OBJECT
public:
    ScriptTextEdit(frmVBScript* window, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    frmVBScript* window_;
};

class frmVBScript : public kit::ToolWindow {
    Q_OBJECT
public:
    enum Mode { ProceduresMode = 0, CodeMode = 1, TextMode = 2 };

    explicit frmVBScript(QWidget* parent = nullptr);
    ~frmVBScript() override;

    // Prepares the window; see the caller table in frmVBScriptCallers.h.
    void SetType(int lNewType, ScriptTextHolder* NewTextBoxToEnlarge, bool bNewContainsProcedures,
                 const QString& sText, const QString& sTitle, bool bNewLocked,
                 const QString& sApplyButtonCaption, bool bNewDisableApplyButton);

    // Stores by mode and unloads; false (window open) when the check or the save failed.
    bool ClickOK();
    // Stores by mode and stays open; the Apply link hides until the next plain key.
    bool ClickApply();
    void ClickCancel() override;
    void LinkClicked(const QString& tag) override;

    void InitializeKeywords();
    // Colours the 1-based inclusive range of RTF1's text.
    void SyntaxHighlight(int StartIndx, int EndIndx);
    // RTF1's key handler, before the key takes effect; true when the key is consumed.
    bool RTF1_KeyDown(int KeyCode, Qt::KeyboardModifiers Shift);

    // The edited text as stored: lines joined by CR LF.
    QString EditedText() const;
    bool LineChanged() const { return bLineChanged; }
    int Type() const { return lType; }

    ScriptTextEdit* RTF1 = nullptr;
    QLabel* lblLeftStatusBar = nullptr;
    cTextBoxEdit TextEdit;

protected:
    void ResizeAll() override;
    void Unloading() override;

private:
    bool StoreByMode();
    void PasteWithColouring();
    void RecolourLine(bool enter);
    void SetInsertionPlainFormat();
    void ApplyColouring(const ColouringResult& result, int offset);
    void SetColouredText(const QString& text);

    int lType = ProceduresMode;
    ScriptTextHolder* TextBoxToEnlarge = nullptr;
    bool bContainsProcedures = false;
    bool bLocked = false;
    bool bDisableApplyButton = false;
    bool bLineChanged = false;
    KeywordTables tables_;
    std::optional<QString> loadedProcedures_; // as read from Config/Procedures (CR LF lines)
    std::unique_ptr<platform::ScriptControl> ScriptControl;
};

} // namespace authoring_tools
