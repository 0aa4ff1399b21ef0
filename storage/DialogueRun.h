#pragma once
// The run time of a dialogue: which questions are offered, and what choosing one does. The panel
// itself and the game's scripts, hotspot actions and message box are reached through DialogueHost.
#include "platform/MessageBox.h"

#include <QList>
#include <QString>

namespace storage {

class DialogueHost {
public:
    virtual ~DialogueHost() = default;
    // Rebuilds the panel with one label a question, in the order given (table positions), and
    // shows it over the bottom of the scene.
    virtual void ShowQuestions(const QList<int>& positions) = 0;
    virtual void HidePanel() = 0;
    // Runs a script and applies its requests (the click position reset first).
    virtual void ExecuteScript(const QString& code) = 0;
    // Performs the hotspot's click action as if the player had clicked it; the dialogue goes on.
    virtual void MakeActionAndConsequences(int hotspot) = 0;
    // The number of hotspots of the frame shown now.
    virtual int FrameHotspotCount() = 0;
    // The game message box: shows the text without a time-out (noTimeOut) or with its own.
    virtual void ShowAnswer(const QString& text, bool noTimeOut) = 0;
    virtual bool AnswerShown() = 0;
    virtual void HideAnswer() = 0;
    // Shows the boxes the dialogue's own files handed back (a file that could not be read), in
    // order.
    virtual void ShowBoxes(const platform::MessageRequests& boxes) = 0;
};

// The positions of the questions offered now, in table order.
QList<int> AvailableQuestionPositions();

// Shows the available questions; with none, ends the dialogue (HideDialoguePanel).
void RuntimeDisplayQuestions(DialogueHost& host);
// Hides the panel and ends the dialogue; the table stays.
void HideDialoguePanel(DialogueHost& host);
// What opening a frame does for its dialogue: when no dialogue runs and the frame has a dialogue
// file, loads it and shows its questions.
void StartFrameDialogue(DialogueHost& host);
// The player chose the question at the table position.
void RuntimeQuestionClick(int position, DialogueHost& host);

} // namespace storage
