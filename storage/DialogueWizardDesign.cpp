/*
 * Turns the question table into list rows and opens the installed question editor on a new or an
 * existing question. The position to work on is passed through EditedQuestionIndex in the shared
 * state, so it is set before the editor is called. Showing comes last, because a modal window must
 * be prepared beforehand.
 */
#include "storage/DialogueWizardDesign.h"
#include "platform/InstalledService.h"

#include "storage/DialogueWizard.h"

namespace storage {
namespace {

platform::InstalledService<QuestionEditor> installedEditor;

} // namespace

QuestionEditor* InstalledQuestionEditor()
{
    return installedEditor.installed();
}

void SetQuestionEditor(QuestionEditor* editor)
{
    installedEditor.install(editor);
}

QList<QuestionListRow> QuestionListRows()
{
    const DialogueWizardState& state = Dialogue();
    QList<QuestionListRow> rows;
    for (int i = 1; i <= state.QuestionsCount && i < state.Questions.size(); ++i) {
        const DialogueQuestion& question = state.Questions[i];
        // A question "Who?" CR LF "You?" with Id 7 gives the text " Who? - You?" and the id "7";
        // the answer keeps its line breaks.
        rows.append({QStringLiteral(" ") + LineBreaksToDashes(question.QuestionText),
                     question.VisibleAtStart ? QStringLiteral("Yes") : QStringLiteral("No"), question.AnswerText,
                     QString::number(question.Id)});
    }
    return rows;
}

void AddNewQuestion()
{
    // With 4 questions this is 5, a position the table does not have yet; QuestionsCount itself is
    // not raised here. The index changes even when no editor is installed.
    Dialogue().EditedQuestionIndex = qint16(Dialogue().QuestionsCount + 1);
    QuestionEditor* editor = installedEditor.installed();
    if (!editor)
        return;
    editor->SetMode(1);
    editor->QuestionInitializeDefault();
    editor->ShowModal();
}

void EditQuestion(int position)
{
    // Must come before QuestionLoad, which reads it. The position is not checked here, so the
    // caller passes one from 1 to QuestionsCount.
    Dialogue().EditedQuestionIndex = qint16(position);
    QuestionEditor* editor = installedEditor.installed();
    if (!editor)
        return;
    editor->SetMode(1);
    editor->QuestionLoad();
    editor->ShowModal();
}

} // namespace storage
