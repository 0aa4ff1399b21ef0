#pragma once
// One question of a frame's dialogue and the dialogue file FramesData/<frame>.dlg.
//
// The file: twelve header items ("DIALOGUE", 15 dashes, the version text, 1, 1, 0, 0, "", "",
// #FALSE#, #FALSE#, the number of questions), then one record a question:
//   question, answer (texts as they are), the three scripts (every '"' written as '|'), Id,
//   VisibleAtStart, ExitDialogue, the three simulated hotspots, S and the S Ids to show, H and the
//   H Ids to hide, AnswerDuration, 0, "", "", WaitAfterAnswer, #FALSE#.
// Every item is required: the reader makes no test for the end of the file.
#include <QByteArray>
#include <QList>
#include <QString>
#include <array>
#include <optional>

namespace storage {

struct DialogueQuestion {
    QString QuestionText;      // may hold CR LF
    QString AnswerText;        // empty: no answer
    QString ScriptBefore;      // on the question's click
    QString ScriptAfter;       // after the first simulated hotspot
    QString ScriptAfterAnswer; // after the answer
    qint16 Id = 0;
    bool VisibleAtStart = false;
    bool ExitDialogue = false;
    bool WaitAfterAnswer = false; // true: the answer stays AnswerDuration seconds
    double AnswerDuration = 0;
    std::array<qint16, 4> SimulatedHotspots{}; // indexes 1 to 3; 0 for none
    QList<qint16> QuestionsToShow;
    QList<qint16> QuestionsToHide;
    // Run time only, not stored.
    bool Available = false;
    bool Chosen = false;
};

// What a read gives: the header's count and the records read whole. When the file is short or
// garbled, error holds the description and the records stop before the record that failed.
struct DialogueFileContent {
    bool headerRead = false;
    qint16 count = 0;
    QList<DialogueQuestion> questions;
    std::optional<QString> error;
};

DialogueFileContent ParseDialogueFile(const QByteArray& bytes, const QString& fileName);
// A file that cannot be opened gives an error before the header.
DialogueFileContent ReadDialogueFile(const QString& path);

// The file's bytes for the questions in order. Throws platform::FileError (step "Saving") when a
// question or answer holds a double quote, which the file stores unescaped and could not read back.
QByteArray DialogueFileBytes(const QList<DialogueQuestion>& questions, const QString& fileName);
// Writes through a temporary file; throws platform::FileError and leaves the old file as it was.
void WriteDialogueFile(const QString& path, const QList<DialogueQuestion>& questions);

} // namespace storage
