/*
 * Moves one dialogue question between the shared dialogue state and an editor's form, and guards
 * the form's contents. LoadQuestionForm or DefaultQuestionForm fills the form, AddToList and
 * RemoveFromList change its two question lists, CheckQuestionForm vets it, and QuestionSave writes
 * it back without repeating those checks. Loading and saving both go by EditedQuestionIndex, which
 * counts from 1. Id 0 stands for the edited question until QuestionSave replaces it with the
 * question's own id.
 */
#include "frame_operations/QuestionForm.h"

#include "frame_operations/FramesOperations.h"
#include "platform/MessageBox.h"
#include "storage/DialogueWizard.h"
#include "storage/Validation.h"

#include <cmath>

namespace frame_operations {
namespace {

// MessageRequest takes the title first, the reverse of this helper's parameters.
platform::MessageRequest Information(const QString& text, const QString& title)
{
    return {title, text, platform::MessageIcon::Information};
}

// A question may refer to itself before it has an id, so 0 is turned into ownId here: with own id
// 7, the list "0", "3" is stored as 7, 3.
QList<qint16> IdsOf(const QuestionList& list, qint16 ownId)
{
    QList<qint16> ids;
    for (const QString& id : list.ids) {
        const auto value = qint16(NumericValue(id));
        ids.append(value == 0 ? ownId : value);
    }
    return ids;
}

} // namespace

platform::MessageRequest QuestionProblemBox(QuestionProblem problem)
{
    switch (problem) {
    case QuestionProblem::None:
        break;
    case QuestionProblem::NoChoice:
        return Information(QStringLiteral("You must select a question from the drop-down list at the bottom."),
                           QStringLiteral("No Question Selected"));
    case QuestionProblem::AlreadyAdded:
        return Information(QStringLiteral("The selected question has already been added to the list."),
                           QStringLiteral("Question Already Added"));
    case QuestionProblem::EmptyList:
        return Information(
            QStringLiteral("The list does not contain any questions. To add a question, click the \"ADD\" button."),
            QStringLiteral("Unable To Remove Question"));
    case QuestionProblem::NoSelection:
        return Information(QStringLiteral("You must first select a question from the list."),
                           QStringLiteral("No Question Selected"));
    case QuestionProblem::NotLoaded:
        return {QStringLiteral("Error"),
                QStringLiteral("Current question is > questions count.\r\n\r\nUnable to load question."),
                platform::MessageIcon::Warning};
    case QuestionProblem::NoQuestion:
        return Information(QStringLiteral("You must enter a question."), QStringLiteral("No Question Entered"));
    case QuestionProblem::QuotationMark:
        return storage::NoQuotesAllowedBox();
    case QuestionProblem::OnBothLists:
        return Information(QStringLiteral("You cannot make a question become visible AND hidden at the same time."),
                           QStringLiteral("Question is on too many lists"));
    case QuestionProblem::BarInScript:
        return Information(QStringLiteral("VBScript code must not contain the following character: |"),
                           QStringLiteral("Invalid Character"));
    case QuestionProblem::NotSaved:
        return {QStringLiteral("Error"),
                QStringLiteral("Current question is > questions count + 1\r\n\r\nUnable to save question."),
                platform::MessageIcon::Warning};
    }
    return {};
}

QList<QuestionChoice> QuestionChoices()
{
    const storage::DialogueWizardState& state = storage::Dialogue();
    QList<QuestionChoice> choices{{ThisSameQuestion, 0}};
    // Entry 0 of the table is not used as a question, so the walk starts at 1; the second bound
    // keeps it inside the table should the count run ahead of it.
    for (int i = 1; i <= state.QuestionsCount && i < state.Questions.size(); ++i) {
        // The edited question is already on offer as ThisSameQuestion, so its own text is left
        // out.
        if (i != state.EditedQuestionIndex)
            choices.append({storage::LineBreaksToDashes(state.Questions[i].QuestionText), state.Questions[i].Id});
    }
    return choices;
}

QuestionList ListOfIds(const QList<qint16>& ids, qint16 ownId)
{
    QuestionList list;
    for (const qint16 id : ids) {
        list.ids.append(QString::number(id));
        list.texts.append(id == ownId ? ThisSameQuestion
                                      : storage::LineBreaksToDashes(storage::GetQuestionTextByID(id)));
    }
    return list;
}

QuestionProblem AddToList(QuestionList& list, const QuestionChoice* choice)
{
    if (!choice || choice->text.isEmpty())
        return QuestionProblem::NoChoice;
    // Duplicates are found by text, not id: the edited question reads ThisSameQuestion whether its
    // entry holds 0 or its real id, so it cannot be added twice.
    if (list.texts.contains(choice->text))
        return QuestionProblem::AlreadyAdded;
    list.texts.append(choice->text);
    list.ids.append(QString::number(choice->id));
    return QuestionProblem::None;
}

QuestionProblem RemoveFromList(QuestionList& list, int selected)
{
    if (list.texts.isEmpty())
        return QuestionProblem::EmptyList;
    if (selected < 0 || selected >= list.texts.size())
        return QuestionProblem::NoSelection;
    // Both lists lose the same position; removing from one alone would pair the later texts with
    // the wrong ids.
    list.texts.removeAt(selected);
    list.ids.removeAt(selected);
    return QuestionProblem::None;
}

QuestionForm DefaultQuestionForm()
{
    QuestionForm form;
    // Id 0 is enough here: QuestionSave puts in the new question's id.
    form.hide.texts.append(ThisSameQuestion);
    form.hide.ids.append(QStringLiteral("0"));
    return form;
}

QuestionProblem LoadQuestionForm(QuestionForm& form, int hotspotCount)
{
    const storage::DialogueWizardState& state = storage::Dialogue();
    const int index = state.EditedQuestionIndex;
    // The index must be within both the count and the table before Questions is read; on refusal
    // the form is left untouched.
    if (index < 1 || index > state.QuestionsCount || index >= state.Questions.size())
        return QuestionProblem::NotLoaded;
    const storage::DialogueQuestion& question = state.Questions[index];
    form.question = question.QuestionText;
    form.answer = question.AnswerText;
    form.scripts = {question.ScriptBefore, question.ScriptAfter, question.ScriptAfterAnswer};
    form.visibleAtStart = question.VisibleAtStart;
    form.exitDialogue = question.ExitDialogue;
    form.customDuration = question.WaitAfterAnswer;
    form.duration = QString::number(question.AnswerDuration, 'g', 15);
    for (int i = 0; i < 3; ++i) {
        // The table keeps the three hotspots at 1 to 3, the form at 0 to 2. With hotspotCount 4, a
        // stored 5 or -1 loads as 0.
        const int hotspot = question.SimulatedHotspots[std::size_t(i + 1)];
        form.hotspots[std::size_t(i)] = hotspot >= 0 && hotspot <= hotspotCount ? hotspot : 0;
    }
    form.show = ListOfIds(question.QuestionsToShow, question.Id);
    form.hide = ListOfIds(question.QuestionsToHide, question.Id);
    return QuestionProblem::None;
}

QuestionProblem CheckQuestionForm(QuestionForm& form)
{
    if (form.question.isEmpty())
        return QuestionProblem::NoQuestion;
    // The dialogue file stores both texts between double quotes, so neither may hold one.
    if (storage::ContainsQuote(form.question) || storage::ContainsQuote(form.answer))
        return QuestionProblem::QuotationMark;
    // Comparing texts catches the edited question on both lists even when one side holds 0 and the
    // other its id.
    for (const QString& text : form.show.texts) {
        if (form.hide.texts.contains(text))
            return QuestionProblem::OnBothLists;
    }
    for (const QString& script : form.scripts) {
        if (script.contains(u'|'))
            return QuestionProblem::BarInScript;
    }
    // Reached only after every check has passed, so a refused form keeps the duration as typed.
    if (NumericValue(form.duration) < 0)
        form.duration = QStringLiteral("0");
    return QuestionProblem::None;
}

QuestionProblem QuestionSave(const QuestionForm& form)
{
    storage::DialogueWizardState& state = storage::Dialogue();
    const int index = state.EditedQuestionIndex;
    // One past the count is allowed and means a new question: with 4 questions, 5 adds and 6 is
    // refused.
    if (index < 1 || index > state.QuestionsCount + 1)
        return QuestionProblem::NotSaved;
    if (index == state.QuestionsCount + 1) {
        storage::DialogueQuestion fresh;
        fresh.Id = storage::GetNewQuestionID();
        // Resizing to index first puts the appended entry exactly at index: with 4 questions,
        // entries 0 to 4 stay and the new one lands at 5, whatever surplus the table had.
        state.Questions.resize(index);
        state.Questions.append(fresh);
        state.QuestionsCount = qint16(index);
    }
    // The reference is taken after the append, which may move the table's storage.
    storage::DialogueQuestion& question = state.Questions[index];
    question.QuestionText = form.question;
    question.AnswerText = form.answer;
    question.ScriptBefore = form.scripts[0];
    question.ScriptAfter = form.scripts[1];
    question.ScriptAfterAnswer = form.scripts[2];
    question.VisibleAtStart = form.visibleAtStart;
    question.ExitDialogue = form.exitDialogue;
    question.WaitAfterAnswer = form.customDuration;
    question.AnswerDuration = NumericValue(form.duration);
    for (int i = 0; i < 3; ++i)
        question.SimulatedHotspots[std::size_t(i + 1)] = qint16(form.hotspots[std::size_t(i)]);
    question.QuestionsToShow = IdsOf(form.show, question.Id);
    question.QuestionsToHide = IdsOf(form.hide, question.Id);
    return QuestionProblem::None;
}

} // namespace frame_operations
