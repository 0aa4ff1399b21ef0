#include "authoring_tools/windows/ScriptEditorEntries.h"

#include "authoring_tools/windows/ScriptTextHolder.h"
#include "authoring_tools/windows/frmVBScript.h"
#include "kit/UIBackgroundModule.h"

#include <QApplication>

namespace authoring_tools {
namespace {

int ShowEditor(QWidget* owner, int mode, ScriptTextHolder* box, bool containsProcedures, const QString& text,
               const QString& title, bool locked, bool disableApply)
{
    frmVBScript window(owner);
    window.SetType(mode, box, containsProcedures, text, title, locked, QString(), disableApply);
    const int result = window.exec();
    kit::RenderShadows();
    return result;
}

} // namespace

void EditProjectProcedures(QWidget* owner)
{
    ShowEditor(owner, frmVBScript::ProceduresMode, nullptr, false, QString(), QString(), false, false);
}

void EnlargeScript(QWidget* owner, ScriptTextHolder& box, bool containsProcedures)
{
    ShowEditor(owner, frmVBScript::CodeMode, &box, containsProcedures, QString(), QString(), false, false);
}

void EnlargeDescription(QWidget* owner, ScriptTextHolder& box)
{
    ShowEditor(owner, frmVBScript::TextMode, &box, false, box.Text(), QStringLiteral("Plugin Description"), false,
               false);
}

void ShowLockedText(QWidget* owner, const QString& text, const QString& title)
{
    ShowEditor(owner, frmVBScript::TextMode, nullptr, false, text, title, true, false);
}

QWidget* TestRunScriptEditor::Owner() const
{
    return owner_ ? owner_ : QApplication::activeWindow();
}

void TestRunScriptEditor::ShowInterceptedCode(const QString& displayText)
{
    ShowEditor(Owner(), frmVBScript::CodeMode, nullptr, true, displayText,
               QStringLiteral("The code below is about to be executed."), true, true);
}

std::optional<QString> TestRunScriptEditor::EditCodeToExecute(const QString& remembered)
{
    HiddenTextHolder holder(remembered);
    const int result = ShowEditor(Owner(), frmVBScript::CodeMode, &holder, false, QString(),
                                  QStringLiteral("Enter the VBScript code that you want to execute and click OK."),
                                  false, true);
    if (result != QDialog::Accepted)
        return std::nullopt;
    return holder.Text();
}

void TestRunScriptEditor::EditProjectProcedures()
{
    authoring_tools::EditProjectProcedures(Owner());
}

} // namespace authoring_tools
