/*
 * Drives the window frmItemOnItem in the two jobs that SetMode selects. In mode 0 its pickers and
 * boxes become a .drg file under Areas that describes using one item on another; in mode 1 it
 * edits a question held in the shared Dialogue(). The tests set the widgets directly, call the OK
 * step, then check the file's bytes or the stored question. SetMode comes first, followed by
 * LoadEvent, QuestionInitializeDefault or QuestionLoad where something is to be shown, and an
 * answer has to be queued before the call that asks for it.
 */
#include "frame_operations/windows/frmItemOnItem.h"
#include "kit/CaptionedCheckBox.h"
#include "kit/DialogHelpers.h"
#include "storage/DialogueWizardDesign.h"
#include "tests/frame_operations/OperationsFixture.h"
#include "tests/frame_operations/windows/WindowChecks.h"
#include "tests/fixtures_support/windows/WindowPictures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include "kit/SkinnedTabs.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QApplication>

using namespace frame_operations;
using storage::Dialogue;

// Puts three items into the project before a test builds its window, so that the pickers have them
// to offer.
class ItemOnItemWindowTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        for (const char* item : {"Key", "Door", "Gem"})
            file(QString("Areas/%1.obj").arg(item), "\"none.gif\"\r\n");
    }
    // The match is exact and minds the case, so "Key" and "key" are different entries. A missing
    // text gives index -1, which empties the picker instead of failing here.
    static void choose(QComboBox* combo, const QString& text) { combo->setCurrentIndex(combo->findText(text)); }
};

TEST_F(ItemOnItemWindowTest, ANewEventIsWrittenForItsTwoItemsAndReadBackByTheGame)
{
    file("Areas/key.obj", "\"none.gif\"\r\n"); // the same item name in another case
    frmItemOnItem window;
    window.SetMode(0);
    choose(window.Combo[1], "Key");
    // The two entries differ in case alone, and the window still has to take them for the same
    // item.
    choose(window.Combo[2], "key");
    window.ClickOK();
    // value(0) yields an empty message when none was shown, so a missing warning fails the
    // comparison instead of reading past the list.
    EXPECT_EQ(messages.shown().value(0).text,
              "The first item must be different from the second item. Users cannot use an item on itself.");
    choose(window.Combo[2], "Door");
    window.chkAddItem->setChecked(true);
    EXPECT_FALSE(window.FramePutItem->isHidden());
    // Called without ClickOK because its result tells whether the event was accepted: false while
    // "add item" is ticked and no new item is picked.
    EXPECT_FALSE(window.cmdOK_Mode0());
    EXPECT_EQ(messages.shown().value(1).text, "You must select the new item.");
    choose(window.Combo[3], "Gem");
    window.chkRemoveFirstItem->setChecked(true);
    window.checkVBScript->setChecked(true);
    window.txtVBScript->setPlainText("MsgBox \"Hi\"");
    EXPECT_TRUE(window.cmdOK_Mode0());
    // Read back through the storage reader and not from the widgets, so the check covers what
    // reached the disk. Only the first item was ticked for removal, which would expose the two
    // flags being swapped.
    const auto event = storage::ReadItemOnItem(storage::ProjectPaths().AreasPath, "Key", "Door");
    ASSERT_TRUE(event.has_value());
    EXPECT_TRUE(event->removeFirst && !event->removeSecond && event->addItem && event->runScript);
    EXPECT_EQ(event->itemToAdd, "Gem");
    EXPECT_EQ(event->script, "MsgBox \"Hi\"");
}

TEST_F(ItemOnItemWindowTest, ReplacingAnExistingPairAsksFirst)
{
    // The lines are remove first, remove second, add an item, and the item's name. The old event
    // starts 1, 1, 0, so it can be told from the new one, where nothing is ticked and the file
    // starts 0, 0, 0.
    project.writeLines("Areas/Key_on_Door.drg", {"1", "1", "0", "\"\""});
    const QByteArray before = read("Areas/Key_on_Door.drg");
    frmItemOnItem window;
    window.SetMode(0);
    choose(window.Combo[1], "Key");
    choose(window.Combo[2], "Door");
    // The question is raised inside cmdOK_Mode0, so its answer must be waiting beforehand. No
    // makes the call return false and leaves the bytes alone; the same window can then be
    // confirmed again with Yes.
    messages.queueAnswer(platform::AnswerNo);
    EXPECT_FALSE(window.cmdOK_Mode0());
    EXPECT_EQ(read("Areas/Key_on_Door.drg"), before);
    messages.queueAnswer(platform::AnswerYes);
    EXPECT_TRUE(window.cmdOK_Mode0());
    EXPECT_TRUE(read("Areas/Key_on_Door.drg").startsWith("0\r\n0\r\n0\r\n"));
}

