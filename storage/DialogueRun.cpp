/*
 * Offers the questions of the loaded dialogue and plays out the chosen one. StartFrameDialogue
 * loads the table and shows it; a click then runs scripts, hotspot actions and the answer in a
 * fixed order, changes which questions are available and shows the panel again. This goes on until
 * no question is available or one ends the dialogue. The table is the shared state behind
 * Dialogue(), and everything the player sees goes through the host. The game may be stopped while
 * a step runs, so the stopping flag is tested again before the later steps.
 */
#include "storage/DialogueRun.h"

#include "platform/Clock.h"
#include "platform/Error.h"
#include "storage/DialogueWizard.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/GameErrorBox.h"
#include "storage/Pause.h"

#include <exception>

namespace storage {
namespace {

bool Stopping()
{
    return EngineStatus().GameStopping;
}

void SimulateHotspot(int hotspot, DialogueHost& host)
{
    // A hotspot of 0 means none, and a number above the count is dropped. The count is asked for
    // at each call because a script run just before may have changed the frame.
    if (hotspot >= 1 && hotspot <= host.FrameHotspotCount())
        host.MakeActionAndConsequences(hotspot);
}

void RunScript(const QString& code, DialogueHost& host)
{
    if (!code.isEmpty())
        host.ExecuteScript(code);
}

// Copies of the fields a choice reads: the scripts and actions it runs may load another dialogue
// or change the table.
struct Choice {
    QString answer;
    QString scriptBefore, scriptAfter, scriptAfterAnswer;
    bool exitDialogue = false;
    bool waitAfterAnswer = false;
    double answerDuration = 0;
    int hotspots[4] = {0, 0, 0, 0};
    QList<qint16> show, hide;
};

void Answer(const Choice& choice, DialogueHost& host)
{
    // With a text and the wait flag, the box has no time-out of its own: the pause alone decides
    // how long it stays.
    if (!choice.answer.isEmpty() && choice.waitAfterAnswer) {
        host.ShowAnswer(choice.answer, true);
        PauseSeconds(choice.answerDuration);
        if (!Stopping())
            host.HideAnswer();
    } else if (!choice.answer.isEmpty()) {
        // Here the box closes by its own time-out or by the player, so the code waits until it is
        // gone. One wait lasts 50 ms at most, hence the loop; a stop of the game ends it too.
        host.ShowAnswer(choice.answer, false);
        const platform::StopCondition hiddenOrStopping = [&host] { return Stopping() || !host.AnswerShown(); };
        while (!hiddenOrStopping())
            platform::Wait(50, hiddenOrStopping);
    } else if (choice.waitAfterAnswer) {
        // Without a text the wait flag still counts: the dialogue simply rests for AnswerDuration
        // seconds.
        PauseSeconds(choice.answerDuration);
    }
}

} // namespace

QList<int> AvailableQuestionPositions()
{
    const DialogueWizardState& state = Dialogue();
    QList<int> positions;
    // Position 0 is the filler record and is skipped. The second test keeps the index inside the
    // list should the count be larger than it.
    for (int i = 1; i <= state.QuestionsCount && i < state.Questions.size(); ++i) {
        if (state.Questions[i].Available)
            positions.append(i);
    }
    return positions;
}

void HideDialoguePanel(DialogueHost& host)
{
    host.HidePanel();
    EndDialogue();
}

void RuntimeDisplayQuestions(DialogueHost& host)
{
    try {
        const QList<int> positions = AvailableQuestionPositions();
        if (positions.isEmpty()) {
            HideDialoguePanel(host);
            return;
        }
        host.ShowQuestions(positions);
    } catch (const std::exception& error) {
        ReportGameErrorBox(QStringLiteral(" Error in RuntimeDisplayQuestions. ") + platform::ErrorText(error));
    }
}

void StartFrameDialogue(DialogueHost& host)
{
    // A running dialogue is left alone: loading again would replace the table and lose what
    // earlier choices made available.
    if (Dialogue().DialogueRunning || !HasDialogue(CurrentFrame().CurrentFrameName))
        return;
    platform::MessageRequests problems;
    LoadDialogue(problems);
    if (!problems.isEmpty())
        host.ShowBoxes(problems);
    RuntimeDisplayQuestions(host);
}

void RuntimeQuestionClick(int position, DialogueHost& host)
{
    try {
        DialogueWizardState& state = Dialogue();
        if (position < 1 || position > state.QuestionsCount || position >= state.Questions.size())
            return;
        DialogueQuestion& question = state.Questions[position];
        // Marked before any script runs, while the reference surely still points into the table;
        // from the copy below onwards the record is not touched through it.
        question.Chosen = true;
        Choice choice{question.AnswerText, question.ScriptBefore, question.ScriptAfter, question.ScriptAfterAnswer,
                      question.ExitDialogue, question.WaitAfterAnswer, question.AnswerDuration,
                      {0, question.SimulatedHotspots[1], question.SimulatedHotspots[2], question.SimulatedHotspots[3]},
                      question.QuestionsToShow, question.QuestionsToHide};
        host.HidePanel();

        RunScript(choice.scriptBefore, host);
        SimulateHotspot(choice.hotspots[1], host);
        RunScript(choice.scriptAfter, host);
        SimulateHotspot(choice.hotspots[2], host);
        Answer(choice, host);
        if (Stopping())
            return;
        // The dialogue ends before its last script and hotspot run. These may open another frame,
        // and StartFrameDialogue does nothing while DialogueRunning is still true.
        if (choice.exitDialogue) {
            HideDialoguePanel(host);
            if (Stopping())
                return;
        }
        RunScript(choice.scriptAfterAnswer, host);
        SimulateHotspot(choice.hotspots[3], host);
        // A question that ends the dialogue stops here: its lists are not applied and the panel is
        // not shown again.
        if (Stopping() || choice.exitDialogue)
            return;

        // Showing comes before hiding, so an Id in both lists ends up hidden: show 3 and 5, hide 5
        // leaves only 3 available. Ids are looked up in the table as it is now, and one that is
        // not found gives 0 and is skipped.
        for (qint16 id : choice.show) {
            if (const qint16 index = GetQuestionIndexById(id))
                state.Questions[index].Available = true;
        }
        for (qint16 id : choice.hide) {
            if (const qint16 index = GetQuestionIndexById(id))
                state.Questions[index].Available = false;
        }
        RuntimeDisplayQuestions(host);
    } catch (const std::exception& error) {
        ReportGameErrorBox(QStringLiteral(" Error in RuntimeQuestionClick. ") + platform::ErrorText(error));
    }
}

} // namespace storage
