/*
 * Keeps the single question table, loads and saves it for the current frame, and finds, moves and
 * deletes its questions. Slot 0 of the list is a blank filler, so a list index equals a position
 * and the list is one longer than QuestionsCount; code that adds or removes records must change
 * both together. Read and save errors go back to the caller as message boxes. Loading also sets
 * the running state, which EndDialogue clears without touching the table.
 */
#include "storage/DialogueWizard.h"

#include "platform/FileError.h"
#include "platform/FileLookup.h"
#include "platform/MessageBox.h"
#include "storage/FrameSettingsFile.h"
#include "storage/ProjectPaths.h"
#include "storage/SafeNames.h"

namespace storage {
namespace {

bool ValidPosition(int position)
{
    return position >= 1 && position <= Dialogue().QuestionsCount;
}

platform::MessageRequest DialogueFileErrorBox(const QString& what, const QString& description)
{
    return {QStringLiteral("Error"), what + QStringLiteral("\n\n") + description, platform::MessageIcon::Critical};
}

} // namespace

DialogueWizardState& Dialogue()
{
    // Built on the first call and kept until the program ends. ResetDialogue assigns into this
    // same object, so references to the state stay valid, though references to single questions do
    // not.
    static DialogueWizardState state;
    return state;
}

void ResetDialogue()
{
    Dialogue() = DialogueWizardState();
}

QString DialogueFilePath(const QString& frame)
{
    // An empty path stands for "no dialogue possible"; HasDialogue and SaveDialogue both test for
    // it.
    if (!IsPlainName(frame) || ProjectPaths().FramesDataPath.isEmpty())
        return QString();
    return platform::ResolveInFolder(ProjectPaths().FramesDataPath, frame + QStringLiteral(".dlg"));
}

bool HasDialogue(const QString& frame)
{
    const QString path = DialogueFilePath(frame);
    return !path.isEmpty() && platform::FileExists(path);
}

void ClearDialogue()
{
    DialogueWizardState& state = Dialogue();
    // One blank record remains as slot 0, so positions still start at 1 when questions are added
    // later.
    state.Questions = {DialogueQuestion()};
    state.QuestionsCount = 0;
}

void LoadDialogue(platform::MessageRequests& problems)
{
    DialogueWizardState& state = Dialogue();
    const QString frame = CurrentFrame().CurrentFrameName;
    if (!HasDialogue(frame)) {
        ClearDialogue();
        return;
    }
    const DialogueFileContent content = ReadDialogueFile(DialogueFilePath(frame));
    // When not even the header could be read, the table from before stays as it is.
    if (content.headerRead) {
        state.Questions = {DialogueQuestion()};
        state.Questions.append(content.questions);
        // Blank records fill the places of questions that could not be read. With a header count
        // of 5 and 3 records read, the list grows from 4 to 6 entries and positions 4 and 5 are
        // blank, so loops up to QuestionsCount stay inside it.
        state.Questions.resize(qsizetype(content.count) + 1);
        state.QuestionsCount = content.count;
    }
    if (content.error) {
        problems.append(DialogueFileErrorBox(QStringLiteral("Error loading the dialogue."), *content.error));
        return;
    }
    state.DialogueRunning = true;
    state.DialogueFrame = frame;
}

bool SaveDialogue(platform::MessageRequests& problems)
{
    const DialogueWizardState& state = Dialogue();
    const QString path = DialogueFilePath(CurrentFrame().CurrentFrameName);
    try {
        // Thrown inside the try, so a missing path ends in the same box as a failed write.
        if (path.isEmpty())
            throw platform::FileError(CurrentFrame().CurrentFrameName, QStringLiteral("Saving"),
                                      QStringLiteral("no frame is open"));
        // Leaves out the filler: with 3 questions this passes on positions 1 to 3.
        WriteDialogueFile(path, state.Questions.mid(1, state.QuestionsCount));
        return true;
    } catch (const platform::FileError& error) {
        problems.append(DialogueFileErrorBox(QStringLiteral("Error saving the dialogue."), error.message()));
        return false;
    }
}

qint16 GetNewQuestionID()
{
    const DialogueWizardState& state = Dialogue();
    // Gaps are not filled: Ids 1, 2 and 7 give 8, not 3.
    qint16 highest = 0;
    for (int i = 1; i <= state.QuestionsCount; ++i)
        highest = qMax(highest, state.Questions[i].Id);
    return highest < 32767 ? qint16(highest + 1) : highest;
}

qint16 GetQuestionIDByText(const QString& text)
{
    const DialogueWizardState& state = Dialogue();
    // Both sides are converted, so a text taken from the designer's list, where a line break
    // already reads " - ", still matches the stored text with its CR LF.
    const QString wanted = LineBreaksToDashes(text);
    for (int i = 1; i <= state.QuestionsCount; ++i) {
        if (LineBreaksToDashes(state.Questions[i].QuestionText) == wanted)
            return state.Questions[i].Id;
    }
    return 0;
}

QString GetQuestionTextByID(qint16 id)
{
    const qint16 position = GetQuestionIndexById(id);
    return position ? Dialogue().Questions[position].QuestionText : QString();
}

qint16 GetQuestionIndexById(qint16 id)
{
    const DialogueWizardState& state = Dialogue();
    for (int i = 1; i <= state.QuestionsCount; ++i) {
        if (state.Questions[i].Id == id)
            return qint16(i);
    }
    return 0;
}

void DeleteQuestion(int position)
{
    DialogueWizardState& state = Dialogue();
    if (!ValidPosition(position))
        return;
    // The Id must be read before the removal, which moves the next question into this position.
    // The count drops before the loop for the same reason: the list is then one shorter.
    const qint16 id = state.Questions[position].Id;
    state.Questions.removeAt(position);
    --state.QuestionsCount;
    for (int i = 1; i <= state.QuestionsCount; ++i) {
        state.Questions[i].QuestionsToShow.removeAll(id);
        state.Questions[i].QuestionsToHide.removeAll(id);
    }
}

void MoveQuestionUp(int position)
{
    // Position 1 is refused too, as the swap would move the filler out of slot 0.
    if (position < 2 || !ValidPosition(position))
        return;
    Dialogue().Questions.swapItemsAt(position, position - 1);
}

void MoveQuestionDown(int position)
{
    // The last question has no neighbour below: of 3 questions, only positions 1 and 2 can move
    // down.
    if (position < 1 || position >= Dialogue().QuestionsCount)
        return;
    Dialogue().Questions.swapItemsAt(position, position + 1);
}

QString LineBreaksToDashes(const QString& text)
{
    // QString::replace changes the string it is called on, hence the copy. A lone CR or LF is left
    // in place.
    QString result = text;
    return result.replace(QStringLiteral("\r\n"), QStringLiteral(" - "));
}

void EndDialogue()
{
    Dialogue().DialogueRunning = false;
    Dialogue().DialogueFrame.clear();
}

} // namespace storage