TEST_F(ItemOnItemWindowTest, AnEditedEventKeepsItsFileAndAFourItemFileHasNoScript)
{
    // "_on_" occurs twice, so the name could be split into Key and old_on_Door or into Key_on_old
    // and Door. An edited event is saved under the path it was loaded from, which needs no split,
    // and its item pickers stay hidden.
    project.writeLines("Areas/Key_on_old_on_Door.drg", {"0", "1", "1", "\"GEM\""});
    frmItemOnItem window;
    window.SetMode(0);
    window.LoadEvent(project.file("Areas/Key_on_old_on_Door.drg"));
    EXPECT_TRUE(window.fmeItems->isHidden());
    EXPECT_TRUE(window.chkRemoveSecondItem->isChecked() && window.chkAddItem->isChecked());
    // The file says "GEM" and the item is Gem.obj: the picker finds it whatever the case, and
    // saving writes the item's own spelling.
    EXPECT_EQ(window.Combo[3]->currentText(), "Gem");
    EXPECT_FALSE(window.checkVBScript->isChecked());
    window.checkVBScript->setChecked(true); // ticked with an empty script: stored unticked
    EXPECT_TRUE(window.cmdOK_Mode0());
    // Four lines come back as nine. Both #FALSE# flags stay off although the script box was
    // ticked, because its text was empty.
    EXPECT_EQ(read("Areas/Key_on_old_on_Door.drg"),
              "0\r\n1\r\n1\r\n\"Gem\"\r\n#FALSE#\r\n0\r\n\"\"\r\n#FALSE#\r\n\"\"\r\n");
    // The file existed already, but replacing the event being edited asks nothing, unlike a new
    // event for a taken pair.
    EXPECT_TRUE(messages.shown().isEmpty());
}

TEST_F(ItemOnItemWindowTest, AVanishedOrDamagedFileOpensAsANewEvent)
{
    file("Areas/A_on_B.drg", "garbage");
    // The first path does not exist and the second holds text that is no event. Each gets a fresh
    // window, while the messages gather across both passes.
    for (const QString& path : {project.file("Areas/Gone_on_Door.drg"), project.file("Areas/A_on_B.drg")}) {
        frmItemOnItem window;
        window.SetMode(0);
        window.LoadEvent(path);
        // With no edited file remembered and the item pickers shown, the window behaves as for a
        // new event.
        EXPECT_TRUE(window.sEditedEventFile.isEmpty());
        EXPECT_FALSE(window.fmeItems->isHidden());
    }
    // Both passes together raise a single message.
    ASSERT_EQ(messages.shown().size(), 1);
    EXPECT_TRUE(messages.shown()[0].text.startsWith("Error loading event properties.\r\n\r\n"));
}

TEST_F(ItemOnItemWindowTest, ReplacingADamagedEventAsksNamingTheFileAndKeepsACopy)
{
    // A truncated event: the second item stops inside its number.
    const QByteArray cut("1\r\n\"");
    file("Areas/Key_on_Door.drg", cut);
    frmItemOnItem window;
    window.SetMode(0);
    window.LoadEvent(project.file("Areas/Key_on_Door.drg"));
    // Drops what loading the damaged file reported, so that the count of one below is the question
    // alone.
    messages.clear();
    // The damaged file opened as a new event, so the pair must be picked by hand. It leads back to
    // the same file name and so to the question.
    choose(window.Combo[1], "Key");
    choose(window.Combo[2], "Door");
    messages.queueAnswer(platform::AnswerNo);
    EXPECT_FALSE(window.cmdOK_Mode0());
    ASSERT_EQ(messages.shown().size(), 1);
    const QString question = messages.shown()[0].text;
    EXPECT_TRUE(question.contains(project.file("Areas/Key_on_Door.drg"))) << qPrintable(question);
    EXPECT_TRUE(question.contains("the items to remove, the new item and the script")) << qPrintable(question);
    EXPECT_TRUE(question.contains(".damaged"));
    // After No the damaged bytes are untouched and no copy has been made: the .damaged file
    // appears only once the replacement is agreed to.
    EXPECT_EQ(read("Areas/Key_on_Door.drg"), cut);
    EXPECT_FALSE(QFileInfo::exists(project.file("Areas/Key_on_Door.drg.damaged")));

    messages.queueAnswer(platform::AnswerYes);
    EXPECT_TRUE(window.cmdOK_Mode0());
    // The copy holds the old bytes exactly, so whatever could still be rescued from the event is
    // kept.
    EXPECT_EQ(read("Areas/Key_on_Door.drg.damaged"), cut);
    // The reader throws on a file it cannot parse, so silence here means that a complete event
    // took the damaged one's place.
    EXPECT_NO_THROW(storage::ReadItemOnItemFile(project.file("Areas/Key_on_Door.drg")));
}

