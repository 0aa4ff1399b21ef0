#pragma once
// The dialogue designer's operations on the question table: the rows of its list and the calls
// into the question editor, which the item-combination editor provides in its question mode.
#include <QList>
#include <QString>

namespace storage {

// The question editor (the item-combination editor in question mode). The editor subsystem
// installs its window; without one, adding and editing do nothing.
class QuestionEditor {
public:
    virtual ~QuestionEditor() = default;
    virtual void SetMode(int mode) = 0;
    // Prepares a new question: "THIS SAME QUESTION" on its list of questions to hide.
    virtual void QuestionInitializeDefault() = 0;
    // Fills the editor from the question at EditedQuestionIndex.
    virtual void QuestionLoad() = 0;
    // Shows the editor modally; it stores the question into the table when the author confirms.
    virtual void ShowModal() = 0;
};
QuestionEditor* InstalledQuestionEditor();
void SetQuestionEditor(QuestionEditor* editor);

// One row of the designer's list.
struct QuestionListRow {
    QString text;           // a space, then the question with line breaks as " - "
    QString visibleAtStart; // "Yes" or "No"
    QString answer;         // as stored
    QString id;             // decimal
    friend bool operator==(const QuestionListRow&, const QuestionListRow&) = default;
};
// One row a question, in table order.
QList<QuestionListRow> QuestionListRows();

// EditedQuestionIndex becomes QuestionsCount + 1; the editor prepares a new question and shows.
void AddNewQuestion();
// EditedQuestionIndex becomes the position; the editor loads that question and shows.
void EditQuestion(int position);

} // namespace storage
