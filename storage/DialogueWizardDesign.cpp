#include "storage/DialogueWizardDesign.h"

#include "storage/DialogueWizard.h"

namespace storage {
namespace {

QuestionEditor* installedEditor = nullptr;

} // namespace

QuestionEditor* InstalledQuestionEditor()
{
    return installedEditor;
}

void SetQuestionEditor(QuestionEditor* editor)
{
    installedEditor = editor;
}

QList<QuestionListRow> QuestionListRows()
{
    const DialogueWizardState& state = Dialogue();
    QList<QuestionListRow> rows;
    for (int i = 1; i <= state.QuestionsCount && i < state.Questions.size(); ++i) {
        const DialogueQuestion& question = state.Questions[i];
        rows.append({QStringLiteral(" ") + LineBreaksToDashes(question.QuestionText),
                     question.VisibleAtStart ? QStringLiteral("Yes") : QStringLiteral("No"), question.AnswerText,
                     QString::number(question.Id)});
    }
    return rows;
}

void AddNewQuestion()
{
    Dialogue().EditedQuestionIndex = qint16(Dialogue().QuestionsCount + 1);
    if (!installedEditor)
        return;
    installedEditor->SetMode(1);
    installedEditor->QuestionInitializeDefault();
    installedEditor->ShowModal();
}

void EditQuestion(int position)
{
    Dialogue().EditedQuestionIndex = qint16(position);
    if (!installedEditor)
        return;
    installedEditor->SetMode(1);
    installedEditor->QuestionLoad();
    installedEditor->ShowModal();
}

} // namespace storage
