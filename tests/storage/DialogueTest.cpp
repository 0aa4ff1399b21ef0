/*
 * Checks how dialogues are loaded, saved, edited and played, using files in a temporary project. A
 * test either writes a .dlg file and loads it or fills the global dialogue state through setTable,
 * then reads that state and the call log kept by RecordingHost. The host stands in for the game,
 * so its log gives the order of scripts, hotspots, answers and panel changes. Time comes from a
 * fake clock, which lets waits be checked to the millisecond. Because the dialogue state is
 * global, the fixture resets it after each test.
 */
#include "platform/Clock.h"
#include "platform/FileError.h"
#include "platform/MessageBox.h"
#include "platform/TextCodec.h"
#include "storage/DialogueRun.h"
#include "storage/DialogueWizard.h"
#include "storage/DialogueWizardDesign.h"
#include "storage/EngineStatus.h"
#include "storage/FrameSettingsFile.h"
#include "storage/InterfaceTexts.h"
#include "storage/ProjectPaths.h"
#include "storage/ProjectSettings.h"
#include "ProjectFixture.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace storage;

namespace {

// The question hides itself once chosen, because its own Id is in QuestionsToHide. Tests that need
// another list replace it afterwards.
DialogueQuestion Question(qint16 id, const QString& text, bool visible = true)
{
    DialogueQuestion q;
    q.Id = id;
    q.QuestionText = text;
    q.VisibleAtStart = visible;
    q.QuestionsToHide = {id};
    return q;
}

// A dialogue file of two questions laid out item by item.
const QStringList TwoQuestions = {
    "\"DIALOGUE\"", "\"---------------\"", "\"Version 4.7.1\"", "1", "1", "0", "0", "\"\"", "\"\"", "#FALSE#",
    "#FALSE#", "2",
    // question 1: shows 2, hides itself, a script with quotes stored as bars
    "\"Who are you?\r\nAnd why?\"", "\"The gardener.\"", "\"MsgBox |hi|\"", "\"\"", "\"\"", "1", "#TRUE#", "#FALSE#",
    "0", "0", "0", "1", "2", "1", "1", "2.5", "0", "\"\"", "\"\"", "#TRUE#", "#FALSE#",
    // question 2: hidden at start, ends the dialogue
    "\"Goodbye\"", "\"\"", "\"\"", "\"\"", "\"\"", "2", "#FALSE#", "#TRUE#", "3", "0", "0", "0", "0", "0", "0", "\"\"",
    "\"\"", "#FALSE#", "#FALSE#",
};

// Gives the bytes expected on disk: each item in Windows-1252 followed by CR LF, the last one too.
// An item may hold a line break itself, so the first question's text covers two lines.
QByteArray Bytes(const QStringList& lines)
{
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += platform::EncodeWindows1252(line) + "\r\n";
    return bytes;
}

// Records the panel and the game's answers to a choice.
class RecordingHost : public DialogueHost {
public:
    QStringList calls;
    QList<int> shown;
    int hotspots = 5;
    qint64 answerTimeOut = 0; // the message box hides itself this long after it was shown
    qint64 answerShownAt = 0;
    bool answerShown = false;

