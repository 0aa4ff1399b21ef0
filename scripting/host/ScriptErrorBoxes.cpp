#include "scripting/host/ScriptErrorBoxes.h"

#include "storage/InterfaceTexts.h"

namespace scripting::host {
namespace {

const QString kBlank = QStringLiteral("\r\n\r\n");
const QString kGoOn = QStringLiteral("Please click OK to continue or Cancel to stop the application.");
const QString kEngineSaid = QStringLiteral("The Scripting Engine returned the following error message:");
const QString kBusy = QStringLiteral(
    "Make sure that you are not trying to execute a script while another script is being executed. ");
const QString kCharacterNote = QStringLiteral(
    "(Note: if the error above is 'invalid character', make sure that you are using only ASCII characters and "
    "that your system is not set to use any special characters such as Chinese)");

} // namespace

platform::MessageRequest ScriptErrorBox(ScriptErrorKind kind, const QString& description, bool testRun)
{
    platform::MessageRequest box;
    box.icon = platform::MessageIcon::Critical;
    box.buttons = platform::MessageButtons::OkCancel;
    QString body;
    if (testRun) {
        box.title = QStringLiteral("Error");
        switch (kind) {
        case ScriptErrorKind::Run:
            body = QStringLiteral("Error executing script.") + kBlank + kEngineSaid + kBlank + description + kBlank;
            break;
        case ScriptErrorKind::Fill:
            body = QStringLiteral("Error executing script.") + kBlank + kEngineSaid + kBlank + description + kBlank
                + kCharacterNote + kBlank;
            break;
        case ScriptErrorKind::Busy:
            body = QStringLiteral("Error executing script.") + kBlank + kBusy + kEngineSaid + kBlank + description
                + kBlank;
            break;
        }
        box.text = body + kGoOn;
        return box;
    }
    box.title = storage::InterfaceText(29);
    const QString lead = storage::InterfaceText(30) + QStringLiteral(" ") + storage::InterfaceText(31) + kBlank;
    switch (kind) {
    case ScriptErrorKind::Run:
        body = QStringLiteral("Error executing script. ") + kEngineSaid + kBlank + description + kBlank;
        break;
    case ScriptErrorKind::Fill:
        body = QStringLiteral("Error executing script.") + kBlank + kEngineSaid + kBlank + description + kBlank
            + kCharacterNote + kBlank;
        break;
    case ScriptErrorKind::Busy:
        body = QStringLiteral("Error executing script. ") + kBusy + kEngineSaid + kBlank + description + kBlank;
        break;
    }
    box.text = lead + body + kGoOn;
    return box;
}

platform::MessageRequest CreateObjectRefusedBox()
{
    platform::MessageRequest box;
    box.title = QStringLiteral("VBScript Execution Aborted");
    box.text = QStringLiteral("WARNING! The VBScript code makes calls to the \"CreateObject\" function, which for "
                              "security reasons is not allowed.")
        + kBlank + QStringLiteral("Please remove the calls to that function and try again.");
    box.icon = platform::MessageIcon::Critical;
    box.buttons = platform::MessageButtons::Ok;
    return box;
}

} // namespace scripting::host