TEST_F(ItemOnItemWindowTest, RemovingAnItemEmptiesEveryPickerThatShowedIt)
{
    frmItemOnItem window;
    window.SetMode(0);
    choose(window.Combo[1], "Gem");
    choose(window.Combo[2], "Key");
    choose(window.Combo[3], "Gem");
    messages.queueAnswer(platform::AnswerYes);
    // The argument is the picker's number: the item chosen in Combo[1], Gem, is deleted from the
    // project once the question is answered with Yes.
    window.RemoveItem(1);
    EXPECT_FALSE(exists("Areas/Gem.obj"));
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(window.Combo[std::size_t(k)]->findText("Gem"), -1);
    EXPECT_EQ(window.Combo[1]->currentText(), "");
    // Key stays chosen even though the list behind it was rebuilt or shortened; just the pickers
    // that showed Gem are left empty.
    EXPECT_EQ(window.Combo[2]->currentText(), "Key");
    EXPECT_EQ(window.Combo[3]->currentText(), "");
}

// Sets up the frame Hall with five hotspots and a dialogue of three questions for mode 1.
// Dialogue() and CurrentFrame() are shared state, so they are filled anew before each test.
class QuestionEditorWindowTest : public OperationsTest {
protected:
    void SetUp() override
    {
        OperationsTest::SetUp();
        WriteNewFrame(project, "Hall", 0, "255");
        WriteHotspotCount(project, "Hall", 5);
        storage::CurrentFrame().CurrentFrameName = "Hall";
        // Entry 0 is a filler that makes a question's index equal its Id: Q1 sits at 1 and Q3 at
        // 3. QuestionsCount leaves it out, so the list holds four entries while the count is 3.
        Dialogue().Questions = {storage::DialogueQuestion()};
        for (int i = 1; i <= 3; ++i) {
            storage::DialogueQuestion question;
            question.Id = qint16(i);
            question.QuestionText = "Q" + QString::number(i);
            Dialogue().Questions.append(question);
        }
        Dialogue().QuestionsCount = 3;
    }
    // The mode set, and in mode 0 the new item's picker and the script shown.
    static void setModeWithEveryPartShown(frmItemOnItem& window, int mode)
    {
        window.SetMode(mode);
        if (mode == 0) {
            window.chkAddItem->setChecked(true);
            window.checkVBScript->setChecked(true);
        }
    }
    static QStringList entries(const QComboBox* combo)
    {
        QStringList texts;
        for (int i = 0; i < combo->count(); ++i)
            texts.append(combo->itemText(i));
        return texts;
    }
};