    void ShowQuestions(const QList<int>& positions) override
    {
        shown = positions;
        calls << "panel";
    }
    void HidePanel() override { calls << "hide panel"; }
    void ExecuteScript(const QString& code) override { calls << "script " + code; }
    void MakeActionAndConsequences(int hotspot) override { calls << QString("hotspot %1").arg(hotspot); }
    int FrameHotspotCount() override { return hotspots; }
    void ShowAnswer(const QString& text, bool noTimeOut) override
    {
        calls << QString("answer %1%2 at %3").arg(text, noTimeOut ? " (no time-out)" : "").arg(now());
        answerShown = true;
        answerShownAt = now();
    }
    // With the default time-out of 0 the box counts as gone at once, since now() < answerShownAt +
    // 0 is false. With 1210 and a box shown at 0, it stays up until the clock reads 1210.
    bool AnswerShown() override { return answerShown && now() < answerShownAt + answerTimeOut; }
    void HideAnswer() override
    {
        calls << QString("hide answer at %1").arg(now());
        answerShown = false;
    }
    void ShowBoxes(const platform::MessageRequests& boxes) override
    {
        for (const platform::MessageRequest& box : boxes)
            calls << "box " + box.text.section(u'\n', 0, 0);
    }
    static qint64 now() { return platform::CurrentClock().milliseconds(); }
};

class DialogueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        platform::SetClock(&clock);
        SetDefaultTexts(true);
        project.makeCurrent();
        // LoadDialogue finds its file by this name: Hall means FramesData/Hall.dlg.
        CurrentFrame().CurrentFrameName = "Hall";
    }
    void TearDown() override
    {
        // The clock is a member that dies with the fixture, so the global pointer to it is cleared
        // here. The editor pointer goes too, as it may refer to a local of the finished test body.
        platform::SetClock(nullptr);
        SetQuestionEditor(nullptr);
        ResetDialogue();
        ResetCurrentFrame();
        ResetEngineStatus();
        ClearProjectSettings();
        ResetInterfaceTexts();
        ResetProjectPaths();
    }
    // Fills the table without a file. Positions start at 1: ClearDialogue leaves an element 0, so
    // the first question appended lands at index 1. Available has to be set from VisibleAtStart
    // and the run marked as started in Hall, as LoadDialogue does after a good file.
    void setTable(const QList<DialogueQuestion>& questions)
    {
        ClearDialogue();
        Dialogue().Questions.append(questions);
        Dialogue().QuestionsCount = qint16(questions.size());
        for (int i = 1; i <= Dialogue().QuestionsCount; ++i)
            Dialogue().Questions[i].Available = Dialogue().Questions[i].VisibleAtStart;
        Dialogue().DialogueRunning = true;
        Dialogue().DialogueFrame = "Hall";
    }
    QList<qint16> ids() const
    {
        QList<qint16> result;
        for (int i = 1; i <= Dialogue().QuestionsCount; ++i)
            result << Dialogue().Questions[i].Id;
        return result;
    }

    // The order matters: project is built from parent.path(), and members are initialized in the
    // order they are declared.
    TempFolder parent;
    ProjectFixture project{parent.path()};
    platform::FakeClock clock;
    platform::ScopedRecordingMessageBox boxes;
    RecordingHost host;
};

} // namespace

TEST_F(DialogueTest, TheFileOfTheLayoutLoadsAndWritesBackByteForByte)
{
    project.writeLines("FramesData/Hall.dlg", TwoQuestions);
    platform::MessageRequests problems;
    LoadDialogue(problems);
    EXPECT_TRUE(problems.isEmpty());
    ASSERT_EQ(Dialogue().QuestionsCount, 2);
    const DialogueQuestion& first = Dialogue().Questions[1];
    EXPECT_EQ(first.QuestionText, "Who are you?\r\nAnd why?");
    // Bars in the file become quotes in memory; the byte comparison below shows that saving turns
    // them back.
    EXPECT_EQ(first.ScriptBefore, "MsgBox \"hi\"");
    EXPECT_EQ(first.QuestionsToShow, QList<qint16>{2});
    EXPECT_EQ(first.QuestionsToHide, QList<qint16>{1});
    EXPECT_DOUBLE_EQ(first.AnswerDuration, 2.5);
    EXPECT_TRUE(first.WaitAfterAnswer);
    EXPECT_TRUE(first.Available);
    EXPECT_FALSE(Dialogue().Questions[2].Available);
    EXPECT_EQ(Dialogue().Questions[2].SimulatedHotspots[1], 3);
    EXPECT_TRUE(Dialogue().DialogueRunning);
    EXPECT_EQ(Dialogue().DialogueFrame, "Hall");

    ASSERT_TRUE(SaveDialogue(problems));
    EXPECT_TRUE(problems.isEmpty());
    EXPECT_EQ(project.readFile("FramesData/Hall.dlg"), Bytes(TwoQuestions));
}

