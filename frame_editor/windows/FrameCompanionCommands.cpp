/*
 * Puts a question before, and an error box after, deletes that are done elsewhere. Both removal
 * commands hand their texts and their delete function to one helper, which returns nothing: a
 * refusal and a failure look the same to the caller.
 */
#include "frame_editor/windows/FrameCompanionCommands.h"

#include "frame_editor/FrameCompanions.h"
#include "platform/Error.h"
#include "platform/MessageBox.h"

#include <functional>

namespace frame_editor {
namespace {

// The question must end in a space, since the quoted name and the question mark are added to it:
// for a frame Lake it ends with named "Lake"?
bool Confirmed(const QString& question, const QString& frame)
{
    return platform::ShowMessage(question + u'"' + frame + QStringLiteral("\"?"), platform::MessageIcon::Question,
                                 QStringLiteral("Confirm?"), platform::MessageButtons::YesNo)
        == platform::AnswerYes;
}

void RemoveAfterQuestion(const QString& question, const QString& frame, const QString& failure,
                         const std::function<void(const QString&)>& remove)
{
    if (!Confirmed(question, frame))
        return;
    // Catching std::exception here keeps a failed delete from reaching the window's event
    // handling; the cause is added below the failure text.
    try {
        remove(frame);
    } catch (const std::exception& error) {
        platform::ShowMessage(failure + QStringLiteral("\n\n") + platform::ErrorText(error), platform::MessageIcon::Critical,
                              QStringLiteral("Error"));
    }
}

} // namespace

void RemoveRipplingWaterEffect(const QString& frame)
{
    RemoveAfterQuestion(QStringLiteral("Do you really want to remove the Rippling Water Effect from the frame named "), frame,
                        QStringLiteral("Error removing Rippling Water Effect."), DeleteRipplingWaterEffect);
}

void RemoveDialogue(const QString& frame)
{
    RemoveAfterQuestion(QStringLiteral("Do you really want to remove the dialogue from the frame named "), frame,
                        QStringLiteral("Error removing Dialogue."), DeleteDialogue);
}

void ShowLinkNotice(const LinkNotice& notice)
{
    platform::ShowMessage(notice.text, notice.warning ? platform::MessageIcon::Warning : platform::MessageIcon::Information,
                          notice.title);
}

} // namespace frame_editor