TEST_F(QuestionEditorWindowTest, ANewQuestionIsStoredWithItsListsOnlyAtOk)
{
    // One past QuestionsCount, 3 + 1, stands for a question that does not exist yet.
    Dialogue().EditedQuestionIndex = 4;
    frmItemOnItem window;
    window.SetMode(1);
    window.QuestionInitializeDefault();
    EXPECT_EQ(entries(window.comboQuestions), QStringList({"THIS SAME QUESTION", "Q1", "Q2", "Q3"}));
    // One leading entry and the five hotspots of Hall make six, so an entry's index is the
    // hotspot's number. The text below is matched as the window spells it.
    EXPECT_EQ(entries(window.comboSimulate[1]).size(), 6);
    EXPECT_EQ(window.comboSimulate[1]->itemText(5), "Hospot #5");
    EXPECT_EQ(window.ListMakeHidden->item(0)->text(), "THIS SAME QUESTION");
    EXPECT_TRUE(window.txtAnswerDuration->isHidden());
    window.optAnswerDuration[1]->setChecked(true);
    EXPECT_FALSE(window.txtAnswerDuration->isHidden());

    window.comboQuestions->setCurrentIndex(0);
    // A new question starts on the list of those to hide, as checked above. Adding it to the
    // visible list too is the contradiction that OK must refuse, leaving the count at 3.
    window.AddToList(true); // this same question on both lists
    window.txtQuestion->setPlainText("Who\nare you?");
    window.ClickOK();
    EXPECT_EQ(messages.shown().value(0).title, "Question is on too many lists");
    EXPECT_EQ(Dialogue().QuestionsCount, 3);
    window.ListMakeVisible->setCurrentRow(0);
    window.RemoveFromList(true);
    // Index 0 is the question itself, so index 2 is Q2. The second AddToList then meets an entry
    // already listed.
    window.comboQuestions->setCurrentIndex(2);
    window.AddToList(true);
    window.AddToList(true);
    EXPECT_EQ(messages.shown().value(1).title, "Question Already Added");
    window.txtAnswerDuration->setText("-2");
    window.comboSimulate[2]->setCurrentIndex(4);
    EXPECT_TRUE(window.cmdOK_Mode1());
    ASSERT_EQ(Dialogue().QuestionsCount, 4);
    // Nothing reached the dialogue until OK succeeded. "THIS SAME QUESTION" is stored as the
    // question's own number 4, the line break as \r\n, and the duration of -2 as 0 with the wait
    // option still set.
    const storage::DialogueQuestion& saved = Dialogue().Questions[4];
    EXPECT_EQ(saved.QuestionText, "Who\r\nare you?");
    EXPECT_EQ(saved.Id, 4);
    EXPECT_EQ(saved.QuestionsToHide, QList<qint16>{4});
    EXPECT_EQ(saved.QuestionsToShow, QList<qint16>{2});
    EXPECT_EQ(saved.AnswerDuration, 0);
    EXPECT_TRUE(saved.WaitAfterAnswer);
    EXPECT_EQ(saved.SimulatedHotspots[2], 4);
}

TEST_F(QuestionEditorWindowTest, VisibleAtStartStartsTickedAndTogglesAlikeFromItsBoxAndItsWords)
{
    Dialogue().EditedQuestionIndex = 4;
    frmItemOnItem window;
    window.SetMode(1);
    window.QuestionInitializeDefault();
    window.show();
    // The box must really be on screen, with its tab selected and the events handled, before it
    // has a final size to click on and to grab.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    kit::SelectTabByNumber(&window, 2);
    QCoreApplication::processEvents();
    // Box and words are one control, so nothing but it can take the click.
    auto* box = qobject_cast<kit::CaptionedCheckBox*>(window.chkDefaultIsVisible);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->isVisible());
    EXPECT_TRUE(box->isChecked()) << "a new question starts visible";
    const QRect square = box->boxRect();
    const QRect words = box->captionRect(box->width());
    EXPECT_GE(box->height(), words.height()) << "every line of the words shows";
    const QImage ticked = box->grab(square).toImage();
    QSignalSpy clicks(box, &QAbstractButton::clicked);

    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
    EXPECT_FALSE(box->isChecked()) << "a click on the box";
    const QImage empty = box->grab(square).toImage();
    EXPECT_NE(empty, ticked) << "the box shows its state";
    // Five pixels in and two up from the bottom of the words, which falls on the last line when
    // the caption wraps.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(words.left() + 5, words.bottom() - 2));
    EXPECT_TRUE(box->isChecked()) << "a click on the words' last line";
    EXPECT_EQ(box->grab(square).toImage(), ticked);
    QTest::mouseClick(box, Qt::LeftButton, {}, words.center());
    EXPECT_FALSE(box->isChecked()) << "a click on the words";
    // The clicks went off, on, off. A caption that raised a click of its own as well would give a
    // higher count and toggle twice.
    EXPECT_EQ(clicks.count(), 3) << "the box and the words raise the same click";
    box->setEnabled(false);
    QTest::mouseClick(box, Qt::LeftButton, {}, words.center());
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
    EXPECT_FALSE(box->isChecked()) << "a disabled box ignores both";
    box->setEnabled(true);

    // The box was left unticked, so this click ticks it again for the stored value checked at the
    // end.
    QTest::mouseClick(box, Qt::LeftButton, {}, square.center());
    window.txtQuestion->setPlainText("Where is the vault?");
    ASSERT_TRUE(window.cmdOK_Mode1());
    ASSERT_EQ(Dialogue().QuestionsCount, 4);
    EXPECT_TRUE(Dialogue().Questions[4].VisibleAtStart);
}

