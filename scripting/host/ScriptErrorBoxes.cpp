/*
 * Builds the message boxes for script failures as plain requests; showing them and acting on the
 * answer is left to the caller. ScriptErrorBox picks title and lead by audience, a test run or a
 * player, and ErrorBody supplies the part that depends on the kind of failure.
 */
#include "scripting/host/ScriptErrorBoxes.h"

#include "storage/InterfaceTexts.h"

namespace scripting::host {
namespace {

const QString kBlank = QStringLiteral("\r\n\r\n");
const QString kGoOn = QStringLiteral("Please click OK to continue or Cancel to stop the application.");
const QString kEngineSaid = QStringLiteral("The Scripting Engine returned the following error message:");
// Ends in a space because the engine's sentence follows on the same line.
const QString kBusy = QStringLiteral(
    "Make sure that you are not trying to execute a script while another script is being executed. ");
const QString kCharacterNote = QStringLiteral(
    "(Note: if the error above is 'invalid character', make sure that you are using only ASCII characters and "
    "that your system is not set to use any special characters such as Chinese)");

// The body of a box: "Error executing script." and the engine's message, framed for the kind of
// failure. `afterHead` follows the first sentence in the run and busy boxes; the fill box always
// leaves a blank line there.
QString ErrorBody(ScriptErrorKind kind, const QString& description, const QString& afterHead)
{
    const QString head = QStringLiteral("Error executing script.");
    // Each kind returns from its own case; the empty text after the switch is reached only by a
    // value outside the enumeration.
    switch (kind) {
    case ScriptErrorKind::Run:
        return head + afterHead + kEngineSaid + kBlank + description + kBlank;
    case ScriptErrorKind::Fill:
        return head + kBlank + kEngineSaid + kBlank + description + kBlank + kCharacterNote + kBlank;
    case ScriptErrorKind::Busy:
        return head + afterHead + kBusy + kEngineSaid + kBlank + description + kBlank;
    }
    return {};
}

} // namespace

platform::MessageRequest ScriptErrorBox(ScriptErrorKind kind, const QString& description, bool testRun)
{
    platform::MessageRequest box;
    box.icon = platform::MessageIcon::Critical;
    box.buttons = platform::MessageButtons::OkCancel;
    // A test run gets fixed English texts and a blank line after the first sentence. A player's
    // box takes its title and lead from the interface texts and has just a space there, except for
    // the fill kind, which ignores that argument.
    if (testRun) {
        box.title = QStringLiteral("Error");
        box.text = ErrorBody(kind, description, kBlank) + kGoOn;
        return box;
    }
    box.title = storage::InterfaceText(29);
    // Texts 30 and 31 form one paragraph, set off from the error body by a blank line.
    const QString lead = storage::InterfaceText(30) + QStringLiteral(" ") + storage::InterfaceText(31) + kBlank;
    box.text = lead + ErrorBody(kind, description, QStringLiteral(" ")) + kGoOn;
    return box;
}

// Offers OK alone, since there is no choice to make here, unlike the boxes above, where Cancel is
// an answer too.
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
