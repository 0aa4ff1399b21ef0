#pragma once
// The dialogue question editor's rules, apart from its window: the question picker, the two lists
// of questions to show and to hide (display texts with the question ids beside them), the checks
// of OK and the writing of the edited entry into the question table. Nothing here shows a box: each
// refusal is a QuestionProblem, and the window shows its box (frame_operations/windows/QuestionBoxes.h).
#include "platform/MessageBox.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>

namespace frame_operations {

// The entry that stands for the edited question itself; id 0 until the question has its own id.
inline const QString ThisSameQuestion = QStringLiteral("THIS SAME QUESTION");

// Why an operation of the form refused (None: done).
enum class QuestionProblem {
    None,
    NoChoice,         // "No Question Selected": nothing picked to add
    AlreadyAdded,     // "Question Already Added"
    EmptyList,        // "Unable To Remove Question"
    NoSelection,      // "No Question Selected": nothing selected to remove
    NotLoaded,        // "Current question is > questions count." (Error)
    NoQuestion,       // "No Question Entered"
    QuotationMark,    // the quotation-mark box of storage/Validation.h
    OnBothLists,      // "Question is on too many lists"
    BarInScript,      // "Invalid Character"
    NotSaved,         // "Current question is > questions count + 1" (Error)
};
// The box of each problem, with its words, icon and title; an empty request for None.
platform::MessageRequest QuestionProblemBox(QuestionProblem problem);

// One entry of the question picker: its display text and the id it adds.
struct QuestionChoice {
    QString text;
    qint16 id = 0;
    friend bool operator==(const QuestionChoice&, const QuestionChoice&) = default;
};
// "THIS SAME QUESTION", then every question of the table but the edited one, in table order.
QList<QuestionChoice> QuestionChoices();

// A visible list and its invisible identifier list, position for position.
struct QuestionList {
    QStringList texts;
    QStringList ids;
    friend bool operator==(const QuestionList&, const QuestionList&) = default;
};
// The list of these ids: "THIS SAME QUESTION" for ownId, else the display text of the question.
QuestionList ListOfIds(const QList<qint16>& ids, qint16 ownId);
// ADD: refuses no choice and a text already listed; None when added.
QuestionProblem AddToList(QuestionList& list, const QuestionChoice* choice);
// REMOVE: refuses an empty list and no selection; None when removed.
QuestionProblem RemoveFromList(QuestionList& list, int selected);

// What the window holds.
struct QuestionForm {
    QString question;
    QString answer;
    std::array<QString, 3> scripts; // on click, after the question, after the answer
    bool customDuration = false;
    QString duration = QStringLiteral("3");
    bool visibleAtStart = true;
    bool exitDialogue = false;
    std::array<int, 3> hotspots{}; // picker positions: 0 "NONE", k hotspot k
    QuestionList show;
    QuestionList hide;
};
// A new question: the presets, and "THIS SAME QUESTION" on its hide list.
QuestionForm DefaultQuestionForm();
// The entry at EditedQuestionIndex; a hotspot beyond the count loads as "NONE". NotLoaded when
// there is no such entry.
QuestionProblem LoadQuestionForm(QuestionForm& form, int hotspotCount);
// The checks of OK in order, the first refusal returned: no question, a double quote in the
// question or the answer, a question on both lists, '|' in a script. When all pass, a negative
// duration becomes "0".
QuestionProblem CheckQuestionForm(QuestionForm& form);
// Writes the form into the entry (a new entry gets a new id and joins the table). NotSaved when
// the index is beyond the table.
QuestionProblem QuestionSave(const QuestionForm& form);

} // namespace frame_operations
