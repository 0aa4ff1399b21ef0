#include "frame_operations/QuestionForm.h"

#include "frame_operations/FramesOperations.h"
#include "platform/MessageBox.h"
#include "storage/DialogueWizard.h"
#include "storage/Validation.h"

#include <cmath>

namespace frame_operations {
namespace {

void Inform(const QString& text, const QString& title)
{
    platform::ShowMessage(text, platform::MessageIcon::Information, title);
}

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

QList<QuestionChoice> QuestionChoices()
{
    const storage::DialogueWizardState& state = storage::Dialogue();
    QList<QuestionChoice> choices{{ThisSameQuestion, 0}};
    for (int i = 1; i <= state.QuestionsCount && i < state.Questions.size(); ++i) {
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

bool AddToList(QuestionList& list, const QuestionChoice* choice)
{
    if (!choice || choice->text.isEmpty()) {
        Inform(QStringLiteral("You must select a question from the drop-down list at the bottom."),
               QStringLiteral("No Question Selected"));
        return false;
    }
    if (list.texts.contains(choice->text)) {
        Inform(QStringLiteral("The selected question has already been added to the list."),
               QStringLiteral("Question Already Added"));
        return false;
    }
    list.texts.append(choice->text);
    list.ids.append(QString::number(choice->id));
    return true;
}

bool RemoveFromList(QuestionList& list, int selected)
{
    if (list.texts.isEmpty()) {
        Inform(QStringLiteral("The list does not contain any questions. To add a question, click the \"ADD\" button."),
               QStringLiteral("Unable To Remove Question"));
        return false;
    }
    if (selected < 0 || selected >= list.texts.size()) {
        Inform(QStringLiteral("You must first select a question from the list."), QStringLiteral("No Question Selected"));
        return false;
    }
    list.texts.removeAt(selected);
    list.ids.removeAt(selected);
    return true;
}

QuestionForm DefaultQuestionForm()
{
    QuestionForm form;
    form.hide.texts.append(ThisSameQuestion);
    form.hide.ids.append(QStringLiteral("0"));
    return form;
}

bool LoadQuestionForm(QuestionForm& form, int hotspotCount)
{
    const storage::DialogueWizardState& state = storage::Dialogue();
    const int index = state.EditedQuestionIndex;
    if (index < 1 || index > state.QuestionsCount || index >= state.Questions.size()) {
        platform::ShowMessage(QStringLiteral("Current question is > questions count.\r\n\r\nUnable to load question."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        return false;
    }
    const storage::DialogueQuestion& question = state.Questions[index];
    form.question = question.QuestionText;
    form.answer = question.AnswerText;
    form.scripts = {question.ScriptBefore, question.ScriptAfter, question.ScriptAfterAnswer};
    form.visibleAtStart = question.VisibleAtStart;
    form.exitDialogue = question.ExitDialogue;
    form.customDuration = question.WaitAfterAnswer;
    form.duration = QString::number(question.AnswerDuration, 'g', 15);
    for (int i = 0; i < 3; ++i) {
        const int hotspot = question.SimulatedHotspots[std::size_t(i + 1)];
        form.hotspots[std::size_t(i)] = hotspot >= 0 && hotspot <= hotspotCount ? hotspot : 0;
    }
    form.show = ListOfIds(question.QuestionsToShow, question.Id);
    form.hide = ListOfIds(question.QuestionsToHide, question.Id);
    return true;
}

bool CheckQuestionForm(QuestionForm& form)
{
    if (form.question.isEmpty()) {
        Inform(QStringLiteral("You must enter a question."), QStringLiteral("No Question Entered"));
        return false;
    }
    // The dialogue file stores both texts between double quotes, so neither may hold one.
    if (storage::ContainsQuote(form.question) || storage::ContainsQuote(form.answer)) {
        platform::Messages().show(storage::NoQuotesAllowedBox());
        return false;
    }
    for (const QString& text : form.show.texts) {
        if (form.hide.texts.contains(text)) {
            Inform(QStringLiteral("You cannot make a question become visible AND hidden at the same time."),
                   QStringLiteral("Question is on too many lists"));
            return false;
        }
    }
    for (const QString& script : form.scripts) {
        if (script.contains(u'|')) {
            Inform(QStringLiteral("VBScript code must not contain the following character: |"),
                   QStringLiteral("Invalid Character"));
            return false;
        }
    }
    if (NumericValue(form.duration) < 0)
        form.duration = QStringLiteral("0");
    return true;
}

bool QuestionSave(const QuestionForm& form)
{
    storage::DialogueWizardState& state = storage::Dialogue();
    const int index = state.EditedQuestionIndex;
    if (index < 1 || index > state.QuestionsCount + 1) {
        platform::ShowMessage(QStringLiteral("Current question is > questions count + 1\r\n\r\nUnable to save question."),
                              platform::MessageIcon::Warning, QStringLiteral("Error"));
        return true;
    }
    if (index == state.QuestionsCount + 1) {
        storage::DialogueQuestion fresh;
        fresh.Id = storage::GetNewQuestionID();
        state.Questions.resize(index);
        state.Questions.append(fresh);
        state.QuestionsCount = qint16(index);
    }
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
    return false;
}

} // namespace frame_operations
