/*
 * Compiles script text without running it and turns an error from the reset or the compiler into a
 * message request.
 */
#include "storage/ScriptSyntax.h"

#include "platform/MessageBox.h"
#include "platform/ScriptControl.h"

namespace storage {
namespace {

// Returns false so that TestScriptSyntax can report and fail in one statement.
bool Reject(const QString& description, platform::MessageRequests& problems)
{
    problems.append({QStringLiteral("Invalid Script"),
                     QStringLiteral("The Scripting Engine returned the following error message:\n\n") + description,
                     platform::MessageIcon::Information, platform::MessageButtons::Ok});
    return false;
}

} // namespace

bool TestScriptSyntax(const QString& text, platform::ScriptControl& control, bool wholeProcedures,
                      platform::MessageRequests& problems)
{
    // A failed reset ends the check with the same box as a syntax error, before the text is looked
    // at.
    try {
        control.Reset();
    } catch (const platform::ScriptControlError& error) {
        return Reject(error.error().description, problems);
    }
    // The line break before "End Sub" keeps a comment on the text's last line from swallowing it.
    const QString code = wholeProcedures
        ? text
        : QStringLiteral("Sub TestProcedure\r\n") + text + QStringLiteral("\r\nEnd Sub");
    // Compiling without adding the code keeps module-level statements of a procedure
    // list from running inside the editor.
    if (const std::optional<platform::ScriptError> error = platform::ScriptControl::CheckSyntax(code))
        return Reject(error->description, problems);
    return true;
}

} // namespace storage
