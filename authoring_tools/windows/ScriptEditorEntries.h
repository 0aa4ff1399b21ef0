#pragma once
// How the editor's windows open the script editor (each shows it modally and redraws the
// backdrop's shadows afterwards), and the script editor of a test run, which the editor installs
// in the game's script host with GameScriptHost::SetEditor.
#include "scripting/host/ScriptHostLinks.h"

class QWidget;

namespace authoring_tools {

class ScriptTextHolder;

// "VBS Procedures (advanced)" and the "Procedures..." buttons: the project procedures.
void EditProjectProcedures(QWidget* owner);
// The "Enlarge..." links beside script boxes: the box's code, written back on OK or Apply.
// containsProcedures for a box of whole procedures (a plugin's global procedures).
void EnlargeScript(QWidget* owner, ScriptTextHolder& box, bool containsProcedures);
// The "Enlarge..." link of a plugin's description: plain text, written back on OK.
void EnlargeDescription(QWidget* owner, ScriptTextHolder& box);
// A text shown locked (an encrypted plugin's description).
void ShowLockedText(QWidget* owner, const QString& text, const QString& title);

// The script editor during a test run.
class TestRunScriptEditor : public scripting::host::ScriptEditorLink {
public:
    // Without an owner the window opens above the active window (the game's).
    explicit TestRunScriptEditor(QWidget* owner = nullptr) : owner_(owner) {}
    void ShowInterceptedCode(const QString& displayText) override;
    std::optional<QString> EditCodeToExecute(const QString& remembered) override;
    void EditProjectProcedures() override;

private:
    QWidget* Owner() const;

    QWidget* owner_;
};

} // namespace authoring_tools