TEST_F(QuestionEditorWindowTest, EditingOffersEveryOtherQuestionAndCancelChangesNothing)
{
    // Hotspot 7 lies beyond the five of Hall, so its picker has no such entry and falls back to
    // NONE.
    Dialogue().Questions[3].SimulatedHotspots[1] = 7;
    Dialogue().Questions[3].AnswerDuration = 2.5;
    Dialogue().Questions[3].WaitAfterAnswer = true;
    Dialogue().EditedQuestionIndex = 3;
    frmItemOnItem window;
    window.SetMode(1);
    window.QuestionLoad();
    // Q3 is the question being edited, so it is offered as "THIS SAME QUESTION" and not a second
    // time under its text.
    EXPECT_EQ(entries(window.comboQuestions), QStringList({"THIS SAME QUESTION", "Q1", "Q2"}));
    EXPECT_EQ(window.comboSimulate[1]->currentText(), "NONE");
    EXPECT_EQ(window.txtAnswerDuration->text(), "2.5");
    window.txtQuestion->setPlainText("Changed");
    // Escape leaves the window without OK, so the changed text must not reach the dialogue.
    QTest::keyClick(&window, Qt::Key_Escape);
    EXPECT_EQ(Dialogue().Questions[3].QuestionText, "Q3");
    EXPECT_EQ(Dialogue().QuestionsCount, 3);
}

TEST_F(QuestionEditorWindowTest, TheInstalledEditorServesTheDesignersCalls)
{
    InstallQuestionEditor();
    // The modal window is answered as soon as it shows: fill in a question and press OK.
    QTimer::singleShot(0, [] {
        auto* window = qobject_cast<frmItemOnItem*>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        window->txtQuestion->setPlainText("Fourth");
        window->ClickOK();
    });
    // Blocks in the modal window until it closes. The timer above had to be started first, since
    // it fires from that window's own event loop.
    storage::AddNewQuestion();
    // The editor is registered globally; it is taken out again so that later tests start without
    // it.
    storage::SetQuestionEditor(nullptr);
    ASSERT_EQ(Dialogue().QuestionsCount, 4);
    EXPECT_EQ(Dialogue().Questions[4].QuestionText, "Fourth");
}

TEST_F(QuestionEditorWindowTest, NoPageCutsItsTexts)
{
    for (const int mode : {0, 1}) {
        Dialogue().EditedQuestionIndex = 4;
        frmItemOnItem window;
        setModeWithEveryPartShown(window, mode);
        window.show();
        // Tabs 0 and 1 belong to mode 0 and tabs 2 to 5 to mode 1. The numbers do not overlap, so
        // the pictures need no mode in their names.
        for (int tab = mode == 0 ? 0 : 2; tab <= (mode == 0 ? 1 : 5); ++tab) {
            kit::SelectTabByNumber(&window, tab);
            QCoreApplication::processEvents();
            EXPECT_EQ(ClippedTexts(&window), QStringList()) << "tab " << tab;
            SaveScreenshot(&window, QString("item-on-item-tab%1").arg(tab));
        }
    }
}

TEST_F(QuestionEditorWindowTest, EveryPageLooksAsRecorded)
{
    for (const int mode : {0, 1}) {
        Dialogue().EditedQuestionIndex = 2;
        frmItemOnItem window;
        setModeWithEveryPartShown(window, mode);
        // Mode 1 is recorded with Q2 loaded, as index 2 was set above; mode 0 has no question to
        // load.
        if (mode == 1)
            window.QuestionLoad();
        for (int tab = mode == 0 ? 0 : 2; tab <= (mode == 0 ? 1 : 5); ++tab) {
            kit::SelectTabByNumber(&window, tab);
            window_pictures::ExpectRecordedPicture(&window, QString("item-on-item-tab%1").arg(tab));
        }
    }
}