TEST_F(DialogueTest, ShortAndGarbledFilesKeepWhatWasReadWholeAndDoNotStart)
{
    struct Case {
        const char* what;
        QStringList lines;
        int questionsRead;
        bool headerRead;
    };
    QStringList badId = TwoQuestions;
    // Item 17 is the first question's Id: items 0 to 11 are the header and 12 to 16 the five texts
    // before the Id.
    badId[17] = "\"one\"";
    // Forty items are the 12 of the header, the 21 of the first question and 7 of the second, so
    // one record is whole. Six items end before the question count, which is the twelfth.
    const Case cases[] = {
        {"cut inside the second record", TwoQuestions.mid(0, 40), 1, true},
        {"cut inside the header", TwoQuestions.mid(0, 6), 0, false},
        {"a word where the Id stands", badId, 0, true},
        {"noise", {QString::fromLatin1("\x7f\"\x01,#", 5)}, 0, false},
    };
    for (const Case& c : cases) {
        ResetDialogue();
        project.writeLines("FramesData/Hall.dlg", c.lines);
        platform::MessageRequests problems;
        LoadDialogue(problems);
        ASSERT_EQ(problems.size(), 1) << c.what;
        EXPECT_EQ(problems[0].title, "Error");
        EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
        EXPECT_TRUE(problems[0].text.startsWith("Error loading the dialogue.\n\n")) << c.what;
        EXPECT_TRUE(boxes.shown().isEmpty()) << c.what;
        EXPECT_FALSE(Dialogue().DialogueRunning) << c.what;
        if (c.headerRead) {
            // The count from the header stays at 2 even when fewer records could be read, so it
            // doesn't tell how many questions are usable.
            EXPECT_EQ(Dialogue().QuestionsCount, 2) << c.what;
            EXPECT_EQ(AvailableQuestionPositions().size(), c.questionsRead) << c.what;
        }
    }
}

TEST_F(DialogueTest, AQuoteInAnAnswerIsRefusedAndTheOldFileKept)
{
    project.writeLines("FramesData/Hall.dlg", TwoQuestions);
    setTable({Question(1, "Hello")});
    // Quotes enclose the texts in the file. A script can store its own as bars, but an answer that
    // holds them is refused.
    Dialogue().Questions[1].AnswerText = "He said \"no\", then left";
    platform::MessageRequests problems;
    EXPECT_FALSE(SaveDialogue(problems));
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0].title, "Error");
    EXPECT_EQ(problems[0].icon, platform::MessageIcon::Critical);
    EXPECT_TRUE(problems[0].text.startsWith("Error saving the dialogue.\n\n"));
    EXPECT_TRUE(boxes.shown().isEmpty());
    EXPECT_EQ(project.readFile("FramesData/Hall.dlg"), Bytes(TwoQuestions));
}

TEST_F(DialogueTest, TableOperationsKeepIdsAndReferences)
{
    DialogueQuestion a = Question(1, "A"), b = Question(2, "B\r\nline"), c = Question(3, "C");
    // Id 3 stands here twice, so deleting that question has to remove both: {3, 2, 3} becomes {2}.
    a.QuestionsToShow = {3, 2, 3};
    b.QuestionsToHide = {3};
    setTable({a, b, c});
    EXPECT_EQ(GetNewQuestionID(), 4);
    // The text is looked up in its one-line form, where a line break reads " - "; 0 means nothing
    // was found.
    EXPECT_EQ(GetQuestionIDByText("B - line"), 2);
    EXPECT_EQ(GetQuestionIDByText("b - line"), 0) << "case counts";
    EXPECT_EQ(GetQuestionTextByID(2), "B\r\nline");
    EXPECT_EQ(GetQuestionIndexById(9), 0);

    MoveQuestionUp(3);
    EXPECT_EQ(ids(), (QList<qint16>{1, 3, 2}));
    MoveQuestionDown(3); // the last one stays
    MoveQuestionUp(1);   // the first one stays
    EXPECT_EQ(ids(), (QList<qint16>{1, 3, 2}));
    EXPECT_EQ(Dialogue().Questions[3].QuestionsToHide, (QList<qint16>{3})) << "the lists travel with the record";

    DeleteQuestion(2); // Id 3, the highest
    EXPECT_EQ(ids(), (QList<qint16>{1, 2}));
    EXPECT_EQ(Dialogue().Questions[1].QuestionsToShow, QList<qint16>{2});
    EXPECT_TRUE(Dialogue().Questions[2].QuestionsToHide.isEmpty());
    EXPECT_EQ(GetNewQuestionID(), 3) << "the deleted highest Id is given again";
    DeleteQuestion(7);
    EXPECT_EQ(Dialogue().QuestionsCount, 2);

    EXPECT_EQ(QuestionListRows(), (QList<QuestionListRow>{{" A", "Yes", "", "1"}, {" B - line", "Yes", "", "2"}}));
}

