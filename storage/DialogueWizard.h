#pragma once
// The question table of the current dialogue and its operations, shared by the game (the
// dialogue panel) and the editor's dialogue designer. Positions count from 1 to QuestionsCount;
// position 0 is never shown, and the lookups answer 0 when they find nothing, so a change aimed
// at a missing question lands on position 0 and has no visible effect.
#include "platform/MessageBox.h"
#include "storage/DialogueFile.h"

#include <QList>
#include <QString>

namespace storage {

struct DialogueWizardState {
    // Positions 0 to QuestionsCount.
    QList<DialogueQuestion> Questions{DialogueQuestion()};
    qint16 QuestionsCount = 0;
    // The position the question editor works on (QuestionsCount + 1 for a new question).
    qint16 EditedQuestionIndex = 0;
    // True from a successful load until the dialogue ends.
    bool DialogueRunning = false;
    // The frame whose dialogue was loaded; empty when no dialogue runs.
    QString DialogueFrame;
};

DialogueWizardState& Dialogue();
// Back to a fresh program's state.
void ResetDialogue();

// FramesDataPath + frame + ".dlg", found in any letter case; empty for a frame name that is not
// one plain name.
QString DialogueFilePath(const QString& frame);
bool HasDialogue(const QString& frame);

// Reads the dialogue of CurrentFrameName and starts it (DialogueRunning True, DialogueFrame the
// frame). A missing file empties the table and changes nothing else. A short or garbled file
// adds the box "Error loading the dialogue." (title "Error") to problems; the table then keeps
// the questions read whole, QuestionsCount holds the header's count and the dialogue does not start.
void LoadDialogue(platform::MessageRequests& problems);
// Writes the table to the dialogue file of CurrentFrameName through a temporary file; a failure
// adds the box "Error saving the dialogue." to problems and leaves the old file as it was. False
// on failure.
bool SaveDialogue(platform::MessageRequests& problems);
// Positions 0 to 0, QuestionsCount 0.
void ClearDialogue();

// The highest Id among the questions plus one; 1 for an empty table.
qint16 GetNewQuestionID();
// The Id of the first question whose text (line breaks as " - ") equals text likewise; 0 if none.
qint16 GetQuestionIDByText(const QString& text);
// The text of the first question with that Id, line breaks kept; empty when none.
QString GetQuestionTextByID(qint16 id);
// The position of the first question with that Id; 0 when none.
qint16 GetQuestionIndexById(qint16 id);

// Removes the question at the position and every reference to its Id; nothing when the position
// is outside 1..QuestionsCount.
void DeleteQuestion(int position);
// Swap two whole records (Id and lists included).
void MoveQuestionUp(int position);
void MoveQuestionDown(int position);

// Every CR LF becomes " - ".
QString LineBreaksToDashes(const QString& text);

// Ends the dialogue's state: DialogueRunning False, DialogueFrame empty; the table stays.
void EndDialogue();

} // namespace storage
