/*
 * Exercises the dialogue wizard's question form, which moves one question between the shared
 * Dialogue() table and a form. EditedQuestionIndex picks the slot: inside the table it means
 * editing, one past the end adds a question, and anything further is refused. A test fills the
 * table and sets that index first, then loads or defaults a form, checks it and saves it. Each
 * operation returns a QuestionProblem, which done() turns into a recorded box. The table is
 * global, so the fixture resets it after each test.
 */
#include "frame_operations/QuestionForm.h"
#include "frame_operations/windows/QuestionBoxes.h"
#include "tests/frame_operations/OperationsFixture.h"

using namespace frame_operations;
using storage::Dialogue;
using storage::DialogueQuestion;

class QuestionFormTest : public OperationsTest {
protected:
    // Questions "Q<id>" with the ids given, in table order.
    void table(const QList<qint16>& ids)
    {
        // Slot 0 is a filler, so the questions stand at 1 to QuestionsCount. The count leaves it
        // out: ids 1, 2 and 5 give a list of four entries and a count of 3.
        Dialogue().Questions = {DialogueQuestion()};
        for (const qint16 id : ids) {
            DialogueQuestion question;
            question.Id = id;
            question.QuestionText = "Q" + QString::number(id);
            Dialogue().Questions.append(question);
        }
        Dialogue().QuestionsCount = qint16(ids.size());
    }
    static QStringList texts(const QList<QuestionChoice>& choices)
    {
        QStringList result;
        for (const QuestionChoice& choice : choices)
            result.append(choice.text);
        return result;
    }
    QString lastTitle() const { return messages.shown().isEmpty() ? QString() : messages.shown().last().title; }
    // Shows the refusal's box as the window does; true when the operation was done.
    bool done(QuestionProblem problem) { return !RefusedWithBox(problem); }
};

TEST_F(QuestionFormTest, ANewQuestionHidesItselfUnderItsOwnNewId)
{
    table({1, 2, 5});
    // One past the three questions, so the form is for a new one and every existing question is
    // offered.
    Dialogue().EditedQuestionIndex = 4;
    EXPECT_EQ(texts(QuestionChoices()), QStringList({ThisSameQuestion, "Q1", "Q2", "Q5"}));
    QuestionForm form = DefaultQuestionForm();
    EXPECT_EQ(form.hide.texts, QStringList{ThisSameQuestion});
    form.question = "Who are you?";
    form.show = ListOfIds({2}, 0);
    ASSERT_TRUE(done(CheckQuestionForm(form)));
    EXPECT_TRUE(done(QuestionSave(form)));
    ASSERT_EQ(Dialogue().QuestionsCount, 4);
    const DialogueQuestion& saved = Dialogue().Questions[4];
    // The new id continues from the ids in the table, 5 + 1 = 6, and not from the count, which
    // would give 4. Ids can have gaps, so an id is not an index.
    EXPECT_EQ(saved.Id, 6);
    // While the form was open the question had no id yet, and ThisSameQuestion stood in for it.
    // Saving puts in the id just given out.
    EXPECT_EQ(saved.QuestionsToHide, QList<qint16>{6});
    EXPECT_EQ(saved.QuestionsToShow, QList<qint16>{2});
    EXPECT_TRUE(saved.VisibleAtStart);
    EXPECT_FALSE(saved.WaitAfterAnswer);
}

TEST_F(QuestionFormTest, EditingAQuestionOffersEveryOtherAndKeepsItsId)
{
    table({1, 2, 3, 4});
    Dialogue().Questions[3].QuestionsToHide = {3, 1};
    // Entry 0 is not used: 7, 2 and 5 are the values that go to the form's three hotspots.
    Dialogue().Questions[3].SimulatedHotspots = {0, 7, 2, 5};
    Dialogue().EditedQuestionIndex = 3;
    EXPECT_EQ(texts(QuestionChoices()), QStringList({ThisSameQuestion, "Q1", "Q2", "Q4"}));
    QuestionForm form;
    ASSERT_TRUE(done(LoadQuestionForm(form, 5)));
    EXPECT_EQ(form.hide.texts, QStringList({ThisSameQuestion, "Q1"}));
    // The question's own id is shown as ThisSameQuestion, but the list keeps the real id 3 beside
    // the text, so saving gives back the same ids.
    EXPECT_EQ(form.hide.ids, QStringList({"3", "1"}));
    EXPECT_EQ(form.hotspots, (std::array<int, 3>{0, 2, 5})); // hotspot 7 of a frame of 5 is none
    form.question = "Third";
    EXPECT_TRUE(done(QuestionSave(form)));
    EXPECT_EQ(Dialogue().QuestionsCount, 4);
    EXPECT_EQ(Dialogue().Questions[3].Id, 3);
    EXPECT_EQ(Dialogue().Questions[3].QuestionsToHide, QList<qint16>({3, 1}));
    EXPECT_EQ(Dialogue().Questions[3].QuestionText, "Third");
}