TEST_F(DialogueTest, TheDesignerOpensTheQuestionEditorAtThePosition)
{
    class Editor : public QuestionEditor {
    public:
        QStringList calls;
        void SetMode(int mode) override { calls << QString("mode %1").arg(mode); }
        void QuestionInitializeDefault() override { calls << "default"; }
        // Logs the index at the moment of loading, which shows that EditQuestion sets
        // EditedQuestionIndex before it calls QuestionLoad.
        void QuestionLoad() override { calls << QString("load %1").arg(Dialogue().EditedQuestionIndex); }
        void ShowModal() override { calls << "show"; }
    } editor;
    SetQuestionEditor(&editor);
    setTable({Question(1, "A"), Question(2, "B")});
    AddNewQuestion();
    EXPECT_EQ(Dialogue().EditedQuestionIndex, 3);
    EditQuestion(2);
    EXPECT_EQ(editor.calls, (QStringList{"mode 1", "default", "show", "mode 1", "load 2", "show"}));
}

TEST_F(DialogueTest, AChoiceRunsItsStepsInOrderAndAppliesTheLists)
{
    DialogueQuestion a = Question(1, "A"), b = Question(2, "B", false), c = Question(3, "C");
    a.ScriptBefore = "before";
    a.ScriptAfter = "after";
    a.ScriptAfterAnswer = "after answer";
    a.SimulatedHotspots = {0, 2, 9, 5}; // 9 is beyond the frame's hotspots
    a.AnswerText = "Fine.";
    a.WaitAfterAnswer = true;
    a.AnswerDuration = 1.5;
    a.QuestionsToShow = {2, 7};
    setTable({a, b, c});
    RuntimeDisplayQuestions(host);
    EXPECT_EQ(host.shown, (QList<int>{1, 3}));
    host.calls.clear();

    RuntimeQuestionClick(1, host);
    // The hotspot at index 1 runs between the first two scripts and the one at index 3 after the
    // last script; the 9 exceeds the host's 5 and leaves no entry. Because the question waits, the
    // box gets no time-out of its own and is hidden after 1.5 * 1000 = 1500 ms.
    EXPECT_EQ(host.calls, (QStringList{"hide panel", "script before", "hotspot 2", "script after",
                                       "answer Fine. (no time-out) at 0", "hide answer at 1500", "script after answer",
                                       "hotspot 5", "panel"}));
    EXPECT_EQ(host.shown, (QList<int>{2, 3})) << "2 shown, 1 hidden, the unknown 7 ignored";
    EXPECT_TRUE(Dialogue().Questions[1].Chosen);
    EXPECT_TRUE(Dialogue().DialogueRunning);
}

TEST_F(DialogueTest, AnAnswerWithItsOwnTimeOutWaitsUntilTheBoxIsGone)
{
    DialogueQuestion a = Question(1, "A");
    a.AnswerText = "Hm.";
    setTable({a, Question(2, "B")});
    host.answerTimeOut = 1210;
    RuntimeQuestionClick(1, host);
    EXPECT_TRUE(host.calls.contains("answer Hm. at 0"));
    // The box ends by itself here, so the code has to keep asking AnswerShown. It is gone from
    // 1210 on, but the check that finds this comes only at 1250, after a full waiting step.
    EXPECT_EQ(clock.totalWaited(), 1250) << "waits in steps until the box is gone";
    EXPECT_EQ(host.shown, QList<int>{2});
}

TEST_F(DialogueTest, ExitingEndsAfterTheAnswerAndStillRunsTheLastSteps)
{
    DialogueQuestion a = Question(1, "A");
    a.ExitDialogue = true;
    a.WaitAfterAnswer = true;
    a.AnswerDuration = 2;
    a.ScriptAfterAnswer = "last";
    a.SimulatedHotspots = {0, 0, 1, 3};
    // Replaces the question's own Id set by Question(), so that question 2 can tell below whether
    // the lists were applied.
    a.QuestionsToHide = {2};
    setTable({a, Question(2, "B")});
    RuntimeQuestionClick(1, host);
    // The second "hide panel" is the end of the dialogue. It comes before the last script and
    // hotspot, so those run with the panel already gone.
    EXPECT_EQ(host.calls, (QStringList{"hide panel", "hotspot 1", "hide panel", "script last", "hotspot 3"}));
    EXPECT_EQ(clock.totalWaited(), 2000) << "an empty answer still waits its duration";
    EXPECT_FALSE(Dialogue().DialogueRunning);
    EXPECT_TRUE(Dialogue().Questions[2].Available) << "the lists are not applied";
}

TEST_F(DialogueTest, TheLastQuestionHidingItselfEndsTheDialogue)
{
    setTable({Question(1, "Only")});
    RuntimeQuestionClick(1, host);
    // The first entry comes from the choice, the second from the end of the dialogue, since hiding
    // question 1 leaves nothing to show.
    EXPECT_EQ(host.calls, (QStringList{"hide panel", "hide panel"}));
    EXPECT_FALSE(Dialogue().DialogueRunning);
    EXPECT_TRUE(Dialogue().DialogueFrame.isEmpty());
}

TEST_F(DialogueTest, AGameThatStopsDuringAChoiceEndsIt)
{
    class StoppingHost : public RecordingHost {
    public:
        void ExecuteScript(const QString& code) override
        {
            RecordingHost::ExecuteScript(code);
            // The flag goes up while the choice is still under way, so the choice has to check it
            // after the script returns.
            EngineStatus().GameStopping = true;
        }
    } stopping;
    DialogueQuestion a = Question(1, "A");
    a.ScriptBefore = "quit";
    a.ScriptAfterAnswer = "never";
    setTable({a, Question(2, "B")});
    RuntimeQuestionClick(1, stopping);
    EXPECT_EQ(stopping.calls, (QStringList{"hide panel", "script quit"}));
    // A full choice would hide this question; that it is still available shows the lists weren't
    // reached.
    EXPECT_TRUE(Dialogue().Questions[1].Available);
}

TEST_F(DialogueTest, OpeningAFrameStartsItsDialogueOnlyWhenNoneRuns)
{
    project.writeLines("FramesData/Hall.dlg", TwoQuestions);
    StartFrameDialogue(host);
    EXPECT_EQ(host.shown, QList<int>{1});
    Dialogue().Questions[1].Chosen = true;
    Dialogue().Questions[1].Available = false;
    CurrentFrame().CurrentFrameName = "Hall";
    host.calls.clear();
    StartFrameDialogue(host);
    EXPECT_TRUE(host.calls.isEmpty()) << "a running dialogue survives";

    // Ends the running dialogue. While one runs, StartFrameDialogue leaves the table alone, so the
    // reload below needs this call first.
    HideDialoguePanel(host);
    StartFrameDialogue(host);
    EXPECT_FALSE(Dialogue().Questions[1].Chosen) << "a reload starts afresh";
    EXPECT_EQ(host.shown, QList<int>{1});

    // The question count is the twelfth item, so 11 header items and a 0 make a whole file without
    // questions.
    project.writeLines("FramesData/Empty.dlg", TwoQuestions.mid(0, 11) + QStringList{"0"});
    HideDialoguePanel(host);
    CurrentFrame().CurrentFrameName = "Empty";
    host.calls.clear();
    StartFrameDialogue(host);
    EXPECT_EQ(host.calls, QStringList{"hide panel"}) << "no questions: the dialogue ends at once";
    EXPECT_FALSE(Dialogue().DialogueRunning);

    // A dialogue file cut short: the game's window shows the box before the questions read whole.
    project.writeLines("FramesData/Cut.dlg", TwoQuestions.mid(0, 40));
    CurrentFrame().CurrentFrameName = "Cut";
    host.calls.clear();
    StartFrameDialogue(host);
    EXPECT_EQ(host.calls, (QStringList{"box Error loading the dialogue.", "panel"}));
    EXPECT_EQ(host.shown, QList<int>{1});
    // Question 1 is on the panel, yet a file that failed to load doesn't mark the dialogue as
    // running.
    EXPECT_FALSE(Dialogue().DialogueRunning);
    EXPECT_TRUE(boxes.shown().isEmpty());
}