TEST_F(QuestionFormTest, LoadingBeyondTheTableShowsTheIndexMessage)
{
    table({1});
    // One past the single question is a valid place to save a new one, but there is nothing there
    // to load.
    Dialogue().EditedQuestionIndex = 2;
    QuestionForm form;
    EXPECT_FALSE(done(LoadQuestionForm(form, 0)));
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_EQ(messages.shown()[0].text, "Current question is > questions count.\r\n\r\nUnable to load question.");
    // Two past the end is refused for saving too, and the table stays as it was.
    Dialogue().EditedQuestionIndex = 3;
    EXPECT_FALSE(done(QuestionSave(DefaultQuestionForm())));
    EXPECT_EQ(Dialogue().QuestionsCount, 1);
}

TEST_F(QuestionFormTest, ListsRefuseRepeatsAndMissingChoicesAndKeepTheChosenId)
{
    table({1, 2});
    Dialogue().Questions[2].QuestionText = "Q1"; // two questions share a text
    QuestionList list;
    EXPECT_FALSE(done(AddToList(list, nullptr)));
    EXPECT_EQ(lastTitle(), "No Question Selected");
    // Looking this choice up by its text would find question 1 first. The list must take the id
    // that comes with the choice.
    const QuestionChoice second{"Q1", 2};
    EXPECT_TRUE(done(AddToList(list, &second)));
    EXPECT_FALSE(done(AddToList(list, &second)));
    EXPECT_EQ(lastTitle(), "Question Already Added");
    EXPECT_EQ(list.ids, QStringList{"2"});

    QuestionList empty;
    // An empty list is reported before the index is looked at. With entries in the list, -1 means
    // that none is selected.
    EXPECT_FALSE(done(RemoveFromList(empty, 0)));
    EXPECT_EQ(lastTitle(), "Unable To Remove Question");
    EXPECT_FALSE(done(RemoveFromList(list, -1)));
    EXPECT_EQ(lastTitle(), "No Question Selected");
    EXPECT_TRUE(done(RemoveFromList(list, 0)));
    EXPECT_TRUE(list.ids.isEmpty());
}

TEST_F(QuestionFormTest, OkChecksInOrder)
{
    struct Case {
        const char* name;
        std::function<void(QuestionForm&)> change;
        QString title; // empty: accepted
        QuestionProblem problem;
    };
    // The same entry on the show and the hide list is a contradiction, so the form is refused.
    const QuestionList both{{ThisSameQuestion}, {"0"}};
    // Several rows carry a bar in a script as a second fault. The earlier check has to win each
    // time, which pins the order: empty question, quotation marks, both lists, then the scripts.
    const std::vector<Case> cases = {
        {"empty question", [](QuestionForm& f) { f.question.clear(); f.scripts[0] = "a|b"; }, "No Question Entered", QuestionProblem::NoQuestion},
        {"quote in question", [](QuestionForm& f) { f.question = "Say \"hi\""; f.scripts[0] = "|"; }, "", QuestionProblem::QuotationMark},
        {"quote in answer", [](QuestionForm& f) { f.answer = "\"Hi\""; }, "", QuestionProblem::QuotationMark},
        {"on both lists", [&](QuestionForm& f) { f.show = both; f.hide = both; f.scripts[2] = "|"; },
         "Question is on too many lists", QuestionProblem::OnBothLists},
        {"bar in a script", [](QuestionForm& f) { f.scripts[1] = "MsgBox |x|"; }, "Invalid Character", QuestionProblem::BarInScript},
        {"accepted", [](QuestionForm&) {}, QString(), QuestionProblem::None},
    };
    for (const Case& c : cases) {
        messages.clear();
        QuestionForm form = DefaultQuestionForm();
        form.question = "Hello";
        c.change(form);
        const QuestionProblem problem = CheckQuestionForm(form);
        EXPECT_EQ(problem, c.problem) << c.name;
        // Called once per case, since each refusal records a box. The next line then ties
        // acceptance to no box being shown.
        const bool accepted = done(problem);
        EXPECT_EQ(accepted, messages.shown().isEmpty()) << c.name;
        // The quotation mark refusal is told by its text instead of a title. value(0) gives an
        // empty request when no box was shown, so the check fails without reading past the list.
        if (std::string(c.name).starts_with("quote"))
            EXPECT_EQ(messages.shown().value(0).text, "You cannot use quotation marks: \"") << c.name;
        else if (!c.title.isEmpty())
            EXPECT_EQ(lastTitle(), c.title) << c.name;
        else
            EXPECT_TRUE(accepted) << c.name;
    }
}

TEST_F(QuestionFormTest, DurationsThatAreNoPositiveNumberStoreZero)
{
    table({});
    for (const char* typed : {"-2", "abc"}) {
        // Each round has to point one past the current count, 1 and then 2, or the second save
        // would overwrite the first question.
        Dialogue().EditedQuestionIndex = qint16(Dialogue().QuestionsCount + 1);
        QuestionForm form = DefaultQuestionForm();
        form.question = typed;
        form.customDuration = true;
        form.duration = typed;
        ASSERT_TRUE(done(CheckQuestionForm(form)));
        EXPECT_TRUE(done(QuestionSave(form)));
        // Both a negative number and a word are accepted by the check and end up as 0, with no box
        // for the author.
        EXPECT_EQ(Dialogue().Questions[Dialogue().QuestionsCount].AnswerDuration, 0) << typed;
    }
    // Ids start at 1 in an empty table, so the second question saved has id 2.
    EXPECT_EQ(Dialogue().Questions[2].Id, 2);
}
